# xxHash for the profile's content digest, as the target orvane-xxhash. A native build links
# Debian's libxxhash, whose x86 dispatch picks the processor's widest vector unit at run time. A
# cross build for Windows takes the same header in its header-only form: the header is copied from
# the build machine into the build tree, so that no other folder of the build machine's own
# headers is searched.
add_library(orvane-xxhash INTERFACE)
if(CMAKE_CROSSCOMPILING)
    set(ORVANE_XXHASH_HEADER /usr/include/xxhash.h CACHE FILEPATH "xxhash.h of the build machine (libxxhash-dev)")
    if(NOT EXISTS ${ORVANE_XXHASH_HEADER})
        message(FATAL_ERROR "${ORVANE_XXHASH_HEADER} is missing: install libxxhash-dev")
    endif()
    set(folder ${CMAKE_BINARY_DIR}/xxhash-include)
    configure_file(${ORVANE_XXHASH_HEADER} ${folder}/xxhash.h COPYONLY)
    target_include_directories(orvane-xxhash INTERFACE ${folder})
    target_compile_definitions(orvane-xxhash INTERFACE XXH_INLINE_ALL)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(xxhash REQUIRED IMPORTED_TARGET libxxhash)
    target_link_libraries(orvane-xxhash INTERFACE PkgConfig::xxhash)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
        target_compile_definitions(orvane-xxhash INTERFACE ORVANE_XXH_DISPATCH)
    endif()
endif()

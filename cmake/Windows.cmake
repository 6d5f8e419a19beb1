# What the Windows build adds: the icon and version resource of each program, and the way the
# build runs the tools it builds. Native builds run them directly; a cross build runs them through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine), which CMake adds by itself only for a COMMAND that names a
# target, not for one that starts with `cmake -E env`.
if(CMAKE_CROSSCOMPILING)
    set(ORVANE_RUN_BUILT ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
    set(ORVANE_RUN_BUILT)
endif()

set(ORVANE_PRODUCT_NAME "Orvane Profile Editor")

if(WIN32)
    enable_language(RC)
    # libzip's static package names ZLIB::ZLIB without looking it up. The static library, so that
    # no zlib1.dll has to travel with the programs.
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)
endif()

# Gives `target` the program's icon, its application manifest and a VERSIONINFO from the project's
# version and settings.
function(orvane_windows_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(ORVANE_RC_NAME ${target})
    set(ORVANE_RC_FILE ${target}.exe)
    set(ORVANE_RC_DESCRIPTION ${description})
    set(ORVANE_RC_ICON ${PROJECT_SOURCE_DIR}/resources/orvane.ico)
    set(ORVANE_RC_MANIFEST ${CMAKE_BINARY_DIR}/generated/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/resources/orvane.manifest.in ${ORVANE_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/orvane.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # The About box reads the resource through the version API.
    target_link_libraries(${target} PRIVATE version)
endfunction()

# Sources include each other by folder ("profile/AchievementTable.h"). A target exports only its
# own folders, through a folder of links in the build tree, so that, say, the core cannot include
# a header of the window by mistake: the whole source tree is never an include directory.
function(orvane_include_folders target scope)
    set(links ${CMAKE_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${links})
    foreach(folder ${ARGN})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${links}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${links})
endfunction()

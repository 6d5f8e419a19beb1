# `cpack -G DEB`: one binary package with both programs, its dependencies worked out by
# dpkg-shlibdeps from the programs themselves.

set(CPACK_PACKAGE_NAME ${ORVANE_DEB_PACKAGE})
set(CPACK_PACKAGE_VENDOR ${ORVANE_MAKER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ORVANE_MAKER} <${ORVANE_MAIL_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the achievements in a Mass Effect profile")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORVANE_WEB_ADDRESS})
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${ORVANE_DEB_PACKAGE})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVANE_MAKER} <${ORVANE_MAIL_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVANE_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Root owns every file and the modes are the usual 0755/0644, whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# orvane_wrap_text(<out> <text>): the words of <text> in lines of at most 76 characters.
function(orvane_wrap_text out text)
    # A semicolon would split the list of words; it travels as a control character meanwhile.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" words "${text}")
    string(REPLACE " " ";" words "${words}")
    set(wrapped "")
    set(line "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER 76)
            string(APPEND wrapped "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    string(REPLACE "${semicolon}" ";" wrapped "${wrapped}${line}")
    set(${out} "${wrapped}" PARENT_SCOPE)
endfunction()

# The extended description; CPack puts the summary above it and indents it as Debian wants. Its
# first paragraph names the languages of the pack, so it is wrapped here.
orvane_wrap_text(about "Orvane Profile Editor shows the 46 achievements that the PC edition of Mass \
Effect keeps in the player's profile, with their names, requirements and rewards in \
${ORVANE_LANGUAGE_WORDS}. Achievements can be ticked or unticked and the counters of the 21 counter \
achievements changed; the profile is copied to a backup before every save, and only the counters and \
flags are written.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${about}

The package also holds orvane-profile, a command-line tool that shows and
edits a profile and prints it as JSON.")

include(CPack)

# What `cmake --install` puts where: both programs, the demo profile, the desktop entry, the icons,
# the AppStream metadata, the profile's MIME type, the manual pages, the tool's bash completion and
# the players' README.

include(GNUInstallDirs)
# Named after the package, as Debian wants it, not after the CMake project.
set(ORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${ORVANE_DEB_PACKAGE})

option(ORVANE_DEBIAN_DOCS "Install the Debian copyright file and changelog instead of LICENSE" OFF)

set(ORVANE_LINUX_DIR ${PROJECT_SOURCE_DIR}/share/linux)
set(ORVANE_LINUX_OUT ${CMAKE_BINARY_DIR}/share)

install(TARGETS orvane-profile orvane-profile-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The editor finds it in ../share/orvane-profile-editor/demo from its own folder.
install(FILES ${ORVANE_DEMO_PROFILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/orvane-profile-editor/demo)

# The rest is for freedesktop.org desktops. It runs programs of the build (the icon scaler, the
# programs' own --help), so a cross build leaves it out.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
    return()
endif()

configure_file(${ORVANE_LINUX_DIR}/app.desktop.in ${ORVANE_LINUX_OUT}/${ORVANE_APP_ID}.desktop @ONLY)
configure_file(${ORVANE_LINUX_DIR}/app.metainfo.xml.in ${ORVANE_LINUX_OUT}/${ORVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${ORVANE_LINUX_DIR}/mime.xml.in ${ORVANE_LINUX_OUT}/${ORVANE_APP_ID}.xml @ONLY)
install(FILES ${ORVANE_LINUX_OUT}/${ORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORVANE_LINUX_OUT}/${ORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ORVANE_LINUX_OUT}/${ORVANE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${ORVANE_LINUX_DIR}/orvane-profile.bash.in ${ORVANE_COMPLETION} @ONLY)
install(FILES ${ORVANE_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME orvane-profile)

# The hicolor theme: the drawing as it stands, and the picture made from it at the usual sizes.
set(ORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(ScaleIcon tools/ScaleIcon.cpp)
target_link_libraries(ScaleIcon PRIVATE Qt6::Gui orvane-options)
set_target_properties(ScaleIcon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(ORVANE_ICON_DIR ${ORVANE_LINUX_OUT}/icons)
set(ORVANE_ICON_FILES)
foreach(size ${ORVANE_ICON_SIZES})
    list(APPEND ORVANE_ICON_FILES ${ORVANE_ICON_DIR}/${size}x${size}.png)
    install(FILES ${ORVANE_ICON_DIR}/${size}x${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ORVANE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${ORVANE_ICON_FILES}
    COMMAND ScaleIcon ${PROJECT_SOURCE_DIR}/resources/orvane.png ${ORVANE_ICON_DIR} ${ORVANE_ICON_SIZES}
    DEPENDS ScaleIcon ${PROJECT_SOURCE_DIR}/resources/orvane.png
    COMMENT "Scaling the icon for the hicolor theme"
    VERBATIM)
add_custom_target(orvane-icons ALL DEPENDS ${ORVANE_ICON_FILES})
install(FILES ${PROJECT_SOURCE_DIR}/resources/orvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ORVANE_APP_ID}.svg)

# Manual pages, made by help2man from the programs' own --help and --version, so that they say
# what the programs do; compressed as Debian wants them, without a time stamp.
find_program(ORVANE_HELP2MAN help2man)
find_program(ORVANE_GZIP gzip)
if(ORVANE_HELP2MAN AND ORVANE_GZIP)
    set(ORVANE_MAN_PAGES)
    foreach(page "orvane-profile;1;orvane-profile" "orvane-profile-editor;6;orvane-profile-editor")
        list(GET page 0 program)
        list(GET page 1 section)
        set(man ${CMAKE_BINARY_DIR}/man/${program}.${section})
        # The editor's page names the languages of the pack.
        configure_file(${ORVANE_LINUX_DIR}/${program}.h2m ${ORVANE_LINUX_OUT}/${program}.h2m @ONLY)
        add_custom_command(OUTPUT ${man}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${ORVANE_HELP2MAN} --no-info --section=${section} --include=${ORVANE_LINUX_OUT}/${program}.h2m
                --output=${man} $<TARGET_FILE:${program}>
            COMMAND ${ORVANE_GZIP} -9nf ${man}
            DEPENDS ${program} ${ORVANE_LINUX_OUT}/${program}.h2m
            COMMENT "Writing the manual page ${program}(${section})"
            VERBATIM)
        list(APPEND ORVANE_MAN_PAGES ${man}.gz)
        install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endforeach()
    add_custom_target(orvane-man-pages ALL DEPENDS ${ORVANE_MAN_PAGES})
else()
    message(STATUS "help2man or gzip not found: no manual pages")
endif()

if(ORVANE_DEBIAN_DOCS)
    string(REGEX REPLACE "^Copyright \\(C\\) " "" ORVANE_COPYRIGHT_HOLDER "${ORVANE_COPYRIGHT}")
    configure_file(${ORVANE_LINUX_DIR}/debian/copyright.in ${ORVANE_LINUX_OUT}/debian/copyright @ONLY)
    configure_file(${ORVANE_LINUX_DIR}/debian/changelog.in ${ORVANE_LINUX_OUT}/debian/changelog @ONLY)
    # A native package: its changelog is changelog.gz, not changelog.Debian.gz.
    add_custom_command(OUTPUT ${ORVANE_LINUX_OUT}/debian/changelog.gz
        COMMAND ${ORVANE_GZIP} -9nkf ${ORVANE_LINUX_OUT}/debian/changelog
        DEPENDS ${ORVANE_LINUX_OUT}/debian/changelog
        VERBATIM)
    add_custom_target(orvane-debian-changelog ALL DEPENDS ${ORVANE_LINUX_OUT}/debian/changelog.gz)
    install(FILES ${ORVANE_LINUX_OUT}/debian/copyright ${ORVANE_LINUX_OUT}/debian/changelog.gz
        DESTINATION ${ORVANE_DOC_DIR})
else()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${ORVANE_DOC_DIR})
endif()
# The players' README in English and in Russian; the developers' README.md stays with the sources.
install(FILES ${ORVANE_LINUX_DIR}/README.txt ${ORVANE_LINUX_DIR}/README.ru.txt DESTINATION ${ORVANE_DOC_DIR})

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
    # zlib's static library, so that no zlib1.dll has to travel with the programs; libzip's static
    # package names ZLIB::ZLIB without looking it up.
    set(ZLIB_USE_STATIC_LIBS ON)
endif()
# The programs inflate the language archive's members with zlib.
find_package(ZLIB REQUIRED)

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
    # windres reads the icon and the manifest, which the build's scan of the script does not see.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ORVANE_RC_ICON};${ORVANE_RC_MANIFEST}")
    # The About box reads the resource through the version API.
    target_link_libraries(${target} PRIVATE version)
endfunction()

# What the Windows downloads hold, made by the build so that the suite can install it: both
# programs stripped, the demo profile in demo\ beside them, the players' README in English and in
# Russian and the licence with Windows line ends, and from them the installer where Debian's
# makensis is there. tools/windows/build-windows.sh packs the zip.
set(ORVANE_WINDOWS_PACKAGE orvane-profile-editor-${PROJECT_VERSION}-windows-x64)
set(ORVANE_WINDOWS_STAGE ${CMAKE_BINARY_DIR}/package/${ORVANE_WINDOWS_PACKAGE})
set(ORVANE_WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/${ORVANE_WINDOWS_PACKAGE}-setup.exe)
set(ORVANE_INSTALLER_SCRIPT ${PROJECT_SOURCE_DIR}/tools/windows/installer.nsi)
# The players' README names the languages of the pack; every build makes it, for the suite to read.
set(ORVANE_WINDOWS_README ${CMAKE_BINARY_DIR}/generated/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/resources/README.txt.in ${ORVANE_WINDOWS_README} @ONLY)
if(WIN32 AND CMAKE_CROSSCOMPILING)
    find_program(ORVANE_MAKENSIS makensis)
    set(stage ${ORVANE_WINDOWS_STAGE})
    set(staged ${stage}/orvane-profile-editor.exe ${stage}/orvane-profile.exe ${stage}/README.txt
        ${stage}/README.ru.txt ${stage}/LICENSE.txt ${stage}/demo/Profile.MassEffectProfile)
    set(lineEnds ${PROJECT_SOURCE_DIR}/cmake/WindowsLineEnds.cmake)
    add_custom_command(OUTPUT ${staged}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        COMMAND ${CMAKE_STRIP} -o ${stage}/orvane-profile-editor.exe $<TARGET_FILE:orvane-profile-editor>
        COMMAND ${CMAKE_STRIP} -o ${stage}/orvane-profile.exe $<TARGET_FILE:orvane-profile>
        COMMAND ${CMAKE_COMMAND} -DIN=${ORVANE_WINDOWS_README} -DOUT=${stage}/README.txt
            -P ${lineEnds}
        COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/resources/README.ru.txt -DOUT=${stage}/README.ru.txt
            -P ${lineEnds}
        COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${stage}/LICENSE.txt -P ${lineEnds}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/demo
        COMMAND ${CMAKE_COMMAND} -E copy ${ORVANE_DEMO_PROFILE} ${stage}/demo/Profile.MassEffectProfile
        DEPENDS orvane-profile-editor orvane-profile ${ORVANE_DEMO_PROFILE} ${ORVANE_WINDOWS_README}
            ${PROJECT_SOURCE_DIR}/resources/README.ru.txt ${PROJECT_SOURCE_DIR}/LICENSE ${lineEnds}
        COMMENT "Staging the Windows download"
        VERBATIM)
    set(packaged ${staged})
    if(ORVANE_MAKENSIS)
        add_custom_command(OUTPUT ${ORVANE_WINDOWS_INSTALLER}
            COMMAND ${ORVANE_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage}
                -DICON=${PROJECT_SOURCE_DIR}/resources/orvane.ico "-DPUBLISHER=${ORVANE_MAKER}"
                "-DCOPYRIGHT=${ORVANE_COPYRIGHT}" -DOUTFILE=${ORVANE_WINDOWS_INSTALLER} ${ORVANE_INSTALLER_SCRIPT}
            DEPENDS ${staged} ${ORVANE_INSTALLER_SCRIPT} ${PROJECT_SOURCE_DIR}/resources/orvane.ico
            COMMENT "Making the Windows installer"
            VERBATIM)
        list(APPEND packaged ${ORVANE_WINDOWS_INSTALLER})
    endif()
    add_custom_target(windows-package ALL DEPENDS ${packaged})
endif()

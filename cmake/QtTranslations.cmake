# Qt's own texts in Russian (message box buttons, the file dialog), built into the window so that
# every build carries them. Debian ships them in qt6-translations-l10n.
find_file(ORVANE_QTBASE_RU qtbase_ru.qm
    PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
function(orvane_add_qt_translations target)
    set_source_files_properties(${ORVANE_QTBASE_RU} PROPERTIES QT_RESOURCE_ALIAS qtbase_ru.qm)
    qt_add_resources(${target} qt_translations PREFIX /orvane/translations FILES ${ORVANE_QTBASE_RU})
endfunction()

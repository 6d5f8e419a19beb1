# Qt's own texts (message box buttons, the file dialog) in each language of a language folder,
# built into a target so that every build carries them, at ":/orvane/translations". A language
# takes the translation of the locale its file names, qtbase_<language>_<country>.qm or
# qtbase_<language>.qm as Qt ships them; Debian ships them in qt6-translations-l10n.
function(orvane_add_qt_translations target folder)
    orvane_read_languages(${folder} names files locales)
    set(translations)
    foreach(locale IN LISTS locales)
        string(REGEX REPLACE "_.*" "" language "${locale}")
        find_file(ORVANE_QT_TRANSLATION_${locale} NAMES qtbase_${locale}.qm qtbase_${language}.qm
            PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} /usr/share/qt6/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
        set(found ${ORVANE_QT_TRANSLATION_${locale}})
        if(NOT found)
            message(FATAL_ERROR "No Qt translation qtbase_${language}.qm for the locale ${locale} of ${folder}"
                " (Debian: qt6-translations-l10n)")
        endif()
        # Under its own name, where QTranslator looks for the locale's file.
        get_filename_component(name ${found} NAME)
        set_source_files_properties(${found} PROPERTIES QT_RESOURCE_ALIAS ${name})
        list(APPEND translations ${found})
    endforeach()
    list(REMOVE_DUPLICATES translations)
    # Named after the target: a program may link a library that carries translations of its own.
    string(MAKE_C_IDENTIFIER "${target}_qt_translations" resource)
    qt_add_resources(${target} ${resource} PREFIX /orvane/translations FILES ${translations})
endfunction()

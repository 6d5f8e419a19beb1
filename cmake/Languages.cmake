# The language pack is data: a folder's Languages.txt names the languages, one a line, and each
# language N is the file N.ini beside it, whose "Locale" entry names its locale. Whatever the build
# does per language (packing the archive, Qt's own translations, the completion, the packages'
# descriptions) reads the languages from there.

# orvane_read_languages(<folder> <names> <files> <locales>): the languages of <folder> in the
# list's order, their files and their locales. CMake configures again when any of them changes.
function(orvane_read_languages folder names_var files_var locales_var)
    set(list_file ${folder}/Languages.txt)
    file(STRINGS ${list_file} lines ENCODING UTF-8)
    set(names)
    set(files)
    set(locales)
    # Names are taken as they stand, blanks and all, as the program takes them.
    foreach(name IN LISTS lines)
        if(name STREQUAL "")
            continue()
        endif()
        set(file "${folder}/${name}.ini")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "${list_file} lists \"${name}\", but there is no ${file}")
        endif()
        file(STRINGS ${file} locale REGEX "^Locale=" LIMIT_COUNT 1)
        string(REGEX REPLACE "^Locale=" "" locale "${locale}")
        if(locale STREQUAL "")
            message(FATAL_ERROR "${file} names no Locale, which picks its numbers, dates and Qt's own texts")
        endif()
        list(APPEND names ${name})
        list(APPEND files ${file})
        list(APPEND locales ${locale})
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file} ${files})
    set(${names_var} ${names} PARENT_SCOPE)
    set(${files_var} ${files} PARENT_SCOPE)
    set(${locales_var} ${locales} PARENT_SCOPE)
endfunction()

# orvane_language_words(<out> <names>...): the names as a sentence says them, "A, B or C".
function(orvane_language_words out)
    set(names ${ARGN})
    list(POP_BACK names last)
    list(JOIN names ", " words)
    if(words STREQUAL "")
        set(${out} "${last}" PARENT_SCOPE)
    else()
        set(${out} "${words} or ${last}" PARENT_SCOPE)
    endif()
endfunction()

# The language that one without a usable file falls back to (lang/LanguagePack.cpp).
set(ORVANE_FALLBACK_LANGUAGE English)

# The program's own languages.
orvane_read_languages(${PROJECT_SOURCE_DIR}/resources ORVANE_LANGUAGES ORVANE_LANGUAGE_INI_FILES ORVANE_LANGUAGE_LOCALES)
# The files the archive holds: the language files in the list's order, then the list.
set(ORVANE_LANGUAGE_FILES ${ORVANE_LANGUAGE_INI_FILES} ${PROJECT_SOURCE_DIR}/resources/Languages.txt)
list(JOIN ORVANE_LANGUAGES " " ORVANE_LANGUAGE_NAMES)
orvane_language_words(ORVANE_LANGUAGE_WORDS ${ORVANE_LANGUAGES})

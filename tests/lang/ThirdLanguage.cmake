# A third language for the suites, made at configure time from the fallback language's file as a
# translator would add one: German.ini in UTF-8 with its byte-order mark, holding letters that
# code page 1251 has not, and German on the last line of Languages.txt. Its folder holds the
# program's own language files beside them, so that it is a language folder like resources/.

# Its name; once the program's own pack holds a German, the suite's is another language still.
set(ORVANE_THIRD_LANGUAGE German)
if(ORVANE_THIRD_LANGUAGE IN_LIST ORVANE_LANGUAGES)
    set(ORVANE_THIRD_LANGUAGE "German (suite)")
endif()

# The entries German changes; every other stays as the fallback language says it.
set(ORVANE_THIRD_LANGUAGE_ENTRIES
    "Locale=de_DE"
    "miFile=&Datei"
    "Name=Bezeichnung"
    "Achieved=Erreicht"
    "Language=Sprache"
    "TOOL_PROFILE=Profil: %1"
    "0.Name=Ehrenmedaille"
    "8.Name=Präzisionsschütze (ß, ł, é)"
    "8.Description=Erledige 150 Gegner mit der Pistole")

# orvane_make_third_language(<folder>): writes the folder; files that come out as they were are
# left untouched, so that nothing is packed again.
function(orvane_make_third_language folder)
    file(MAKE_DIRECTORY ${folder})
    foreach(file IN LISTS ORVANE_LANGUAGE_INI_FILES)
        configure_file(${file} ${folder}/ COPYONLY)
    endforeach()

    file(READ ${PROJECT_SOURCE_DIR}/resources/${ORVANE_FALLBACK_LANGUAGE}.ini text)
    foreach(entry IN LISTS ORVANE_THIRD_LANGUAGE_ENTRIES)
        string(REGEX REPLACE "=.*" "" key "${entry}")
        string(REPLACE "." "\\." pattern "${key}")
        string(REGEX REPLACE "(^|\n)${pattern}=[^\r\n]*" "\\1${entry}" changed "${text}")
        if(changed STREQUAL text)
            message(FATAL_ERROR "The third language's entry ${key} is not in ${ORVANE_FALLBACK_LANGUAGE}.ini")
        endif()
        set(text "${changed}")
    endforeach()
    # CMake reads CR LF as LF; the language files end their lines in CR LF.
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 mark)
    file(WRITE "${folder}/${ORVANE_THIRD_LANGUAGE}.ini.new" "${mark}${text}")
    configure_file("${folder}/${ORVANE_THIRD_LANGUAGE}.ini.new" "${folder}/${ORVANE_THIRD_LANGUAGE}.ini" COPYONLY)

    file(READ ${PROJECT_SOURCE_DIR}/resources/Languages.txt list)
    string(STRIP "${list}" list)
    string(REPLACE "\r\n" "\n" list "${list}")
    string(REPLACE "\n" "\r\n" list "${list}")
    file(WRITE ${folder}/Languages.txt.new "${list}\r\n${ORVANE_THIRD_LANGUAGE}")
    configure_file(${folder}/Languages.txt.new ${folder}/Languages.txt COPYONLY)
endfunction()

# Copies the text IN to OUT with Windows line ends, for the Notepad of the players' downloads:
#   cmake -DIN=<file> -DOUT=<file> -P WindowsLineEnds.cmake
# The copy starts with UTF-8's byte-order mark: without one, Wine's Notepad and that of older
# Windows 10 read the Russian text in the system's ANSI code page.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 mark)
file(WRITE "${OUT}" "${mark}${text}")

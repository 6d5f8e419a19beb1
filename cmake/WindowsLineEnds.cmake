# Copies the text IN to OUT with Windows line ends, for the Notepad of the players' downloads:
#   cmake -DIN=<file> -DOUT=<file> -P WindowsLineEnds.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")

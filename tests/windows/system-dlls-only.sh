#!/usr/bin/env bash
# Checks that each program imports only DLLs that every Windows has, so that the portable zip
# needs nothing beside the programs: no Qt, compiler runtime or zlib DLL.
#   system-dlls-only.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump="$1"
shift
# Windows' own DLLs and API sets; anything else would have to ship with the programs.
system='^(advapi32|authz|comdlg32|d3d9|d3d11|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|api-ms-win-.*)\.dll$'
status=0
for program in "$@"; do
    while read -r dll; do
        if ! [[ "${dll,,}" =~ $system ]]; then
            echo "${program##*/} imports $dll, which Windows does not have"
            status=1
        fi
    done < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
[ "$status" -eq 0 ] && echo "only system DLLs imported"
exit "$status"

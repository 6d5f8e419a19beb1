#!/usr/bin/env bash
# Gives a Wine prefix's user folders folders of their own, inside the prefix:
#   own-user-folders.sh PREFIX
# A new prefix links its user's Documents, Desktop, Downloads, Music, Pictures, Videos and
# Templates to the host's home (to the home itself where it has no such folder), so a program run
# there reads and writes the host user's files: the editor would open a player's own profile in
# ~/Documents/BioWare. Each link that leads out of the prefix becomes an empty folder. Run once
# wineboot has made the prefix, before any program runs in it; a prefix made by copying another
# gets the same, since a copy keeps the links.
set -euo pipefail

prefix="$(cd "$1" && pwd -P)"
[ -d "$prefix/drive_c/users" ] || { echo "own-user-folders: $prefix has no user folders" >&2; exit 1; }
# The temporary folders hold what tests make, links included, and are theirs.
find "$prefix/drive_c/users" -path '*/Temp' -prune -o -type l -print0 | while IFS= read -r -d '' link; do
    target="$(readlink -f "$link" || true)"
    case "$target" in "$prefix"/*) continue ;; esac
    rm "$link"
    mkdir "$link"
done

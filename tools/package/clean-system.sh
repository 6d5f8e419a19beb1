# Sourced by build.sh: a clean Debian 12 system to try the package and the bundle in. A minimal
# debootstrap is made once and kept; every test works on a fresh copy of it, so that one test
# leaves nothing behind for the next. Needs root (sudo otherwise) and the Debian mirror.

CLEAN_SYSTEM_CACHE="${CLEAN_SYSTEM_CACHE:-$ROOT/build/clean-system/bookworm}"
CLEAN_SYSTEM_PACKAGES=(debootstrap)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The Debian mirror that this machine's apt already uses.
debian_mirror() {
    local site
    site="$(apt-get indextargets --format '$(SITE) $(RELEASE)' 2>/dev/null | awk '$2 == "bookworm" { print $1; exit }')"
    echo "${DEBIAN_MIRROR:-${site:-http://deb.debian.org/debian}}"
}

ensure_clean_base() {
    [ -x "$CLEAN_SYSTEM_CACHE/usr/bin/apt-get" ] && return 0
    local mirror
    mirror="$(debian_mirror)"
    echo "== debootstrap --variant=minbase bookworm from $mirror into $CLEAN_SYSTEM_CACHE"
    mkdir -p "$(dirname "$CLEAN_SYSTEM_CACHE")"
    "${as_root[@]}" rm -rf "$CLEAN_SYSTEM_CACHE.tmp"
    "${as_root[@]}" debootstrap --variant=minbase bookworm "$CLEAN_SYSTEM_CACHE.tmp" "$mirror"
    # Only a finished system takes the cache's name.
    "${as_root[@]}" mv "$CLEAN_SYSTEM_CACHE.tmp" "$CLEAN_SYSTEM_CACHE"
}

# True while anything is mounted at or below the folder.
has_mounts() {
    local dir
    dir="$(realpath -m "$1")"
    awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { found = 1 } END { exit !found }' /proc/mounts
}

leave_system() {
    local dir="$1"
    if has_mounts "$dir"; then "${as_root[@]}" umount "$dir/proc" || true; fi
}

# fresh_system DIR: DIR becomes a copy of the clean system, with /proc and name lookup.
fresh_system() {
    local dir="$1"
    ensure_clean_base
    leave_system "$dir"
    # A folder with anything still mounted in it is never deleted.
    if has_mounts "$dir"; then
        echo "$dir still has mounts; not deleting it" >&2
        return 1
    fi
    "${as_root[@]}" rm -rf "$dir"
    "${as_root[@]}" cp -a "$CLEAN_SYSTEM_CACHE" "$dir"
    "${as_root[@]}" cp /etc/resolv.conf "$dir/etc/resolv.conf"
    "${as_root[@]}" mount -t proc proc "$dir/proc"
    # shellcheck disable=SC2064 # the folder is fixed now
    trap "leave_system '$dir'" EXIT
}

# in_system DIR COMMAND...: run a command inside, with an environment of its own.
in_system() {
    local dir="$1"
    shift
    "${as_root[@]}" chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# system_install DIR PACKAGE...: Debian packages (or ./file.deb paths inside DIR) from the mirror.
system_install() {
    local dir="$1"
    shift
    in_system "$dir" apt-get update -qq
    in_system "$dir" apt-get install -y -qq --no-install-recommends "$@"
}

# check_programs DIR EDITOR TOOL DEMO SHOT: the tool's version and JSON, and the editor's picture
# of its window under Xvfb, all inside the system; the picture is copied out to SHOT.
check_programs() {
    local dir="$1" editor="$2" tool="$3" demo="$4" shot="$5"
    echo "== $tool --version"
    in_system "$dir" "$tool" --version
    echo "== $tool show --json"
    in_system "$dir" "$tool" --profile "$demo" show --json >"$shot.json"
    python3 -c 'import json, sys
table = json.load(open(sys.argv[1]))
rows = table["achievements"]
assert len(rows) == 46 and [row["id"] for row in rows] == list(range(46)), "not the 46 achievements"
print("46 achievements, %d achieved" % sum(row["isSet"] for row in rows))' "$shot.json"
    echo "== $editor under xvfb-run"
    in_system "$dir" rm -f /tmp/window.png
    # A home of its own, so that the editor finds no profile but the one it is given.
    in_system "$dir" /bin/sh -c 'mkdir -p /tmp/home && HOME=/tmp/home ORVANE_SCREENSHOT=/tmp/window.png \
        timeout 120 xvfb-run -a -s "-screen 0 800x600x24" "$1" "$2"' _ "$editor" "$demo"
    "${as_root[@]}" cp "$dir/tmp/window.png" "$shot"
    [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || {
        echo "the editor wrote no PNG picture" >&2
        return 1
    }
    echo "the editor's window: $shot ($(stat -c %s "$shot") bytes)"
}

# check_players_readme DIR TOOL TREE: DIR holds the players' README in English and in Russian as
# the sources have them, readable whole in a text editor and naming TOOL's own commands, and TREE
# holds no developers' Markdown.
check_players_readme() {
    local dir="$1" tool="$2" tree="$3" name markdown
    for name in README.txt README.ru.txt; do
        cmp "$ROOT/share/linux/$name" "$dir/$name" || return 1
    done
    "$ROOT/tests/share/check-readmes.sh" "$tool" "$dir/README.txt" "$dir/README.ru.txt" || return 1
    markdown="$(find "$tree" -name '*.md')"
    [ -z "$markdown" ] || {
        echo "the developers' Markdown ships too: $markdown" >&2
        return 1
    }
}

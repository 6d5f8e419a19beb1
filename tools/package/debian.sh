# Sourced by build.sh: `./build.sh package` makes the Debian package in a Release build, checks
# it with lintian and the desktop validators, and installs and tries it in a clean Debian 12.

PACKAGE_DIR="${PACKAGE_DIR:-$ROOT/build-package}"
PACKAGE_TOOLS=(dpkg-dev fakeroot help2man lintian desktop-file-utils appstream debootstrap python3)

# shellcheck source=tools/package/clean-system.sh
source "$ROOT/tools/package/clean-system.sh"

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$PACKAGE_DIR/CMakeCache.txt"
}

package_file() {
    echo "$PACKAGE_DIR/$(cache_value ORVANE_DEB_PACKAGE)_$(cache_value CMAKE_PROJECT_VERSION)_$(dpkg --print-architecture).deb"
}

build_debian_package() {
    # Debian's hardening flags, all of them; cpack strips the programs.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    BUILD_TYPE=Release configure_and_build "$PACKAGE_DIR" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF \
        -DORVANE_DEBIAN_DOCS=ON -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    rm -f "$(package_file)"
    (cd "$PACKAGE_DIR" && cpack -G DEB)
    echo "Wrote $(package_file)"
}

check_debian_package() {
    local deb contents id
    deb="$(package_file)"
    id="$(cache_value ORVANE_APP_ID)"
    echo "== lintian"
    lintian --fail-on error,warning --display-info "$deb"
    # The files as the package holds them.
    contents="$PACKAGE_DIR/deb-contents"
    rm -rf "$contents"
    dpkg-deb -x "$deb" "$contents"
    echo "== desktop-file-validate"
    desktop-file-validate "$contents/usr/share/applications/$id.desktop"
    echo "== appstreamcli validate"
    # Without the network: the home page and the screenshot are on the maker's site.
    appstreamcli validate --no-net "$contents/usr/share/metainfo/$id.metainfo.xml"
    echo "== the players' README"
    check_players_readme "$contents/usr/share/doc/$(cache_value ORVANE_DEB_PACKAGE)" "$contents/usr/bin/orvane-profile" \
        "$contents"
    dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
}

# Installs the package in a fresh clean system from Debian's packages, runs both programs there,
# then removes it and looks for anything it left.
test_debian_package() {
    local deb root name mime files leftover=0 path
    deb="$(package_file)"
    name="$(cache_value ORVANE_DEB_PACKAGE)"
    mime="$(cache_value ORVANE_MIME_TYPE)"
    root="$PACKAGE_DIR/clean-system"
    fresh_system "$root"
    "${as_root[@]}" mkdir -p "$root/tmp/demo"
    "${as_root[@]}" cp "$deb" "$root/tmp/"
    "${as_root[@]}" cp "$PACKAGE_DIR/demo/Profile.MassEffectProfile" "$root/tmp/demo/"
    echo "== apt-get install ./$(basename "$deb") in $root"
    # xvfb and xauth for xvfb-run; shared-mime-info to prove the MIME definition compiles; man-db
    # and bash for the manual pages and the completion as a user meets them.
    system_install "$root" "/tmp/$(basename "$deb")" xvfb xauth shared-mime-info man-db bash \
        >"$PACKAGE_DIR/clean-system-install.log"
    in_system "$root" dpkg-query -W "$name"
    in_system "$root" test -f "/usr/share/$name/demo/Profile.MassEffectProfile" || {
        echo "the package installed no demo profile" >&2
        return 1
    }
    check_programs "$root" orvane-profile-editor orvane-profile /tmp/demo/Profile.MassEffectProfile \
        "$PACKAGE_DIR/clean-system-window.png"
    in_system "$root" test -f "/usr/share/mime/$mime.xml" || {
        echo "update-mime-database made no $mime" >&2
        return 1
    }
    echo "== man and bash completion"
    in_system "$root" man -w orvane-profile 6 orvane-profile-editor
    in_system "$root" /bin/sh -c 'man orvane-profile | grep -q -- --dry-run' || {
        echo "man orvane-profile does not show the tool's options" >&2
        return 1
    }
    local completed
    completed="$(in_system "$root" bash -c 'source /usr/share/bash-completion/completions/orvane-profile
        COMP_WORDS=(orvane-profile ""); COMP_CWORD=1; _orvane_profile; echo "${COMPREPLY[*]}"')"
    echo "orvane-profile <Tab>: $completed"
    [ "$completed" = "show achieve unachieve set-value locate restore apply" ] || return 1
    echo "== apt-get remove $name"
    files="$(in_system "$root" dpkg-query -L "$name")"
    in_system "$root" apt-get remove -y -qq "$name" >>"$PACKAGE_DIR/clean-system-install.log"
    # Every file must be gone, and every folder but those still in use.
    while IFS= read -r path; do
        if [ -z "$path" ] || [ "$path" = "/." ]; then continue; fi
        if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
            [ -z "$(ls -A "$root$path")" ] || continue
            in_system "$root" dpkg-query -S "$path" >/dev/null 2>&1 && continue
        elif [ ! -e "$root$path" ] && [ ! -L "$root$path" ]; then
            continue
        fi
        echo "left behind: $path" >&2
        leftover=1
    done <<<"$files"
    [ "$leftover" -eq 0 ] || return 1
    echo "apt-get remove left nothing of $name behind"
    leave_system "$root"
}

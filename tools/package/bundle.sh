# Sourced by build.sh: `./build.sh bundle` makes one folder that runs on a Linux desktop without
# Debian's Qt (a Steam Deck in desktop mode), packs it as a .tar.gz and tries it in a clean
# Debian 12 that has only the X11 client libraries of a desktop.

BUNDLE_DIR="${BUNDLE_DIR:-$ROOT/build-bundle}"
BUNDLE_TOOLS=(patchelf binutils python3)
BUNDLE_MAX_BYTES=$((40 * 1024 * 1024))

# shellcheck source=tools/package/clean-system.sh
source "$ROOT/tools/package/clean-system.sh"

# What every Linux desktop has, by soname, and the Debian packages that give them in the test:
# the C library, the compiler's C++ runtime, X11 and xcb's core, GL, fontconfig and FreeType, and
# D-Bus, with what those themselves link. Everything else the programs load goes into the folder.
BUNDLE_SYSTEM_LIBRARIES='^(linux-vdso|ld-linux-x86-64|libc|libm|libdl|libpthread|librt|libresolv|libstdc\+\+|libgcc_s|libX11|libX11-xcb|libXau|libXdmcp|libXext|libXrender|libICE|libSM|libxcb|libxcb-(render|shm|xfixes|randr|shape|sync|xkb|glx)|libxkbcommon|libGL|libGLX|libGLdispatch|libOpenGL|libEGL|libfontconfig|libfreetype|libexpat|libpng16|libz|libbz2|libbrotli(common|dec)|libuuid|libbsd|libmd|libdbus-1|libsystemd|libgcrypt|libgpg-error|liblzma|liblz4|libzstd|libcap)\.so'
BUNDLE_DESKTOP_PACKAGES=(libx11-6 libx11-xcb1 libxcb1 libxcb-render0 libxcb-shm0 libxcb-xfixes0 libxcb-randr0
    libxcb-shape0 libxcb-sync1 libxcb-xkb1 libxcb-glx0 libxext6 libxrender1 libice6 libsm6 libxkbcommon0 libgl1
    libegl1 libopengl0 libfontconfig1 libfreetype6 libdbus-1-3)

bundle_name() {
    local version
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUNDLE_DIR/CMakeCache.txt")"
    echo "orvane-profile-editor-$version-linux-$(uname -m)"
}

# The libraries an ELF file loads that the folder must carry, as resolved paths.
bundled_dependencies() {
    ldd "$1" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' | while read -r soname path; do
        [[ $soname =~ $BUNDLE_SYSTEM_LIBRARIES ]] || echo "$path"
    done
}

build_bundle() {
    BUILD_TYPE=Release configure_and_build "$BUNDLE_DIR" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF
    local name stage folder qt_plugins file lib
    name="$(bundle_name)"
    stage="$BUNDLE_DIR/stage"
    folder="$stage/$name"
    rm -rf "$stage"
    cmake --install "$BUNDLE_DIR" --prefix "$stage/install" --strip >/dev/null
    mkdir -p "$folder/bin" "$folder/lib" "$folder/plugins/platforms"
    cp "$stage/install/bin/orvane-profile" "$stage/install/bin/orvane-profile-editor" "$folder/bin/"
    # At the place the editor finds it from its bin folder, as in an installed tree.
    mkdir -p "$folder/share/orvane-profile-editor/demo"
    cp "$stage/install/share/orvane-profile-editor/demo/Profile.MassEffectProfile" \
        "$folder/share/orvane-profile-editor/demo/"
    qt_plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
    cp "$qt_plugins/platforms/libqxcb.so" "$folder/plugins/platforms/"

    # The programs' and the plugin's libraries, those libraries' own included (ldd lists them all).
    for file in "$folder"/bin/* "$folder"/plugins/platforms/*.so; do
        bundled_dependencies "$file"
    done | sort -u | while read -r lib; do
        cp -L "$lib" "$folder/lib/"
    done
    chmod 0644 "$folder"/lib/*
    strip --strip-unneeded "$folder"/lib/* "$folder"/plugins/platforms/*.so

    # Each file finds its libraries from where it lies, and nowhere else first.
    for file in "$folder"/bin/*; do patchelf --set-rpath '$ORIGIN/../lib' "$file"; done
    for file in "$folder"/lib/*; do patchelf --set-rpath '$ORIGIN' "$file"; done
    for file in "$folder"/plugins/platforms/*.so; do patchelf --set-rpath '$ORIGIN/../../lib' "$file"; done

    cp "$ROOT/share/bundle/qt.conf" "$folder/bin/"
    install -m 0755 "$ROOT/share/bundle/run" "$folder/run"
    cp "$ROOT/share/bundle/orvane-profile-editor.desktop" "$folder/"
    cp "$ROOT/resources/orvane.png" "$folder/orvane-profile-editor.png"
    cp "$ROOT/share/linux/README.txt" "$ROOT/share/linux/README.ru.txt" "$ROOT/LICENSE" "$folder/"

    local archive="$BUNDLE_DIR/$name.tar.gz" size
    tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$name" | gzip -9n >"$archive"
    size="$(stat -c %s "$archive")"
    echo "Wrote $archive: $((size / 1024)) KiB packed, $(du -sk "$folder" | cut -f1) KiB unpacked," \
        "$(find "$folder/lib" -type f | wc -l) libraries"
    echo "Newest C library version it needs: $(newest_glibc "$folder")"
    check_players_readme "$folder" "$folder/bin/orvane-profile" "$folder"
    [ "$size" -le "$BUNDLE_MAX_BYTES" ] || {
        echo "The bundle is larger than $((BUNDLE_MAX_BYTES / 1024 / 1024)) MiB" >&2
        return 1
    }
}

# The highest GLIBC_ symbol version that any file of the folder asks for.
newest_glibc() {
    find "$1" -type f \( -path '*/bin/*' -o -name '*.so*' \) -exec objdump -T {} + 2>/dev/null |
        grep -oE 'GLIBC_[0-9]+\.[0-9]+' | sort -t. -k1,1 -k2,2n -u | tail -1
}

# ldd inside the system on every program and library of the folder: each must be found, either in
# the folder or among the system libraries that BUNDLE_SYSTEM_LIBRARIES names.
check_bundle_libraries() {
    local root="$1" folder="$2" failed=0 file soname path
    while IFS= read -r file; do
        while read -r soname path; do
            if [ "$path" = "not" ]; then
                echo "$file: $soname not found" >&2
                failed=1
            elif [[ $path != "$folder"/* && ! $soname =~ $BUNDLE_SYSTEM_LIBRARIES ]]; then
                echo "$file: $soname comes from outside the folder: $path" >&2
                failed=1
            fi
        done < <(in_system "$root" ldd "$file" | awk '$2 == "=>" { print $1, $3 }')
    done < <(in_system "$root" find "$folder" -type f \( -path '*/bin/orvane-*' -o -name '*.so*' \))
    [ "$failed" -eq 0 ] && echo "ldd: every library of every file is in the folder or the system"
    return "$failed"
}

test_bundle() {
    local name root home folder
    name="$(bundle_name)"
    root="$BUNDLE_DIR/clean-system"
    home=/home/player
    folder="$home/$name"
    fresh_system "$root"
    in_system "$root" dpkg-query -W 'libqt6*' 2>/dev/null && {
        echo "the clean system has Qt installed" >&2
        return 1
    }
    echo "== the X11 client libraries of a desktop, and nothing of Qt"
    system_install "$root" "${BUNDLE_DESKTOP_PACKAGES[@]}" >"$BUNDLE_DIR/clean-system-install.log"
    "${as_root[@]}" mkdir -p "$root$home/demo"
    "${as_root[@]}" tar -C "$root$home" -xzf "$BUNDLE_DIR/$name.tar.gz"
    "${as_root[@]}" cp "$BUNDLE_DIR/demo/Profile.MassEffectProfile" "$root$home/demo/"
    check_bundle_libraries "$root" "$folder"
    in_system "$root" test -f "$folder/share/orvane-profile-editor/demo/Profile.MassEffectProfile" || {
        echo "the bundle carries no demo profile" >&2
        return 1
    }
    echo "== xvfb and xauth to run the editor"
    system_install "$root" xvfb xauth >>"$BUNDLE_DIR/clean-system-install.log"
    # The launcher from another current folder, as a menu or file manager starts it.
    check_programs "$root" "$folder/run" "$folder/bin/orvane-profile" "$home/demo/Profile.MassEffectProfile" \
        "$BUNDLE_DIR/clean-system-window.png"
    leave_system "$root"
}

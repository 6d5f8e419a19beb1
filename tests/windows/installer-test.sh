#!/usr/bin/env bash
# The Windows installer under Wine, each case in a fresh Wine prefix made from the build's:
#   installer-test.sh CASE BUILD_PREFIX SETUP.exe DEMO_PROFILE [MAKENSIS SCRIPT STAGE ICON]
# CASE is one of
#   install      a silent install: files, Start menu shortcut, uninstall key and association as the
#                registry shows them, the installed tool's --version and show --json
#   association  the installed editor started through the association shows that profile
#   all-users    the same for an install for all users, through the shell, where it goes, and
#                its uninstall
#   upgrade      an install over an older build replaces it in place (needs the last four)
#   uninstall    a silent uninstall leaves nothing of the program, and the profile with its backup,
#                original and journal untouched; in the demo profile's folder, only what a player
#                saved there stays
#   keys-English, keys-Russian
#                the installer in that language, gone through with Enter (needs DRIVER, the
#                DriveInstaller helper, as the fifth argument): the first question's Enter installs
#                for the current user, and the finish page's README is the one in that language
set -euo pipefail

case_name="$1"
build_prefix="$2"
setup="$3"
demo="$4"
run="$(cd "$(dirname "$0")/../../tools/windows" && pwd)/wine-run.sh"

work="$(mktemp -d)"
export ORVANE_TEST_WINEPREFIX="$work/prefix"
export WINEPREFIX="$ORVANE_TEST_WINEPREFIX"
# No menu entries or file types of the host's desktop for what the installer registers.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEDEBUG=-all
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}
wine_run() {
    "$run" "$build_prefix" "$@" </dev/null
}
# A silent install or uninstall returns before its work is done; the wine server ends with it.
settle() {
    wineserver -w
}
reg_value() { # KEY NAME: the value's data as `reg query` shows it, or nothing
    local which=(/v "$2")
    [ "$2" = "(Default)" ] && which=(/ve)
    wine_run reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^.*    REG_[A-Z_]*    //p'
}
expect() { # WHAT ACTUAL EXPECTED
    [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"
}

# The first start makes the case's prefix; should that fail, say why rather than end without a word.
started="$(wine_run cmd /c exit 2>&1)" || fail "Wine did not start in a prefix of its own: $started"
settle
profile_dir="$(wine_run cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')"
unix() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_programs="$(unix "$(wine_run cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")/Programs"
start_menu="$(unix "$(wine_run cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
[ -n "$profile_dir" ] && [ -d "${local_programs%/Programs}" ] || fail "no user folders in the fresh prefix"
installed="$local_programs/Orvane Profile Editor"
win_installed="$(wine_run winepath -w "$installed" 2>/dev/null | tr -d '\r')"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneProfileEditor'
classes='HKCU\Software\Classes'
version="$(sed -n 's/.*-\([0-9.]*\)-windows-x64-setup\.exe$/\1/p' <<<"$setup")"

install() { # SETUP [/D=FOLDER]
    wine_run "$1" /S "${@:2}" >/dev/null 2>&1 || fail "$1 /S exited with $?"
    settle
}

check_install() {
    for file in orvane-profile-editor.exe orvane-profile.exe README.txt README.ru.txt LICENSE.txt uninstall.exe; do
        [ -f "$installed/$file" ] || fail "$installed/$file is missing"
    done
    cmp -s "$installed/demo/Profile.MassEffectProfile" "$demo" || fail "no demo profile in $installed/demo"
    [ -f "$start_menu/Orvane Profile Editor.lnk" ] || fail "no Start menu shortcut in $start_menu"
    [ ! -e "$(unix "$profile_dir")/Desktop/Orvane Profile Editor.lnk" ] || fail "a desktop shortcut nobody chose"
    expect DisplayName "$(reg_value "$uninstall_key" DisplayName)" "Orvane Profile Editor"
    expect DisplayVersion "$(reg_value "$uninstall_key" DisplayVersion)" "$version"
    expect Publisher "$(reg_value "$uninstall_key" Publisher)" "The Orvane developers"
    expect DisplayIcon "$(reg_value "$uninstall_key" DisplayIcon)" "$win_installed\\orvane-profile-editor.exe,0"
    expect InstallLocation "$(reg_value "$uninstall_key" InstallLocation)" "$win_installed"
    expect UninstallString "$(reg_value "$uninstall_key" UninstallString)" "\"$win_installed\\uninstall.exe\""
    expect QuietUninstallString "$(reg_value "$uninstall_key" QuietUninstallString)" \
        "\"$win_installed\\uninstall.exe\" /S"
    size="$(reg_value "$uninstall_key" EstimatedSize)"
    [ $((size)) -gt 1000 ] || fail "EstimatedSize is '$size'"
    expect "the profile type" "$(reg_value "$classes\\.MassEffectProfile" "(Default)")" "OrvaneProfileEditor.Profile"
    expect "the open command" "$(reg_value "$classes\\OrvaneProfileEditor.Profile\\shell\\open\\command" "(Default)")" \
        "\"$win_installed\\orvane-profile-editor.exe\" \"%1\""
    expect "the type's icon" "$(reg_value "$classes\\OrvaneProfileEditor.Profile\\DefaultIcon" "(Default)")" \
        "$win_installed\\orvane-profile-editor.exe,0"
    wine_run reg query "$classes\\.MassEffectProfile\\OpenWithProgids" /v OrvaneProfileEditor.Profile >/dev/null 2>&1 ||
        fail "not listed under Open with"
}

# A player's save folder with the demo profile and the copies a save leaves.
save_folder="$work/saves/BioWare/Mass Effect/Save"
mkdir -p "$save_folder"
cp "$demo" "$save_folder/Profile.MassEffectProfile"
for copy in backup original journal; do
    cp "$demo" "$save_folder/Profile.MassEffectProfile.$copy"
done
win_profile="$(wine_run winepath -w "$save_folder/Profile.MassEffectProfile" 2>/dev/null | tr -d '\r')"

case "$case_name" in
keys-English | keys-Russian)
    driver="$5"
    language="${case_name#keys-}"
    readme=README.txt locale=en_US.UTF-8
    if [ "$language" = Russian ]; then
        readme=README.ru.txt locale=ru_RU.UTF-8
    fi
    # The README opens with what the shell opens a .txt file with: here a note of its path.
    opened="$work/opened.txt"
    wine_run reg add 'HKLM\Software\Classes\.txt' /ve /d OrvaneTestText /f >/dev/null 2>&1
    wine_run reg add 'HKLM\Software\Classes\OrvaneTestText\shell\open\command' /ve \
        /d "cmd.exe /c echo %1> \"$(wine_run winepath -w "$opened" 2>/dev/null | tr -d '\r')\"" /f >/dev/null 2>&1
    settle
    # Into a file: a program the installer starts would keep a pipe open.
    env LANG=$locale LC_ALL=$locale "$run" "$build_prefix" "$driver" \
        "$(wine_run winepath -w "$setup" 2>/dev/null | tr -d '\r')" </dev/null >"$work/answer" 2>"$work/driver.err" ||
        fail "the installer gone through with Enter: $(cat "$work/answer" "$work/driver.err")"
    timeout 120 wineserver -w || fail "a program the installer started is still running"
    expect "the first question" "$(tr -d '\r' <"$work/answer")" "question: default no, focus no"
    check_install
    ! wine_run reg query "${uninstall_key/HKCU/HKLM}" >/dev/null 2>&1 || fail "installed for all users"
    [ -s "$opened" ] || fail "the finish page opened no README"
    expect "the README shown" "$(tr -d '\r"' <"$opened" | sed 's/ *$//')" "$win_installed\\$readme"
    ;;
install)
    install "$setup"
    check_install
    expect "--version" "$(wine_run "$installed/orvane-profile.exe" --version 2>/dev/null | tr -d '\r')" \
        "orvane-profile $version"
    wine_run "$installed/orvane-profile.exe" --language English --profile "$win_profile" show --json \
        >"$work/shown.json" 2>/dev/null || fail "show --json failed"
    python3 - "$work/shown.json" "$win_profile" <<'CHECK' || fail "show --json printed: $(cat "$work/shown.json")"
import json, sys
shown = json.load(open(sys.argv[1], encoding="utf-8"))
assert shown["profile"] == sys.argv[2] and len(shown["achievements"]) == 46
CHECK
    ;;
association | all-users)
    # Explorer's double-click runs the open command of the type the extension names. Wine's shell
    # reads the machine's classes only, so for a user's install the command is taken from the
    # registry and run as Explorer would; an install for all users goes through Wine's shell.
    if [ "$case_name" = association ]; then
        install "$setup"
        type="$(reg_value "$classes\\.MassEffectProfile" "(Default)")"
        command="$(reg_value "$classes\\$type\\shell\\open\\command" "(Default)")"
        program="$(sed -n 's/^"\([^"]*\)" "%1"$/\1/p' <<<"$command")"
        [ -n "$program" ] || fail "the open command is '$command'"
        associated_picture() {
            ORVANE_SCREENSHOT="$work/associated.png" wine_run "$program" "$win_profile" >/dev/null 2>&1 ||
                fail "the open command failed"
        }
    else
        install "$setup" /AllUsers
        installed="$(unix "$(wine_run cmd /c echo %ProgramW6432% 2>/dev/null | tr -d '\r')")/Orvane Profile Editor"
        win_installed="$(wine_run winepath -w "$installed" 2>/dev/null | tr -d '\r')"
        machine_key="${uninstall_key/HKCU/HKLM}"
        expect "InstallLocation for all users" "$(reg_value "$machine_key" InstallLocation)" "$win_installed"
        expect "the machine's open command" \
            "$(reg_value 'HKLM\Software\Classes\OrvaneProfileEditor.Profile\shell\open\command' "(Default)")" \
            "\"$win_installed\\orvane-profile-editor.exe\" \"%1\""
        [ -z "$(reg_value "$uninstall_key" InstallLocation)" ] || fail "a user's uninstall entry as well"
        associated_picture() {
            ORVANE_SCREENSHOT="$work/associated.png" wine_run start /wait "$win_profile" >/dev/null 2>&1 ||
                fail "the shell did not open the profile"
        }
    fi
    # The two pictures are compared whole. Once in a while one of them caught the window a moment
    # apart (seen beside a busy build): such a pair is taken again, once.
    for attempt in 1 2; do
        associated_picture
        settle
        ORVANE_SCREENSHOT="$work/direct.png" wine_run "$installed/orvane-profile-editor.exe" "$win_profile" \
            >/dev/null 2>&1 || fail "the installed editor failed on the profile"
        settle
        [ -s "$work/associated.png" ] || fail "the editor did not start through the association"
        [ -s "$work/direct.png" ] || fail "the installed editor took no picture"
        cmp -s "$work/associated.png" "$work/direct.png" && break
        [ "$attempt" -eq 1 ] || fail "the window through the association differs"
    done
    # And that window shows the profile: without one (this prefix has no default) it looks otherwise.
    ORVANE_SCREENSHOT="$work/empty.png" wine_run "$installed/orvane-profile-editor.exe" >/dev/null 2>&1 ||
        fail "the installed editor failed without a profile"
    settle
    [ -s "$work/empty.png" ] && ! cmp -s "$work/empty.png" "$work/direct.png" ||
        fail "the window on the profile is the window without one"
    if [ "$case_name" = all-users ]; then
        wine_run "$installed/uninstall.exe" /AllUsers /S >/dev/null 2>&1 || fail "the uninstall for all users failed"
        settle
        [ ! -e "$installed" ] || fail "left in Program Files: $(ls -A "$installed")"
        ! wine_run reg query "$machine_key" >/dev/null 2>&1 || fail "$machine_key is left"
        ! wine_run reg query 'HKLM\Software\Classes\OrvaneProfileEditor.Profile' >/dev/null 2>&1 ||
            fail "the machine's file type is left"
    fi
    ;;
upgrade)
    makensis="$5" script="$6" stage="$7" icon="$8"
    older="$work/older"
    mkdir -p "$older/stage"
    cp -r "$stage"/* "$older/stage/"
    printf 'the older build\r\n' >"$older/stage/README.txt"
    "$makensis" -V1 -INPUTCHARSET UTF8 -DVERSION=1.0.0.0 -DSTAGE="$older/stage" -DICON="$icon" \
        "-DPUBLISHER=The Orvane developers" "-DCOPYRIGHT=old" -DOUTFILE="$older/setup.exe" "$script" ||
        fail "the older installer was not made"
    # The older build went to a folder of the player's choice; the newer one must replace it there.
    installed="$work/games/Orvane"
    win_installed="$(wine_run winepath -w "$installed" 2>/dev/null | tr -d '\r')"
    install "$older/setup.exe" "/D=$win_installed"
    expect "the older version" "$(reg_value "$uninstall_key" DisplayVersion)" "1.0.0.0"
    grep -q 'the older build' "$installed/README.txt" || fail "the older build was not installed"
    install "$setup"
    check_install
    cmp -s "$installed/README.txt" "$stage/README.txt" || fail "README.txt is still the older one"
    cmp -s "$installed/orvane-profile-editor.exe" "$stage/orvane-profile-editor.exe" || fail "the editor was not replaced"
    [ ! -e "$local_programs/Orvane Profile Editor" ] || fail "the newer build went to the default folder too"
    entries="$(wine_run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | grep -c Orvane)"
    expect "the number of Apps & features entries" "$entries" 1
    ;;
uninstall)
    install "$setup"
    check_install
    before="$(cd "$save_folder" && sha256sum -- *)"
    wine_run "$installed/uninstall.exe" /S >/dev/null 2>&1 || fail "the silent uninstall exited with $?"
    settle
    [ ! -e "$installed" ] || fail "left in the program's folder: $(ls -A "$installed")"
    [ ! -e "$start_menu/Orvane Profile Editor.lnk" ] || fail "the Start menu shortcut is left"
    for key in "$uninstall_key" "$classes\\OrvaneProfileEditor.Profile" \
        "$classes\\Applications\\orvane-profile-editor.exe" "$classes\\.MassEffectProfile"; do
        ! wine_run reg query "$key" >/dev/null 2>&1 || fail "$key is left"
    done
    expect "the save folder" "$(cd "$save_folder" && sha256sum -- *)" "$before"
    # A player who opened the shipped demo itself and saved it left a backup beside it.
    install "$setup"
    printf 'the player' >"$installed/demo/Profile.MassEffectProfile.backup"
    wine_run "$installed/uninstall.exe" /S >/dev/null 2>&1 || fail "the second uninstall exited with $?"
    settle
    expect "what is left" "$(cd "$installed" && find . -print | sort | tr '\n' ' ')" \
        ". ./demo ./demo/Profile.MassEffectProfile.backup "
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "installer $case_name: passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# A Windows build's installer, under Wine in a fresh prefix of its own: a 64-bit
# installer that installs silently into Program Files\Pellumar\bin with the README, the
# license and the manual, adds that folder to the machine's PATH once (an upgrade keeps
# one entry), registers itself in Apps & features, and runs by name in a new process,
# answering as the Linux build does; its uninstaller leaves no file, no key and the
# PATH byte for byte as it was, also a PATH of over 1,300 characters. Makes the
# installer first.
# Usage: tests/packaging/windows_installer.sh BUILD_DIR
source "$(dirname "$0")/common.sh"

fail() {
  echo "$1"; exit 1
}

echo "== Windows installer"
rm -f "$build"/pellumar-*-setup.exe
cmake --build "$build" --target pellumar_packages
installer=$(ls "$build"/pellumar-*-win64-setup.exe)
file "$installer" | grep -q "PE32+ executable (GUI) x86-64" || fail "not a 64-bit installer: $(file "$installer")"

export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
wineboot --init </dev/null >/dev/null 2>&1
wineserver -w

key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pellumar'
vendor_key='HKLM\Software\the Pellumar authors'
folder='C:\Program Files\Pellumar\bin'
installed="$WINEPREFIX/drive_c/Program Files/Pellumar"
machine_path() {
  wine reg query "$key" /v Path | tr -d '\r' | grep '^ *Path ' | sed 's/^ *Path  *//'
}
set_machine_path() {
  wine reg add "$key" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null
}
install() {
  wine "$installer" /S "$@" </dev/null
  wineserver -w
}
# The uninstaller copies itself elsewhere and returns at once: its work is done when the
# folder is gone.
uninstall() {
  wine "${1:-$installed/Uninstall.exe}" /S </dev/null
  for _ in $(seq 600); do
    [ -e "$installed" ] || break
    sleep 0.1
  done
  wineserver -w
  [ ! -e "$installed" ] || fail "the uninstaller left: $(find "$installed")"
}

before=$(machine_path)
install
for file in bin/pellumar.exe bin/README.md bin/LICENSE bin/pellumar.txt pellumar-path.exe Uninstall.exe; do
  [ -f "$installed/$file" ] || fail "missing from the install: $file"
done
[ "$(LC_ALL=C ls "$installed/bin")" = "$(printf 'LICENSE\nREADME.md\npellumar.exe\npellumar.txt')" ] ||
  fail "the folder on the PATH holds more than the program and its documents: $(ls "$installed/bin")"
find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Pellumar.lnk' | grep -q . || fail "no Start-menu entry"
[ "$(machine_path)" = "$before;$folder" ] || fail "the PATH after the install: $(machine_path)"
registered=$(wine reg query "$uninstall_key" | tr -d '\r')
for value in "DisplayName    REG_SZ    Pellumar" "DisplayVersion    REG_SZ    $(built_version)" \
             "Publisher    REG_SZ    the Pellumar authors" "DisplayIcon    REG_SZ    C:\Program Files\Pellumar\bin\pellumar.exe"; do
  grep -qF "$value" <<<"$registered" || fail "Apps & features lacks $value: $registered"
done
by_name=$(printf "$short_session" | wine cmd /c pellumar | tr -d '\r'; echo "status ${PIPESTATUS[1]}")
here=$(printf "$short_session" | "$build/host/pellumar_without_pause"; echo "status $?")
[ "$by_name" = "$here" ] || fail "run by name, pellumar answers otherwise than here:
$by_name"
install
[ "$(machine_path)" = "$before;$folder" ] || fail "an upgrade left the PATH: $(machine_path)"
uninstall
[ "$(machine_path)" = "$before" ] || fail "the PATH after the uninstall: $(machine_path)"
for left in "$uninstall_key" "$vendor_key"; do
  if wine reg query "$left" >/dev/null 2>&1; then fail "the uninstall left the key $left"; fi
done

# Started by another path to the same folder (Wine's Z: drive, which is the whole file
# system), the uninstaller still takes out the very PATH entry the install added.
install
uninstall "Z:$(tr / '\\' <<<"$installed")\\Uninstall.exe"
[ "$(machine_path)" = "$before" ] || fail "the PATH after an uninstall by the Z: drive's path: $(machine_path)"

# /D= chooses the folder.
install '/D=C:\Tools\Pellumar'
installed="$WINEPREFIX/drive_c/Tools/Pellumar"
[ -f "$installed/bin/pellumar.exe" ] || fail "/D= did not choose the folder"
[ "$(machine_path)" = "$before;C:\Tools\Pellumar\bin" ] || fail "the PATH after an install with /D=: $(machine_path)"
uninstall
[ "$(machine_path)" = "$before" ] || fail "the PATH after uninstalling from the folder /D= chose: $(machine_path)"
installed="$WINEPREFIX/drive_c/Program Files/Pellumar"

long=${before#REG_EXPAND_SZ    }
while [ ${#long} -lt 1350 ]; do
  long="$long;C:\\Program Files\\Some Vendor\\Tool $(( ${#long} % 89 ))\\bin"
done
long="$long;;"
set_machine_path "$long"
install
[ "$(machine_path)" = "REG_EXPAND_SZ    $long;$folder" ] ||
  fail "a PATH of ${#long} characters after the install: $(machine_path)"
uninstall
[ "$(machine_path)" = "REG_EXPAND_SZ    $long" ] ||
  fail "a PATH of ${#long} characters after the uninstall: $(machine_path)"
echo "Windows installer: passed"

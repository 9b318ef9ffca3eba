#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The Windows installer's PATH helper under Wine, in the build tree's prefix, against a
# machine PATH of over 1,300 characters with %SystemRoot% entries, an empty entry and a
# trailing ';': adding the folder appends it once, a second add changes nothing, the
# value keeps its type, and removing the folder gives back the PATH byte for byte. The
# prefix's PATH is put back at the end.
# Usage: windows_path_helper.sh EMULATOR PELLUMAR-PATH.EXE
set -eu
emulator=$1
helper=$2
key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
folder='C:\Program Files\Pellumar\bin'

# The PATH's type and value, as reg prints them: "    Path    REG_EXPAND_SZ    value".
path_line() {
  "$emulator" reg query "$key" /v Path | tr -d '\r' | grep '^ *Path ' | sed 's/^ *Path  *//'
}
set_path() {
  "$emulator" reg add "$key" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null
}
fail() {
  echo "$1"; exit 1
}

before=$(path_line)
original=${before#REG_EXPAND_SZ    }
[ "$original" != "$before" ] || fail "the prefix's PATH is no REG_EXPAND_SZ: $before"
trap 'set_path "$original"' EXIT

long='%SystemRoot%\system32;%SystemRoot%;;'
while [ ${#long} -lt 1300 ]; do
  long="${long}C:\\Program Files\\Some Vendor\\Some Tool $(( ${#long} % 97 ))\\bin;"
done
set_path "$long"
[ "$(path_line)" = "REG_EXPAND_SZ    $long" ] || fail "the long PATH did not go in: $(path_line)"

"$emulator" "$helper" add "$folder"
[ "$(path_line)" = "REG_EXPAND_SZ    $long;$folder" ] || fail "after add: $(path_line)"
"$emulator" "$helper" add "$folder"
[ "$(path_line)" = "REG_EXPAND_SZ    $long;$folder" ] || fail "a second add changed the PATH: $(path_line)"
"$emulator" "$helper" remove "$folder"
[ "$(path_line)" = "REG_EXPAND_SZ    $long" ] || fail "after remove: $(path_line)"
if "$emulator" "$helper" 2>/dev/null; then fail "the helper took no arguments and said nothing"; fi
echo "the PATH helper adds the folder once to a PATH of ${#long} characters and takes it out to the same bytes"

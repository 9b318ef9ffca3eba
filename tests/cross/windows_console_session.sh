#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Sessions of the Windows build at a console: Wine in a terminal of tmux gives it one.
# The shipped program must show each prompt while it waits, take Ctrl+Z and Enter at
# the start of a line as the end of input, and exit no sooner than its pause after that
# Enter; the build whose pause is long must show its farewell while it pauses. Each
# check is timed from the side the program cannot beat, so that a slow machine only
# makes it wait longer. The terminal stops turning Ctrl+Z into a signal, as a Windows
# console would.
# Usage: windows_console_session.sh EMULATOR PROGRAM.EXE PAUSE_MS LONG_PAUSE_PROGRAM.EXE LONG_PAUSE_MS
set -eu
. "$(dirname "$0")/../program_texts.sh"
emulator=$1
program=$2
pause_ms=$3
long_pause_program=$4
long_pause_ms=$5
session=pellumar-console-$$
ended=$(mktemp)
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -f "$ended"' EXIT

fail() {
  echo "$1"; screen; exit 1
}

# Runs the program in a new terminal; the time it exits goes to $ended, its status to
# the screen.
start() {
  tmux kill-session -t "$session" 2>/dev/null || true
  : >"$ended"
  tmux new-session -d -s "$session" -x 100 -y 40 \
    "stty -isig; '$emulator' '$1'; status=\$?; date +%s%N >'$ended'; echo; echo \"exit status \$status\"; sleep 600"
}

screen() {
  tmux capture-pane -p -t "$session" | grep -v '^$' || true
}

# Waits until the last line on the screen is $1, for at most $2 seconds (by default a
# minute, which only a fault uses up).
wait_for_last_line() {
  deadline=$(( $(date +%s) + ${2:-60} ))
  until [ "$(screen | tail -n 1)" = "$1" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the screen never ended with: $1"
    sleep 0.1
  done
}

start "$program"
wait_for_last_line "$menu"
tmux send-keys -t "$session" 1 Enter
wait_for_last_line "Degrees:"
tmux send-keys -t "$session" 12 Enter
wait_for_last_line "Minutes:"
tmux send-keys -t "$session" 30 Enter
wait_for_last_line "Seconds:"
tmux send-keys -t "$session" 30 Enter
wait_for_last_line "$menu"
screen | grep -qxF "12d 30m 30s = 12.5083 degrees." || fail "no result line"
tmux send-keys -t "$session" 2 Enter
wait_for_last_line "Please enter the degrees as decimal:"
end_of_input_sent=$(date +%s%N)  # before the keys go, so that the pause measured can only grow
tmux send-keys -t "$session" C-z Enter
wait_for_last_line "exit status 0"
[ "$(screen | tail -n 2 | head -n 1)" = "$farewell" ] || fail "no farewell before the exit"
paused_ms=$(( ($(cat "$ended") - end_of_input_sent) / 1000000 ))
[ "$paused_ms" -ge "$pause_ms" ] || fail "exited $paused_ms ms after the end of input, within its pause of $pause_ms ms"
echo "console session: passed; exited $paused_ms ms after the end of input"
screen

# Half the long pause to see the farewell: a program that showed it only as it exits
# fails, however slow the machine. The run is then left to end by itself: a Wine
# program killed in the middle of its run can make another one, started in the same
# prefix at that moment by a test beside this one, fail to start.
start "$long_pause_program"
wait_for_last_line "$menu"
tmux send-keys -t "$session" "$ending_entry" Enter
wait_for_last_line "$farewell" $(( long_pause_ms / 2000 ))
[ ! -s "$ended" ] || fail "the run ended before its pause did"
echo "farewell during the pause: passed"
wait_for_last_line "exit status 0" $(( long_pause_ms / 1000 + 60 ))

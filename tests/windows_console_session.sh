#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# A session of the Windows build at a console: Wine in a terminal of tmux gives it one.
# Each prompt must be on the screen while the program waits, Ctrl+Z and Enter at the
# start of a line must end the input, and the farewell must stay visible through the
# pause. The terminal stops turning Ctrl+Z into a signal, as a Windows console would.
# Usage: windows_console_session.sh EMULATOR PROGRAM.EXE
set -eu
emulator=$1
program=$2
session=pellumar-console-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT

tmux new-session -d -s "$session" -x 100 -y 40 \
  "stty -isig; '$emulator' '$program'; status=\$?; echo; echo \"exit status \$status\"; sleep 60"

screen() {
  tmux capture-pane -p -t "$session" | grep -v '^$' || true
}

# Waits up to ten seconds until the last line on the screen is $1.
wait_for_last_line() {
  for _ in $(seq 100); do
    [ "$(screen | tail -n 1)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "the screen never ended with: $1"; screen; exit 1
}

menu="Please enter 1 for DMS->Dec, or a 2 for Dec->DMS, anything else terminates:"
wait_for_last_line "$menu"
tmux send-keys -t "$session" 1 Enter
wait_for_last_line "Degrees:"
tmux send-keys -t "$session" 12 Enter
wait_for_last_line "Minutes:"
tmux send-keys -t "$session" 30 Enter
wait_for_last_line "Seconds:"
tmux send-keys -t "$session" 30 Enter
wait_for_last_line "$menu"
screen | grep -qxF "12d 30m 30s = 12.5083 degrees." || { echo "no result line"; screen; exit 1; }
tmux send-keys -t "$session" 2 Enter
wait_for_last_line "Please enter the degrees as decimal:"
tmux send-keys -t "$session" C-z Enter
wait_for_last_line "Good bye!"
sleep 0.8
[ "$(screen | tail -n 1)" = "Good bye!" ] || { echo "the farewell did not stay through the pause"; screen; exit 1; }
wait_for_last_line "exit status 0"
echo "console session: passed"
screen

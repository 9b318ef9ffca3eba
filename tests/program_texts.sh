# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors
# shellcheck shell=sh

# The calculator's texts and the entries the shell tests send, sourced by each.
menu="Please enter 1 for DMS->Dec, or a 2 for Dec->DMS, anything else terminates:"
farewell="Good bye!"
# Any other menu entry ends the run; this is the one the tests send.
ending_entry=3
# A short session for printf: both conversions, then the end.
short_session="1 12 30 30\n2 1.05\n$ending_entry\n"

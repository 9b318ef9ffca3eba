# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors
"""The calculator's texts and menu entries as the Python tests and benchmarks expect and
send them."""

FAREWELL = "Good bye!"

DMS_TO_DECIMAL = "1"
DECIMAL_TO_DMS = "2"
# Any other entry ends the run; this is the one the tests send.
ENDING_ENTRY = "3"

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Sourced by the checks that build in a fresh Debian 12: mmdebstrap making it from
# Debian's archive, its options first and its target last.
#   debian_12_chroot [OPTION...] TARGET
debian_12_chroot() {
  mmdebstrap --quiet "${@:1:$#-1}" bookworm "${@: -1}" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian-security bookworm-security main"
}

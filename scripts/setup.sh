#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Pelmar 6 needs.
# Does nothing (and needs no network) when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools
  libzip-dev libcurl4-openssl-dev libssl-dev zlib1g-dev libblkid-dev libacl1-dev
  libgtest-dev libgmock-dev
  python3 python3-pyftpdlib python3-openssl python3-aiosmtpd vsftpd curl
  zip unzip p7zip-full rsync xvfb time openssl poppler-utils
  clang libclang-rt-14-dev
  libxcb1-dev dbus systemd
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

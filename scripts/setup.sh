#!/usr/bin/env bash
# Installs, from Debian's packages, everything the workstation needs to build,
# run and be tested. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6opengl6-dev qt6-svg-dev
  libxml2-dev libxslt1-dev xsltproc libxml2-utils
  libpcre2-dev libcurl4-openssl-dev libsodium-dev
  qtkeychain-qt6-dev libcpp-httplib-dev libmicrohttpd-dev libssl-dev libzip-dev
  libpoppler-cpp-dev poppler-utils libxcb1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  p7zip-full openssl curl dpkg-dev lintian
  clang libclang-rt-dev
  libreoffice-writer libreoffice-gtk3 libreoffice-l10n-uk libreoffice-l10n-ru hyphen-uk hyphen-ru
  xvfb xauth x11-utils x11-apps xdotool imagemagick openbox
  fonts-dejavu-core fonts-liberation
  locales python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The programs run in a Ukrainian or Russian setting, and the suite runs a
# second time under uk_UA.UTF-8 so that a number written or read through the
# user's locale shows up as a failure. Generate the locales once.
need_locales=()
for l in uk_UA ru_RU; do
  locale -a 2>/dev/null | grep -qi "^${l}\.utf-\?8$" || need_locales+=("$l")
done
if [ ${#need_locales[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  for l in "${need_locales[@]}"; do
    $SUDO sed -i "s/^# *\(${l}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l}\.UTF-8 UTF-8" /etc/locale.gen || echo "${l}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
fi

#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, when any is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libpq-dev qt6-svg-dev
  libgl-dev libxkbcommon-dev
  libxml2-dev libxml2-utils xsltproc python3-xmlschema libssl-dev zlib1g-dev
  libgtest-dev libgmock-dev
  postgresql postgresql-contrib
  python3 python3-stdnum python3-crcmod
  libzxing-dev libdmtx-dev zbar-tools qpdf poppler-utils fonts-liberation
  qt6-multimedia-dev sox xmlsec1 libxmlsec1-dev libxlsxwriter-dev libzip-dev libcurl4-openssl-dev
  libqpdf-dev libcups2-dev cups-daemon cups-client python3-aiosmtpd python3-pyftpdlib python3-openssl libbusiness-edifact-interchange-perl python3-openpyxl openssl gzip libreoffice-writer-nogui
  qt6-pdf-dev qt6-webengine-dev qt6-translations-l10n
  qt6-serialport-dev python3-serial
  qt6-charts-dev
  libmd4c-dev libmd4c-html0-dev cmark
  nlohmann-json3-dev
  python3-zeep python3-spyne python3-oauthlib libcpp-httplib-dev python3-csb43
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

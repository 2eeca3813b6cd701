#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the editor need,
# only those that are missing. Uses sudo when not run as root. With "windows":
# those of the Windows cross-build and its tests under wine (scripts/windows-test.sh).
set -euo pipefail
if [ "${1:-}" = windows ]; then
    packages=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
              dpkg-dev wx3.2-i18n wine wine64 xvfb xauth xdotool openbox wmctrl x11-utils imagemagick locales fonts-noto-cjk
              nsis python3)
else
    packages=(cmake g++ make pkg-config libwxgtk3.2-dev wx3.2-i18n libgtest-dev libgmock-dev libbenchmark-dev
              xvfb xauth xdotool openbox wmctrl x11-utils imagemagick locales
              acl attr fonts-noto-cjk fontconfig libfontconfig-dev nkf poppler-utils clang clang-format libclang-rt-14-dev
              hyperfine libgtk-3-dev at-spi2-core dbus-daemon python3-pyatspi strace dpkg-dev desktop-file-utils appstream lintian libglib2.0-bin man-db
              icu-devtools time)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

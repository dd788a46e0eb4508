#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: packages already present are left alone, apt runs only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache pkg-config g++ make
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-5compat-dev qt6-tools-dev qt6-l10n-tools
  libglew-dev libglu1-mesa-dev libfreeimage-dev libftgl-dev libfontconfig-dev libcollada-dom-dev
  libminizip-dev zlib1g-dev libtriangle-dev
  xvfb xauth libgl1-mesa-dri fonts-nanum locales
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -q
    updated=1
  fi
}

has_candidate() {
  local c
  c=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
  [ -n "$c" ] && [ "$c" != "(none)" ]
}

# Triangle lives in Debian's non-free component.
enable_non_free() {
  local changed=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    if grep -qE '^URIs:.*debian(/|$)' "$f" && grep -qE '^Components:' "$f" && ! grep -qE '^Components:.*\bnon-free\b' "$f"; then
      "${sudo_cmd[@]}" sed -i -E '/^Components:/ s/$/ non-free/' "$f"
      changed=1
    fi
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb .*debian' /etc/apt/sources.list \
      && ! grep -qE '^deb .*debian.* non-free( |$)' /etc/apt/sources.list; then
    "${sudo_cmd[@]}" sed -i -E '/^deb .*debian/ s/$/ non-free/' /etc/apt/sources.list
    changed=1
  fi
  if [ "$changed" -eq 1 ]; then
    updated=0
  fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_update
  for p in "${missing[@]}"; do
    if [ "$p" = libtriangle-dev ] && ! has_candidate libtriangle-dev; then
      enable_non_free
      apt_update
    fi
  done
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The text formats are tested under a German locale (comma as decimal separator).
if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
  if ! grep -qE '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

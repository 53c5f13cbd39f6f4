#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when
# they are missing: through apt-get as root, otherwise through sudo; without
# either it prints the exact command and fails.
set -euo pipefail

NAVORA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libusb-1.0-0-dev
  fonts-liberation2 poppler-utils locales
  libxml2-dev libxml2-utils
)

# What scripts/fuzz.sh needs besides: clang with libFuzzer and the sanitizer
# runtimes.
NAVORA_FUZZ_PACKAGES=(
  clang libclang-rt-14-dev
)

navora_missing_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

navora_install_packages() {
  local missing
  missing=$(navora_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -eq 0 ]; then
    sh -c "$cmd"
  elif command -v sudo >/dev/null 2>&1; then
    sudo sh -c "$cmd"
  else
    echo "Please install the missing packages as root:" >&2
    echo "  $cmd" >&2
    exit 1
  fi
}

# Generates the German UTF-8 locale that the locale tests switch to, unless it
# is there already. Needs root (or sudo); otherwise it only says what to run,
# and those tests report themselves as skipped.
navora_ensure_german_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    return 0
  fi
  local cmd
  if command -v locale-gen >/dev/null 2>&1 && [ -f /etc/locale.gen ]; then
    # Enable the line in locale.gen so that a later locale-gen keeps the locale.
    cmd="grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen; locale-gen --keep-existing"
  else
    cmd="localedef -i de_DE -c -f UTF-8 de_DE.UTF-8"
  fi
  echo "Generating the German locale de_DE.UTF-8 for the tests"
  if [ "$(id -u)" -eq 0 ]; then
    sh -c "$cmd"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo sh -c "$cmd"
  else
    echo "The German locale de_DE.UTF-8 is missing and cannot be generated without root;" >&2
    echo "the tests that need it will be skipped. To generate it, run as root:" >&2
    echo "  $cmd" >&2
    return 0
  fi
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Generating the German locale de_DE.UTF-8 failed" >&2
    return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  navora_install_packages "${NAVORA_PACKAGES[@]}" "$@"
fi

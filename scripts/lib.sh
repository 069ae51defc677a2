# Shared by run.sh and test.sh: the Debian packages Fennowick needs, installed when missing.
# shellcheck shell=bash

FENNOWICK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

FENNOWICK_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  ccache  # reuses objects between builds and between clones of the tree on one machine
  qt6-base-dev qt6-webengine-dev qt6-svg-dev qcoro-qt6-dev qtkeychain-qt6-dev
  qt6-image-formats-plugins  # reads TIFF signature logos
  qt6-l10n-tools qt6-tools-dev  # lupdate and lrelease make and compile the translation catalogues
  qt6-translations-l10n  # Qt's own catalogues, for its standard buttons and dialogs
  libsecret-1-0  # QtKeychain loads it at run time to reach the Secret Service
  librlottie-dev libcanberra-dev sound-theme-freedesktop libsqlite3-dev
  libzstd-dev  # compresses the bodies kept in the mail cache
  zlib1g-dev  # gzip for the team server's snapshot replies
  libboost1.81-dev  # Boost.Beast: the team server's HTTP, with hundreds of idle event streams on one thread
  libsodium-dev  # the team server's Argon2id password hashes, tokens and sealed account secrets
  libpq-dev  # the team server's PostgreSQL store, which several of its processes share
  libhunspell-dev  # checks the spelling in the composer, with the dictionaries the system has
  fonts-material-design-icons-iconfont  # the symbol font, embedded into the program at build time
)
FENNOWICK_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libgmime-3.0-dev
  libglib2.0-dev  # the keyring tests keep GDBus from ending the process when their private bus stops
  xvfb xauth dovecot-imapd python3-aiosmtpd gnome-keyring dbus-daemon dbus-x11 openssl iproute2
  at-spi2-core python3-gi gir1.2-atspi-2.0  # the accessibility bus and a screen reader's client of it
  clang-14 libclang-rt-14-dev clang-format
  hunspell-en-us  # the dictionary the typing benchmark checks a long message with
  isync  # mbsync, beside which bench/FolderSyncBench.cpp measures the first sync of a folder
  libxcb1-dev  # bench/ReaderOpenBench.cpp reads the reader's pixels from the X server over its own connection
  postgresql  # the team server's tests and benchmarks run it on PostgreSQL too (servers/postgresql.sh)
  git  # scripts/check-format.sh asks it which files the tree holds
  desktop-file-utils appstream  # desktop-file-validate and appstreamcli check the installed files
  # scripts/check-package.sh: dpkg-shlibdeps (dpkg-dev) and file for CPack's Debian package, lintian, and a
  # fresh Debian root to install it on
  dpkg-dev file lintian mmdebstrap
)
# Cyrus IMAP's master process and tools, and saslpasswd2 for its users: tests/support/servers/cyrus.sh
# runs the server programs from the package file beside Dovecot, with whose package they conflict.
FENNOWICK_CYRUS_PACKAGES=(cyrus-common sasl2-bin)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

package_is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# install_missing_packages [APT OPTION...] PACKAGE...
install_missing_packages() {
  local options=() missing=()
  local package
  for package in "$@"; do
    if [[ $package == -* ]]; then
      options+=("$package")
    else
      package_is_installed "$package" || missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${options[@]}" "${missing[@]}"
}

# Stops the system services NAME... and keeps them from starting at boot.
disable_services() {
  local service
  for service in "$@"; do
    if command -v systemctl >/dev/null; then
      as_root systemctl disable --quiet "$service.service" "$service.socket" 2>/dev/null || true
    fi
    if [ -d /run/systemd/system ]; then
      as_root systemctl stop "$service.service" "$service.socket" 2>/dev/null || true
    else
      as_root update-rc.d "$service" disable >/dev/null 2>&1 || true
      as_root invoke-rc.d "$service" stop >/dev/null 2>&1 || true
    fi
  done
}

# What the tests need besides the build. The tests start their IMAP servers themselves, as the user, on
# loopback; the packages would also start system servers (Dovecot; Cyrus, and the mail transport agent
# cyrus-common needs; PostgreSQL's cluster "main") and enable them at boot, so the ones installed here are stopped and disabled at
# once. Services the machine had before are left as they were. Cyrus's packages come without the ones
# they recommend: cyrus-common recommends the server package, which would remove Dovecot's.
install_test_packages() {
  local package_services=(dovecot-core:dovecot cyrus-common:cyrus-imapd exim4-daemon-light:exim4
    postgresql:postgresql)
  local entry new_services=()
  for entry in "${package_services[@]}"; do
    package_is_installed "${entry%%:*}" || new_services+=("$entry")
  done
  install_missing_packages "${FENNOWICK_BUILD_PACKAGES[@]}" "${FENNOWICK_TEST_PACKAGES[@]}"
  install_missing_packages --no-install-recommends "${FENNOWICK_CYRUS_PACKAGES[@]}"
  for entry in "${new_services[@]}"; do
    package_is_installed "${entry%%:*}" && disable_services "${entry#*:}"
  done
  return 0
}

# The compiler cache lives in the user's cache folder, bounded in size. Paths under the tree's root are
# rewritten relative to the build folder, and the build folder itself is not hashed, so a fresh clone in
# another folder reuses the objects of the last build made on this machine.
use_compiler_cache() {
  command -v ccache >/dev/null || return 0
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  export CCACHE_BASEDIR=$FENNOWICK_ROOT
  export CCACHE_NOHASHDIR=true
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}

# A Debug build unless the arguments, passed on to CMake after the defaults, say otherwise.
configure_and_build() {
  local build_dir=$1
  shift
  local compiler_launcher=()
  use_compiler_cache
  # gold links the large test programs in about half the time of the default linker.
  local linker=()
  command -v ld.gold >/dev/null && linker=(-DCMAKE_EXE_LINKER_FLAGS_INIT=-fuse-ld=gold)
  cmake -S "$FENNOWICK_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${compiler_launcher[@]}" \
    "${linker[@]}" "$@"
  cmake --build "$build_dir" --parallel "${FENNOWICK_JOBS:-$(nproc)}"
}

# Stage timings: `run_stage NAME COMMAND...` runs one stage of a script and notes how long it took;
# `print_stage_times` lists them with the machine's load when the script ends, also after a failure,
# where the stage that was running is marked.
stage_times=()
current_stage=""
run_stage() {
  current_stage=$1
  current_stage_started=$SECONDS
  shift
  "$@"
  note_stage_time ""
  current_stage=""
}

note_stage_time() {
  local seconds=$((SECONDS - current_stage_started))
  stage_times+=("$(printf '%-28s %3d min %02d s %s' "$current_stage" $((seconds / 60)) $((seconds % 60)) "$1")")
}

print_stage_times() {
  [ -n "$current_stage" ] && note_stage_time "(stopped here)"
  [ ${#stage_times[@]} -eq 0 ] && return 0
  echo "Time by stage ($(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)):"
  printf '  %s\n' "${stage_times[@]}"
  printf '  %-28s %3d min %02d s\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
}

#!/usr/bin/env bash
# Builds the Debian package in a Release build, checks it with lintian, then installs it with apt on a
# fresh Debian 12 root, runs `fennowick --version` there, removes it with its dependencies and checks
# that nothing of it is left: check-package.sh BUILD_DIR (as root).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build_dir=$1
[ "$(id -u)" -eq 0 ] || { echo "check-package: run as root (it builds a chroot)" >&2; exit 1; }

configure_and_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DFENNOWICK_BUILD_TESTS=OFF \
  -DFENNOWICK_BUILD_BENCHMARKS=OFF
rm -rf "$build_dir/packages"
cpack --config "$build_dir/CPackConfig.cmake"
package=$(echo "$build_dir"/packages/fennowick_*.deb)
# Fails on errors; warnings are shown.
lintian --allow-root "$package"
version=$(dpkg-deb --field "$package" Version)

# A bare minimal Debian 12 from this machine's own mirror, made once and kept as a tarball; each run
# unpacks a fresh copy.
cache_dir=${XDG_CACHE_HOME:-$HOME/.cache}/fennowick
bare_root=$cache_dir/debian-12-root.tar
if [ ! -s "$bare_root" ]; then
  mkdir -p "$cache_dir"
  sources=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/debian.sources; do
    [ -s "$file" ] && sources+=("$file")
  done
  mmdebstrap --quiet --variant=minbase --format=tar bookworm "$bare_root.partial" "${sources[@]}"
  mv "$bare_root.partial" "$bare_root"
fi
root=$(mktemp -d /tmp/fennowick-package-root.XXXXXX)
trap 'rm -rf "$root"' EXIT
tar -xf "$bare_root" -C "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$root/tmp/"
# Without a terminal in the root, dpkg's progress through a pseudo-terminal only adds an error line.
echo 'Dpkg::Use-Pty "false";' >"$root/etc/apt/apt.conf.d/90no-pty"

# Each command runs in a mount namespace of its own, whose /proc ends with it: nothing stays mounted,
# also when the check stops half-way.
in_root() {
  unshare --mount --pid --fork --kill-child sh -c 'mount -t proc proc "$0/proc" && exec chroot "$0" "$@"' \
    "$root" env DEBIAN_FRONTEND=noninteractive "$@"
}
# apt's long output is shown only when it fails.
quietly_in_root() {
  local output
  output=$(in_root "$@" 2>&1) || { echo "$output" >&2; return 1; }
}
installed_packages() {
  in_root dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | sed -n 's/^ii  *//p'
}

quietly_in_root apt-get update
installed_packages >"$root/tmp/before"
quietly_in_root apt install -y --no-install-recommends "/tmp/$(basename "$package")"
in_root dpkg -L fennowick | grep -vx '/\.' >"$root/tmp/files"
answer=$(in_root fennowick --version)
echo "check-package: fennowick --version says: $answer"
grep -qF "$version" <<<"$answer" || { echo "check-package: expected version $version" >&2; exit 1; }

quietly_in_root apt purge -y fennowick
quietly_in_root apt autoremove -y --purge
installed_packages >"$root/tmp/after"
if ! diff -u "$root/tmp/before" "$root/tmp/after"; then
  echo "check-package: the removal left other packages installed or took some away" >&2
  exit 1
fi
# A path the package had that is still there and belongs to no package is left over.
left=$(in_root sh -c 'while read -r path; do
    [ -e "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1 && echo "$path"
  done; true' <"$root/tmp/files")
if [ -n "$left" ]; then
  echo "check-package: the removal left behind:" >&2
  echo "$left" >&2
  exit 1
fi
echo "check-package: $(basename "$package") passes lintian, installs, runs and leaves nothing behind"

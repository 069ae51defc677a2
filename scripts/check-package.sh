#!/usr/bin/env bash
# Builds the Debian packages in a Release build and checks them with lintian, then installs them with apt
# on a fresh Debian 12 root, runs both programs there, checks the team server's system user, service and
# data folder, purges them with their dependencies and checks that the root is as it was:
# check-package.sh BUILD_DIR (as root).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build_dir=$1
[ "$(id -u)" -eq 0 ] || { echo "check-package: run as root (it builds a chroot)" >&2; exit 1; }

fail() {
  echo "check-package: $*" >&2
  exit 1
}

configure_and_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DFENNOWICK_BUILD_TESTS=OFF \
  -DFENNOWICK_BUILD_BENCHMARKS=OFF
rm -rf "$build_dir/packages"
cpack --config "$build_dir/CPackConfig.cmake"
client_package=$(echo "$build_dir"/packages/fennowick_*.deb)
server_package=$(echo "$build_dir"/packages/fennowick-team-server_*.deb)
# Fails on errors; warnings are shown.
lintian --allow-root "$client_package" "$server_package"
version=$(dpkg-deb --field "$client_package" Version)

# The bare root (essential packages and apt, from this machine's own mirror) is made once and kept as a
# tarball; each run unpacks a fresh copy. apt's package lists and the packages it downloads in the root
# are kept beside it, so that a later run only asks the mirror what changed.
cache_dir=${XDG_CACHE_HOME:-$HOME/.cache}/fennowick
bare_root=$cache_dir/debian-12-apt-root.tar
apt_cache=$cache_dir/debian-12-apt
mkdir -p "$apt_cache/archives/partial" "$apt_cache/lists/partial"
# A second check at the same time (from another clone) waits for the first, whose apt holds the folders.
exec {cache_lock}>"$cache_dir/debian-12.lock"
flock "$cache_lock"
if [ ! -s "$bare_root" ]; then
  sources=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/debian.sources; do
    [ -s "$file" ] && sources+=("$file")
  done
  mmdebstrap --quiet --variant=apt --format=tar bookworm "$bare_root.partial" "${sources[@]}"
  mv "$bare_root.partial" "$bare_root"
fi
root=$(mktemp -d /tmp/fennowick-package-root.XXXXXX)
trap 'rm -rf "$root"' EXIT
tar -xf "$bare_root" -C "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp "$client_package" "$server_package" "$root/tmp/"
client_package=/tmp/$(basename "$client_package")
server_package=/tmp/$(basename "$server_package")
# Without a terminal in the root, dpkg's progress through a pseudo-terminal only adds an error line.
echo 'Dpkg::Use-Pty "false";' >"$root/etc/apt/apt.conf.d/90no-pty"
# The root is thrown away after the check: dpkg need not wait for the disk after each file.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/90unsafe-io"

# Each command runs in a mount namespace of its own, whose /proc and apt folders end with it: nothing
# stays mounted, also when the check stops half-way.
in_root() {
  unshare --mount --pid --fork --kill-child sh -c 'mount -t proc proc "$0/proc" &&
      mount --bind "$1/archives" "$0/var/cache/apt/archives" && mount --bind "$1/lists" "$0/var/lib/apt/lists" &&
      shift && exec chroot "$0" "$@"' "$root" "$apt_cache" env DEBIAN_FRONTEND=noninteractive "$@"
}
# apt's long output is shown only when it fails.
quietly_in_root() {
  local output
  output=$(in_root "$@" 2>&1) || { echo "$output" >&2; return 1; }
}
installed_packages() {
  in_root dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | sed -n 's/^ii  *//p'
}
# Every path in the root but those that apt and dpkg change as they work, and /etc's backups of the user
# and group files, which the system user's creation leaves.
root_files() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache -o -path ./var/log \
    -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune -o -print) |
    grep -vxE '\./etc/(passwd|group|shadow|gshadow)-' | sort
}

quietly_in_root apt-get update
installed_packages >"$root/tmp/packages-before"
root_files >"$root/tmp/files-before"
quietly_in_root apt-get install -y --no-install-recommends "$client_package" "$server_package"

for program in fennowick fennowick-team-server; do
  answer=$(in_root "$program" --version)
  echo "check-package: $program --version says: $answer"
  grep -qF "$version" <<<"$answer" || fail "expected $program at version $version"
done

in_root getent passwd _fennowick-team | grep -q ':/usr/sbin/nologin$' ||
  fail "the team server's system user _fennowick-team is missing or has a shell"
for file in /usr/lib/systemd/system/fennowick-team-server.service /usr/lib/sysusers.d/fennowick-team-server.conf; do
  [ -s "$root$file" ] || fail "$file is missing"
done
# Installed but not enabled: it waits for the administrator's options. Then enabled as `systemctl enable`
# would, which the purge must undo.
wants=/etc/systemd/system/multi-user.target.wants
[ ! -L "$root$wants/fennowick-team-server.service" ] || fail "the team server's service was enabled on installation"
mkdir -p "$root$wants"
ln -s /usr/lib/systemd/system/fennowick-team-server.service "$root$wants/"
data=/var/lib/fennowick-team-server
[ "$(in_root stat -c '%U %a' "$data")" = "_fennowick-team 700" ] ||
  fail "$data does not belong to _fennowick-team alone"
# An admin command, as the manual page gives it, writes the team's database into the data folder.
in_root runuser -u _fennowick-team -- fennowick-team-server --data "$data" team-code >/dev/null
[ -s "$root$data/team.sqlite" ] || fail "team-code left no database in $data"

# An upgrade runs the maintainer scripts again over the user and the data they made.
quietly_in_root apt-get install -y --reinstall "$server_package"
[ -s "$root$data/team.sqlite" ] || fail "reinstalling fennowick-team-server deleted the team's data"
quietly_in_root apt-get remove -y fennowick-team-server
[ -s "$root$data/team.sqlite" ] || fail "removing fennowick-team-server deleted the team's data"
quietly_in_root apt-get purge -y fennowick fennowick-team-server
[ ! -e "$root$data" ] || fail "purging fennowick-team-server left $data"
quietly_in_root apt-get autoremove -y --purge
# Old versions of the kept packages go.
quietly_in_root apt-get autoclean

installed_packages >"$root/tmp/packages-after"
diff -u "$root/tmp/packages-before" "$root/tmp/packages-after" ||
  fail "the removal left other packages installed or took some away"
root_files >"$root/tmp/files-after"
diff -u "$root/tmp/files-before" "$root/tmp/files-after" || fail "the removal left the files above behind"
echo "check-package: $(basename "$client_package") and $(basename "$server_package") pass lintian, install," \
  "run and leave nothing behind"

#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, checks that every file the desktop looks for is in
# place, and validates the launcher entry and the AppStream description: check-install.sh BUILD_DIR
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d /tmp/fennowick-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
expected=(
  bin/fennowick
  share/applications/fennowick.desktop
  share/metainfo/fennowick.metainfo.xml
  share/man/man1/fennowick.1.gz
  share/icons/hicolor/scalable/apps/fennowick.svg
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/fennowick.png")
done
missing=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    echo "check-install: $file was not installed" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ]
grep -q '^MimeType=.*x-scheme-handler/mailto;' "$prefix/share/applications/fennowick.desktop"
grep -q '^MimeType=.*message/rfc822;' "$prefix/share/applications/fennowick.desktop"
desktop-file-validate "$prefix/share/applications/fennowick.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/fennowick.metainfo.xml"
echo "check-install: the installed files are complete and valid"

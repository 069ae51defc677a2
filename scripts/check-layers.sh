#!/usr/bin/env bash
# Fails when a source of the mail core includes a header of a module it may not depend on.
# The arrows below are the whole rule: a module includes its own headers and those of the modules
# listed after it, nothing else. Models is the bottom and includes no other module.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

declare -A may_include=(
  [Models]=""
  [MIME]="Models"
  [Storage]="Models MIME"
  [Networking]="Models MIME Storage"
  [Auth]="Models MIME Storage Networking"
  # The mail sync service lives in IMAP and sends through SMTP, keeping a copy in the Sent folder.
  [IMAP]="Models MIME Storage Networking Auth SMTP"
  [SMTP]="Models MIME Storage Networking Auth"
  [Sync]="Models MIME Storage Networking Auth"
)

core=src/KaploCore
failed=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  included=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${rest#*:}")
  from=${file#"$core"/}
  from=${from%%/*}
  to=${included%%/*}
  [ "$included" = "$to" ] && continue  # a header beside the source, named without its folder
  [ "$to" = "$from" ] && continue
  if [ -z "${may_include[$from]+set}" ]; then
    echo "$file:$line: the module $from has no entry in scripts/check-layers.sh"
    failed=1
  elif ! [[ " ${may_include[$from]} " == *" $to "* ]]; then
    echo "$file:$line: $from may not include $included ($from may include: ${may_include[$from]:-nothing})"
    failed=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$core" --include='*.h' --include='*.cpp' || true)

if [ $failed -ne 0 ]; then
  echo "Module layers broken: see the arrows in scripts/check-layers.sh."
fi
exit $failed

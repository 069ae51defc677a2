#!/usr/bin/env bash
# Fails when a source includes a header of a unit it may not depend on: a module of the mail core
# (src/KaploCore), or a family of the views (src/KaploApp/Views). The arrows below are the whole rule:
# a unit includes its own headers and those of the units listed after it, nothing else; an entry
# "Unit/Header.h" allows that one header of the unit, its seam.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Models is the bottom and includes no other module.
declare -A core_modules=(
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

# Every family may use the app state and the core; among the views, Look is the bottom and the shell
# at the top hosts the others. The composer and the signature studio show mail through the reader's
# web view, the reader names its keys as the menus do, and the welcome sheet's forms are those of the
# settings.
declare -A view_families=(
  [Look]=""
  [Desk]="Look"
  [Reader]="Look Shell/KaploMenuCommands.h"
  [Composer]="Look Reader/MailViewServices.h"
  [Settings]="Look Reader/HTMLMailWebView.h Reader/MailViewServices.h Reader/WebEngineSandbox.h"
  [Setup]="Look Settings/SettingsControls.h"
  [Shell]="Look Desk Reader Composer Setup Settings"
)

failed=0

# check_units FOLDER PREFIX TABLE: checks the quoted includes "PREFIX<unit>/…" of every source below
# FOLDER, whose own unit is its first folder below FOLDER, against the associative array named TABLE.
check_units() {
  local folder=$1 prefix=$2
  local -n allowed=$3
  local hit file rest line included from target to
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    included=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${rest#*:}")
    [[ "$included" == "$prefix"*/* ]] || continue  # a header beside the source, or of another layer
    target=${included#"$prefix"}
    to=${target%%/*}
    from=${file#"$folder"/}
    from=${from%%/*}
    [ "$to" = "$from" ] && continue
    if [ -z "${allowed[$from]+set}" ]; then
      echo "$file:$line: $from has no entry in scripts/check-layers.sh"
      failed=1
    elif ! [[ " ${allowed[$from]} " == *" $to "* || " ${allowed[$from]} " == *" $target "* ]]; then
      echo "$file:$line: $from may not include $included ($from may include: ${allowed[$from]:-nothing})"
      failed=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.h' --include='*.cpp' || true)
}

check_units src/KaploCore "" core_modules
check_units src/KaploApp/Views "Views/" view_families

if [ $failed -ne 0 ]; then
  echo "Layers broken: see the arrows in scripts/check-layers.sh."
fi
exit $failed

#!/bin/bash
# A throw-away Dovecot IMAP server on 127.0.0.1 for the integration tests.
#   dovecot.sh start STATE_DIR   configure and start it, write STATE_DIR/dovecot.env
#   dovecot.sh stop STATE_DIR    stop it (and its token introspection stub) by their own pids
# Everything lives in STATE_DIR/dovecot: configuration, users, Maildirs, logs and sockets. Two users
# (alice, bob, with the run's passwords and tokens that the SMTP server shares) sign in by password (passwd-file) or by XOAUTH2 bearer token (oauth2 passdb, answered
# by a local introspection stub). One listener speaks plain IMAP with STARTTLS, the other implicit TLS,
# with a certificate from the throw-away test CA (make-test-ca.sh).
set -euo pipefail

command=${1:?usage: dovecot.sh start|stop STATE_DIR}
state_dir=${2:?usage: dovecot.sh start|stop STATE_DIR}
support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$state_dir/dovecot"
basic_dir="$state_dir/dovecot-basic"
condstore_dir="$state_dir/dovecot-condstore"
python=/usr/bin/python3

# shellcheck source=../server-common.sh
source "$support_dir/server-common.sh"

write_configuration() {
  local imap_port=$1 imaps_port=$2 introspection_port=$3 mail_uid=$4 mail_gid=$5
  # shellcheck disable=SC1090
  source <(bash "$support_dir/make-test-ca.sh" "$state_dir")

  cat >"$dir/users" <<USERS
alice:{PLAIN}$ALICE_PASSWORD:$mail_uid:$mail_gid::$dir/mail/alice::
bob:{PLAIN}$BOB_PASSWORD:$mail_uid:$mail_gid::$dir/mail/bob::
USERS
  chmod 644 "$dir/users"

  cat >"$dir/oauth2.conf.ext" <<OAUTH
introspection_mode = post
introspection_url = http://127.0.0.1:$introspection_port/introspect
username_attribute = username
active_attribute = active
active_value = true
OAUTH

  local unprivileged=""
  if [ "$(id -u)" -ne 0 ]; then
    local me group
    me=$(id -un)
    group=$(id -gn)
    unprivileged="default_login_user = $me
default_internal_user = $me
default_internal_group = $group
service imap-login {
  chroot =
}
service auth {
  user = $me
}
service auth-worker {
  user = $me
}"
  fi

  cat >"$dir/dovecot.conf" <<CONF
instance_name = fennowick-test-$$-$RANDOM
base_dir = $dir/run
state_dir = $dir/state
log_path = $dir/dovecot.log
protocols = imap
listen = 127.0.0.1
ssl = yes
ssl_cert = <$FENNOWICK_TEST_SERVER_CERT
ssl_key = <$FENNOWICK_TEST_SERVER_KEY
ssl_dh = </usr/share/dovecot/dh.pem
disable_plaintext_auth = no
auth_mechanisms = plain login xoauth2 oauthbearer
auth_failure_delay = 0
first_valid_uid = 1
mail_location = maildir:~/Maildir
mail_fsync = never
passdb {
  driver = passwd-file
  mechanisms = plain login
  args = scheme=PLAIN username_format=%n $dir/users
}
passdb {
  driver = oauth2
  mechanisms = xoauth2 oauthbearer
  args = $dir/oauth2.conf.ext
}
userdb {
  driver = passwd-file
  args = username_format=%n $dir/users
}
namespace inbox {
  inbox = yes
  separator = /
  mailbox Drafts {
    special_use = \\Drafts
    auto = create
  }
  mailbox Sent {
    special_use = \\Sent
    auto = create
  }
  mailbox Trash {
    special_use = \\Trash
    auto = create
  }
  mailbox Junk {
    special_use = \\Junk
    auto = create
  }
  mailbox Archive {
    special_use = \\Archive
    auto = create
  }
}
service anvil {
  chroot =
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
# Long-lived login processes that each serve many clients: with one new process per connection, a
# client that keeps connecting to one listener starves a connect to the other for as long as it goes
# on (an implicit TLS connect waited out its 20 s while a test signed in over STARTTLS in a loop).
service imap-login {
  service_count = 0
  process_min_avail = 2
  inet_listener imap {
    address = 127.0.0.1
    port = $imap_port
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = $imaps_port
    ssl = yes
  }
}
# Mail processes started ahead, as a busy server keeps them: otherwise every sign-in waits for a new
# imap process to start and read its configuration, which is most of what a short session costs here.
service imap {
  process_min_avail = 2
}
$unprivileged
CONF
}

# A second instance on Maildirs of its own, with the same users and passwords, that announces neither
# IDLE, MOVE, UIDPLUS, CONDSTORE nor QRESYNC: there the client's fallbacks (COPY, STORE and EXPUNGE
# instead of MOVE; polling instead of IDLE; searching and reading every flag of the window instead of
# asking what changed) meet a real server. Its configuration is the first one's, moved to its own folder.
# Called again with NAME (condstore), ENV_NAME and CAPABILITIES for a third instance that announces
# CONDSTORE without QRESYNC. Each call appends its environment lines to BASIC_ENV.
start_basic() {
  local imap_port=$1 imaps_port=$2 mail_uid=$3 mail_gid=$4 name=${5:-basic} env_name=${6:-BASIC}
  local capabilities=${7:-IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE LITERAL+ NAMESPACE CHILDREN UNSELECT SPECIAL-USE}
  local basic_dir="$state_dir/dovecot-$name" basic_port basic_imaps_port
  read -r basic_port basic_imaps_port < <(free_ports 2)
  rm -rf "$basic_dir"
  mkdir -p "$basic_dir/run" "$basic_dir/state" "$basic_dir/mail/alice/Maildir" "$basic_dir/mail/bob/Maildir"
  chmod 755 "$basic_dir"
  sed -e "s#$dir/#$basic_dir/#g" "$dir/users" >"$basic_dir/users"
  chmod 644 "$basic_dir/users"
  cp "$dir/oauth2.conf.ext" "$basic_dir/oauth2.conf.ext"
  sed -e "s#$dir/#$basic_dir/#g" -e "s#^instance_name = .*#&-$name#" \
    -e "s#port = $imap_port\$#port = $basic_port#" -e "s#port = $imaps_port\$#port = $basic_imaps_port#" \
    "$dir/dovecot.conf" >"$basic_dir/dovecot.conf"
  echo "imap_capability = $capabilities" >>"$basic_dir/dovecot.conf"
  chown -R "$mail_uid:$mail_gid" "$basic_dir/mail"
  if ! dovecot -c "$basic_dir/dovecot.conf"; then
    cat "$basic_dir/dovecot.log" >&2 || true
    exit 1
  fi
  wait_for_port "$basic_port"
  BASIC_ENV="${BASIC_ENV:-}
FENNOWICK_IMAP_${env_name}_PORT=$basic_port
FENNOWICK_IMAP_${env_name}_MAIL_ROOT=$basic_dir/mail
FENNOWICK_DOVECOT_${env_name}_CONF=$basic_dir/dovecot.conf"
}

start() {
  stop
  # The caller stops only servers that started, so a start that fails part-way stops what it began.
  trap 'status=$?; if [ "$status" -ne 0 ]; then stop; fi' EXIT
  rm -rf "$dir"
  mkdir -p "$dir/run" "$dir/state" "$dir/mail/alice/Maildir" "$dir/mail/bob/Maildir"
  chmod 755 "$state_dir" "$dir"

  load_test_users "$state_dir"

  "$python" "$support_dir/servers/oauth2-introspection.py" "$dir/introspection.port" \
    "$ALICE_TOKEN=alice" "$BOB_TOKEN=bob" >"$dir/introspection.log" 2>&1 &
  echo $! >"$dir/introspection.pid"
  local tries
  for tries in $(seq 100); do
    [ -s "$dir/introspection.port" ] && break
    sleep 0.05
  done
  [ -s "$dir/introspection.port" ] || { echo "dovecot.sh: introspection stub did not start" >&2; exit 1; }

  local mail_uid mail_gid
  if [ "$(id -u)" -eq 0 ]; then
    mail_uid=$(id -u nobody)
    mail_gid=$(id -g nobody)
  else
    mail_uid=$(id -u)
    mail_gid=$(id -g)
  fi
  local imap_port imaps_port
  read -r imap_port imaps_port < <(free_ports 2)
  write_configuration "$imap_port" "$imaps_port" "$(cat "$dir/introspection.port")" "$mail_uid" "$mail_gid"
  chown -R "$mail_uid:$mail_gid" "$dir/mail"

  if ! dovecot -c "$dir/dovecot.conf"; then
    cat "$dir/dovecot.log" >&2 || true
    exit 1
  fi
  wait_for_port "$imap_port"
  wait_for_port "$imaps_port"
  start_basic "$imap_port" "$imaps_port" "$mail_uid" "$mail_gid"
  start_basic "$imap_port" "$imaps_port" "$mail_uid" "$mail_gid" condstore CONDSTORE \
    "IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE LITERAL+ NAMESPACE CHILDREN UNSELECT SPECIAL-USE IDLE CONDSTORE"

  cat >"$state_dir/dovecot.env" <<ENV
FENNOWICK_IMAP_HOST=$TEST_HOST
FENNOWICK_IMAP_PORT=$imap_port
FENNOWICK_IMAPS_PORT=$imaps_port
$(bash "$support_dir/make-test-ca.sh" "$state_dir")
FENNOWICK_IMAP_USER=alice
FENNOWICK_IMAP_PASSWORD=$ALICE_PASSWORD
FENNOWICK_IMAP_TOKEN=$ALICE_TOKEN
FENNOWICK_IMAP_USER2=bob
FENNOWICK_IMAP_PASSWORD2=$BOB_PASSWORD
FENNOWICK_IMAP_TOKEN2=$BOB_TOKEN
FENNOWICK_IMAP_MAIL_UID=$mail_uid
FENNOWICK_IMAP_MAIL_GID=$mail_gid
FENNOWICK_IMAP_MAIL_ROOT=$dir/mail
FENNOWICK_DOVECOT_CONF=$dir/dovecot.conf
$BASIC_ENV
ENV
  trap - EXIT
  echo "Dovecot listening on 127.0.0.1:$imap_port (STARTTLS) and 127.0.0.1:$imaps_port (TLS)"
}

stop() {
  stop_pid_file "$dir/run/master.pid"
  stop_pid_file "$basic_dir/run/master.pid"
  stop_pid_file "$condstore_dir/run/master.pid"
  stop_pid_file "$dir/introspection.pid"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: dovecot.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac

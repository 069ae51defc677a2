#!/usr/bin/env bash
# Starts or stops the throw-away SMTP submission server (aiosmtpd) on 127.0.0.1.
#   bash smtp.sh start STATE_DIR   writes STATE_DIR/smtp.env once the server listens
#   bash smtp.sh stop STATE_DIR
# It shares the run's host, users, passwords and tokens with the Dovecot of the same STATE_DIR, lets
# that Dovecot's own test users sign in too, and delivers what it accepts for USER@HOST into USER's
# Dovecot Maildir: a test can send a message and see it arrive over IMAP.
set -euo pipefail
action=$1
state_dir=$(cd "$2" && pwd)
support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
server_dir="$state_dir/smtp"

# shellcheck source=../server-common.sh
source "$support_dir/server-common.sh"

start() {
  mkdir -p "$server_dir/out"
  load_test_users "$state_dir"
  # The CA is shared with the other test servers and made once per STATE_DIR.
  local ca_env
  ca_env=$(bash "$support_dir/make-test-ca.sh" "$state_dir")
  local server_cert server_key
  server_cert=$(sed -n 's/^FENNOWICK_TEST_SERVER_CERT=//p' <<<"$ca_env")
  server_key=$(sed -n 's/^FENNOWICK_TEST_SERVER_KEY=//p' <<<"$ca_env")

  read -r port smtps_port login_port plain_port < <(free_ports 4)
  /usr/bin/python3 "$support_dir/smtp_server.py" --dir "$server_dir/out" \
    --cert "$server_cert" --key "$server_key" \
    --port "$port" --smtps-port "$smtps_port" --login-port "$login_port" --plain-port "$plain_port" \
    --user "alice:$ALICE_PASSWORD" --user "bob:$BOB_PASSWORD" \
    --oauth-token "alice:$ALICE_TOKEN" --oauth-token "bob:$BOB_TOKEN" \
    --passwd-file "$state_dir/dovecot/users" --deliver-host "$TEST_HOST" \
    >"$server_dir/smtp.log" 2>&1 &
  echo $! >"$server_dir/pid"

  for _ in $(seq 1 150); do
    if grep -q "smtp up" "$server_dir/smtp.log"; then
      cat >"$state_dir/smtp.env" <<ENV
FENNOWICK_SMTP_HOST=$TEST_HOST
FENNOWICK_SMTP_PORT=$port
FENNOWICK_SMTPS_PORT=$smtps_port
FENNOWICK_SMTP_LOGIN_PORT=$login_port
FENNOWICK_SMTP_PLAIN_PORT=$plain_port
FENNOWICK_SMTP_OUT_DIR=$server_dir/out
FENNOWICK_SMTP_USER=alice
FENNOWICK_SMTP_PASSWORD=$ALICE_PASSWORD
FENNOWICK_SMTP_OAUTH_TOKEN=$ALICE_TOKEN
ENV
      echo "$ca_env" >>"$state_dir/smtp.env"
      return 0
    fi
    if ! kill -0 "$(cat "$server_dir/pid")" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  echo "The SMTP test server did not start:" >&2
  cat "$server_dir/smtp.log" >&2
  return 1
}

stop() {
  stop_pid_file "$server_dir/pid"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac

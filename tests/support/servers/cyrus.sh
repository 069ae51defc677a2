#!/bin/bash
# Throw-away Cyrus IMAP servers on 127.0.0.1 for the integration tests that run on every server.
#   cyrus.sh start STATE_DIR   unpack, configure and start them, write STATE_DIR/cyrus.env
#   cyrus.sh stop STATE_DIR    stop them by their own pids
# The server package conflicts with Dovecot's as an installed package, so it is never installed: its
# programs are unpacked from the package file (fetched once into the user's cache folder) into
# STATE_DIR/cyrus, beside the master process and tools of cyrus-common, which scripts/lib.sh installs.
# Everything else lives there too: configuration, users (a sasldb file), mail spools, sockets and locks.
# Both instances keep Debian's namespace: folders under INBOX with "." as separator (INBOX.Sent), made
# at the first sign-in without SPECIAL-USE attributes, as a server that knows no roles lists them. The
# second one hides QRESYNC, a server with CONDSTORE only. Neither runs idled, whose absence is Debian's
# default: an idling session then looks at its folder only every imapidlepoll and sends nothing at all
# while nothing changed, no keep-alive either, the silence a client must survive. The poll comes every
# second here instead of every minute, so that a test hears of a delivery within a second: the silence
# of a quiet folder stays the same. Plain IMAP with STARTTLS, certified by the throw-away test CA
# (make-test-ca.sh).
set -euo pipefail

command=${1:?usage: cyrus.sh start|stop STATE_DIR}
state_dir=${2:?usage: cyrus.sh start|stop STATE_DIR}
support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$state_dir/cyrus"
instances=(main noqresync)

# shellcheck source=../server-common.sh
source "$support_dir/server-common.sh"

# The server package of the installed cyrus-common's version, fetched once.
unpack_server() {
  local version cache package
  version=$(dpkg-query -W -f='${Version}' cyrus-common 2>/dev/null) \
    || { echo "cyrus.sh: cyrus-common is not installed (scripts/lib.sh installs it)" >&2; exit 1; }
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/fennowick"
  package="$cache/cyrus-imapd_${version//:/%3a}_$(dpkg --print-architecture).deb"
  if [ ! -s "$package" ]; then
    mkdir -p "$cache"
    (cd "$cache" && apt-get download -q "cyrus-imapd=$version" >/dev/null)
  fi
  dpkg-deb -x "$package" "$dir/package"
}

# The user the services run as: the master started as root hands them to cyrus-common's `cyrus` user.
service_user() {
  if [ "$(id -u)" -eq 0 ]; then echo cyrus; else id -un; fi
}

add_user() {
  local name=$1 password=$2
  printf '%s' "$password" | saslpasswd2 -p -c -f "$dir/sasldb2" -u localhost "$name"
}

write_instance() {
  local name=$1 port=$2 user=$3 extra=$4
  local home="$dir/$name"
  mkdir -p "$home/spool" "$home/run"
  local sub
  for sub in db proc socket log msg user quota lock sieve; do mkdir -p "$home/config/$sub"; done
  cat >"$home/imapd.conf" <<CONF
configdirectory: $home/config
defaultpartition: default
partition-default: $home/spool
proc_path: $home/config/proc
mboxname_lockpath: $home/config/lock
lmtpsocket: $home/config/socket/lmtp
idlesocket: $home/config/socket/idle
notifysocket: $home/config/socket/notify
sievedir: $home/config/sieve
servername: localhost
cyrus_user: $user
altnamespace: no
unixhierarchysep: no
autocreate_quota: 0
autocreate_inbox_folders: Sent | Drafts | Trash | Junk | Archive
allowplaintext: yes
imapidlepoll: 1
sasl_pwcheck_method: auxprop
sasl_auxprop_plugin: sasldb
sasl_sasldb_path: $dir/sasldb2
sasl_mech_list: PLAIN LOGIN
tls_server_cert: $FENNOWICK_TEST_SERVER_CERT
tls_server_key: $dir/server.key
syslog_prefix: fennowick-cyrus-$name
$extra
CONF
  cat >"$home/cyrus.conf" <<CONF
SERVICES {
  imap cmd="$dir/package/usr/lib/cyrus/bin/imapd -C $home/imapd.conf" listen="127.0.0.1:$port" prefork=1
}
CONF
}

start_instance() {
  local name=$1 port=$2
  local home="$dir/$name"
  if ! /usr/lib/cyrus/bin/master -C "$home/imapd.conf" -M "$home/cyrus.conf" -p "$home/run/master.pid" -d; then
    echo "cyrus.sh: the $name instance did not start" >&2
    exit 1
  fi
  wait_for_port "$port"
}

start() {
  stop
  # The caller stops only servers that started, so a start that fails part-way stops what it began.
  trap 'status=$?; if [ "$status" -ne 0 ]; then stop; fi' EXIT
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 755 "$state_dir"
  load_test_users "$state_dir"
  # shellcheck disable=SC1090
  source <(bash "$support_dir/make-test-ca.sh" "$state_dir")
  unpack_server

  local user main_port noqresync_port
  user=$(service_user)
  read -r main_port noqresync_port < <(free_ports 2)
  add_user alice "$ALICE_PASSWORD"
  add_user bob "$BOB_PASSWORD"
  write_instance main "$main_port" "$user" ""
  write_instance noqresync "$noqresync_port" "$user" "suppress_capabilities: QRESYNC"
  # A copy of the test key that the services, running as their own user, may read.
  cp "$FENNOWICK_TEST_SERVER_KEY" "$dir/server.key"
  chown -R "$user:$(id -gn "$user")" "$dir"
  chmod 600 "$dir/server.key"
  start_instance main "$main_port"
  start_instance noqresync "$noqresync_port"

  cat >"$state_dir/cyrus.env" <<ENV
FENNOWICK_CYRUS_HOST=$TEST_HOST
FENNOWICK_CYRUS_PORT=$main_port
FENNOWICK_CYRUS_NOQRESYNC_PORT=$noqresync_port
FENNOWICK_CYRUS_USER=alice
FENNOWICK_CYRUS_PASSWORD=$ALICE_PASSWORD
FENNOWICK_CYRUS_USER2=bob
FENNOWICK_CYRUS_PASSWORD2=$BOB_PASSWORD
FENNOWICK_CYRUS_SASLDB=$dir/sasldb2
ENV
  trap - EXIT
  echo "Cyrus listening on 127.0.0.1:$main_port and, without QRESYNC, on 127.0.0.1:$noqresync_port (STARTTLS)"
}

# Side by side: a master takes a second or two to end its services.
stop() {
  local name
  for name in "${instances[@]}"; do stop_pid_file "$dir/$name/run/master.pid" & done
  wait
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: cyrus.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac

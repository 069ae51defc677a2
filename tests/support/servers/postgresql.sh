#!/usr/bin/env bash
# A throw-away PostgreSQL on 127.0.0.1 for the team server's tests.
#   postgresql.sh start STATE_DIR   make a cluster, start it, write STATE_DIR/postgresql.env
#   postgresql.sh stop STATE_DIR    stop it by its own pid
# Debian's server programs, run as an unprivileged user (PostgreSQL refuses to run as root): `postgres`,
# which Debian's package makes, when this runs as root. The cluster, its socket and its log live in
# STATE_DIR/postgresql; it listens on a free loopback port only. The system's own clusters are left alone.
# Each test makes a database of its own (tests/support/TemporaryPostgresDatabase.h) and drops it after.
# The tests' cluster skips the flushes to disk, which only a crash of the machine would need; with
# FENNOWICK_POSTGRESQL_DURABLE=1 it flushes every commit as a real server does (the benchmarks).
set -euo pipefail

command=${1:?usage: postgresql.sh start|stop STATE_DIR}
state_dir=$(cd "${2:?usage: postgresql.sh start|stop STATE_DIR}" && pwd)
support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$state_dir/postgresql"

# shellcheck source=../server-common.sh
source "$support_dir/server-common.sh"

bin_dir() {
  local found
  found=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$found/postgres" ] || { echo "postgresql.sh: PostgreSQL's server programs are not installed" >&2; exit 1; }
  echo "$found"
}

# The cluster's owner runs its programs.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(setpriv --reuid=postgres --regid=postgres --init-groups --)
fi

start() {
  stop
  trap 'status=$?; if [ "$status" -ne 0 ]; then stop; fi' EXIT
  local bin port password
  bin=$(bin_dir)
  rm -rf "$dir"
  mkdir -p "$dir/socket"
  password="pg-$RANDOM$RANDOM$RANDOM"
  printf '%s\n' "$password" >"$dir/password"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$state_dir"
    chown -R postgres:postgres "$dir"
  fi
  chmod 700 "$dir"
  "${as_owner[@]}" "$bin/initdb" --pgdata="$dir/data" --username=fennowick --pwfile="$dir/password" \
    --auth-local=trust --auth-host=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 --no-sync \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  local durable=off
  [ "${FENNOWICK_POSTGRESQL_DURABLE:-0}" = 1 ] && durable=on
  read -r port < <(free_ports 1)
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir/socket'
max_connections = 300
fsync = $durable
synchronous_commit = $durable
full_page_writes = $durable
logging_collector = off
CONF
  "${as_owner[@]}" "$bin/postgres" -D "$dir/data" >"$dir/postgres.log" 2>&1 &
  echo $! >"$dir/pid"
  # The port opens before the server takes sessions: it says when it does.
  local ready=""
  for _ in $(seq 200); do
    if "$bin/pg_isready" --quiet --host=127.0.0.1 --port="$port"; then ready=yes; break; fi
    sleep 0.05
  done
  [ -n "$ready" ] || { echo "postgresql.sh: the server did not start" >&2; cat "$dir/postgres.log" >&2; exit 1; }
  cat >"$state_dir/postgresql.env" <<ENV
FENNOWICK_TEST_POSTGRESQL=postgresql://fennowick:$password@127.0.0.1:$port/postgres
ENV
  trap - EXIT
  echo "PostgreSQL listening on 127.0.0.1:$port"
}

# postgres ends its sessions and stops at SIGINT (a fast shutdown).
stop() {
  local pid
  [ -s "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  if kill -INT "$pid" 2>/dev/null; then
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  rm -f "$dir/pid"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: postgresql.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac

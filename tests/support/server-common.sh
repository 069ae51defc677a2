# Shared by the server scripts in tests/support/servers (sourced, never run): free loopback ports,
# waiting for a listener, and stopping a server by the pid it wrote.

# N free TCP ports on 127.0.0.1, on one line.
free_ports() {
  /usr/bin/python3 - "$1" <<'PY'
import socket, sys
sockets = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in sockets))
PY
}

# Returns once something listens on 127.0.0.1:PORT, fails after about five seconds.
wait_for_port() {
  local port=$1
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.05
  done
  echo "$(basename "$0"): nothing listens on 127.0.0.1:$port" >&2
  return 1
}

# Stops the process whose pid PID_FILE holds, waits up to five seconds for it to go, removes the file.
stop_pid_file() {
  local pid_file=$1 pid
  [ -s "$pid_file" ] || return 0
  pid=$(cat "$pid_file")
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  fi
  rm -f "$pid_file"
}

# The one host, users, passwords and tokens of a run, shared by every server of STATE_DIR: made once
# (STATE_DIR/users.env), then read. Sets TEST_HOST, ALICE_PASSWORD, ALICE_TOKEN, BOB_PASSWORD, BOB_TOKEN.
load_test_users() {
  local state_dir=$1
  (
    flock 9
    if [ ! -s "$state_dir/users.env" ]; then
      cat >"$state_dir/users.env.tmp" <<USERS
TEST_HOST=localhost
ALICE_PASSWORD=alice-$RANDOM$RANDOM
ALICE_TOKEN=tok-alice-$RANDOM$RANDOM
BOB_PASSWORD=bob-$RANDOM$RANDOM
BOB_TOKEN=tok-bob-$RANDOM$RANDOM
USERS
      mv "$state_dir/users.env.tmp" "$state_dir/users.env"
    fi
  ) 9>"$state_dir/users.lock"
  # shellcheck disable=SC1091
  source "$state_dir/users.env"
}

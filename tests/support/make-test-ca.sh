#!/bin/bash
# Makes (once per STATE_DIR) a throw-away certificate authority and certificates signed by it for the
# local test servers, then prints the KEY=VALUE lines that tell tests where they are.
#   server.crt      names localhost and 127.0.0.1: what the test servers present.
#   wrong-host.crt  names only wrong-host.invalid: a trusted certificate for the wrong host.
# Usage: make-test-ca.sh STATE_DIR
set -euo pipefail

state_dir=${1:?usage: make-test-ca.sh STATE_DIR}
tls_dir="$state_dir/tls"
mkdir -p "$tls_dir"

make_certificate() {
  local name=$1 subject_alt_names=$2
  openssl req -new -newkey rsa:2048 -nodes -subj "/CN=$name" \
    -keyout "$tls_dir/$name.key" -out "$tls_dir/$name.csr" 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' \
    "$subject_alt_names" >"$tls_dir/$name.ext"
  openssl x509 -req -in "$tls_dir/$name.csr" -CA "$tls_dir/ca.crt" -CAkey "$tls_dir/ca.key" \
    -CAcreateserial -days 2 -sha256 -extfile "$tls_dir/$name.ext" -out "$tls_dir/$name.crt" 2>/dev/null
  rm -f "$tls_dir/$name.csr" "$tls_dir/$name.ext"
}

(
  flock 9
  if [ ! -s "$tls_dir/wrong-host.crt" ]; then
    openssl req -x509 -new -newkey rsa:2048 -nodes -days 2 -sha256 -subj "/CN=Fennowick Test CA" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
      -keyout "$tls_dir/ca.key" -out "$tls_dir/ca.crt" 2>/dev/null
    make_certificate server "DNS:localhost,IP:127.0.0.1"
    make_certificate wrong-host "DNS:wrong-host.invalid"
    chmod 644 "$tls_dir"/*.crt
    chmod 600 "$tls_dir"/*.key
  fi
) 9>"$tls_dir/.lock"

echo "FENNOWICK_TEST_CA=$tls_dir/ca.crt"
echo "FENNOWICK_TEST_SERVER_CERT=$tls_dir/server.crt"
echo "FENNOWICK_TEST_SERVER_KEY=$tls_dir/server.key"
echo "FENNOWICK_TEST_WRONG_HOST_CERT=$tls_dir/wrong-host.crt"
echo "FENNOWICK_TEST_WRONG_HOST_KEY=$tls_dir/wrong-host.key"

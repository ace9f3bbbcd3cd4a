#!/usr/bin/env bash
# Makes the demo's own certificate authority and a server certificate it
# signed, for 127.0.0.1 and localhost, in FOLDER (build/exchange-server/tls
# unless told): ca.pem (what the workstation trusts), server.pem and
# server.key (what the exchange server serves). The authority's key is thrown
# away once it has signed, and nothing of it is ever kept in the repository.
# An existing set is kept while it is valid for another day.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build/exchange-server/tls}"
mkdir -p "$dir"
if [ -s "$dir/ca.pem" ] && [ -s "$dir/server.key" ] && openssl x509 -checkend 86400 -noout -in "$dir/server.pem" >/dev/null 2>&1; then
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
umask 077
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 825 \
  -keyout "$work/ca.key" -out "$work/ca.pem" -subj "/CN=Vandrel demo certificate authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
  -keyout "$work/server.key" -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
printf '%s\n' "subjectAltName=IP:127.0.0.1,DNS:localhost" "basicConstraints=critical,CA:FALSE" \
  "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" > "$work/server.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
  -days 825 -extfile "$work/server.ext" -out "$work/server.pem" 2>/dev/null
chmod 644 "$work/ca.pem" "$work/server.pem"
mv "$work/ca.pem" "$work/server.pem" "$work/server.key" "$dir/"

#!/usr/bin/env bash
# Runs the reference exchange server beside the demo installation, on
# https://127.0.0.1:8089 (the address in the demo's vandrel.ini), with the
# certificate scripts/demo-certificate.sh makes under build/exchange-server/tls
# (the demo installation trusts its authority). It offers the sample
# stations for import, keeps what is exported in build/exchange-server/received,
# and hands out build/exchange-server/update/current.7z as the program update
# when there is one (make it with build/bin/makeupdate, or pass
# --sample-update to have one made here: the programs of this build as
# version VANDREL_UPDATE_VERSION, default 1.0.1, signed with the demo
# installation's key pair of build/demo-keys, which scripts/demo.sh makes).
#
# The account is VANDREL_DEMO_LOGIN (default "demo") with the password in
# VANDREL_DEMO_PASSWORD; without one a password is made up and printed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/bin/vandrel-exchange-server ] || { bash scripts/setup.sh; cmake -S . -B build -G Ninja; cmake --build build; }
root="$(pwd)/build/exchange-server"
mkdir -p "$root/offered"
cp installation/Data/*_TRA.xml "$root/offered/"
if [ "${1:-}" = "--sample-update" ]; then
  [ -f build/demo-keys/update.sec ] || { echo "no demo key pair: run bash scripts/demo.sh --prepare first" >&2; exit 1; }
  pack="$(mktemp -d)"
  for program in Stelvar Stationdesk Yardbook Shoecalc Actwriter Shuntmap; do
    [ -x "build/bin/$program" ] && cp "build/bin/$program" "$pack/"
  done
  mkdir -p "$root/update"
  build/bin/makeupdate --key build/demo-keys/update.sec --from "$pack" \
    --version "${VANDREL_UPDATE_VERSION:-1.0.1}" --out "$root/update/current.7z"
  rm -rf "$pack"
  echo "update: $root/update/current.7z"
fi
login="${VANDREL_DEMO_LOGIN:-demo}"
password="${VANDREL_DEMO_PASSWORD:-$(head -c 9 /dev/urandom | base64 | tr -d '/+=')}"
bash scripts/demo-certificate.sh "$root/tls"
printf '%s\n' "$password" | build/bin/vandrel-exchange-server --root "$root" --add-user "$login"
echo "account: $login / $password"
exec build/bin/vandrel-exchange-server --root "$root" --host 127.0.0.1 --port "${VANDREL_DEMO_PORT:-8089}" \
  --certificate "$root/tls/server.pem" --key "$root/tls/server.key"

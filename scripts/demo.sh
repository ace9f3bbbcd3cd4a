#!/usr/bin/env bash
# Sets up, builds, lays out a demo installation in build/demo (the programs,
# the archiver, the installed data and the sample stations) and starts Stelvar
# there. Without a display it runs under Xvfb and saves a screenshot of the
# screen to build/demo-screenshot.png. With --prepare it only lays out the
# demo installation.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
rm -rf build/demo
cmake --install build --prefix build/demo
demo="$(pwd)/build/demo"
# The demo installation trusts a key pair of its own, made once under build/
# and never committed; scripts/exchange-server.sh --sample-update signs with it.
keys="$(pwd)/build/demo-keys"
if [ ! -f "$keys/update.sec" ]; then
  mkdir -p "$keys"
  build/bin/makeupdate --genkey "$keys/update_key.pub" "$keys/update.sec"
fi
cp "$keys/update_key.pub" "$demo/update_key.pub"
# The demo trusts the authority of the demo exchange server's certificate
# (scripts/exchange-server.sh serves https://127.0.0.1:8089 with it).
bash scripts/demo-certificate.sh
cp build/exchange-server/tls/ca.pem "$demo/demo-ca.pem"
sed -i 's/^CaFile=\r\?$/CaFile=demo-ca.pem\r/' "$demo/vandrel.ini"
[ "${1:-}" = "--prepare" ] && exit 0

if [ -n "${DISPLAY:-}" ]; then
  exec "$demo/Stelvar"
fi

shot="$(pwd)/build/demo-screenshot.png"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1/Stelvar"
  sleep 6
  import -window root "$2"
  pkill -f "$1/" || true
' _ "$demo" "$shot"
echo "Demo installation: $demo"
echo "Screenshot: $shot"

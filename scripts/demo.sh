#!/usr/bin/env bash
# Sets up, builds, lays out a demo installation in build/demo (the programs,
# the archiver, the installed data and the sample stations) and starts Stelvar
# there, with item 3.10 of the sample act printed and shown in the document
# viewer's window. Without a display it runs under Xvfb and saves screenshots
# of the screen to build/demo-screenshot.png and, once the viewer's window is
# there, build/demo-document.png. With --prepare it only lays out the demo
# installation.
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

# A printed document in the viewer's window: item 3.10 of the sample act of
# 322905, printed as Actwriter prints it.
show_document() {
  mkdir -p "$demo/Tmp"
  build/bin/tra --install "$demo" --act 322905 --print 031000 --out "$demo/Tmp/322905 031000 demo.xml" --show 322905
}

if [ -n "${DISPLAY:-}" ]; then
  show_document
  exec "$demo/Stelvar"
fi

shot="$(pwd)/build/demo-screenshot.png"
document="$(pwd)/build/demo-document.png"
export -f show_document
export demo
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1/Stelvar"
  sleep 6
  import -window root "$2"
  show_document
  # LibreOffice starts slowly in a new profile.
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --class libreoffice-writer >/dev/null 2>&1 && break
    sleep 1
  done
  sleep 3
  import -window root "$3"
  pkill -f "$1/" || true
' _ "$demo" "$shot" "$document"
echo "Demo installation: $demo"
echo "Screenshot: $shot"
echo "Printed document in the viewer: $document"

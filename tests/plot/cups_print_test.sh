#!/usr/bin/env bash
# vanto print --printer through a real CUPS queue: a private cupsd (its own
# configuration directory, a free port on the loopback) with a cups-pdf queue;
# the PDF that arrives in the user's PDF folder must hold the pages.
#   cups_print_test.sh VANTO DATA_DIR
# Exits 77 (skipped) with the reason where cupsd or cups-pdf cannot run.
set -u
vanto=$1
data=$2

skip() {
  echo "skipped: $*"
  exit 77
}

cupsd=/usr/sbin/cupsd
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$cupsd" ] || skip "cupsd is not installed (Debian package cups)"
[ -e "$backend" ] && [ -e "$ppd" ] || skip "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
command -v lpadmin >/dev/null && command -v lpstat >/dev/null || skip "lpadmin and lpstat are not installed (cups-client)"
command -v pdfinfo >/dev/null || skip "pdfinfo is not installed (poppler-utils)"
# cupsd runs its backends as root only when it is started by root.
[ "$(id -u)" -eq 0 ] || skip "cupsd needs root to run the cups-pdf backend"

root=$(mktemp -d /tmp/vanto-cups.XXXXXX)
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root"/{spool,cache,log,state,ppd}
chmod 755 "$root"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
  skip "no free port on the loopback"

cat >"$root/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
cat >"$root/cups-files.conf" <<EOF
ServerRoot $root
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/spool
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
EOF

"$cupsd" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=127.0.0.1:$port
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.05
done
lpstat -r >/dev/null 2>&1 || skip "the private cupsd did not start: $(tail -n 3 "$root/log/error_log" 2>/dev/null)"

queue=VantoTestPdf
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || skip "lpadmin could not add the cups-pdf queue"

# cups-pdf writes into the PDF folder of the job's user (its own settings),
# naming the file after the job's title, which is made unique here.
output=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF

fail=0
check() {  # VIEW PAGES OPTIONS...
  local view=$1 pages=$2
  shift 2
  local said
  local title="vanto-test-$$-$view"
  said=$("$vanto" print "$data/1.VDF" --view "$view" --printer "$queue" --title "$title" "$@" 2>"$root/stderr")
  if [ $? -ne 0 ] || [ "$said" != "$pages pages" ]; then
    echo "FAIL: vanto print --view $view said: $said $(cat "$root/stderr")"
    fail=1
    return
  fi
  # The job is done when the queue is empty; a loaded machine may take a while.
  local arrived=
  for _ in $(seq 600); do
    if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
      arrived=$(ls "$output" 2>/dev/null | grep -F "$title" | grep '\.pdf$' | head -n 1)
      [ -n "$arrived" ] && break
    fi
    sleep 0.05
  done
  if [ -z "$arrived" ]; then
    echo "FAIL: no PDF arrived from queue $queue for --view $view"
    grep -E '^E' "$root/log/error_log" | tail -n 5
    fail=1
    return
  fi
  local got
  got=$(pdfinfo "$output/$arrived" | sed -n 's/^Pages: *//p')
  rm -f "$output/$arrived"
  if [ "$got" != "$pages" ]; then
    echo "FAIL: the PDF of --view $view holds $got pages, not $pages"
    fail=1
    return
  fi
  echo "ok: --view $view: $pages pages arrived through $queue"
}

check solar 2
check intraday 3 --panels 5 --days 4 --paper A4
exit $fail

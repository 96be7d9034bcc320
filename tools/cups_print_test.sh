#!/usr/bin/env bash
# Runs the tests of a test program ($1) that a GoogleTest filter ($2; by
# default PrintSpool.*, the spooler print test) selects against a private
# CUPS scheduler: its own configuration, spool and logs in a temporary
# directory, reachable only through a unix socket there, with one cups-pdf
# queue, the default one, whose PDFs land in that directory too. Nothing of
# the machine's own printing is touched; everything is removed at the end.
#
# cups-pdf reads its settings only from /etc/cups/cups-pdf-<queue>.conf, so
# that one file (for a queue name of this run) exists while the test runs.
# Needs root (cupsd and cups-pdf run as root); exits 77 (skipped) otherwise.
set -euo pipefail

test_binary=${1:?usage: cups_print_test.sh <test program> [gtest filter]}
test_filter=${2:-PrintSpool.*}
[[ $(id -u) -eq 0 ]] || { echo "skipped: the private scheduler needs root"; exit 77; }
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf \
    /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd; do
    [[ -e $tool ]] || { echo "skipped: $tool is missing (tools/deps.sh installs it)"; exit 77; }
done

dir=$(mktemp -d /tmp/zvcups.XXXXXX)
queue="zorvan-test-$$-${dir##*.}"
pdfconf="/etc/cups/cups-pdf-$queue.conf"
cupsd_pid=""

cleanup() {
    if [[ -n $cupsd_pid ]]; then
        kill "$cupsd_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$cupsd_pid" 2>/dev/null || true
    fi
    rm -f "$pdfconf" "/var/log/cups/cups-pdf-${queue}_log"
    [[ -n ${ZV_CUPS_KEEP:-} ]] || rm -rf "$dir"
}
trap cleanup EXIT

# The filters run as lp and must reach the spool.
chmod 755 "$dir"
mkdir -p "$dir"/{conf,spool/tmp,cache,state,log,out,pdfspool}
chmod 755 "$dir"/{conf,cache,state,log,out,pdfspool}
chmod 1777 "$dir/spool/tmp"

cat >"$dir/conf/cupsd.conf" <<CONF
Listen $dir/sock
LogLevel info
PageLogFormat %j %{job-name}
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultShared No
PreserveJobHistory Yes
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
CONF
cat >"$pdfconf" <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/pdfspool
Log $dir/log
Label 1
CONF

/usr/sbin/cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$dir/sock"
for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && break
    kill -0 "$cupsd_pid" 2>/dev/null || { cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null; exit 1; }
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { echo "the private scheduler did not start"; exit 1; }
# Ghostscript's PostScript loses the text of the fonts; Cairo keeps it.
lpadmin -p "$queue" -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E \
    -o pdftops-renderer-default=pdftocairo 2> >(grep -v "drivers are deprecated" >&2)
lpadmin -d "$queue"

status=0
ZV_CUPS_QUEUE="$queue" ZV_CUPS_DIR="$dir" QT_QPA_PLATFORM=offscreen \
    timeout 240 "$test_binary" --gtest_filter="$test_filter" || status=$?
if [[ $status -ne 0 ]]; then
    echo "== jobs"
    lpstat -W all -o "$queue" || true
    cat "$dir/log/page_log" 2>/dev/null || true
    echo "== scheduler log"
    grep -E '^[EW]|Job' "$dir/log/error_log" | tail -40 || true
fi
exit $status

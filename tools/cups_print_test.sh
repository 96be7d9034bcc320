#!/usr/bin/env bash
# Runs the tests of a test program ($1, those matching the filter $2)
# against a private CUPS scheduler: its own configuration, spool and logs in
# a temporary directory, reachable only through a unix socket there, with
# two cups-pdf queues whose PDFs land in that directory too. The first queue
# (ZV_CUPS_QUEUE, PDFs in out/) is the default printer and prints on A4; the
# second (ZV_CUPS_QUEUE2, PDFs in out2/) prints on Letter. Nothing of the
# machine's own printing is touched; everything is removed at the end.
#
# cups-pdf reads its settings only from /etc/cups/cups-pdf-<queue>.conf, so
# those files (for queue names of this run) exist while the test runs.
# Needs root (cupsd and cups-pdf run as root); exits 77 (skipped) otherwise.
# The program may run for ZV_CUPS_TIMEOUT seconds (240 unless set); the
# scheduler keeps any number of jobs.
set -euo pipefail

test_binary=${1:?usage: cups_print_test.sh <test program> [gtest filter]}
filter=${2:-PrintSpool.*}
[[ $(id -u) -eq 0 ]] || { echo "skipped: the private scheduler needs root"; exit 77; }
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf \
    /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd; do
    [[ -e $tool ]] || { echo "skipped: $tool is missing (tools/deps.sh installs it)"; exit 77; }
done

dir=$(mktemp -d /tmp/zvcups.XXXXXX)
queue="zorvan-test-$$-${dir##*.}"
queue2="$queue-b"
cupsd_pid=""

cleanup() {
    if [[ -n $cupsd_pid ]]; then
        kill "$cupsd_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$cupsd_pid" 2>/dev/null || true
    fi
    for q in "$queue" "$queue2"; do
        rm -f "/etc/cups/cups-pdf-$q.conf" "/var/log/cups/cups-pdf-${q}_log"
    done
    [[ -n ${ZV_CUPS_KEEP:-} ]] || rm -rf "$dir"
}
trap cleanup EXIT

# The filters run as lp and must reach the spool.
chmod 755 "$dir"
mkdir -p "$dir"/{conf,spool/tmp,cache,state,log,out,out2,pdfspool}
chmod 755 "$dir"/{conf,cache,state,log,out,out2,pdfspool}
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
MaxJobs 0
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
pdfconf() { # queue, output directory
    cat >"/etc/cups/cups-pdf-$1.conf" <<CONF
Out $2
AnonDirName $2
Spool $dir/pdfspool
Log $dir/log
Label 1
CONF
}
pdfconf "$queue" "$dir/out"
pdfconf "$queue2" "$dir/out2"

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
addqueue() { # queue, options
    local q=$1
    shift
    lpadmin -p "$q" -v "cups-pdf:/$q" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E \
        -o pdftops-renderer-default=pdftocairo "$@" 2> >(grep -v "drivers are deprecated" >&2)
}
addqueue "$queue"
addqueue "$queue2" -o PageSize=Letter
lpadmin -d "$queue"
# The first queue is the default printer, whatever the caller's settings
# (the environment and lpoptions come before the scheduler's default).
export LPDEST="$queue"
unset PRINTER

status=0
ZV_CUPS_QUEUE="$queue" ZV_CUPS_QUEUE2="$queue2" ZV_CUPS_DIR="$dir" QT_QPA_PLATFORM=offscreen \
    timeout "${ZV_CUPS_TIMEOUT:-240}" "$test_binary" --gtest_filter="$filter" || status=$?
if [[ $status -ne 0 ]]; then
    echo "== jobs"
    lpstat -W all -o || true
    cat "$dir/log/page_log" 2>/dev/null || true
    echo "== scheduler log"
    grep -E '^[EW]|Job' "$dir/log/error_log" | tail -40 || true
fi
exit $status

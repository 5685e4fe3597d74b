#!/usr/bin/env bash
# bench/usb.sh [CAMDATA]: gphoto2 against the test camera over USB and over
# PTP/IP in the same run, and what an idle USB host costs. CAMDATA is the
# inspector to run (default build-test/bin/camdata, as the native suite
# builds it). Prints one line per measure with its goal:
#   a 200 MiB download (--get-file) over USB within 1.5 times PTP/IP's,
#   a 10 MiB upload over USB within 2 times PTP/IP's,
#   a host waiting 5 s for events (--wait-event=5s) costing at most 0.5 s
#   of CPU, camera and host together.
# Beside the two transfers, umockdev's own floor for the same URBs
# (bench/usb_floor.cpp, compiled here: a bare node that answers URBs with
# nothing behind it), against the same PTP/IP time: what no camera behind
# umockdev's C API can beat. Each time is the best of three runs; exits 1
# when a goal is missed.
set -euo pipefail
# shellcheck source=../scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
camdata=${1:-$CAMDATA_ROOT/build-test/bin/camdata}
work=$(mktemp -d)
trap 'kill "${server:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/dl" "$work/up" "$work/home"
head -c $((200 << 20)) /dev/urandom >"$work/files/BIG.JPG"
head -c $((10 << 20)) /dev/urandom >"$work/up/UP.JPG"
export HOME=$work/home

now() { date +%s.%N; }
# best CMD...: the shortest wall time of three runs, in seconds.
best() {
    local least=
    for _ in 1 2 3; do
        rm -f "$work/dl/"*
        local start end took
        start=$(now)
        (cd "$work/dl" && "$@") >/dev/null 2>&1
        end=$(now)
        took=$(echo "$end - $start" | bc -l)
        if [ -z "$least" ] || [ "$(echo "$took < $least" | bc -l)" = 1 ]; then
            least=$took
        fi
    done
    echo "$least"
}
verdict() {  # NAME VALUE LIMIT
    if [ "$(echo "$2 <= $3" | bc -l)" = 1 ]; then
        printf '%-58s %8.3f  (goal: at most %s)  met\n' "$1" "$2" "$3"
    else
        printf '%-58s %8.3f  (goal: at most %s)  NOT MET\n' "$1" "$2" "$3"
        failed=1
    fi
}
failed=0
# floor COUNT BYTES in|out: the bare node's time for COUNT URBs, best of three.
floor() {
    local least="" took
    for _ in 1 2 3; do
        took=$("$work/usb_floor" "$@" | sed 's/.*: \([0-9.]*\) s,.*/\1/')
        if [ -z "$least" ] || [ "$(echo "$took < $least" | bc -l)" = 1 ]; then
            least=$took
        fi
    done
    echo "$least"
}
floor_line() {  # NAME SECONDS PTPIP-SECONDS
    printf '%-58s %8.3f  (the floor, no goal)\n' "$1 (${2}s / ${3%???}s)" \
        "$(echo "$2 / $3" | bc -l)"
}
# shellcheck disable=SC2046
c++ -std=c++17 -O2 "$CAMDATA_ROOT/bench/usb_floor.cpp" -o "$work/usb_floor" \
    $(pkg-config --cflags --libs umockdev-1.0) -pthread

# PTP/IP: one camera serving the folder, its port from --json.
"$camdata" serve --model "Model K10" --files "$work/files" --listen 127.0.0.1:0 --json \
    >"$work/ptpip.json" 2>/dev/null &
server=$!
for _ in $(seq 50); do [ -s "$work/ptpip.json" ] && break; sleep 0.1; done
port=$(sed 's/.*"port": \([0-9]*\).*/\1/' "$work/ptpip.json")
ptpip=(gphoto2 --camera "PTP/IP Camera" --port "ptpip:127.0.0.1:$port:$port")
ptpip_get=$(best "${ptpip[@]}" --get-file 1)
kill "$server"; wait "$server" 2>/dev/null || true
# Over USB each run serves a camera of its own (its start is counted).
usb_get=$(best "$camdata" serve --model "Model K10" --files "$work/files" --usb -- gphoto2 --get-file 1)
verdict "200 MiB download, USB / PTP/IP (${usb_get%???}s / ${ptpip_get%???}s)" \
    "$(echo "$usb_get / $ptpip_get" | bc -l)" 1.5
# gphoto2 reads a 200 MiB object in about 2,450 bulk URBs of 85,600 bytes
# on average (strace of the run above).
floor_line "  umockdev's floor: 2,450 IN URBs of 85,600 B, / PTP/IP" \
    "$(floor 2450 85600 in)" "$ptpip_get"

# Uploads go onto a memory card.
"$camdata" serve --model "Model K10" --images 0 --listen 127.0.0.1:0 --json \
    >"$work/ptpip.json" 2>/dev/null &
server=$!
: >"$work/ptpip.json"
for _ in $(seq 50); do [ -s "$work/ptpip.json" ] && break; sleep 0.1; done
port=$(sed 's/.*"port": \([0-9]*\).*/\1/' "$work/ptpip.json")
ptpip=(gphoto2 --camera "PTP/IP Camera" --port "ptpip:127.0.0.1:$port:$port")
ptpip_up=$(best "${ptpip[@]}" --folder /store_00010001 --upload-file "$work/up/UP.JPG")
kill "$server"; wait "$server" 2>/dev/null || true
usb_up=$(best "$camdata" serve --model "Model K10" --images 0 --usb -- \
    gphoto2 --folder /store_00010001 --upload-file "$work/up/UP.JPG")
verdict "10 MiB upload, USB / PTP/IP (${usb_up%???}s / ${ptpip_up%???}s)" \
    "$(echo "$usb_up / $ptpip_up" | bc -l)" 2
# gphoto2 writes the upload in 4 KiB URBs, one at a time.
floor_line "  umockdev's floor: 2,560 OUT URBs of 4 KiB, / PTP/IP" \
    "$(floor 2560 4096 out)" "$ptpip_up"

# An idle host: CPU time of camera and host together (user + system).
/usr/bin/time -o "$work/cpu" -f "%U %S" "$camdata" serve --model "Model K10" --images 0 --usb -- \
    gphoto2 --wait-event=5s >/dev/null 2>&1 || true
cpu=$(awk '{print $1 + $2}' "$work/cpu")
verdict "idle 5 s --wait-event over USB, CPU seconds" "$cpu" 0.5
exit "$failed"

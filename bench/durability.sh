#!/usr/bin/env bash
# Durability loops for the preferences file and the documents (figures to report, not a test):
#   kill  N  the probe is killed (SIGKILL) N times at random moments while it numbers documents
#            and saves; after each kill every file must be whole, and across all runs no number
#            may be handed out twice or be lost from the counter.
#   disk     a 64 KB file system (tmpfs; needs root) filled to leave 0 to 16 KB free, a round of
#            saves at each level: never a torn or empty file, every failure in words.
# Usage: bench/durability.sh <build folder> kill [N] | disk
set -u
build=${1:?build folder}
mode=${2:?kill or disk}
probe="$build/bench/durability_probe"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() { # folder -> prints faults, returns non-zero on any
    "$probe" check "$1" > "$work/check.txt" 2>&1
    local rc=$?
    grep '^fault' "$work/check.txt"
    return $rc
}

case "$mode" in
kill)
    runs=${3:-200}
    store="$work/store"; mkdir -p "$store"
    : > "$work/numbers.txt"
    faults=0
    for ((i = 1; i <= runs; i++)); do
        "$probe" work "$store" 1000 > "$work/out.txt" 2>&1 &
        pid=$!
        sleep "0.$(printf '%03d' $((RANDOM % 400 + 5)))"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        grep -a '^number: ' "$work/out.txt" | sed 's/^number: //' >> "$work/numbers.txt"
        check "$store" || faults=$((faults + 1))
    done
    handed=$(wc -l < "$work/numbers.txt")
    twice=$(sort "$work/numbers.txt" | uniq -d | wc -l)
    highest=$(sort -n "$work/numbers.txt" | tail -1)
    next=$(sed -n 's/^next: //p' "$work/check.txt")
    echo "kills: $runs, numbers handed out: $handed, handed out twice: $twice, runs with a fault: $faults"
    echo "highest number handed out: ${highest:-none}, the counter's next: $next"
    [[ $twice -eq 0 && $faults -eq 0 && ( -z "$highest" || $next -gt $highest ) ]]
    ;;
disk)
    if [[ $(id -u) -ne 0 ]]; then echo "disk: needs root to mount a small file system"; exit 2; fi
    mnt="$work/disk"; mkdir -p "$mnt"
    faults=0
    for ((free = 0; free <= 16; free++)); do
        mount -t tmpfs -o size=64k tmpfs "$mnt" || exit 2
        mkdir -p "$mnt/store"
        "$probe" work "$mnt/store" 3 4000 > /dev/null 2>&1 # a store and documents to lose
        avail=$(( $(stat -f -c '%a*%S' "$mnt" ) ))
        fill=$(( avail - free * 1024 ))
        (( fill > 0 )) && head -c "$fill" /dev/zero > "$mnt/filler" 2>/dev/null
        "$probe" work "$mnt/store" 2 4000 > "$work/out.txt" 2>&1
        if ! check "$mnt/store" > "$work/faults.txt"; then
            faults=$((faults + 1)); sed "s/^/  ${free} KB free: /" "$work/faults.txt"
        fi
        words=$(grep -a '^failed: ' "$work/out.txt" | grep -vc 'disk is full')
        unknown=$(grep -a -c 'Unknown error' "$work/out.txt")
        echo "$free KB free: $(grep -a -c '^number: ' "$work/out.txt") numbers, $(grep -a -c '^failed: ' "$work/out.txt") failed saves ($words not saying the disk is full, $unknown 'Unknown error')"
        (( unknown > 0 )) && faults=$((faults + 1))
        umount "$mnt"
    done
    echo "levels with a fault: $faults"
    [[ $faults -eq 0 ]]
    ;;
*) echo "usage: $0 <build folder> kill [N] | disk"; exit 2 ;;
esac

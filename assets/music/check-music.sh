#!/bin/bash
# check-music.sh DIR
#
# Checks the game's pieces of music (pieces.txt beside this script names them) in DIR (the
# build's music/ folder):
# each file must exist, be a well-formed Standard MIDI File with notes in it,
# and last as long as its place in the game needs: the place and fight pieces
# 40 to 120 seconds, the death lament 10 to 30 seconds.
#
# Prints one line per piece and every fault it finds; exits 1 on any fault,
# 2 on bad usage. Needs only bash, od and awk.

set -u
export LC_ALL=C

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 DIR   (DIR holds village.mid, defend.mid, ...)" >&2
    exit 2
fi
dir=$1

# name, shortest and longest length in seconds: the game's one list (pieces.txt beside this
# script), without its comments
list="$(dirname "$0")/pieces.txt"
mapfile -t pieces < <(sed -e 's/#.*//' "$list" | awk 'NF { print $1, $2, $3 }')
if [ "${#pieces[@]}" -eq 0 ]; then
    echo "check-music: no pieces in $list" >&2
    exit 2
fi

# Reads the bytes of one MIDI file (as decimal numbers from od) and walks
# every chunk and every event. On success prints
#   OK <seconds> <tracks> <notes>
# otherwise one or more lines starting with "BAD".
read_midi() {
    od -An -v -tu1 -- "$1" | awk '
    function bad(msg) { print "BAD " msg; failed = 1; exit 1 }
    function need(p, k) { if (p + k > n) bad("file ends in the middle of " what " (byte " p ")") }
    function u32(p) { need(p, 4); return ((b[p] * 256 + b[p+1]) * 256 + b[p+2]) * 256 + b[p+3] }
    function u16(p) { need(p, 2); return b[p] * 256 + b[p+1] }
    function tag(p) { need(p, 4); return sprintf("%c%c%c%c", b[p], b[p+1], b[p+2], b[p+3]) }
    # variable-length quantity at pos (global); at most 4 bytes
    function vlq(end,   v, i, c) {
        v = 0
        for (i = 0; i < 4; i++) {
            if (pos >= end) bad("track " trk ": number runs past the end of its chunk")
            c = b[pos++]
            v = v * 128 + (c % 128)
            if (c < 128) return v
        }
        bad("track " trk ": number longer than 4 bytes at byte " pos)
    }
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    END {
        if (failed) exit 1
        what = "the header"
        if (n < 14) bad("only " n " bytes, too short for a MIDI file")
        if (tag(0) != "MThd") bad("does not start with MThd: not a Standard MIDI File")
        if (u32(4) != 6) bad("header length is " u32(4) ", not 6")
        format = u16(8); ntrks = u16(10); division = u16(12)
        if (format > 1) bad("format " format " (only 0 and 1 are played)")
        if (ntrks < 1) bad("header names no tracks")
        if (format == 0 && ntrks != 1) bad("format 0 with " ntrks " tracks")
        if (division >= 32768) {
            # SMPTE time: frames per second and ticks per frame, tempo ignored
            fps = 256 - int(division / 256); tpf = division % 256
            if (tpf == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30)) bad("bad SMPTE division")
            smpte = 1
        } else if (division == 0) bad("division is zero")

        pos = 14; trk = 0; notes = 0; maxtick = 0; ntempo = 0
        while (pos < n) {
            what = "a chunk header"
            id = tag(pos); len = u32(pos + 4); pos += 8
            if (pos + len > n) bad("chunk " id " claims " len " bytes but the file ends first")
            end = pos + len
            if (id != "MTrk") { pos = end; continue }   # unknown chunks are skipped, as players do
            trk++; tick = 0; status = 0; ended = 0
            what = "track " trk
            while (pos < end) {
                if (ended) bad("track " trk ": events after its end-of-track")
                tick += vlq(end)
                if (pos >= end) bad("track " trk ": event time without an event")
                c = b[pos]
                if (c >= 128) { pos++; if (c < 240) status = c }
                else if (status == 0) bad("track " trk ": running status with no earlier status at byte " pos)
                else c = status
                if (c == 255) {                       # meta event
                    if (pos >= end) bad("track " trk ": cut-off meta event")
                    type = b[pos++]; mlen = vlq(end)
                    if (pos + mlen > end) bad("track " trk ": meta event runs past its chunk")
                    if (type == 81) {
                        if (mlen != 3) bad("track " trk ": tempo event of length " mlen)
                        t = (b[pos] * 256 + b[pos+1]) * 256 + b[pos+2]
                        if (t == 0) bad("track " trk ": tempo of zero")
                        tt[ntempo] = tick; tv[ntempo] = t; ntempo++
                    }
                    if (type == 47) ended = 1
                    pos += mlen
                    status = 0
                } else if (c == 240 || c == 247) {    # system exclusive
                    slen = vlq(end)
                    if (pos + slen > end) bad("track " trk ": sysex runs past its chunk")
                    pos += slen; status = 0
                } else if (c >= 240) {
                    bad("track " trk ": system message " c " does not belong in a file")
                } else {                              # channel message
                    k = (c >= 192 && c < 224) ? 1 : 2
                    if (pos + k > end) bad("track " trk ": cut-off channel message")
                    for (i = 0; i < k; i++) if (b[pos+i] >= 128) bad("track " trk ": data byte over 127 at byte " (pos+i))
                    if (c >= 144 && c < 160 && b[pos+1] > 0) notes++
                    pos += k
                }
            }
            if (!ended) bad("track " trk " has no end-of-track event")
            if (tick > maxtick) maxtick = tick
        }
        if (trk != ntrks) bad("header says " ntrks " tracks, file holds " trk)
        if (notes == 0) bad("no notes at all")

        if (smpte) secs = maxtick / (fps * tpf)
        else {
            # tempo changes from every track, in time order (few, so a simple sort)
            for (i = 1; i < ntempo; i++)
                for (j = i; j > 0 && tt[j-1] > tt[j]; j--) {
                    x = tt[j]; tt[j] = tt[j-1]; tt[j-1] = x
                    x = tv[j]; tv[j] = tv[j-1]; tv[j-1] = x
                }
            secs = 0; last = 0; tempo = 500000
            for (i = 0; i < ntempo && tt[i] < maxtick; i++) {
                secs += (tt[i] - last) * tempo / (division * 1000000)
                last = tt[i]; tempo = tv[i]
            }
            secs += (maxtick - last) * tempo / (division * 1000000)
        }
        printf "OK %.1f %d %d\n", secs, trk, notes
    }'
}

faults=0
for entry in "${pieces[@]}"; do
    read -r name lo hi <<<"$entry"
    file="$dir/$name.mid"
    if [ ! -f "$file" ]; then
        echo "FAIL $name.mid: missing from $dir"
        faults=$((faults + 1))
        continue
    fi
    out=$(read_midi "$file")
    if [ "${out%% *}" != "OK" ]; then
        echo "$out" | sed "s|^BAD |FAIL $name.mid: |"
        faults=$((faults + 1))
        continue
    fi
    read -r _ secs tracks notes <<<"$out"
    # compare in tenths of a second: bash has no fractions
    tenths=${secs/./}
    tenths=$((10#$tenths))
    if [ "$tenths" -lt $((lo * 10)) ] || [ "$tenths" -gt $((hi * 10)) ]; then
        echo "FAIL $name.mid: lasts $secs s, must be $lo to $hi s"
        faults=$((faults + 1))
        continue
    fi
    echo "ok   $name.mid: $secs s ($lo-$hi), $tracks tracks, $notes notes"
done

if [ "$faults" -gt 0 ]; then
    echo "$faults of ${#pieces[@]} pieces failed"
    exit 1
fi
echo "all ${#pieces[@]} pieces ok"

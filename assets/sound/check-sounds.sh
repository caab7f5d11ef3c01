#!/bin/sh
# check-sounds.sh DIR
#
# Checks every sound effect the game plays (sounds.txt beside this script names them), as found in
# DIR (normally the build's sound folder):
#   - it exists and is a 16-bit PCM mono WAV at 22050 or 44100 Hz, with sizes that add up;
#   - its peak lies between -20 and -1 dBFS (audible, and never at the edge of clipping);
#   - its length: getmon and spell1 hold the game, at most 1.0 s; the start-screen flutes
#     1.5 to 5 s; everything else at most 3 s (and none shorter than 0.05 s);
#   - no click at either end: it starts and stops at silence, and within the first and last
#     2 ms no sample rises above a straight ramp from silence to full scale;
#   - no two effects are the same file.
# Prints one line per fault and exits 1 if there is any. Needs only od, awk and cksum.

set -u

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1

# every name of the game's one list (sounds.txt beside this script), without its comments
names=$(sed -e 's/#.*//' "$(dirname "$0")/sounds.txt" | awk 'NF { print $1 }')
if [ -z "$names" ]; then
    echo "check-sounds: no names in $(dirname "$0")/sounds.txt" >&2
    exit 2
fi

# Reads the file's bytes (as od prints them) and reports every fault, one per line.
check_awk='
function str(at, len,   s, i) {
    s = ""
    for (i = 0; i < len; i++) s = s ((b[at + i]) in chr ? chr[b[at + i]] : "?")
    return s
}
function u16(at) { return b[at] + 256 * b[at + 1] }
function u32(at) { return u16(at) + 65536 * u16(at + 2) }
function s16(at,   v) { v = u16(at); return v >= 32768 ? v - 65536 : v }
function fault(msg) { print name ": " msg; bad = 1 }
function abs(x) { return x < 0 ? -x : x }
BEGIN { for (c = 32; c < 127; c++) chr[c] = sprintf("%c", c); n = 0 }
{ for (i = 1; i <= NF; i++) b[n++] = $i + 0 }
END {
    bad = 0
    if (n < 44 || str(0, 4) != "RIFF" || str(8, 4) != "WAVE") { fault("not a RIFF WAVE file"); exit }
    if (u32(4) + 8 != n) fault("RIFF size says " (u32(4) + 8) " bytes but the file has " n)
    pos = 12; havefmt = 0; data = -1
    while (pos + 8 <= n) {
        id = str(pos, 4); size = u32(pos + 4); body = pos + 8
        if (id == "fmt " && size >= 16) {
            havefmt = 1
            tag = u16(body); channels = u16(body + 2); rate = u32(body + 4)
            byterate = u32(body + 8); align = u16(body + 12); bits = u16(body + 14)
        } else if (id == "data") {
            data = body; datasize = size
            break
        }
        pos = body + size + size % 2
    }
    if (!havefmt) { fault("no fmt chunk"); exit }
    if (data < 0) { fault("no data chunk"); exit }
    if (tag != 1) fault("format tag " tag ", not PCM (1)")
    if (channels != 1) fault(channels " channels, not mono")
    if (bits != 16) fault(bits " bits per sample, not 16")
    if (rate != 22050 && rate != 44100) fault("sample rate " rate ", not 22050 or 44100")
    if (align != 2 || byterate != 2 * rate) fault("block align " align " / byte rate " byterate " do not fit 16-bit mono")
    if (bad) exit
    if (datasize % 2 != 0) fault("odd data size " datasize)
    if (data + datasize > n) { fault("data chunk runs " (data + datasize - n) " bytes past the end of the file"); exit }
    count = int(datasize / 2)
    secs = count / rate
    if (secs < minsecs || secs > maxsecs)
        fault(sprintf("lasts %.3f s, must be %.2f to %.2f s", secs, minsecs, maxsecs))
    if (count == 0) exit

    peak = 0
    for (i = 0; i < count; i++) { v = abs(s16(data + 2 * i)); if (v > peak) peak = v }
    db = peak > 0 ? 20 * log(peak / 32768) / log(10) : -999
    if (db > -1) fault(sprintf("peak %.2f dBFS is above -1 dBFS", db))
    if (db < -20) fault(sprintf("peak %.2f dBFS is below -20 dBFS", db))

    # Clicks: near each end no sample may stand above a ramp from silence (0.5% of full scale)
    # to full scale over 2 ms. A proper fade stays under it; a cut-off waveform does not.
    ramp = rate * 0.002
    for (k = 0; k < ramp && k < count; k++) {
        limit = 32768 * (0.005 + k / ramp)
        v = abs(s16(data + 2 * k))
        if (v > limit) { fault(sprintf("click at the start: sample %d is %.1f%% of full scale", k, 100 * v / 32768)); break }
    }
    for (k = 0; k < ramp && k < count; k++) {
        limit = 32768 * (0.005 + k / ramp)
        v = abs(s16(data + 2 * (count - 1 - k)))
        if (v > limit) { fault(sprintf("click at the end: sample %d from the end is %.1f%% of full scale", k, 100 * v / 32768)); break }
    }
}'

faults=0
sums=""
for name in $names; do
    file="$dir/$name.wav"
    case $name in
        getmon | spell1) min=0.05 max=1.0 ;;
        flute1 | flute2 | flute3) min=1.5 max=5.0 ;;
        *) min=0.05 max=3.0 ;;
    esac
    if [ ! -f "$file" ]; then
        echo "$name.wav: missing"
        faults=$((faults + 1))
        continue
    fi
    report=$(od -An -v -tu1 "$file" | awk -v name="$name.wav" -v minsecs="$min" -v maxsecs="$max" "$check_awk")
    if [ -n "$report" ]; then
        echo "$report"
        faults=$((faults + 1))
    fi
    sums="$sums$(cksum < "$file" | cut -d' ' -f1,2) $name.wav
"
done

# The same bytes under two names means one recipe was copied over another.
dupes=$(printf '%s' "$sums" | awk '{ k = $1 " " $2; if (k in seen) print $3 ": the same file as " seen[k]; else seen[k] = $3 }')
if [ -n "$dupes" ]; then
    echo "$dupes"
    faults=$((faults + $(printf '%s\n' "$dupes" | wc -l)))
fi

count=$(echo $names | wc -w)
if [ "$faults" -ne 0 ]; then
    echo "check-sounds: $faults fault(s) in the $count sound effects in $dir"
    exit 1
fi
echo "check-sounds: all $count sound effects in $dir pass"
exit 0

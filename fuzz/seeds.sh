#!/usr/bin/env bash
# Writes small seed inputs for the fuzz targets: WAVE images of every layout
# the reader takes (and a few it clips or refuses) under <dir>/wave, and
# profile inputs in both modes of fuzz_profile under <dir>/profile.
set -euo pipefail
dir=${1:?usage: seeds.sh <directory>}
mkdir -p "$dir/wave" "$dir/profile"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Little-endian whole numbers as raw bytes.
le16() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
size() { wc -c <"$1" | tr -d ' '; }

# chunk ID BODYFILE [CLAIMED]: the chunk with its size field (the body's own
# size unless CLAIMED), its body and the pad byte of an odd size.
chunk() {
    local n
    n=$(size "$2")
    printf '%s' "$1"
    le32 "${3:-$n}"
    cat "$2"
    if [ $((n % 2)) = 1 ]; then printf '\x00'; fi
}

# riff OUT CHUNKFILE: the RIFF header around the chunks.
riff() {
    { printf 'RIFF'; le32 $((4 + $(size "$2"))); printf 'WAVE'; cat "$2"; } >"$1"
}

# fmt16 CHANNELS RATE BITS: a 16-byte PCM format body.
fmt16() {
    local align=$(($1 * $3 / 8))
    le16 1; le16 "$1"; le32 "$2"; le32 $(($2 * align)); le16 "$align"; le16 "$3"
}

# fmtext CHANNELS RATE BITS: a WAVE_FORMAT_EXTENSIBLE body with the PCM GUID.
fmtext() {
    local align=$(($1 * $3 / 8))
    le16 65534; le16 "$1"; le32 "$2"; le32 $(($2 * align)); le16 "$align"; le16 "$3"
    le16 22; le16 "$3"; le32 3
    printf '\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71'
}

# samples BYTES: a short saw tooth.
samples() {
    local i
    for ((i = 0; i < $1; i++)); do printf "$(printf '\\x%02x' $((i * 37 % 256)))"; done
}

wave() { # NAME FMTBODY-COMMAND DATABYTES [CLAIMED]
    local name=$1 data=$3 claimed=${4:-}
    eval "$2" >"$tmp/fmt"
    samples "$data" >"$tmp/data"
    { chunk 'fmt ' "$tmp/fmt"; chunk data "$tmp/data" $claimed; } >"$tmp/chunks"
    riff "$dir/wave/$name.wav" "$tmp/chunks"
}

wave pcm8-mono-11025 'fmt16 1 11025 8' 64
wave pcm16-stereo-44100 'fmt16 2 44100 16' 128
wave pcm16-mono-22050 'fmt16 1 22050 16' 96
wave pcm8-stereo-8000 'fmt16 2 8000 8' 40
wave extensible-stereo-48000 'fmtext 2 48000 16' 64
wave clipped-data 'fmt16 1 11025 8' 32 4096

# Chunks before, between and after, one odd-sized, and stray bytes after.
printf 'INFOISFT\x05\x00\x00\x00brev' >"$tmp/list"
fmt16 1 11025 8 >"$tmp/fmt"
samples 31 >"$tmp/data"
printf 'x' >"$tmp/odd"
{ chunk LIST "$tmp/list"; chunk 'fmt ' "$tmp/fmt"; chunk junk "$tmp/odd"
  chunk data "$tmp/data"; chunk cue' ' "$tmp/odd"; } >"$tmp/chunks"
riff "$dir/wave/extra-chunks.wav" "$tmp/chunks"
{ cat "$dir/wave/extra-chunks.wav"; printf 'tail'; } >"$dir/wave/stray-bytes.wav"

# Profiles in memory: mode 0, the missing keys, the profile, then eight texts
# each ended by 0xFF.
memory() { # NAME MISSING NUMBER TEXT...
    local name=$1 missing=$2 number=$3 t
    shift 3
    {
        printf "\\x00$(printf '\\x%02x\\x%02x' "$missing" "$number")"
        for t in "$@"; do printf '%s\xff' "$t"; done
    } >"$dir/profile/$name"
}
memory good 0 0 1 4 20000 1200 900 -150 12 Ann
memory games-missing 64 1 0 4 15 0 0 0 0 Bo
memory winroll-missing 1 2 0 4 0 0 0 0 0 Cy
memory reelspeed-zero 0 3 1 0 0 0 0 0 0 ''
memory forms-never-written 0 4 ' 1' +4 1e3 2147483648 -2147483649 0x10 '1,5' 'Zoë'
memory limits 0 5 -32768 32767 -2147483648 2147483647 007 -0 0 "$(printf 'x%.0s' {1..21})"
memory vacant 255 0

# Whole settings files: mode 1, then the file.
ini() { # NAME TEXT
    { printf '\x01'; printf '%s' "$2"; } >"$dir/profile/$1"
}
ini saved-file '[player1]
winroll=1
reelspeed=4
amountinvested=20000
wager=1200
total=900
bank=-150
games=12
currentplayer=Ann

[player3]
winroll=0
reelspeed=10
amountinvested=0
wager=0
total=0
bank=0
games=0
currentplayer=MiXeD cAsE nAmE 12345
'
ini hand-edited '[General]
x=1
[player1]
bank=1,5
currentplayer=a,b
reelspeed=" 2"
games=@Variant(\0\0\0\x7f\0\0\0\nQByteArray\0)
amountinvested=@Variant(\0\0\0\x14\xff\xff\xff\xff\0)
wager=@ByteArray(12)
total=\x0031
winroll=@Invalid()
[player2
bank=3
[%U0070layer4]
currentplayer="q\"uoted\" ; not a comment" ; comment
'
ini cut-short '[links]
moreslots=https://example.org/a?b=c ; note
[player2]
currentplayer=@@Bo
bank=-5
[player1]
currentplayer="Ann \'

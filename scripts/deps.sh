#!/usr/bin/env bash
# Installs the Debian packages brev needs to build, run and test, when any
# of them is missing. Needs root (or sudo) only when something is missing.
# apt's own output goes to deps.log in the build folder given as the first
# argument (build by default), so each build folder keeps the log of its own
# installs; the terminal gets one line per stage, how far the install has
# got while packages are fetched and set up, and the end of the log when a
# stage fails.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev
    libx11-dev libxrandr-dev libgl-dev libfontconfig-dev
    fonts-comic-neue fonts-liberation
    xvfb xauth
    # setfacl for the tests of a save that keeps the store's ACL.
    acl
)
if [ "${BREV_FUZZ:-0}" = 1 ]; then
    # clang 14 with libFuzzer and the sanitizer runtimes; llvm-14 brings the
    # llvm-symbolizer that names the frames of a sanitizer's stack.
    packages+=(clang libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "brev needs packages that are not installed; run as root: $as_root" >&2
        exit 1
    fi
    sudo=(sudo DEBIAN_FRONTEND=noninteractive)
fi

build="$(cd "$(dirname "$0")/.." && pwd)/${1:-build}"
if mkdir -p "$build" 2>/dev/null && : >"$build/deps.log" 2>/dev/null; then
    log="$build/deps.log"
else
    log="$(mktemp "${TMPDIR:-/tmp}/brev-deps.XXXXXX.log")"
fi

# Copies apt's output to the log, all but the lines of its status stream
# (APT::Status-Fd), which say how far it has got: on a terminal they show as
# one line rewritten in place and cleared at the end; elsewhere, as in a CI
# log, a line is printed as each phase starts and at every tenth of its way.
progress() {
    local line tty=0 width=80 shown=0 phase="" next=0 pct text
    if [ -t 1 ]; then
        tty=1
        width=$(tput cols 2>/dev/null || echo 80)
    fi
    while IFS= read -r line || [ -n "$line" ]; do
        if [[ ! $line =~ ^(dl|pm)status:.*:([0-9]+)(\.[0-9]*)?:(.*)$ ]]; then
            printf '%s\n' "$line" >&3
            continue
        fi
        pct=${BASH_REMATCH[2]}
        printf -v text '%3d%% %s' "$pct" "${BASH_REMATCH[4]}"
        if [ $tty = 1 ]; then
            printf '\r\033[K  %s' "${text:0:width-3}"
            shown=1
        elif [ "${BASH_REMATCH[1]}" != "$phase" ] || [ "$pct" -ge $next ]; then
            printf '  %s\n' "$text"
            phase=${BASH_REMATCH[1]}
            next=$((pct / 10 * 10 + 10))
        fi
    done 3>>"$log"
    if [ $shown = 1 ]; then
        printf '\r\033[K'
    fi
}

# Runs one stage with its output in the log; on failure shows the log's end.
stage() {
    local what="$1"
    shift
    echo "$what (log: $log)"
    if ! "$@" 2>&1 | progress; then
        echo "Failed: $what. The end of $log:" >&2
        tail -n 20 "$log" >&2
        echo "To install by hand, run as root: $as_root" >&2
        exit 1
    fi
}

export DEBIAN_FRONTEND=noninteractive
stage "Updating the package lists" "${sudo[@]}" apt-get update
stage "Installing ${missing[*]}" \
    "${sudo[@]}" apt-get -o APT::Status-Fd=1 install -y --no-install-recommends "${missing[@]}"
echo "Installed the packages brev needs"

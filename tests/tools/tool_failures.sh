#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line tools under bad input and output: every failure has its own exit status and
# a line on stderr that names it; --help answers on stdout.
#   tool_failures.sh SIM MATCH
set -u
sim=$1
match=$2
failed=0

# check NAME STATUS PATTERN COMMAND: COMMAND (run by bash) must exit with STATUS, and its
# stdout and stderr together must hold PATTERN (a grep -F string).
check() {
    local name=$1 want=$2 pattern=$3 command=$4 out status
    out=$(bash -c "$command" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ]; then
        echo "FAIL $name: exit status $status, expected $want; output: $out"
        failed=1
    elif ! grep -qF -- "$pattern" <<<"$out"; then
        echo "FAIL $name: no \"$pattern\" in: $out"
        failed=1
    else
        echo "ok   $name"
    fi
}

check "sim reading a folder" 3 "input cannot be read" "'$sim' < /tmp"
check "sim with stdin closed" 3 "input cannot be read" "'$sim' <&-"
check "sim writing to a full disk" 4 "output cannot be written" \
    "printf 'start\nstate\n' | '$sim' > /dev/full"
check "sim with stdout closed" 4 "output cannot be written" "printf 'state\n' | '$sim' >&-"
check "sim --help" 0 "usage: zelvary-sim" "'$sim' --help < /dev/null"
check "sim with an unknown argument" 2 '"--frobnicate"' "'$sim' --frobnicate < /dev/null"

check "match writing to a full disk" 4 "output cannot be written" \
    "'$match' 1 random -n 2 > /dev/full"
check "match with stdout closed" 4 "output cannot be written" "'$match' 1 random -n 2 >&-"
check "match --help" 0 "usage: zelvary-match" "'$match' --help"
check "match -n 0" 2 '-n "0": the number of matches is 1..100000000' "'$match' 1 random -n 0"
check "match -n -5" 2 '-n "-5"' "'$match' 1 random -n -5"
check "match -n +5" 2 '-n "+5"' "'$match' 1 random -n +5"
check "match -s 2^64" 2 '-s "18446744073709551616": the seed is' \
    "'$match' 1 random -s 18446744073709551616"
check "match with an unknown player" 2 '"0" is not a player' "'$match' 0 random"
check "match with one player" 2 "two players are needed" "'$match' 1"
check "match -n without a value" 2 "-n needs a value" "'$match' 1 random -n"
check "match with an unknown option" 2 'unknown option "-q"' "'$match' 1 random -q 3"
check "match, a good run" 0 "wins " "'$match' 1 random -n 2 -s 18446744073709551615"
exit $failed

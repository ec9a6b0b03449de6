#!/usr/bin/env bash
# Records the corpus's headless sessions: key scripts for record_headless
# (built in the test build: cmake --build build-test --target record_headless).
#   record_headless.sh RECORD_HEADLESS OUT_DIR [NAME...]
# Writes OUT_DIR/NAME.session (and the script beside it in OUT_DIR/NAME.keys)
# for each session named, all without names, and checks that each run went
# through what it is for.
set -euo pipefail
recorder=${1:?usage: record_headless.sh RECORD_HEADLESS OUT_DIR [NAME...]}
out=${2:?usage: record_headless.sh RECORD_HEADLESS OUT_DIR [NAME...]}
shift 2
mkdir -p "$out"

script=()
elapsed_ms=0
add() {  # add KEY [MS]: typed MS ms after the previous one, or when idle
    script+=("$*")
    [ $# -lt 2 ] || elapsed_ms=$((elapsed_ms + $2))
}
start_script() { script=("$@"); elapsed_ms=0; }

# At object size 20, rogue pieces off unless ROGUES is 1: WAITS ignored keys
# on the title screen (each moving the clock, and so the game's random
# numbers, on), then LINES lines, each made of a four-cell bar stood on end
# at the top and a three-cell one below it.
lines_game() {
    local lines=$1 waits=$2 rogues=$3
    for i in 1 2 3 4 5 6; do add +; done
    [ "$rogues" -eq 1 ] || add f1
    for ((i = 0; i < waits; ++i)); do add q 80; done
    add space 80
    for ((i = 0; i < lines; ++i)); do
        add s 1000; add 3; add space 80; add up 80; add up 80; add up 80; add up 80; add right 80
        add s 1000; add 4; add space 80
        add down 80; add down 80; add down 80; add down 80; add down 80; add right 80
    done
}

# record NAME: writes the script, records it; the run's notes in NOTES.
record() {
    printf '%s\n' "${script[@]}" >"$out/$1.keys"
    NOTES=$("$recorder" "$out/$1.keys" "$out/$1.session")
}
note() { sed -n "s/^$1 //p" <<<"$NOTES"; }
expect() {  # expect WHAT TEST
    [ "$2" ] || { echo "record_headless.sh: $1: $(tr '\n' ' ' <<<"$NOTES")" >&2; exit 1; }
}

# On a display whose retrace cannot be seen (each frame paced by busy work):
# a game of lines past a score of 100, then dropped pieces to the game over
# and its burst, which starts a second before midnight; a second game at
# object size 8; the advert and the end.
headless_midnight_in_the_burst_hidden_retrace_lines_game_over_second_game() {
    start_script "clock 86345.63" "retrace hidden"
    add space
    lines_game 11 0 0
    for ((i = 0; i < 40; ++i)); do add right 400; done
    add space
    for i in 1 2 3 4 5 6 7 8 9 10 11 12; do add -; done
    add space
    for ((i = 0; i < 4; ++i)); do add down 300; add space 80; add right 300; done
    add escape 1500
    add escape
    add space
    add space
    record "${FUNCNAME[0]}"
    expect "the program ends itself" "$(note end | grep -x exit)"
    expect "a score of 100 or more" "$(note best | awk '$1 >= 100')"
    expect "a game over" "$(note 'games over' | awk '$1 >= 1')"
    expect "every key typed" "$(note 'keys left' | grep -x 0)"
}

# Rogue pieces on: a long game of lines, past a score of 300 (a piece waits
# one frame a step from the fifth column on), with rogue pieces among them;
# cut short during the game, as a crash leaves a file. The ignored keys
# before the game are tried until the random numbers bring a rogue piece.
headless_rogue_pieces_score_past_300_cut_short() {
    local waits
    for ((waits = 0; waits < 40; ++waits)); do
        start_script
        add space
        lines_game 34 "$waits" 1
        script+=("limit $(((elapsed_ms + 2500) / 1000))")
        record "${FUNCNAME[0]}"
        [ "$(note 'rogue pieces')" -ge 1 ] && [ "$(note score)" -ge 300 ] && break
    done
    expect "a rogue piece and a score past 300" "$(note 'rogue pieces' | awk '$1 >= 1')"
    expect "a score past 300" "$(note score | awk '$1 >= 300')"
    expect "cut short" "$(note end | grep -x 'cut short')"
}

# The retrace probe, which runs its full time on a display whose retrace
# cannot be seen, started just before midnight; keys typed faster than the
# game reads them: a flood on the title screen and one in a game fill the
# 15-key buffer, which drops the rest; Ctrl+C in play ends the program at once.
headless_midnight_in_the_probe_key_floods_dropped_ctrl_c() {
    start_script "clock 86399.766" "retrace hidden"
    add space
    # Typed during the probe's three seconds.
    for ((i = 0; i < 20; ++i)); do add q 0; done
    add space 3500
    add s 1500; add 5
    for ((i = 0; i < 20; ++i)); do add up 0; done
    add right 600
    add ctrl-c 1500
    record "${FUNCNAME[0]}"
    expect "the program ends itself" "$(note end | grep -x exit)"
    expect "dropped keys" "$(grep -c ' dropped$' "$out/${FUNCNAME[0]}.session" | awk '$1 >= 10')"
}

names=("$@")
[ ${#names[@]} -gt 0 ] || names=(headless_midnight_in_the_burst_hidden_retrace_lines_game_over_second_game
    headless_rogue_pieces_score_past_300_cut_short
    headless_midnight_in_the_probe_key_floods_dropped_ctrl_c)
for name in "${names[@]}"; do
    "$name"
    echo "$name.session: $(grep -c '^land ' "$out/$name.session") landings," \
        "$(wc -c <"$out/$name.session") bytes; $(tr '\n' ' ' <<<"$NOTES")"
done

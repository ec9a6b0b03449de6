#!/usr/bin/env bash
# Writes the seed corpus: a few key scripts a player would type, in the byte
# code of key_script.h (a key byte is delay * 32 + key; byte 0 sets up the
# machine). Run it again after changing that code.
set -euo pipefail
corpus=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$corpus"

# Keys (low five bits).
SPACE=0 UP=4 DOWN=6 DROP=8 PAUSE=10 S=11 DIGIT0=12 ESC=18 F1=20 F2=21 PLUS=22 MINUS=23 RAW=28
# Delays (high three bits).
IDLE=0 NOW=1 MS3=2 MS20=3 MS80=4 MS300=5 S1=6 S5=7

bytes=()
key() { bytes+=($(($2 * 32 + $1))); }        # key KEY DELAY
raw() { bytes+=($(($2 * 32 + RAW)) "$1"); }   # raw BYTE DELAY
write() {
    local file=$corpus/$1 b
    : >"$file"
    for b in "${bytes[@]}"; do printf "\\$(printf '%03o' "$b")" >>"$file"; done
    bytes=()
}
header() { bytes=("$1"); }

# Notice, title, one game steered now and then, game over, title, advert.
header 0
key $SPACE $IDLE; key $SPACE $IDLE
for i in 1 2 3 4 5 6; do key $UP $MS300; key $SPACE $MS80; key $DOWN $MS300; key $DROP $S1; done
key $SPACE $IDLE; key $ESC $IDLE; key $SPACE $IDLE; key $SPACE $IDLE
write walk_through_one_game

# The size down to 8 and rogue pieces off, then a game of dropped bars.
header 0
key $SPACE $IDLE
for i in 1 2 3 4 5 6; do key $MINUS $IDLE; done
key $F1 $IDLE; key $SPACE $IDLE
for i in 1 2 3 4 5 6 7 8; do key $S $S1; key $((DIGIT0 + 3)) $IDLE; key $UP $MS20; key $DROP $MS20; done
key $ESC $S5; key $ESC $IDLE; key $SPACE $IDLE; key $SPACE $IDLE
write small_cells_bars

# New control keys with F2 (letters and a function key), then a paused game.
header 0
key $SPACE $IDLE; key $F2 $IDLE
raw $((0x80 + 0x3F)) $IDLE; raw 100 $IDLE; raw 119 $IDLE; raw 120 $IDLE; raw 112 $IDLE
key $PLUS $IDLE; key $PLUS $IDLE; key $PLUS $IDLE; key $SPACE $IDLE
raw 119 $MS300; raw $((0x80 + 0x3F)) $MS300; key $PAUSE $MS80; raw 112 $MS80; key $SPACE $S1
raw 100 $MS300; raw 120 $MS300; key $ESC $S5; key $ESC $IDLE; key $SPACE $IDLE; key $SPACE $IDLE
write own_control_keys

# The shape prompt with wrong answers first, then Ctrl+C in play.
header 0
key $SPACE $IDLE; key $SPACE $IDLE
key $S $MS300; raw 55 $IDLE; key $ESC $IDLE; raw $((0x80 + 0x48)) $IDLE; key $DIGIT0 $IDLE
key $S $MS300; key $((DIGIT0 + 5)) $IDLE; raw 3 $MS300
write shape_prompt_then_ctrl_c

# A game started a few seconds before midnight on a display without a visible retrace.
header 14
key $SPACE $IDLE; key $SPACE $IDLE
for i in 1 2 3 4; do key $DOWN $MS3; key $SPACE $MS3; key $DROP $MS20; done
key $SPACE $IDLE; key $ESC $IDLE; key $SPACE $IDLE; key $SPACE $IDLE
write midnight_busy_pacing

# Object size 20 (seven cells a line): a chosen bar stood on end at the top and
# a chosen three-cell bar at the bottom fill the column at the floor, LINES
# times. WAITS ignored keys before the game starts move the clock, and with it
# the game's random numbers, on; ROGUES 0 switches rogue pieces off.
lines_game() {
    local lines=$1 waits=$2 rogues=$3
    header 0
    key $SPACE $IDLE
    for i in 1 2 3 4 5 6; do key $PLUS $IDLE; done
    [ "$rogues" -eq 1 ] || key $F1 $IDLE
    for ((i = 0; i < waits; ++i)); do raw 113 $MS80; done
    key $SPACE $MS80
    for ((i = 0; i < lines; ++i)); do
        key $S $S1; key $((DIGIT0 + 3)) $IDLE; key $SPACE $MS80
        key $UP $MS80; key $UP $MS80; key $UP $MS80; key $DROP $MS80
        key $S $S1; key $((DIGIT0 + 4)) $IDLE; key $SPACE $MS80
        key $DOWN $MS80; key $DOWN $MS80; key $DOWN $MS80; key $DOWN $MS80; key $DROP $MS80
    done
    key $ESC $S1; key $ESC $IDLE; key $SPACE $IDLE; key $SPACE $IDLE
}
lines_game 5 0 1
write lines_from_chosen_bars
# With these random numbers a rogue piece comes once the score is above 0.
lines_game 12 3 1
write rogue_piece_after_lines
# Past a score of 300 a piece waits one frame a step from the fifth column on.
lines_game 32 0 0
write score_past_300

#!/usr/bin/env bash
# A newcomer's first run in a real window: the notice, the title screen and its
# settings, a game, back to the title, the advert's two pages and the end.
source "$(dirname "$0")/../lib.sh"

bevel=(8 7 15 7 8 8 7 15 7 8)  # outermost outline first
declare -A rgb=([7]="45 45 45" [8]="30 30 30" [15]="60 60 60")

# The corners of a double bevel frame from (left, top) to (right, bottom).
expect_double_frame() {
    local name=$1 left=$2 top=$3 right=$4 bottom=$5 what=$6
    for k in 0 1 2 3 4 5 6 7 8 9; do
        local colour=${rgb[${bevel[k]}]}
        expect_colour "$name" $((left + k)) $((top + k)) $colour "$what, top left, outline $k"
        expect_colour "$name" $((right - k)) $((top + k)) $colour "$what, top right, outline $k"
        expect_colour "$name" $((left + k)) $((bottom - k)) $colour "$what, bottom left, outline $k"
        expect_colour "$name" $((right - k)) $((bottom - k)) $colour "$what, bottom right, outline $k"
    done
    expect_colour "$name" $((left + 10)) $((top + 10)) 0 0 0 "$what, inside the frame"
}

start_x
start_program
find_window

wait_for_text notice 27 1 "                            Hit SPACE to continue.."
keys space
wait_for_text title 26 3 "                        Hit SPACE to play, ESC to end"
[ "$(text_at title 1 25 32)" = "Score: 0      High Score: 0     " ] ||
    fail "the first title screen shows '$(text_at title 1 25 32)' for the scores"
expect_double_frame title 1 17 639 479 "the title screen's frame"
expect_colour title 0 240 0 0 0 "left of the title screen's frame"
# The caption " D R I F T B O X " at row 5, column 31: its frame is 15 pixels
# left of the text, 16 right, 17 above and 16 below.
expect_double_frame title 225 47 391 95 "the caption's frame"

status="Object size: 14  (+/-)    Rogue pieces ON  (F1)"
[ "$(text_at title 28 17 ${#status})" = "$status" ] || fail "status line: '$(text_at title 28 17 ${#status})'"
keys plus
wait_for_text bigger 28 17 "Object size: 15  (+/-)    Rogue pieces ON  (F1)"
keys F1
wait_for_text no_rogues 28 17 "Object size: 15  (+/-)    Rogue pieces OFF (F1)"

# A game at object size 15: 21 columns by 12 rows, 315 pixels wide, from pixel
# line 8 down to 187.
keys space
size=15 columns=21 rows=12
wall_face=(36 27 27) wall_shadow=(27 21 21) wall_highlight=(48 36 36)
deadline=$(($(now_ms) + 15000))
until shot game 320 200 && [ "$(pixel_at game 7 15)" = "$(pixel_at game 307 180)" ] &&
    [ "$(pixel_at game 7 15)" != "0 0 0" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no game screen within 15 s"
    sleep 0.1
done
for ((c = 1; c <= columns; ++c)); do
    x=$((size * (c - 1) + size / 2))
    expect_colour game $x $((8 + size / 2)) "${wall_face[@]}" "top wall, column $c"
    expect_colour game $x $((8 + size * (rows - 1) + size / 2)) "${wall_face[@]}" "bottom wall, column $c"
done
for ((r = 1; r <= rows; ++r)); do
    expect_colour game $((size * (columns - 1) + size / 2)) $((8 + size * (r - 1) + size / 2)) \
        "${wall_face[@]}" "floor, row $r"
done
# Cell edges fall every 15 pixels: a tile's shadowed right column, then the
# next tile's highlighted left column.
expect_colour game 14 8 "${wall_shadow[@]}" "the first wall tile's top right corner"
expect_colour game 15 8 "${wall_highlight[@]}" "the second wall tile's top left corner"
expect_colour game 315 15 0 0 0 "right of the chamber"
expect_colour game 100 190 0 0 0 "below the chamber"
expect_colour game 7 $((8 + size + size / 2)) 0 0 0 "column 1, which has no wall"

# The inner area: columns 2..20, rows 2..11. The piece's leading edge moves
# on towards the floor (a piece that lands in between leaves it further on).
inner=(15 23 299 172)
first=$("$PROBE" bbox "$WORK/game.ppm" "${inner[@]}")
[ "$first" != none ] || fail "no piece in the chamber"
sleep 0.4
shot game_later 320 200
later=$("$PROBE" bbox "$WORK/game_later.ppm" "${inner[@]}")
read -r _ _ lead1 _ <<<"$first"
read -r _ _ lead2 _ <<<"$later"
[ "$later" != none ] && [ "$lead2" -gt "$lead1" ] ||
    fail "the piece did not move right: $first, then $later"

keys Escape
wait_for_text title_again 26 3 "                        Hit SPACE to play, ESC to end"
# The settings chosen before the game stay.
[ "$(text_at title_again 28 17 47)" = "Object size: 15  (+/-)    Rogue pieces OFF (F1)" ] ||
    fail "after the game the status line reads '$(text_at title_again 28 17 47)'"
keys Escape
wait_for_text advert_1 30 1 "                            Hit SPACE to continue.."
# Page 1's first frame runs from row 2, page 2's from row 1.
expect_colour advert_1 8 22 30 30 30 "page 1's first frame"
keys space
deadline=$(($(now_ms) + 15000))
until shot advert_2 640 480 && [ "$(pixel_at advert_2 8 22)" = "0 0 0" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the advert's second page did not come"
    sleep 0.1
done
expect_colour advert_2 8 6 30 30 30 "page 2's first frame"
[ "$(text_at advert_2 30 1 51)" = "                            Hit SPACE to continue.." ] ||
    fail "page 2's prompt: '$(text_at advert_2 30 1 51)'"
keys space
wait_for_exit 5000
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
echo "walked through in a real window; the program ended with code 0"

# Reads 32-bit float samples at 48 kHz, one a line (od -An -v -f -w4), and
# prints the tones they sound, one frequency a line, each to the nearest
# 250 Hz: every 10 ms the zero crossings of the sounding samples give the
# pitch (a crossing more or less is 50 Hz), and a pitch held for 30 ms or more
# is a tone; a window across two tones is neither.
function flush_window(   hz) {
    if (peak > 0.01) {
        hz = int((crossings * 50 + 125) / 250) * 250
        if (hz == current) {
            held++
        } else {
            if (held >= 3) print current
            current = hz
            held = 1
        }
    } else {
        if (held >= 3) print current
        current = -1
        held = 0
    }
    crossings = 0
    peak = 0
    count = 0
}
BEGIN { current = -1 }
{
    v = $1 + 0
    a = v < 0 ? -v : v
    if (a > peak) peak = a
    if (a > 1e-4) {
        s = v < 0 ? -1 : 1
        if (last != 0 && s != last) crossings++
        last = s
    }
    if (++count == 480) flush_window()
}
END {
    if (count > 0) flush_window()
    if (held >= 3) print current
}

/*
 * Drives a Machine on a HeadlessHost and checks which calls let its clock move, and by how much.
 * The tests that read now() count from 0 in nanoseconds, and keys are put on the host before the
 * loop that waits for them. A loop that polls for a key, the clock or the display status must
 * carry time forward by itself, or it would never end. Single calls between other work must leave
 * the time alone, apart from tones still sounding and drawing that has a cost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"

namespace driftbox::platform {
namespace {

// One clock tick in nanoseconds, about 54.9 ms. play_tone takes its length in these ticks, so a
// length of 0.1 is about 5.5 ms.
constexpr double kTickNs = 65536.0 / 1193182.0 * 1e9;

struct TimedMachine {
    explicit TimedMachine(double midnight_seconds = 12 * 3600.0, MachineOptions options = {})
        : host(midnight_seconds), machine(host, options) {}
    // Must stay declared before machine: members are built in this order and destroyed in reverse,
    // and machine is constructed from host.
    HeadlessHost host;
    Machine machine;
};

TEST(MachineTones, PlayToneReturnsAtOnceAndTheNextWaitsForTheFirstToEnd) {
    TimedMachine m;
    m.machine.play_tone(440, 1.0);
    EXPECT_EQ(m.machine.now(), 0);
    m.machine.play_tone(0, 0.1);  // silent, but holds its length
    EXPECT_NEAR(static_cast<double>(m.machine.now()), kTickNs, 1.0);
    m.machine.play_tone(1000, 0.1);
    // The third call waited for the silent tone too, 1 + 0.1 ticks or about 60.4 ms, but not for
    // its own tone.
    EXPECT_NEAR(static_cast<double>(m.machine.now()), 1.1 * kTickNs, 2.0);

    const std::vector<Tone>& tones = m.host.tones();
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].frequency, 440);
    EXPECT_FALSE(tones[0].follows_previous);
    EXPECT_EQ(tones[1].start, tones[0].end);
    EXPECT_TRUE(tones[1].follows_previous);
    EXPECT_EQ(tones[1].frequency, 0);
    EXPECT_EQ(tones[2].start, tones[1].end);
    EXPECT_NEAR(static_cast<double>(tones[2].end - tones[2].start), 0.1 * kTickNs, 1.0);
}

TEST(MachineTones, AToneAfterSilenceStartsWhenAskedNotBackToBack) {
    TimedMachine m;
    m.machine.play_tone(500, 0.1);
    // The first tone is over after about 5.5 ms, so waiting for a key at 100 ms leaves a gap
    // before the second.
    m.host.press("x", 100'000'000);
    while (m.machine.read_key().empty()) {
    }
    m.machine.play_tone(600, 0.1);
    ASSERT_EQ(m.host.tones().size(), 2u);
    EXPECT_FALSE(m.host.tones()[1].follows_previous);
    EXPECT_EQ(m.host.tones()[1].start, 100'000'000);
}

TEST(SpeakerFrequency, IsThePitClockOverAWholeDivisor) {
    // The divisor is rounded to the nearest whole number: 1193182 / 440 is 2711.78 and becomes
    // 2712, while 1193182 / 1000 is 1193.18 and becomes 1193.
    EXPECT_NEAR(speaker_frequency(440), 1193182.0 / 2712, 1e-9);
    EXPECT_NEAR(speaker_frequency(1000), 1193182.0 / 1193, 1e-9);
    EXPECT_EQ(speaker_frequency(0), 0);
}

TEST(MachineClock, AdvancesInWholeTicksFromTheStartTime) {
    TimedMachine m(3600.0);
    const double first = m.machine.clock_seconds();
    EXPECT_NEAR(first, 3600.0, 0.06);
    // A tight loop on the clock sees it change by exactly one tick.
    double next = first;
    while (next == first) next = m.machine.clock_seconds();
    EXPECT_NEAR(next - first, 65536.0 / 1193182.0, 1e-9);
    // Readings are whole multiples of the tick even though the start time of 3600 s is not one.
    EXPECT_NEAR(std::fmod(next / (65536.0 / 1193182.0), 1.0), 0.0, 1e-6);
}

TEST(MachineClock, FallsBackToZeroAtMidnight) {
    TimedMachine m(86399.5);
    double last = m.machine.clock_seconds();
    EXPECT_GT(last, 86399.0);
    double now = last;
    int ticks = 0;
    // Equal readings keep the loop going; the bound of 100 passes ends it if the clock never falls
    // back, and the check on now then fails.
    while (now >= last && ticks < 100) {
        last = now;
        now = m.machine.clock_seconds();
        ++ticks;
    }
    EXPECT_LT(now, 0.1);
    EXPECT_LT(m.machine.now(), 1'000'000'000);  // within the half second left of the day
}

// Times between rising edges of bit 3 and the pulse's length, read by polling.
struct RetraceTimes {
    double period_ns;
    double pulse_ns;
};

RetraceTimes measure_retrace(Machine& machine) {
    auto wait_for = [&](bool set) {
        while (((machine.read_display_status() & 8) != 0) != set) {
        }
        return machine.now();
    };
    // Starting from a clear bit makes the next wait end on a real rising edge, not in the middle
    // of a pulse already under way.
    wait_for(false);
    const Nanoseconds rise1 = wait_for(true);
    const Nanoseconds fall1 = wait_for(false);
    const Nanoseconds rise2 = wait_for(true);
    return {static_cast<double>(rise2 - rise1), static_cast<double>(fall1 - rise1)};
}

TEST(MachineRetrace, PeriodAndPulseFollowTheModesLineCount) {
    struct Case {
        int mode;
        double hz;
    };
    for (const Case& c : {Case{13, 70.086}, Case{12, 59.94}}) {
        TimedMachine m;
        m.machine.set_screen_mode(c.mode);
        const RetraceTimes times = measure_retrace(m.machine);
        EXPECT_NEAR(1e9 / times.period_ns, c.hz, 0.001) << c.mode;
        // The pulse lasts two lines of 800 dots at 25.175 MHz, about 63.6 us, in both modes.
        EXPECT_NEAR(times.pulse_ns, 2 * 800 / 25.175e6 * 1e9, 1.0) << c.mode;
    }
}

TEST(MachineRetrace, ADisplayWithoutVisibleRetraceNeverSetsBitThree) {
    TimedMachine m(12 * 3600.0, MachineOptions{.retrace_visible = false});
    m.machine.set_screen_mode(13);
    const double start = m.machine.clock_seconds();
    // Adds 8 for each reading with the bit set, so a single one in the half second would show.
    int set = 0;
    while (m.machine.clock_seconds() < start + 0.5) set += m.machine.read_display_status() & 8;
    EXPECT_EQ(set, 0);
}

TEST(MachineDrawingCost, PixelsInTheGameModeCostOneMicrosecondEach) {
    TimedMachine m;
    m.machine.set_screen_mode(13);
    m.machine.read_key();
    const Nanoseconds before = m.machine.now();
    // Both corners belong to the box: 100 columns by 50 rows.
    m.machine.fill_box(0, 0, 99, 49, 3);  // 5000 pixels
    m.machine.read_key();
    EXPECT_EQ(m.machine.now() - before, 5000 * kDrawCostPerPixelMode13);

    m.machine.set_screen_mode(12);
    m.machine.read_key();
    const Nanoseconds text_mode_before = m.machine.now();
    m.machine.fill_box(0, 0, 639, 479, 3);
    m.machine.read_key();
    EXPECT_EQ(m.machine.now(), text_mode_before);
}

TEST(MachineKeys, ATightLoopOfReadsGetsTheScriptedKeyAtItsTime) {
    TimedMachine m;
    m.host.press("a", 250'000'000);
    // The delay counts from the key before it, so this one arrives at 250 + 50 = 300 ms.
    m.host.press(extended_key(key_codes::kF1), 50'000'000);
    KeyString key;
    while ((key = m.machine.read_key()).empty()) {
    }
    EXPECT_EQ(key, "a");
    EXPECT_EQ(m.machine.now(), 250'000'000);
    while ((key = m.machine.read_key()).empty()) {
    }
    EXPECT_EQ(key, extended_key(key_codes::kF1));
    EXPECT_EQ(m.machine.now(), 300'000'000);
}

TEST(MachineKeys, KeysTypedWhileTheProgramIsBusyWaitInOrder) {
    TimedMachine m;
    m.machine.set_screen_mode(13);
    m.host.press("1", 1'000'000);
    // Due at 2 ms, so both keys arrive long before the drawing ends.
    m.host.press("2", 1'000'000);
    m.machine.fill_box(0, 0, 319, 199, 1);  // 64 ms of drawing
    EXPECT_EQ(m.machine.read_key(), "1");
    EXPECT_EQ(m.machine.read_key(), "2");
    EXPECT_EQ(m.machine.read_key(), "");
}

TEST(MachineKeys, WaitingForAKeyAfterTheScriptRanOutEndsTheRun) {
    TimedMachine m;
    m.host.type_when_idle("q");
    while (m.machine.read_key().empty()) {
    }
    EXPECT_THROW(
        {
            while (m.machine.read_key().empty()) {
            }
        },
        ScriptExhausted);
}

TEST(MachineKeys, ReadingOnceBetweenOtherWorkNeverWaits) {
    TimedMachine m;
    m.host.press("k", 1'000'000'000);
    m.machine.set_screen_mode(12);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(m.machine.read_key(), "");
        // Work between the reads keeps them from counting as a wait for a key, and drawing in this
        // mode takes no time, so the clock stays at 0.
        m.machine.draw_line(0, 0, 1, 0, 2);
    }
    EXPECT_EQ(m.machine.now(), 0);
}

TEST(MachineEnd, EndProgramUnwindsWithExitCodeZero) {
    TimedMachine m;
    try {
        m.machine.end_program();
        FAIL() << "end_program returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
}

}  // namespace
}  // namespace driftbox::platform

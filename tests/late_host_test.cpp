#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/host.h"
#include "platform/machine.h"
#include "present/pacing.h"
#include "state/program.h"

namespace driftbox::platform {
namespace {

// Virtual time that behaves like a real host: every sleep ends `lateness`
// after its deadline, and each delivery of events takes a microsecond.
class LateHost : public Host {
  public:
    explicit LateHost(Nanoseconds lateness) : lateness_(lateness) {}

    Nanoseconds now() override { return now_; }
    double seconds_since_midnight_at_origin() override { return 12 * 3600.0; }
    void deliver_events(Nanoseconds, const VgaDisplay&, KeyBuffer&) override { now_ += 1000; }
    void wait_until(Nanoseconds deadline, bool, const VgaDisplay&, KeyBuffer&) override {
        if (deadline == kNever) throw std::logic_error("waits for a key that never comes");
        now_ = std::max(now_, deadline + lateness_);
        ++waits_;
    }
    void play(const Tone&) override {}

    int waits() const { return waits_; }

  private:
    Nanoseconds lateness_;
    Nanoseconds now_ = 0;
    int waits_ = 0;
};

bool in_retrace(Machine& machine) {
    return (machine.read_display_status() & 0x08) != 0;
}

// The game's frame wait: the end of any retrace under way, then the start of
// the next. Fails instead of hanging when the pulse is never seen.
void wait_frame(Machine& machine, int& reads_left) {
    while (in_retrace(machine)) {
        if (--reads_left < 0) throw std::runtime_error("the retrace never ends");
    }
    while (!in_retrace(machine)) {
        if (--reads_left < 0) throw std::runtime_error("the retrace pulse is never seen");
    }
}

TEST(MachineOnALateHost, SeesEveryRetracePulseHoweverLateTheHostWakes) {
    // 64 us is the pulse itself; a loaded desktop can be milliseconds late.
    const double frame_ns = 449.0 * 32e6 / 1007.0;
    for (Nanoseconds lateness : {0, 10'000, 63'000, 200'000, 3'000'000}) {
        LateHost host(lateness);
        Machine machine(host);
        machine.set_screen_mode(13);
        int settle_reads = 100;
        ASSERT_NO_THROW(wait_frame(machine, settle_reads)) << lateness;  // onto a frame boundary
        const Nanoseconds start = machine.now();
        int reads_left = 10'000;
        for (int frame = 0; frame < 70; ++frame) {
            ASSERT_NO_THROW(wait_frame(machine, reads_left)) << lateness;
        }
        const double frames = static_cast<double>(machine.now() - start) / frame_ns;
        EXPECT_NEAR(frames, 70.0, 0.5) << lateness;
    }
}

// Each wake of a real host costs CPU; the 64 us to the end of a retrace pulse
// is not worth one, so a frame wakes the host once, for the pulse's start.
TEST(MachineOnALateHost, AFrameWaitWakesTheHostOnlyForThePulsesStart) {
    LateHost host(0);
    Machine machine(host);
    machine.set_screen_mode(13);
    int reads_left = 10'000;
    wait_frame(machine, reads_left);
    const int waits_before = host.waits();
    for (int frame = 0; frame < 70; ++frame) wait_frame(machine, reads_left);
    EXPECT_EQ(host.waits() - waits_before, 70);
}

// The probe reads the clock and the retrace in turn, so it sleeps on the clock
// read; the retrace read after a late wake must still see the pulse it woke for.
TEST(MachineOnALateHost, TheRetraceProbeFindsTheRetraceHoweverLateTheHostWakes) {
    for (Nanoseconds lateness : {0, 63'000, 200'000, 3'000'000}) {
        LateHost host(lateness);
        Machine machine(host);
        Program program(machine);
        machine.set_screen_mode(12);
        probe_retrace(program);
        EXPECT_EQ(program.pacing.pace_by_retrace, 1) << lateness;
    }
}

}  // namespace
}  // namespace driftbox::platform

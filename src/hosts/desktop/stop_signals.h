#pragma once

namespace driftbox::platform {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT sent from outside end the program with exit code 128 plus
// the signal's number. The handler only notes the signal; the game's thread
// sees it at its next delivery of events or wait and unwinds as it does when
// the window is closed. A thread stuck in a call to a display server that
// does not answer (a stopped X server) cannot unwind, so the process also ends
// itself a short while after the signal, whatever the game is doing.
//
// On Windows a console's events stand for them: Ctrl+C for SIGINT (130),
// Ctrl+Break for SIGQUIT (131), the console closed for SIGHUP (129), a logoff
// or shutdown for SIGTERM (143).
//
// A signal that the program was started with ignored stays ignored. To be
// called once, before SDL starts.
void catch_stop_signals();

// 0 while no stop signal has come; then 128 plus the first one's number.
int stop_signal_exit_code();

// Called on a thread of its own when a stop signal comes, to end a wait of the
// game's thread that only an event ends; nullptr for none. It is never called
// after this returns with nullptr.
void set_stop_wakeup(void (*wake)());

}  // namespace driftbox::platform

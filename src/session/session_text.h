#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/checkpoint.h"
#include "machine/keyboard/key_string.h"
#include "machine/timing.h"
#include "session/line_sink.h"
#include "session/session_record.h"

namespace driftbox::platform {

// The session file's lines and the numbers in them, as the writer writes them
// and as messages quote them.

// Lower-case hexadecimal, at least `digits` long.
std::string hex_text(std::uint64_t value, int digits);
// A moment for people: seconds with three decimals, "12.345 s".
std::string moment_text(Nanoseconds at);
// "MOMENT" or "MOMENT+LOOK".
std::string checkpoint_text(const Checkpoint& at);
// score=... random=... tones=... screen=..., with best=... after the score
// when `best` is given.
std::string check_text(const SessionCheck& check, const std::int64_t* best = nullptr);

// A file's program version for a message: cut short when it is long.
std::string version_text(std::string_view version);

// The header's lines that every version has, under its first line.
void write_session_header(LineSink& sink, std::string_view program_version,
                          Nanoseconds clock_at_start, Nanoseconds start, bool retrace_visible,
                          int version = kFirstSessionFormatVersion);
// Version 1 when `starting` is the game's own start, version 2 with its lines
// otherwise. Apart from the above, so that a build that only ever writes the
// game's own start (the page) carries none of this.
void write_session_header(LineSink& sink, std::string_view program_version,
                          Nanoseconds clock_at_start, Nanoseconds start, bool retrace_visible,
                          const SessionStart& starting);
// "up down right space return": the control keys as a header's keys line
// and a settings file name them.
std::string control_keys_text(const std::array<KeyString, 5>& keys);
std::string key_line(const Checkpoint& at, const KeyString& key, bool dropped);
std::string jump_line(const Checkpoint& at, Nanoseconds to);
std::string land_line(const SessionCheck& check);
std::string exit_line(const SessionCheck& check, std::int64_t best);
std::string closed_line(Nanoseconds at);

// The lines after the header, keys, jumps and checks in the order of their
// moments, and the end line of a session that has one.
void write_session_lines(LineSink& sink, const SessionRecord& record);
// A whole session's file as the writer would have written it.
std::string session_text(const SessionRecord& record);

}  // namespace driftbox::platform

#pragma once

// The retraces a second the program runs the console's video interface at: the
// console's 60 unless the environment's "TARVOLO_RETRACE_RATE" names another. The game
// paces itself by retraces, not by the clock, so a program run by a test can take the
// game's road at a multiple of its speed; a player leaves it unset.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

inline constexpr const char* kRetraceRateVariable = "TARVOLO_RETRACE_RATE";

// The rate `text` names: a whole decimal number from 1 to zuvududezi::kMaxRetraceRate,
// nothing before or after it. Empty for anything else.
std::optional<uint32_t> parse_retrace_rate(std::string_view text);

// Sets the rate the environment names before the runtime starts the video interface.
// A value that names no rate changes nothing; the returned text says why (empty when
// the variable is unset or was taken).
std::string apply_environment_retrace_rate();

}  // namespace frontend

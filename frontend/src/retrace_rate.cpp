/*
 * Reads an optional retrace rate from the environment and hands it to the video interface, which
 * must not have started yet. The result is a message for the player, empty when the variable is
 * unset or its rate was taken.
 */
#include "frontend/retrace_rate.h"

#include <charconv>
#include <cstdlib>

#include "zuvududezi/video_interface.h"

namespace frontend {

std::optional<uint32_t> parse_retrace_rate(std::string_view text) {
  uint32_t rate = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, rate);
  // The whole text must be the number: "60" passes, while "60Hz" stops early and " 60", "+60" and
  // values too big for 32 bits fail in from_chars.
  if (text.empty() || error != std::errc{} || stop != end || rate == 0 || rate > zuvududezi::kMaxRetraceRate)
    return std::nullopt;
  return rate;
}

std::string apply_environment_retrace_rate() {
  const char* text = std::getenv(kRetraceRateVariable);
  if (text == nullptr)
    return {};
  const std::optional<uint32_t> rate = parse_retrace_rate(text);
  const std::string named = std::string(kRetraceRateVariable) + " \"" + text + "\"";
  if (!rate) {
    return named + " names no retrace rate (a whole number from 1 to " + std::to_string(zuvududezi::kMaxRetraceRate) +
           "); the console's " + std::to_string(zuvududezi::kDefaultRetraceRate) + " a second stay";
  }
  if (!zuvududezi::set_retrace_rate(*rate))
    return named + " came after the video interface started; its rate stays";
  return {};
}

}  // namespace frontend

#pragma once

// The block of a save state that holds what the services keep beside guest memory and
// the state carries with it: the Timer Thread's armed timers at the capture, each with
// its record and its countdown left. Words in host order, as the image's: the block's
// form (1), the number of timers, then for each its record and its countdown, low word
// first.

#include <cstdint>
#include <string>
#include <vector>

#include "zuvududezi/timers.h"

namespace zuvududezi {

// A state that lists more is taken for a broken one: the game keeps a handful armed.
inline constexpr uint32_t kMostStateTimers = 1024;

std::vector<uint8_t> encode_host_records(const std::vector<ArmedTimer>& timers);
// Fills `timers` from a block and returns empty; else why the block is malformed (cut
// short or longer than its timers, of another form, listing too many timers, a timer
// record outside the state's memory or unaligned, or one listed twice).
std::string decode_host_records(const std::vector<uint8_t>& block, std::vector<ArmedTimer>& timers);

}  // namespace zuvududezi

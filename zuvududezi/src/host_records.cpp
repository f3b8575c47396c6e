/*
 * Turns a list of armed timers into a flat block of 32-bit words and back. Encoding checks
 * nothing; decoding checks the block's size, form and count before it reads a record, and stops at
 * the first fault. Both directions rely on the same word counts and field order, so they must
 * change together.
 */
#include "host_records.h"

#include <algorithm>
#include <cstring>

#include "state_image.h"
#include "zuvududezi/os_records.h"

namespace zuvududezi {

namespace {

constexpr uint32_t kForm = 1;
constexpr size_t kHeadWords = 2;
constexpr size_t kTimerWords = 3;

}  // namespace

std::vector<uint8_t> encode_host_records(const std::vector<ArmedTimer>& timers) {
  std::vector<uint32_t> words{kForm, static_cast<uint32_t>(timers.size())};
  for (const ArmedTimer& armed : timers) {
    words.push_back(armed.timer);
    words.push_back(static_cast<uint32_t>(armed.countdown));
    words.push_back(static_cast<uint32_t>(armed.countdown >> 32));
  }
  std::vector<uint8_t> block(4 * words.size());
  std::memcpy(block.data(), words.data(), block.size());
  return block;
}

// On a fault in a later record, `timers` still holds those before it; its contents count only when
// the result is empty.
std::string decode_host_records(const std::vector<uint8_t>& block, std::vector<ArmedTimer>& timers) {
  timers.clear();
  // Ensures that both head words exist before they are read.
  if (block.size() < 4 * kHeadWords || block.size() % 4 != 0)
    return "the state's timer records are cut short";
  std::vector<uint32_t> words(block.size() / 4);
  std::memcpy(words.data(), block.data(), block.size());
  if (words[0] != kForm)
    return "the state's timer records are of a form this build does not read";
  const uint32_t count = words[1];
  if (count > kMostStateTimers)
    return "the state lists " + std::to_string(count) + " armed timers, more than any game arms";
  // Two timers need 2 + 3 * 2 = 8 words, a block of 32 bytes.
  const size_t size = kHeadWords + kTimerWords * size_t{count};
  if (words.size() != size)
    return words.size() < size ? "the state's timer records are cut short"
                               : "the state's timer records are followed by other data";
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t* at = words.data() + kHeadWords + kTimerWords * i;
    // The high word is widened before the shift: low 5 and high 1 give 4294967301.
    const ArmedTimer armed{at[0], uint64_t{at[1]} | uint64_t{at[2]} << 32};
    const std::string name = "timer record " + hex(armed.timer);
    if (std::string fault = image_place_fault(armed.timer, GuestTimerRecord::kSize, kRecordAlignment); !fault.empty())
      return "the state lists " + name + ", which " + fault;
    if (std::any_of(timers.begin(), timers.end(), [&](const ArmedTimer& t) { return t.timer == armed.timer; }))
      return "the state lists " + name + " twice";
    timers.push_back(armed);
  }
  return {};
}

}  // namespace zuvududezi

#pragma once

// Natives for the tests, in a section of their own. Each call is logged on the host.

#include <deque>
#include <vector>

#include "guest/section.h"
#include "script_interpreter/native.h"

namespace game::testing {

inline constexpr uint32_t kTestNativesRom = 0x03F00000;
inline constexpr guest::addr_t kTestNativesAddress = 0x80500000;
inline constexpr uint32_t kTestNativesSize = 0x1000;

struct NativeCall {
  int32_t script_id;
  bool initial;
  uint8_t arg_count;
  uint32_t scratch;
};
extern std::vector<NativeCall> native_calls;
// What the status native answers, call by call; 2 once it runs dry.
extern std::deque<int32_t> native_statuses;

inline constexpr guest::addr_t kNativeStatus = 0x80500000;  // () -> the next status
inline constexpr guest::addr_t kNativeArgs = 0x80500040;    // (int, float, raw, var, var) -> 2
inline constexpr guest::addr_t kNativeEndOwn = 0x80500080;  // ends its own script -> 255
inline constexpr guest::addr_t kNativeCount = 0x805000C0;   // (int n): blocks until its n-th call

}  // namespace game::testing

#pragma once

// Stand-ins that log each call made through the lookup to the addresses they are put
// at: their address and first two argument words, in call order.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "recomp/overlays.h"

namespace game::testing {

struct LoggedCall {
  uint32_t address;
  uint32_t a0;
  uint32_t a1;
  bool operator==(const LoggedCall&) const = default;
};

inline std::vector<LoggedCall>& call_log() {
  static std::vector<LoggedCall> log;
  return log;
}

template <uint32_t Address>
void log_call(uint8_t*, recomp_context* ctx) {
  call_log().push_back({Address, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
}

// Puts a logging stand-in at every address of `Addresses` (a constexpr array).
template <const auto& Addresses>
void log_calls_to() {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (recomp::overlays::replace_function(Addresses[I], &log_call<Addresses[I]>), ...);
  }
  (std::make_index_sequence<std::size(Addresses)>{});
}

// The addresses of the calls logged so far.
inline std::vector<uint32_t> logged_addresses() {
  std::vector<uint32_t> addresses;
  for (const LoggedCall& call : call_log())
    addresses.push_back(call.address);
  return addresses;
}

}  // namespace game::testing

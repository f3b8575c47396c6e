#pragma once

// Recording stand-ins for the functions the status bar, the popup menu and the floor
// routines call through the lookup: each call's address, its argument words (a0..a3,
// then the caller's stack words) and its two leading float registers. A stand-in
// returns the value its slot is given, or the next of a running id. The originals are
// put back when the recorder goes (an address with no function keeps its stand-in).

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "recomp/context.h"
#include "recomp/guest_memory.h"
#include "recomp/overlays.h"

namespace game::testing {

struct Call {
  uint32_t address;
  std::array<uint32_t, 10> word;
  float f12, f14;
  int32_t arg(int i) const { return static_cast<int32_t>(word[static_cast<size_t>(i)]); }
  float farg(int i) const { return std::bit_cast<float>(word[static_cast<size_t>(i)]); }
};

class CallRecorder {
 public:
  static constexpr size_t kSlots = 48;
  // A stand-in that answers with a fresh id each call, from 100 on.
  static constexpr int64_t kNextId = INT64_MIN;

  CallRecorder() { active() = this; }
  ~CallRecorder() {
    for (size_t i = 0; i < used_; ++i) {
      if (originals_[i] != nullptr)
        recomp::overlays::replace_function(addresses_[i], originals_[i]);
    }
    active() = nullptr;
  }
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  void stand_in(uint32_t address, int64_t result = 0) {
    const size_t slot = used_++;
    addresses_[slot] = address;
    results_[slot] = result;
    originals_[slot] = recomp::overlays::find_function(address);
    recomp::overlays::replace_function(address, entries()[slot]);
  }
  // What the stand-in at `address` answers from now on.
  void set_result(uint32_t address, int64_t result) {
    for (size_t i = 0; i < used_; ++i) {
      if (addresses_[i] == address)
        results_[i] = result;
    }
  }
  std::vector<Call>& calls() { return calls_; }
  std::vector<Call> calls_to(uint32_t address) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
      if (c.address == address)
        out.push_back(c);
    return out;
  }
  void clear() { calls_.clear(); }

 private:
  static CallRecorder*& active() {
    static CallRecorder* recorder = nullptr;
    return recorder;
  }
  template <size_t I>
  static void entry(uint8_t* rdram, recomp_context* ctx) {
    CallRecorder& r = *active();
    Call call{r.addresses_[I], {}, ctx->f12.fl, ctx->f14.fl};
    call.word[0] = static_cast<uint32_t>(ctx->r4);
    call.word[1] = static_cast<uint32_t>(ctx->r5);
    call.word[2] = static_cast<uint32_t>(ctx->r6);
    call.word[3] = static_cast<uint32_t>(ctx->r7);
    const uint32_t sp = static_cast<uint32_t>(ctx->r29);
    for (size_t k = 4; k < call.word.size(); ++k)
      call.word[k] = guest::load<uint32_t>(rdram, sp + 0x10 + 4 * static_cast<uint32_t>(k - 4));
    r.calls_.push_back(call);
    const int64_t result = r.results_[I] == kNextId ? 100 + r.next_id_++ : r.results_[I];
    ctx->r2 = static_cast<int32_t>(result);
  }
  static const std::array<recomp_func_t*, kSlots>& entries() {
    static const auto table = []<size_t... I>(std::index_sequence<I...>) {
      return std::array<recomp_func_t*, kSlots>{&entry<I>...};
    }
    (std::make_index_sequence<kSlots>{});
    return table;
  }

  std::array<uint32_t, kSlots> addresses_{};
  std::array<int64_t, kSlots> results_{};
  std::array<recomp_func_t*, kSlots> originals_{};
  size_t used_ = 0;
  int32_t next_id_ = 0;
  std::vector<Call> calls_;
};

}  // namespace game::testing

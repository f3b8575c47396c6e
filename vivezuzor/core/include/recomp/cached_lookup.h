#pragma once

// The lookup held ready for a caller that calls one guest address very often (the script
// interpreter looks up an opcode's handler for every command it runs). The lookup counts
// its changes: a function registered, replaced or removed at any address, a section
// loaded or unloaded, the table set up again. A cached lookup probes the table again only
// when the count has moved since it last did, so that it always gives what get_function
// would give now (a replacement or a hook installed a moment ago included, the per-copy
// word handed over the same way, a miss ending the process the same way) without the
// probe while nothing has changed.
//
//   recomp::overlays::CachedLookup handler{0x802C5744};
//   handler.get()(rdram, ctx);
//
// Like the lookup itself, a cached lookup belongs to the thread that runs guest code.

#include <atomic>
#include <cstdint>

#include "recomp/context.h"

namespace recomp::overlays {

namespace detail {
// The count of the lookup's changes; it starts at 1, so that a cached lookup that has
// never looked (0) is behind it.
extern std::atomic<uint64_t> lookup_changes;
// The per-copy word of this thread's latest lookup, until the called body takes it
// (take_lookup_data).
extern thread_local constinit uintptr_t lookup_data;
}  // namespace detail

// Moves on with every change of the lookup, never back.
inline uint64_t lookup_generation() { return detail::lookup_changes.load(std::memory_order_relaxed); }

class CachedLookup {
 public:
  constexpr explicit CachedLookup(uint32_t address) : address_(address) {}

  uint32_t address() const { return address_; }

  // What get_function(address) gives now.
  recomp_func_t* get() {
    if (seen_ != lookup_generation()) [[unlikely]]
      refresh();
    detail::lookup_data = data_;
    return function_;
  }

 private:
  void refresh();

  uint32_t address_;
  uint64_t seen_ = 0;
  recomp_func_t* function_ = nullptr;
  uintptr_t data_ = 0;
};

}  // namespace recomp::overlays

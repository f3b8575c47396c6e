#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recomp/context.h"

namespace recomp {

// What the lookup finds at a guest address: the host function and its word of
// per-copy data (0 for a function that is not one of many copies of one body).
struct LookupEntry {
  recomp_func_t* function;
  uintptr_t data;
};

// Guest address → host function: open addressing with linear probing, sized to a
// power of two and kept at most half full. Guest functions sit at word-aligned
// addresses, so the odd key kEmpty never names one. Every change of what it holds moves
// the count it is given, if any, on by one (the lookup's, which cached lookups check).
class FunctionMap {
 public:
  explicit FunctionMap(std::atomic<uint64_t>* changes = nullptr) : changes_(changes) { rehash(1024); }

  recomp_func_t* find(uint32_t address) const { return find_entry(address).function; }

  LookupEntry find_entry(uint32_t address) const {
    for (size_t slot = home(address);; slot = (slot + 1) & mask_) {
      const Entry& entry = entries_[slot];
      if (entry.address == address)
        return {entry.function, entry.data};
      if (entry.address == kEmpty)
        return {nullptr, 0};
    }
  }

  void set(uint32_t address, recomp_func_t* function, uintptr_t data = 0) {
    if ((count_ + 1) * 2 > entries_.size())
      rehash(entries_.size() * 2);
    size_t slot = home(address);
    while (entries_[slot].address != kEmpty && entries_[slot].address != address)
      slot = (slot + 1) & mask_;
    if (entries_[slot].address == kEmpty)
      ++count_;
    entries_[slot] = Entry{address, function, data};
    changed();
  }

  void erase(uint32_t address) {
    size_t slot = home(address);
    while (entries_[slot].address != address) {
      if (entries_[slot].address == kEmpty)
        return;
      slot = (slot + 1) & mask_;
    }
    // Backward-shift deletion keeps every probe chain unbroken.
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask_; entries_[next].address != kEmpty; next = (next + 1) & mask_) {
      const size_t want = home(entries_[next].address);
      if (((next - want) & mask_) >= ((next - hole) & mask_)) {
        entries_[hole] = entries_[next];
        hole = next;
      }
    }
    entries_[hole] = Entry{kEmpty, nullptr, 0};
    --count_;
    changed();
  }

  void clear() {
    for (Entry& entry : entries_)
      entry = Entry{kEmpty, nullptr, 0};
    count_ = 0;
    changed();
  }

  size_t size() const { return count_; }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  struct Entry {
    uint32_t address;
    recomp_func_t* function;
    uintptr_t data;
  };

  // One thread changes the map; others may only read the count.
  void changed() {
    if (changes_ != nullptr)
      changes_->store(changes_->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }

  size_t home(uint32_t address) const {
    return static_cast<size_t>((static_cast<uint64_t>(address >> 2) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  void rehash(size_t capacity) {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(capacity, Entry{kEmpty, nullptr, 0});
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1)
      --shift_;
    count_ = 0;
    for (const Entry& entry : old) {
      if (entry.address != kEmpty)
        set(entry.address, entry.function, entry.data);
    }
  }

  std::atomic<uint64_t>* changes_;
  std::vector<Entry> entries_;
  size_t mask_ = 0;
  unsigned shift_ = 64;
  size_t count_ = 0;
};

}  // namespace recomp

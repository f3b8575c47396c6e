#pragma once

// Guest globals, declared once with their guest addresses:
//
//   inline constexpr guest::Global<uint16_t> heap_alloc_counter{0x80074270};
//   heap_alloc_counter(rdram) += 1;
//
//   inline constexpr guest::GlobalPointer<GameStatusRecord> game_status{0x8007419C};
//   if (game_status(rdram).in_battle() != 0) ...

#include "recomp/guest_record.h"

namespace guest {

template <class T>
struct Global {
  addr_t address;
  Field<T> operator()(Rdram rdram) const { return Field<T>(rdram, address); }
};

template <class T, uint32_t Count>
struct GlobalArray {
  addr_t address;
  static constexpr uint32_t kCount = Count;
  Field<T> operator()(Rdram rdram, int32_t i) const {
    return Field<T>(rdram, address + static_cast<addr_t>(i) * static_cast<addr_t>(sizeof(T)));
  }
};

// A record that lives at a fixed address.
template <class View>
struct GlobalRecord {
  addr_t address;
  View operator()(Rdram rdram) const { return View(rdram, address); }
};

// A fixed array of records; (rdram, i) is the i-th.
template <class View, uint32_t Count>
struct GlobalRecordArray {
  addr_t address;
  static constexpr uint32_t kCount = Count;
  View operator()(Rdram rdram, int32_t i) const { return View(rdram, address + static_cast<addr_t>(i) * View::kSize); }
};

// A record reached through a pointer word at a fixed address, read on every use.
template <class View>
struct GlobalPointer {
  addr_t address;
  View operator()(Rdram rdram) const { return View(rdram, load<uint32_t>(rdram, address)); }
  Field<uint32_t> pointer(Rdram rdram) const { return Field<uint32_t>(rdram, address); }
};

}  // namespace guest

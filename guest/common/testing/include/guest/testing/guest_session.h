#pragma once

// Guest code made ready to run, for the test fixture and for programs without one (the
// benchmarks): the section table of every guest declaration linked in registered with
// the runtime and the resident sections loaded, game sections loaded by their rows,
// and a guest context with a stack; a program's guest memory holds the game's read-only
// values (read_only_values.h).

#include <cstdlib>

#include "guest/resident_sections.h"
#include "guest/section_check.h"
#include "guest/testing/read_only_values.h"
#include "recomp/guest_function.h"
#include "recomp/memory.h"

namespace guest::testing {

// The tests' guest stack grows down from the top of the console's 8 MiB, where nothing
// of the game's lives (its code, data and heaps all lie below 0x80400000; the tests'
// own records sit well below this), leaving 256 bytes above it for the stack words of
// the outermost call. It stays within the 8 MiB, which cartridge copies and the
// address translation of KSEG0 cover.
inline constexpr addr_t kGuestStackTop = 0x807FFF00;

// Loads a game section by its row in the table, as a boot-time copy or an overlay load
// would, so that its functions are reached through the lookup; false when no row has
// that number.
inline bool load_game_section(SectionNumber section) {
  for (const SectionRow& row : game_section_rows()) {
    if (row.number == section.value) {
      recomp::overlays::load_overlays(row.rom_address, static_cast<int32_t>(row.address), row.size);
      return true;
    }
  }
  return false;
}

// Registers the table's sections afresh and loads the resident main section and the
// sections the game's boot copies in, which stay resident from then on: guest code
// calls every guest function through the lookup, so their functions are reached there
// from the first call on, as in the game.
inline void register_sections(SectionTable& table) {
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), kSectionTotal, {});
  recomp::overlays::init_overlays();
  recomp::overlays::load_overlays(kMainSectionRom, static_cast<int32_t>(kMainSectionAddress), kMainSectionSize);
  for (const SectionNumber resident : {kSection1, kSection2, kSection3, kSection4, kSection5})
    load_game_section(resident);
}

// A fresh context whose stack starts at kGuestStackTop.
inline void reset_with_stack(recomp_context& ctx) {
  recomp::reset_context(ctx);
  ctx.r29 = recomp::sign_extend32(kGuestStackTop);
}

// For a program without a fixture: guest memory (the program ends when it cannot be
// reserved) with the read-only values, the sections registered and a context current
// from here on.
struct GuestSession {
  GuestSession() {
    rdram = recomp::reserve_guest_memory();
    if (rdram == nullptr)
      std::abort();
    put_read_only_values(rdram);
    table = assemble_section_table();
    register_sections(table);
    reset_with_stack(ctx);
    current_context() = &ctx;
  }
  GuestSession(const GuestSession&) = delete;
  GuestSession& operator=(const GuestSession&) = delete;

  Rdram rdram = nullptr;
  SectionTable table;
  recomp_context ctx{};
};

}  // namespace guest::testing

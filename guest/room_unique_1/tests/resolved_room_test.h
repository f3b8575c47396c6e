#pragma once

// A room's own functions in a test: its section brought in at the rooms' load address
// (bound to a cartridge range of the test's own where the table gives none), script
// functions called through the lookup with the test's argument words, a scripted random
// number stand-in that records what it was asked, the frame's display list read back,
// and the script's variables read through the interpreter's own resolver.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <vector>

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "game_data/display_list.h"
#include "game_data/script_instance.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {

using guest::addr_t;

// Memory the tests lay out for themselves, past every section's image.
// Where every room is loaded.
inline constexpr addr_t kRoomAddress = 0x80240000;
inline constexpr addr_t kTestScript = 0x80320000, kTestArgs = 0x80320200, kTestList = 0x80321000,
                        kTestPool = 0x80340000, kTestHeap = 0x80380000;

struct RandomScript {
  std::deque<int32_t> answers;  // handed out in order; past them, n itself
  std::vector<int32_t> asked;
};
inline RandomScript randoms;
inline int32_t scripted_random(guest::Rdram, int32_t n) {
  randoms.asked.push_back(n);
  if (randoms.answers.empty())
    return n;
  const int32_t v = randoms.answers.front();
  randoms.answers.pop_front();
  return v;
}

inline int32_t room_var(int32_t k) { return ScriptArgWord::variable(VarSpace::ContextWords, k).word; }
inline int32_t local_word(int32_t k) { return ScriptArgWord::variable(VarSpace::LocalWords, k).word; }

class ResolvedRoomTest : public guest::testing::GuestTest {
 protected:
  // Brings the room in and clears the test's own memory.
  void bring_in(size_t section) {
    load_section(guest::kSection3);  // the script interpreter's resolvers
    load_section(guest::kSection2);
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section)) << "section " << section;
    for (addr_t a = kTestScript; a < kTestScript + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.argPointer() = kTestArgs;
    script.ownerActorId() = -1;
    script.ownerNpcId() = -1;
    data::display_list_head(rdram) = kTestList;
    data::display_list_pool(rdram) = kTestPool;
    data::matrix_slot_count(rdram) = 0;
    data::contextWordsPointer(rdram) = data::kFieldContextWords;  // the field's room variables
    data::contextFlagsPointer(rdram) = data::kFieldContextFlags;
    randoms = RandomScript{};
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&scripted_random>);
  }
  // The command's argument words, written as they stand.
  void words(std::initializer_list<int32_t> values) {
    uint32_t i = 0;
    for (const int32_t v : values)
      guest::store<int32_t>(rdram, kTestArgs + 4 * i++, v);
    script.argCount() = static_cast<uint8_t>(values.size());
  }
  int32_t native(addr_t function, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, script, initial);
  }
  int32_t resolve(int32_t word) { return call::evt_resolve_int(rdram, script, word); }
  float resolve_float(int32_t word) { return call::evt_resolve_float(rdram, script, word); }
  void set_var(int32_t word, int32_t value) { call::evt_store_int(rdram, script, word, value); }
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (addr_t a = kTestList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  addr_t matrix_slot(uint32_t k) const { return kTestPool + kPoolMatrixSlots + 64 * k; }

  const ScriptInstance script{rdram, kTestScript};
};

}  // namespace game::testing

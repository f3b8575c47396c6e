// The script local-variable stash: every copy registered at its address in its section
// and reached through the lookup with its section resident, against a model of the
// stash (one slot per copy, holding the local words of the script that stashed).

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_2/locals_stash.h"
#include "script_interpreter/native.h"

namespace game {
namespace locals_stash_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<LocalsStashCopy>>;
using Locals = std::array<int32_t, ScriptInstance::kLocalWords>;

constexpr addr_t kScripts[] = {0x80380000, 0x80380400};  // past the general heap

// The stash as the game keeps it: empty, or the 16 words of the script that
// stashed; every call turns one into the other.
struct Stash {
  std::optional<Locals> held;
  void call(Locals& caller) {
    if (held) {
      caller = *held;
      held.reset();
    } else {
      held = caller;
    }
  }
};

class LocalsStash : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_game_status(rdram);
    general_heap_init(rdram);
  }
  ScriptInstance script(int s) { return ScriptInstance(rdram, kScripts[s]); }
  void set_locals(int s, const Locals& locals) {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script(s).localWords(i) = locals[i];
  }
  Locals locals(int s) {
    Locals out;
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      out[i] = script(s).localWords(i);
    return out;
  }
  static Locals pattern(int32_t seed) {
    Locals out;
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      out[i] = seed * 0x101 + i - 8;
    return out;
  }
  int32_t call(addr_t address, int s, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(s), initial);
  }
  uint32_t stash_word(const LocalsStashCopy& copy) { return guest::load<uint32_t>(rdram, copy.stash_word); }
  bool in_use(addr_t block) { return HeapBlockHeader(rdram, block - HeapBlockHeader::kSize).in_use() != 0; }
};

// Each copy: the family's one body with its own row; through the lookup with its
// section resident, a stash by one script and a restore by another move the first
// script's words into the second through the copy's own stash word and a heap block
// that the restore frees.
TEST_F(LocalsStash, EveryCopyStashesThroughItsOwnWord) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kSwapLocalsWithSavedCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    int32_t seed = 1;
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SwapLocalsWithSaved>(row, addresses, kSwapLocalsWithSavedSize));
      guest::store<uint32_t>(rdram, row.values.stash_word, 0);  // as the room's image holds it
      const Locals first = pattern(seed++), second = pattern(seed++);
      set_locals(0, first);
      set_locals(1, second);
      ASSERT_EQ(call(row.address, 0), kScriptDoneGoOn) << where;
      const addr_t block = stash_word(row.values);
      ASSERT_NE(block, 0u) << where;
      EXPECT_TRUE(in_use(block)) << where;
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        EXPECT_EQ(guest::load<int32_t>(rdram, block + 4 * i), first[i]) << where << " word " << i;
      EXPECT_EQ(locals(0), first) << where;

      ASSERT_EQ(call(row.address, 1, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(locals(1), first) << where;
      EXPECT_EQ(locals(0), first) << where;
      EXPECT_EQ(stash_word(row.values), 0u) << where;
      EXPECT_FALSE(in_use(block)) << where;
    }
  });
}

// The three copies of section 437 against the model over a run of calls by two scripts
// whose words change between calls: each copy is a stash of its own.
TEST_F(LocalsStash, TheCopiesOfOneRoomAreStashesOfTheirOwn) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kSwapLocalsWithSavedCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    guest::testing::make_section_resident(437, addresses.at(437));
    std::vector<const guest::CopyRow<LocalsStashCopy>*> copies;
    for (const auto& row : rows) {
      if (row.section == 437) {
        copies.push_back(&row);
        guest::store<uint32_t>(rdram, row.values.stash_word, 0);
      }
    }
    ASSERT_EQ(copies.size(), 3u);
    std::array<Stash, 3> model;
    std::array<Locals, 2> words = {pattern(40), pattern(41)};
    set_locals(0, words[0]);
    set_locals(1, words[1]);
    const int order[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 1}, {0, 0}, {2, 0}, {1, 0}, {0, 1}, {0, 0}};
    int32_t seed = 50;
    for (const auto& [c, s] : order) {
      ASSERT_EQ(call(copies[c]->address, s), kScriptDoneGoOn);
      model[c].call(words[s]);
      EXPECT_EQ(locals(0), words[0]) << "copy " << c << " script " << s;
      EXPECT_EQ(locals(1), words[1]) << "copy " << c << " script " << s;
      EXPECT_EQ(stash_word(copies[c]->values) != 0, model[c].held.has_value()) << "copy " << c;
      words[s][3] = seed++;  // the script goes on and changes a word
      script(s).localWords(3) = words[s][3];
    }
  });
}

// With no block to be had the stash stays empty, the words stay where they are, and the
// call still finishes.
TEST_F(LocalsStash, AFullHeapLeavesTheStashEmpty) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kSwapLocalsWithSavedCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    const auto& row = rows.front();
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    guest::store<uint32_t>(rdram, row.values.stash_word, 0);
    while (game_alloc(rdram, 0x40) != 0) {
    }
    set_locals(0, pattern(7));
    EXPECT_EQ(call(row.address, 0), kScriptDoneGoOn);
    EXPECT_EQ(stash_word(row.values), 0u);
    EXPECT_EQ(locals(0), pattern(7));
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80000000), 0u);
  });
}

}  // namespace
}  // namespace locals_stash_test
}  // namespace game

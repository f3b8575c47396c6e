// The placement and script-value functions: every copy of each registered at its address
// in its section with the size of its code and called through the lookup with its section
// resident; the fields they write checked against values worked out by hand, and every
// other word of the records they touch against a fill pattern.

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/placement_values.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace placement_values_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

// The records sit in separate stretches of guest memory, so a write that runs past one of them
// does not land in another that is being checked.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kNpcList = 0x80381000, kNpc = 0x80382000;
// A write is seen only where it changes this pattern, so the expected values must differ from it.
// Bit 16 is clear in the pattern, which lets the first test see that bit being set.
constexpr uint32_t kFill = 0x5A5A5A5A;
constexpr int8_t kNpcId = 9;

// Builds an argument word that names local word n instead of carrying a number, so a function
// given it must read or write script.localWords(n).
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

// Each test binds the sections of one family of copies, then runs every copy on freshly prepared
// records, so a copy cannot pass on what the one before it wrote.
class PlacementValuesTest : public guest::testing::GuestTest {
 protected:
  // Takes the section's place from the map that bind_copy_sections returned; at() throws if the
  // row's section was never bound. The function is reached by its guest address, not by its C++
  // name, so the registration is exercised too.
  int32_t call(const Row& row, const std::map<size_t, addr_t>& sections, const std::vector<int32_t>& args) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    // Set again for every call, so the argument reads start at the first word wherever the last
    // call left the pointer.
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }
  // Works in whole words: a size that is no multiple of 4 would be filled up to the next word
  // boundary, past the end of the record.
  void fill(addr_t at, uint32_t size) {
    for (addr_t a = 0; a < size; a += 4)
      guest::store<uint32_t>(rdram, at + a, kFill);
  }
  // The words of a record that differ from the fill: offset -> word.
  std::map<addr_t, uint32_t> changed(addr_t at, uint32_t size) {
    // Comparing this map for equality checks both ways at once: a missing write leaves an offset
    // out, and a stray write adds one.
    std::map<addr_t, uint32_t> out;
    for (addr_t a = 0; a < size; a += 4)
      if (guest::load<uint32_t>(rdram, at + a) != kFill)
        out[a] = guest::load<uint32_t>(rdram, at + a);
    return out;
  }
  // Floats are compared by their exact bit pattern, because the records are read back as words.
  static uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

  // The handle is const, yet its accessors still write guest memory: only the handle itself is
  // fixed.
  const ScriptInstance script{rdram, kScript};
};

TEST_F(PlacementValuesTest, PlaceNpcSetsThePlaceTwiceTheAngleAndTheShadowBit) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(Rows(kPlaceNpcAtRestCopies));
    for (const Row& row : kPlaceNpcAtRestCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PlaceNpcAtRest>(row, sections, kPlaceNpcAtRestSize));
      const std::string where = "section " + std::to_string(row.section);
      data::active_npc_list(rdram) = kNpcList;
      // Offset 8 is the third word of the list, so the NPC has to be found by its id and not by
      // being first.
      guest::store<uint32_t>(rdram, kNpcList + 8, kNpc);
      fill(kNpc, NpcRecord::kSize);
      const NpcRecord npc(rdram, kNpc);
      npc.npc_id() = kNpcId;
      // The id changes only part of its word. Reading the whole word back after the store gives
      // the expected value without spelling out which byte the id occupies.
      const uint32_t id_word = guest::load<uint32_t>(rdram, kNpc + 0xA4);
      script.localWords(3) = -3;
      // x 12.5 as a fixed-point word, y from a variable, z a literal, the angle 270.25.
      EXPECT_EQ(call(row, sections, {kNpcId, fixed(12800), local(3), 100, fixed(276736)}), kScriptDoneGoOn) << where;
      // 12800 / 1024 is 12.5 and 276736 / 1024 is 270.25. The position is expected at two places,
      // from 0x38 and from 0x6C. Setting the bit turns the fill 0x5A5A5A5A into 0x5A5B5A5A, so the
      // other bits of that word must survive.
      const std::map<addr_t, uint32_t> want = {{0x00, kFill | 0x10000}, {0x0C, bits(270.25f)}, {0x38, bits(12.5f)},
                                               {0x3C, bits(-3.0f)},     {0x40, bits(100.0f)},  {0x6C, bits(12.5f)},
                                               {0x70, bits(-3.0f)},     {0x74, bits(100.0f)},  {0xA4, id_word}};
      EXPECT_EQ(changed(kNpc, NpcRecord::kSize), want) << where;
      // No NPC of the id: nothing is placed.
      fill(kNpc, NpcRecord::kSize);
      // The fill has overwritten the id as well, so it is put back; the record then holds id 9
      // while the call asks for 10.
      npc.npc_id() = kNpcId;
      EXPECT_EQ(call(row, sections, {kNpcId + 1, 1, 2, 3, 4}), kScriptDoneGoOn) << where;
      EXPECT_EQ(changed(kNpc, NpcRecord::kSize), (std::map<addr_t, uint32_t>{{0xA4, id_word}})) << where;
    }
  });
}

TEST_F(PlacementValuesTest, PlacePlayerSetsThePositionAndHeadingAlone) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(Rows(kPlacePlayerCopies));
    // The player's record has one fixed address, so unlike the NPC it needs no list and no id.
    const addr_t player = player_record.address;
    for (const Row& row : kPlacePlayerCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PlacePlayer>(row, sections, kPlacePlayerSize));
      fill(player, PlayerRecord::kSize);
      script.localWords(0) = 45;
      // Mixes the kinds of argument word: plain integers for x and z, the fixed-point -1536 / 1024
      // = -1.5 for y, and local word 0 for the heading. All four must arrive as floats.
      EXPECT_EQ(call(row, sections, {-7, fixed(-1536), 800000, local(0)}), kScriptDoneGoOn);
      const std::map<addr_t, uint32_t> want = {
          {0x28, bits(-7.0f)}, {0x2C, bits(-1.5f)}, {0x30, bits(800000.0f)}, {0x80, bits(45.0f)}};
      EXPECT_EQ(changed(player, PlayerRecord::kSize), want) << "section " << row.section;
    }
  });
}

TEST_F(PlacementValuesTest, AdvanceBufferPosMovesToWordAOfRowB) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t a, b, c;
      uint32_t cursor;  // from 0x80400000
    };
    // The cursor moves by 4 * (a + b * c) bytes: 2 + 3 * 5 is 17 words forward, and -1 + -2 * 3 is
    // 7 words back. In the last row 1 + 0x20000000 * 2 is 0x40000001, and four times that keeps
    // only 4 in 32 bits.
    const Case cases[] = {
        {0, 0, 7, 0x80400000},
        {2, 3, 5, 0x80400000 + 4 * 17},
        {-1, -2, 3, 0x80400000 - 4 * 7},
        // (a + b c) * 4 wraps around 32 bits: 4 * 0x40000000 is 0.
        {0x40000000, 0, 0, 0x80400000},
        {1, 0x20000000, 2, 0x80400004},
    };
    const auto sections = guest::testing::bind_copy_sections(Rows(kAdvanceBufferPosCopies));
    for (const Row& row : kAdvanceBufferPosCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AdvanceBufferPos>(row, sections, kAdvanceBufferPosSize));
      for (const Case& c : cases) {
        // The move is relative to the cursor, so it starts from the same address in every case.
        script.bufferCursor() = 0x80400000;
        script.localWords(2) = c.c;
        EXPECT_EQ(call(row, sections, {c.a, c.b, local(2)}), kScriptDoneGoOn);
        EXPECT_EQ(script.bufferCursor(), c.cursor) << "section " << row.section << " a " << c.a << " b " << c.b;
      }
    }
  });
}

TEST_F(PlacementValuesTest, IsFloatGreaterStoresOneOnlyWhenTheFirstIsGreater) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t a, b;
      int32_t want;
    };
    // Above 16,777,216 a float holds only even whole numbers, which is why the last pair comes out
    // equal although its integers differ.
    const Case cases[] = {
        {fixed(2560), 2, 1},        // 2.5 > 2
        {fixed(2048), 2, 0},        // equal
        {-1, 0, 0},                 //
        {fixed(-1), fixed(-2), 1},  // -1/1024 > -2/1024
        // Compared as floats: 20,000,001 becomes 20,000,000, equal to the second.
        {20000001, 20000000, 0},
    };
    const auto sections = guest::testing::bind_copy_sections(Rows(kIsFloatGreaterCopies));
    for (const Row& row : kIsFloatGreaterCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&IsFloatGreater>(row, sections, kIsFloatGreaterSize));
      for (const Case& c : cases) {
        // 77 is neither possible answer, so a result that was never stored cannot pass for 0 or 1,
        // and a store to the wrong local word shows.
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          script.localWords(i) = 77;
        // The third argument word names where the answer goes, here local word 5.
        EXPECT_EQ(call(row, sections, {c.a, c.b, local(5)}), kScriptDoneGoOn);
        for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
          EXPECT_EQ(script.localWords(i), i == 5 ? c.want : 77) << "section " << row.section << " a " << c.a;
      }
    }
  });
}

}  // namespace
}  // namespace placement_values_test
}  // namespace game

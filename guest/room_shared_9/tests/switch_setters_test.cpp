// Flag and switch setters: every placement reached through the lookup with its section
// resident, each storing its value into the target at the guest address the game
// keeps it at (not through the code's own views), with the bytes around the target
// left as they were.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/sprite_shading.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/switch_setters.h"
#include "script_interpreter/native.h"

namespace game {
namespace switch_setters_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

// The test writes this record's fields directly and no script runs on it; each placement gets it
// as the script argument of its call.
constexpr addr_t kScript = 0x80420000;
constexpr addr_t kEnemy = 0x80421000;
// The window is not symmetric: it runs from 32 bytes before the target to 64 bytes past its start,
// 96 bytes in all, so a 4-byte target has 60 checked bytes after it.
constexpr uint32_t kWindow = 32;  // bytes checked on each side of a target

class SwitchSetters : public guest::testing::GuestTest {
 protected:
  // Reads byte by byte, so targets of width 1, 2 and 4 are all compared in the same way, with no
  // alignment needed.
  std::vector<uint8_t> window(addr_t target) {
    std::vector<uint8_t> bytes;
    for (addr_t a = target - kWindow; a < target + 2 * kWindow; ++a)
      bytes.push_back(guest::load<uint8_t>(rdram, a));
    return bytes;
  }
  // The low address byte is mixed in so that no two bytes of a window are equal: 0x80151310 gets
  // 0xA5 ^ 0x10 = 0xB5 and the next byte 0xB4. A store at a wrong offset therefore shows. Whatever
  // fields lay around the target are overwritten, so anything a setter reads must lie outside its
  // window.
  void fill_window(addr_t target) {
    for (addr_t a = target - kWindow; a < target + 2 * kWindow; ++a)
      guest::store<uint8_t>(rdram, a, static_cast<uint8_t>(0xA5 ^ (a & 0xFF)));
  }
  // A width other than 1 or 2 is stored as 4 bytes. Narrower widths keep only the low bits of the
  // value, and the guest stores put the bytes in the order the game's own code reads them.
  static void put(guest::Rdram rdram, addr_t at, uint32_t width, uint32_t value) {
    if (width == 1)
      guest::store<uint8_t>(rdram, at, static_cast<uint8_t>(value));
    else if (width == 2)
      guest::store<uint16_t>(rdram, at, static_cast<uint16_t>(value));
    else
      guest::store<uint32_t>(rdram, at, value);
  }
  // The call goes by guest address, so the placement's section must be bound first. The last
  // argument is isInitialCall, true on each call made here.
  int32_t call(addr_t address) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), true);
  }
};

// One row of the table in the test below: the placements of one setter, where it writes, and the
// values to try on each placement.
struct Setter {
  const char* name;
  recomp_func_t* entry;
  Rows rows;
  std::function<addr_t(addr_t status)> target;  // from the game-status record's address
  uint32_t width;
  // Pairs of the target's value before the call and the value expected after it, both as raw bits
  // of the given width.
  std::vector<std::pair<uint32_t, uint32_t>> before_after;
  // The return value expected from the call; a setter that keeps its script waiting overrides it,
  // as HoldCamera0BlendComplete does.
  int32_t status = kScriptDoneGoOn;
};

// Turns a typed body into a plain function pointer, so that setters with different bodies fit in
// the same table field.
template <auto Body>
recomp_func_t* entry() {
  return &guest::copy_entry<Body>;
}

TEST_F(SwitchSetters, EachSetterStoresItsValueIntoItsTargetAlone) {
  EXPECT_CHILD_OK([&] {
    // Installed before the table is used, because the status flag targets are worked out from this
    // record's address.
    const addr_t status = test_data::install_game_status(rdram).address();
    // The inner lambda ignores the record address it is given. It must capture the address by
    // value, since the outer parameter is gone by the time the target is asked for.
    const auto fixed = [](addr_t a) { return [a](addr_t) { return a; }; };
    const auto status_byte = [](addr_t s) { return s + 0x7E; };
    // Floats are given as their bit patterns (50, 35, 0.5 and 1), so they go through the same
    // integer stores and are compared exactly.
    const uint32_t fov50 = 0x42480000, fov35 = 0x420C0000, half = 0x3F000000, one = 0x3F800000;
    // The start values tell a bit operation from a plain store. Setting flag 4 on 0x13 must give
    // 0x17, where a plain store would leave 0x04; the battle record byte must go from 0x80 to 2,
    // where an OR would give 0x82.
    const std::vector<Setter> setters = {
        {"EnableEntityDrawFilter",
         entry<&EnableEntityDrawFilter>(),
         kEnableEntityDrawFilterCopies,
         fixed(0x80151310),
         4,
         {{0, 1}, {1, 1}, {2, 1}}},
        {"DisableEntityDrawFilter",
         entry<&DisableEntityDrawFilter>(),
         kDisableEntityDrawFilterCopies,
         fixed(0x80151310),
         4,
         {{1, 0}, {0, 0}, {0xFFFFFFFF, 0}}},
        {"SetEquipmentByte0To1",
         entry<&SetEquipmentByte0To1>(),
         kSetEquipmentByte0To1Copies,
         fixed(0x8010F290),
         1,
         {{0, 1}, {2, 1}}},
        {"ClearHammerLevel",
         entry<&ClearHammerLevel>(),
         kClearHammerLevelCopies,
         fixed(0x8010F291),
         1,
         {{2, 0}, {0xFF, 0}}},
        {"SetPlayerDataByte0ATo1",
         entry<&SetPlayerDataByte0ATo1>(),
         kSetPlayerDataByte0ATo1Copies,
         fixed(0x8010F29A),
         1,
         {{0, 1}}},
        {"SetCurrentPartnerTo1",
         entry<&SetCurrentPartnerTo1>(),
         kSetCurrentPartnerTo1Copies,
         fixed(0x8010F2A2),
         1,
         {{0, 1}, {5, 1}}},
        {"ClearCurrentPartner",
         entry<&ClearCurrentPartner>(),
         kClearCurrentPartnerCopies,
         fixed(0x8010F2A2),
         1,
         {{3, 0}}},
        {"SetBattleRecordByte8BTo2",
         entry<&SetBattleRecordByte8BTo2>(),
         kSetBattleRecordByte8BTo2Copies,
         fixed(0x800DC0FB),
         1,
         {{0, 2}, {0x80, 2}}},
        {"SetOwnerEnemyPendingState3",
         entry<&SetOwnerEnemyPendingState3>(),
         kSetOwnerEnemyPendingState3Copies,
         fixed(kEnemy + 0xB5),
         1,
         {{0, 3}, {7, 3}}},
        {"ClearGlobalFlag80",
         entry<&ClearGlobalFlag80>(),
         kClearGlobalFlag80Copies,
         fixed(0x8009A650),
         4,
         {{0xFFFFFFFF, 0xFFFFFF7F}, {0x80, 0}, {0x7F, 0x7F}}},
        {"ClearGlobalFlag40000",
         entry<&ClearGlobalFlag40000>(),
         kClearGlobalFlag40000Copies,
         fixed(0x8009A650),
         4,
         {{0x00040081, 0x00000081}, {0, 0}}},
        {"SetGameStatusFlag4",
         entry<&SetGameStatusFlag4>(),
         kSetGameStatusFlag4Copies,
         status_byte,
         1,
         {{0, 0x04}, {0x04, 0x04}, {0x13, 0x17}}},
        {"SetGameStatusFlag8",
         entry<&SetGameStatusFlag8>(),
         kSetGameStatusFlag8Copies,
         status_byte,
         1,
         {{0, 0x08}, {0x13, 0x1B}}},
        {"SetGameStatusFlag10",
         entry<&SetGameStatusFlag10>(),
         kSetGameStatusFlag10Copies,
         status_byte,
         1,
         {{0x01, 0x11}}},
        {"ClearGameStatusFlag10",
         entry<&ClearGameStatusFlag10>(),
         kClearGameStatusFlag10Copies,
         status_byte,
         1,
         {{0x1F, 0x0F}, {0x0F, 0x0F}}},
        {"SetCamera0Flag1000",
         entry<&SetCamera0Flag1000>(),
         kSetCamera0Flag1000Copies,
         fixed(0x800B1D80),
         2,
         {{0x0001, 0x1001}, {0x1000, 0x1000}}},
        {"ClearCamera0Flag1000",
         entry<&ClearCamera0Flag1000>(),
         kClearCamera0Flag1000Copies,
         fixed(0x800B1D80),
         2,
         {{0xFFFF, 0xEFFF}}},
        {"SetCamera0SecondFlag1",
         entry<&SetCamera0SecondFlag1>(),
         kSetCamera0SecondFlag1Copies,
         fixed(0x800B1D82),
         2,
         {{0x0100, 0x0101}}},
        {"ClearCamera0SecondFlag1",
         entry<&ClearCamera0SecondFlag1>(),
         kClearCamera0SecondFlag1Copies,
         fixed(0x800B1D82),
         2,
         {{0xFFFF, 0xFFFE}, {0, 0}}},
        {"SetCamera0FieldOfView35",
         entry<&SetCamera0FieldOfView35>(),
         kSetCamera0FieldOfView35Copies,
         fixed(0x800B1D98),
         4,
         {{fov50, fov35}}},
        {"HoldCamera0BlendComplete",
         entry<&HoldCamera0BlendComplete>(),
         kHoldCamera0BlendCompleteCopies,
         fixed(0x800B2218),
         4,
         {{half, one}, {one, one}},
         kScriptBlocked},
        {"ClearScratchWord1",
         entry<&ClearScratchWord1>(),
         kClearScratchWord1Copies,
         fixed(kScript + 0x74),
         4,
         {{7, 0}}},
        {"ClearScratchWord3",
         entry<&ClearScratchWord3>(),
         kClearScratchWord3Copies,
         fixed(kScript + 0x7C),
         4,
         {{0xFFFFFFFF, 0}}},
    };
    // The owner word holds the enemy's guest address, and the cast keeps its bits though the
    // signed value is negative. SetOwnerEnemyPendingState3 finds its target, kEnemy + 0xB5,
    // through this word, so it must be set before the loop.
    ScriptInstance(rdram, kScript).ownerActorId() = static_cast<int32_t>(kEnemy);
    for (const Setter& s : setters) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(s.rows);
      // Without this check a setter with no placements would pass, as the loop below would run
      // zero times.
      ASSERT_FALSE(s.rows.empty()) << s.name;
      for (const auto& row : s.rows) {
        const std::string where = std::string(s.name) + " in section " + std::to_string(row.section);
        // A failed ASSERT leaves the lambda, so a placement whose entry does not check out is not
        // called.
        ASSERT_TRUE(guest::testing::expect_copy_entry(s.entry, row, sections)) << where;
        const addr_t target = s.target(status);
        for (const auto& [before, after] : s.before_after) {
          // Refilled for each pair, so that nothing left by the previous call can hide or cause a
          // difference.
          fill_window(target);
          // What the window must hold afterwards: the same bytes with the target's new value.
          put(rdram, target, s.width, after);
          // The expected image is taken with the new value in place, and only then is the old
          // value put back. Between the image and the call just the target's bytes differ, so one
          // comparison covers the target and its neighbours.
          const std::vector<uint8_t> want = window(target);
          put(rdram, target, s.width, before);
          EXPECT_EQ(call(row.address), s.status) << where;
          // A store that is too wide fails here even when the value is right: a 4-byte store to a
          // 1-byte target would also change the three bytes after it.
          EXPECT_EQ(window(target), want) << where << " from " << before;
        }
      }
    }
  });
}

// The overlay flag words: each placement writes its own overlay's word.
TEST_F(SwitchSetters, OverlayFlagWordsAreEachOverlaysOwn) {
  EXPECT_CHILD_OK([&] {
    using ValueRows = std::span<const guest::CopyRow<OverlayFlagWordCopy>>;
    // Section number to word address, written out here instead of taken from the row's own values,
    // so a wrong address in a row fails the test.
    const std::map<size_t, addr_t> set_words = {{431, 0x802451F0}, {439, 0x80243254}};
    const std::map<size_t, addr_t> clear_words = {{203, 0x8022B550}, {265, 0x802A4020}, {297, 0x802A2CC0},
                                                  {308, 0x80262F68}, {351, 0x802483D0}, {597, 0x80248380}};
    const struct {
      ValueRows rows;
      recomp_func_t* entry;
      const std::map<size_t, addr_t>& words;
      int32_t value;
    } families[] = {{kSetOverlayFlagWordCopies, entry<&SetOverlayFlagWord>(), set_words, 1},
                    {kClearOverlayFlagWordCopies, entry<&ClearOverlayFlagWord>(), clear_words, 0}};
    for (const auto& family : families) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(family.rows);
      // Equal sizes catch a placement added or dropped on one side only; a section with no entry
      // in the map makes the at() below throw.
      ASSERT_EQ(family.rows.size(), family.words.size());
      for (const auto& row : family.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(family.entry, row, sections));
        const addr_t word = family.words.at(row.section);
        fill_window(word);
        guest::store<int32_t>(rdram, word, family.value);
        const std::vector<uint8_t> want = window(word);
        // 7 is neither family's result (1 or 0), so a call that stores nothing fails in both.
        guest::store<int32_t>(rdram, word, 7);
        EXPECT_EQ(call(row.address), kScriptDoneGoOn);
        EXPECT_EQ(window(word), want) << "section " << row.section;
      }
    }
  });
}

// The partner from a local word: the status bit 0x01 cleared, the partner byte from the
// low byte of local word 0, unchecked.
TEST_F(SwitchSetters, CurrentPartnerFromTheLowByteOfLocalWord0) {
  EXPECT_CHILD_OK([&] {
    const addr_t status_byte = test_data::install_game_status(rdram).address() + 0x7E;
    const Rows rows = kSetCurrentPartnerFromLocalCopies;
    const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetCurrentPartnerFromLocal>(row, sections));
      // Just the low byte counts: 0x105 gives 5, -1 gives 0xFF and 0x7F00 gives 0. Neighbouring
      // cases expect different partners, so a call that leaves the byte alone cannot pass on the
      // previous result.
      for (const auto& [local, partner] :
           std::vector<std::pair<int32_t, uint8_t>>{{0x105, 5}, {3, 3}, {-1, 0xFF}, {0x7F00, 0}}) {
        // Set again for each case, because the call clears bit 0x01: 0x13 becomes 0x12, with bits
        // 0x10 and 0x02 kept.
        guest::store<uint8_t>(rdram, status_byte, 0x13);
        ScriptInstance(rdram, kScript).localWords(0) = local;
        EXPECT_EQ(call(row.address), kScriptDoneGoOn);
        EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8010F2A2), partner) << "section " << row.section;
        EXPECT_EQ(guest::load<uint8_t>(rdram, status_byte), 0x12);
      }
    }
  });
}

// Only the kind byte of each light turned off (at +4 and every 0x18 bytes on from the
// profile's start) changes; the other lights, colours, positions and the ambient stay.
TEST_F(SwitchSetters, SpriteLightsGoOffInTheCurrentProfile) {
  EXPECT_CHILD_OK([&] {
    // The second profile is a control: the current-profile pointer never names it, so its bytes
    // must all stay.
    constexpr addr_t kProfile = 0x80430000, kOtherProfile = 0x80431000;
    struct Family {
      const char* name;
      recomp_func_t* entry;
      Rows rows;
      int lights;
    };
    for (const Family& f :
         {Family{"TurnOffSpriteLights7", entry<&TurnOffSpriteLights7>(), kTurnOffSpriteLights7Copies, 7},
          Family{"TurnOffSpriteLights2", entry<&TurnOffSpriteLights2>(), kTurnOffSpriteLights2Copies, 2}}) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections)) << where;
        // 0xB0 bytes reach past the seventh light's kind byte at 4 + 6 * 0x18 = 0x94 and take in
        // the next step, 0xAC, so turning off one light too many is caught. The fill is not zero,
        // so a cleared byte stands out.
        for (addr_t i = 0; i < 0xB0; ++i) {
          guest::store<uint8_t>(rdram, kProfile + i, 0xC5);
          guest::store<uint8_t>(rdram, kOtherProfile + i, 0xC5);
        }
        // The setters take the profile from this pointer, so it must be set before the call.
        guest::store<uint32_t>(rdram, 0x80151328, kProfile);
        EXPECT_EQ(call(row.address), kScriptDoneGoOn) << where;
        for (addr_t i = 0; i < 0xB0; ++i) {
          // With two lights, byte 0x1C is off (0x18 / 0x18 = 1, below 2) but byte 0x34 is not
          // (0x30 / 0x18 = 2). The i >= 4 test comes first because the subtraction has no meaning
          // for the bytes before the first kind byte.
          const bool off = i >= 4 && (i - 4) % 0x18 == 0 && (i - 4) / 0x18 < static_cast<addr_t>(f.lights);
          EXPECT_EQ(guest::load<uint8_t>(rdram, kProfile + i), off ? 0 : 0xC5) << where << " byte " << i;
          EXPECT_EQ(guest::load<uint8_t>(rdram, kOtherProfile + i), 0xC5) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace switch_setters_test
}  // namespace game

// The room unit's partner level, partner name, effect dismissal and hold-flag functions
// and the wait for a global value: every copy registered at its address in its room's
// section and called through the lookup with its section brought in; the records they
// change compared with values worked out by hand from the rules (in the comments), the
// name going to text variable 0 through a stand-in.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calls/messages_items.h"
#include "data/player_movement.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "player_movement/menu_input.h"
#include "recomp/overlays.h"
#include "room_shared_3/partner_level_flags.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace partner_level_flags_test {
namespace {

using guest::addr_t;
using UnitRows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80381000, kEffect = 0x80382000;
constexpr int32_t kUntouched = 0x5A5A5A5A;

int32_t local(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<std::pair<int32_t, int32_t>> stored_texts;  // (message, slot)
void store_text_stand_in(uint8_t*, recomp_context* ctx) {
  stored_texts.emplace_back(static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5));
}

class PartnerLevelFlags : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The script interpreter's variable services.
    for (const guest::SectionNumber section : {guest::kSection1, guest::kSection2, guest::kSection3})
      load_section(section);
  }
  ScriptInstance script() const { return ScriptInstance(rdram, kScript); }
  void set_args(std::initializer_list<int32_t> words) {
    script().argPointer() = kArgs;
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
  }
  int32_t run(addr_t address, bool initial = true) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
  // Each copy of a family checked at its entry, its section brought in, then `check`ed.
  template <auto Body>
  void each_copy(UnitRows rows, const std::function<void(addr_t, const std::string&)>& check) {
    ASSERT_EQ(rows.size(), 16u);
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, addresses));
      check(row.address, "section " + std::to_string(row.section));
    }
  }
};

TEST_F(PartnerLevelFlags, IncrementPartnerLevelAddsOneToTheByteAndStoresItSigned) {
  EXPECT_CHILD_OK([&] {
    // (id, availability, level before, level byte after, value stored): one added, the
    // byte wrapping at 256 and the stored value its signed reading; availability unread.
    struct Case {
      int32_t id;
      uint8_t have;
      uint8_t before, after;
      int32_t stored;
    };
    const std::vector<Case> cases = {{2, 1, 1, 2, 2}, {5, 1, 127, 128, -128}, {11, 1, 255, 0, 0}, {7, 0, 0, 1, 1}};
    each_copy<&IncrementPartnerLevel>(kIncrementPartnerLevelCopies, [&](addr_t address, const std::string& where) {
      for (const Case& c : cases) {
        for (int32_t id = 0; id < 12; ++id)
          player_stats(rdram).partner_level(id) = 9;
        player_stats(rdram).partner_in_party(c.id) = c.have;
        player_stats(rdram).partner_level(c.id) = static_cast<int8_t>(c.before);
        script().localWords(4) = kUntouched;
        // The id through a variable, the level into local 4.
        script().localWords(2) = c.id;
        set_args({local(2), local(4)});
        EXPECT_EQ(run(address), kScriptDoneGoOn) << where;
        EXPECT_EQ(static_cast<uint8_t>(player_stats(rdram).partner_level(c.id)), c.after) << where << " id " << c.id;
        EXPECT_EQ(script().localWords(4), c.stored) << where << " id " << c.id;
        EXPECT_EQ(player_stats(rdram).partner_in_party(c.id), c.have) << where;
        for (int32_t id = 0; id < 12; ++id) {
          if (id != c.id) {
            EXPECT_EQ(player_stats(rdram).partner_level(id), 9) << where << " other partner " << id;
          }
        }
      }
      // A literal id; a second call adds a second level.
      player_stats(rdram).partner_level(3) = 1;
      set_args({3, local(4)});
      run(address, false);
      run(address, false);
      EXPECT_EQ(player_stats(rdram).partner_level(3), 3) << where;
      EXPECT_EQ(script().localWords(4), 3) << where;
    });
  });
}

TEST_F(PartnerLevelFlags, StoreCurrentPartnerNamePutsTheNameIntoTextVariable0) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::msg_var_store_text.address, store_text_stand_in);
    // Rows of 16 bytes by partner id: the current partner 3 reads the word at +0x30; with
    // no partner out (0), row 0. A negative word (message text's address) goes unchanged.
    for (int32_t id = 0; id < 12; ++id)
      guest::store<int32_t>(rdram, data::kPartnerTexts + 16 * static_cast<addr_t>(id), 0x1D0000 + id);
    guest::store<int32_t>(rdram, data::kPartnerTexts + 0x50, static_cast<int32_t>(0x80345678));
    const std::vector<std::pair<int8_t, int32_t>> cases = {
        {3, 0x1D0003}, {0, 0x1D0000}, {5, static_cast<int32_t>(0x80345678)}};
    each_copy<&StoreCurrentPartnerName>(kStoreCurrentPartnerNameCopies, [&](addr_t address, const std::string& where) {
      for (const auto& [id, message] : cases) {
        stored_texts.clear();
        player_stats(rdram).current_partner() = id;
        EXPECT_EQ(run(address), kScriptDoneGoOn) << where;
        ASSERT_EQ(stored_texts.size(), 1u) << where;
        EXPECT_EQ(stored_texts[0], std::make_pair(message, 0)) << where << " partner " << int{id};
      }
    });
  });
}

TEST_F(PartnerLevelFlags, DismissEffectInstanceSetsTheEndRequestAndKeepsTheOtherBits) {
  EXPECT_CHILD_OK([&] {
    // (flags before, after): bit 0x10 set, every other bit kept; set already, unchanged.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0x00000001, 0x00000011}, {0x00000011, 0x00000011}, {0xFFFFFFEF, 0xFFFFFFFF}};
    each_copy<&DismissEffectInstance>(kDismissEffectInstanceCopies, [&](addr_t address, const std::string& where) {
      for (const auto& [before, after] : cases) {
        const EffectObject effect(rdram, kEffect);
        effect.flags() = before;
        effect.effect_id() = 0x51;
        // The address through the variable that the spawning function filled.
        script().localWords(5) = static_cast<int32_t>(kEffect);
        set_args({local(5)});
        EXPECT_EQ(run(address), kScriptDoneGoOn) << where;
        EXPECT_EQ(effect.flags(), after) << where;
        EXPECT_EQ(effect.effect_id(), 0x51) << where;
      }
      // A literal address.
      EffectObject(rdram, kEffect).flags() = 1;
      set_args({static_cast<int32_t>(kEffect)});
      run(address);
      EXPECT_EQ(EffectObject(rdram, kEffect).flags(), 0x11u) << where;
    });
  });
}

TEST_F(PartnerLevelFlags, HoldFlagSetAndClearChangeOnlyBit40) {
  EXPECT_CHILD_OK([&] {
    // 0xF00 set -> 0xF40, cleared -> 0xF00, cleared again unchanged; all bits but 0x40
    // kept; set twice stays set (a flag, not a counter).
    const std::map<size_t, addr_t> sets = guest::testing::bind_copy_sections(UnitRows(kSetEncounterHoldFlagCopies));
    const std::map<size_t, addr_t> clears = guest::testing::bind_copy_sections(UnitRows(kClearEncounterHoldFlagCopies));
    const UnitRows set_rows = kSetEncounterHoldFlagCopies, clear_rows = kClearEncounterHoldFlagCopies;
    ASSERT_EQ(set_rows.size(), 16u);
    ASSERT_EQ(clear_rows.size(), 16u);
    for (size_t i = 0; i < set_rows.size(); ++i) {
      const std::string where = "section " + std::to_string(set_rows[i].section);
      ASSERT_EQ(set_rows[i].section, clear_rows[i].section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetEncounterHoldFlag>(set_rows[i], sets));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ClearEncounterHoldFlag>(clear_rows[i], clears));
      data::game_flags(rdram) = 0x00000F00;
      EXPECT_EQ(run(set_rows[i].address), kScriptDoneGoOn) << where;
      EXPECT_EQ(data::game_flags(rdram), 0x00000F40u) << where;
      run(set_rows[i].address);
      EXPECT_EQ(data::game_flags(rdram), 0x00000F40u) << where;
      EXPECT_EQ(run(clear_rows[i].address), kScriptDoneGoOn) << where;
      EXPECT_EQ(data::game_flags(rdram), 0x00000F00u) << where;
      run(clear_rows[i].address);
      EXPECT_EQ(data::game_flags(rdram), 0x00000F00u) << where;
      data::game_flags(rdram) = 0xFFFFFFBF;
      run(set_rows[i].address);
      EXPECT_EQ(data::game_flags(rdram), 0xFFFFFFFFu) << where;
      run(clear_rows[i].address);
      EXPECT_EQ(data::game_flags(rdram), 0xFFFFFFBFu) << where;
    }
  });
}

struct WaitRoom {
  std::function<addr_t(guest::Rdram)> global;        // the global as the game's records name it
  std::function<void(guest::Rdram, int32_t)> store;  // writes a value there
  int32_t done_on;
  std::vector<int32_t> others;
};

TEST_F(PartnerLevelFlags, EachWaitForGlobalValueWaitsUntilItsGlobalReadsItsValue) {
  EXPECT_CHILD_OK([&] {
    const std::span<const guest::CopyRow<GlobalValueWaitCopy>> rows = kWaitForGlobalValueCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    // Section 337 waits for partner action kind 6, section 557 for the player on collider
    // 20 (0x14); -1 (no collider), other codes and the same low byte in a wider word wait.
    const std::map<size_t, WaitRoom> rooms = {
        {337,
         {[](guest::Rdram r) { return partner_action(r).partner_ability_id().address(); },
          [](guest::Rdram r, int32_t v) { partner_action(r).partner_ability_id() = static_cast<uint8_t>(v); },
          6,
          {0, 2, 7, 9, 0x86}}},
        {557,
         {[](guest::Rdram r) { return player_contact(r).floor_collider().address(); },
          [](guest::Rdram r, int32_t v) { player_contact(r).floor_collider() = static_cast<int16_t>(v); },
          20,
          {-1, 0, 19, 21, 0x0114}}},
    };
    ASSERT_EQ(rows.size(), rooms.size());
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&WaitForGlobalValue>(row, addresses));
      const WaitRoom& room = rooms.at(row.section);
      EXPECT_EQ(row.values.global, room.global(rdram)) << where;
      // The other room's global holding this room's value does not end this wait.
      for (const auto& [section, other] : rooms)
        other.store(rdram, section == row.section ? 0 : room.done_on);
      for (const bool initial : {true, false}) {
        for (const int32_t value : room.others) {
          room.store(rdram, value);
          EXPECT_EQ(run(row.address, initial), kScriptBlocked) << where << " value " << value;
        }
        room.store(rdram, room.done_on);
        EXPECT_EQ(run(row.address, initial), kScriptDoneGoOn) << where;
      }
    }
  });
}

}  // namespace
}  // namespace partner_level_flags_test
}  // namespace game

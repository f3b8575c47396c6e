// The town rooms' tint fades: each copy, called through the lookup with its section
// resident, ramps the black blend colour's amount by 8 a call (stand-ins see the tint
// and colour calls), switches the models and the background's selector, and marks or
// unmarks every NPC in use but the partner's and its own room's spared one, and every
// created item entity (the lists are stand-ins over prepared records).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/item_entities.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/room_tint_fades.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_tint_fades_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kNpcs = 0x80390000, kItems = 0x80398000, kSelector = 0x80153220;
constexpr uint32_t kNpcFade = 0x00800000, kItemFade = 0x08000000;

std::vector<std::string> calls;
std::vector<addr_t> npc_slots, item_slots;  // 0 for an empty slot

void tint_stand_in(uint8_t*, recomp_context* ctx) { calls.push_back("tint " + std::to_string(ctx->r4)); }
void blend_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("blend " + std::to_string(ctx->r4) + " " + std::to_string(ctx->r5) + " " + std::to_string(ctx->r6) +
                  " " + std::to_string(ctx->r7));
}
void npc_stand_in(uint8_t*, recomp_context* ctx) {
  const auto i = static_cast<size_t>(ctx->r4);
  ctx->r2 = static_cast<int32_t>(i < npc_slots.size() ? npc_slots[i] : 0);
}
void item_stand_in(uint8_t*, recomp_context* ctx) {
  const auto i = static_cast<size_t>(ctx->r4);
  ctx->r2 = static_cast<int32_t>(i < item_slots.size() ? item_slots[i] : 0);
}
std::string blend(int amount) { return "blend 0 0 0 " + std::to_string(amount); }

struct Npc {
  int8_t id;
  uint32_t flags;
};

class RoomTintFades : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::all_models_set_tint_mode.address, tint_stand_in);
    replace_function(call::set_model_blend_color.address, blend_stand_in);
    replace_function(call::npc_by_list_index.address, npc_stand_in);
    replace_function(call::item_entity_lookup.address, item_stand_in);
    data::current_model_byte(rdram) = kSelector;
  }
  int32_t run(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
  // NPC slots 0 (empty) and 1 to 6; the last slot of the list (63) holds one too.
  void place(const std::vector<Npc>& npcs, uint32_t fade) {  // fade: kNpcFade or 0
    npc_slots.assign(64, 0);
    for (size_t i = 0; i < npcs.size(); ++i) {
      const addr_t a = kNpcs + static_cast<addr_t>(i) * NpcRecord::kSize;
      NpcRecord npc(rdram, a);
      npc.npc_id() = npcs[i].id;
      npc.flags() = npcs[i].flags == 0 ? 0 : npcs[i].flags | fade;
      npc_slots[i == npcs.size() - 1 ? 63 : i + 1] = a;
    }
    // Item slots: created (fades), not created but carrying the fade bit, empty, created.
    item_slots.assign(256, 0);
    const uint32_t item_fade = fade != 0 ? kItemFade : 0;
    const uint32_t items[] = {kItemEntityGrounded | 0x1 | item_fade, kItemFade | 0x1, 0,
                              kItemEntityGrounded | item_fade};
    for (size_t i = 0; i < 4; ++i) {
      if (items[i] == 0)
        continue;
      const addr_t a = kItems + static_cast<addr_t>(i) * ItemEntity::kSize;
      ItemEntity(rdram, a).flags() = items[i];
      item_slots[i == 3 ? 255 : i] = a;
    }
  }
  uint32_t npc_flags(size_t i) { return NpcRecord(rdram, kNpcs + static_cast<addr_t>(i) * NpcRecord::kSize).flags(); }
  uint32_t item_flags(size_t i) {
    return ItemEntity(rdram, kItems + static_cast<addr_t>(i) * ItemEntity::kSize).flags();
  }
};

// The room's NPCs: the partner's, the spared one, one with flags 0, two others and the
// other rooms' spared id 99 (no room spares it).
std::vector<Npc> npcs_of(int32_t spared) {
  return {{-4, 0x1}, {static_cast<int8_t>(spared), 0x1}, {3, 0}, {2, 0x41}, {99, 0x1}, {-5, 0x1}};
}

TEST_F(RoomTintFades, EachFadeInCopyShadesTheRoomAndMarksAllButThePartnerAndItsSparedNpc) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<RoomTintCopy>(kFadeInRoomTintCopies);
    for (const auto& row : kFadeInRoomTintCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FadeInRoomTint>(row, sections, kFadeInRoomTintSize));
      place(npcs_of(row.values.spared_npc_id), 0);
      guest::store<uint8_t>(rdram, kSelector, 3);
      ScriptInstance(rdram, kScript).scratch(0) = 200;  // a leftover: the first call starts at 0
      for (int n = 1; n <= 32; ++n) {
        calls.clear();
        EXPECT_EQ(run(row.address, n == 1), n == 32 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
        // 8, 16, ..., 248, then 256 held at 255.
        const std::string step = blend(n == 32 ? 255 : 8 * n);
        const std::vector<std::string> want =
            n == 1 ? std::vector<std::string>{"tint 1", blend(0), step} : std::vector<std::string>{step};
        EXPECT_EQ(calls, want) << where << " call " << n;
      }
      EXPECT_EQ(guest::load<uint8_t>(rdram, kSelector), 1) << where;
      const std::vector<uint32_t> want = {0x1, 0x1, 0, 0x41 | kNpcFade, 0x1 | kNpcFade, 0x1 | kNpcFade};
      for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(npc_flags(i), want[i]) << where << " npc " << i;
      EXPECT_EQ(item_flags(0), kItemEntityGrounded | 0x1 | kItemFade) << where;
      EXPECT_EQ(item_flags(1), kItemFade | 0x1) << where;
      EXPECT_EQ(item_flags(3), kItemEntityGrounded | kItemFade) << where;
    }
  });
}

TEST_F(RoomTintFades, EachFadeOutCopyBringsTheRoomBackOnTheCallAfterTheAmountReachesZero) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<RoomTintCopy>(kFadeOutRoomTintCopies);
    for (size_t k = 0; k < std::size(kFadeOutRoomTintCopies); ++k) {
      const auto& row = kFadeOutRoomTintCopies[k];
      const std::string where = "section " + std::to_string(row.section);
      EXPECT_EQ(row.values.spared_npc_id, kFadeInRoomTintCopies[k].values.spared_npc_id) << where;
      EXPECT_EQ(row.section, kFadeInRoomTintCopies[k].section) << where;
      EXPECT_EQ(kFadeInRoomTintCopies[k].address + kFadeInRoomTintSize, row.address) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FadeOutRoomTint>(row, sections, kFadeOutRoomTintSize));
      // Everything carries its fade bit, marked or not.
      place(npcs_of(row.values.spared_npc_id), kNpcFade);
      guest::store<uint8_t>(rdram, kSelector, 1);
      ScriptInstance(rdram, kScript).scratch(1) = 1;  // a leftover: the first call clears it
      for (int n = 1; n <= 33; ++n) {
        calls.clear();
        EXPECT_EQ(run(row.address, n == 1), n == 33 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
        // 247, 239, ..., 7, then 0 on calls 32 and 33.
        const std::string step = blend(n >= 32 ? 0 : 255 - 8 * n);
        std::vector<std::string> want = {step};
        if (n == 1)
          want.insert(want.begin(), blend(255));
        if (n == 33)
          want.push_back("tint 0");
        EXPECT_EQ(calls, want) << where << " call " << n;
        if (n < 33) {
          EXPECT_EQ(guest::load<uint8_t>(rdram, kSelector), 1) << where << " call " << n;
          EXPECT_EQ(npc_flags(3), 0x41 | kNpcFade) << where << " call " << n;
        }
      }
      EXPECT_EQ(guest::load<uint8_t>(rdram, kSelector), 0) << where;
      // The partner's and the spared NPC keep the bit they carry; flags 0 stays 0.
      const std::vector<uint32_t> want = {0x1 | kNpcFade, 0x1 | kNpcFade, 0, 0x41, 0x1, 0x1};
      for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(npc_flags(i), want[i]) << where << " npc " << i;
      EXPECT_EQ(item_flags(0), kItemEntityGrounded | 0x1) << where;
      EXPECT_EQ(item_flags(1), kItemFade | 0x1) << where << ": not created, never touched";
      EXPECT_EQ(item_flags(3), kItemEntityGrounded) << where;
    }
  });
}

}  // namespace
}  // namespace room_tint_fades_test
}  // namespace game

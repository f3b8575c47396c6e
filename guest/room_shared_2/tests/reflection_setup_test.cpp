// The reflection set-up: every copy of the two functions registered at its address in
// its mirror room's section, the section brought in just before it is called through the
// lookup; the hooks it registers and the partner it looks up seen by stand-ins, and the
// script's array, the game flags and the partner's flags compared with the table of the
// reflection kinds.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "game_data/display_list.h"
#include "game_data/npc_record.h"
#include "game_data/render_queue.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_2/reflection_setup.h"
#include "script_interpreter/native.h"

namespace game {
namespace reflection_setup_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArray = 0x80381000, kNpc = 0x80382000;
// Written to both array words before a call, so a word that still holds it was not stored to.
constexpr int32_t kUntouched = 0x5A5A5A5A;
// Shares no bit with 0xA0000, so a comparison shows both that the new bits were added and that the
// old ones were kept.
constexpr uint32_t kOtherNpcFlags = 0x00000105;

std::vector<std::pair<addr_t, addr_t>> hooks;  // (update, draw) of each registration
bool partner_out = true;
int32_t lookups = 0;
// Arguments arrive in r4 and r5 and the result leaves in r2. The id is formed after the append, so
// the first registration after a clear returns 0x41 and a second would return 0x42.
void hook_stand_in(uint8_t*, recomp_context* ctx) {
  hooks.emplace_back(static_cast<addr_t>(ctx->r4), static_cast<addr_t>(ctx->r5));
  ctx->r2 = 0x40 + static_cast<int32_t>(hooks.size());
}
void npc_stand_in(uint8_t*, recomp_context* ctx) {
  EXPECT_EQ(static_cast<int32_t>(ctx->r4), -4);
  ++lookups;
  // With partner_out false the lookup yields 0, while the record at kNpc stays in memory for the
  // test to check that it was left alone.
  ctx->r2 = partner_out ? static_cast<int32_t>(kNpc) : 0;
}

class ReflectionSetup : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::render_hook_add_world.address, hook_stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, npc_stand_in);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Both locals and the array address are set anew each time. The function is reached by its guest
  // address, so the address must belong to the section now resident.
  int32_t call(addr_t address, int32_t local0, int32_t local1, bool initial) {
    script().localWords(0) = local0;
    script().localWords(1) = local1;
    script().arrayAddress() = kArray;
    guest::store<int32_t>(rdram, kArray, kUntouched);
    guest::store<int32_t>(rdram, kArray + 4, kUntouched);
    hooks.clear();
    lookups = 0;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

TEST_F(ReflectionSetup, EveryPlayerFloorCopyHooksItsRoomsQueueAndSetsTheFloorMirrorForKindsZeroAndOne) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t kind;
      bool on;
    };
    // Kinds -1 and 3 lie just outside 0 to 2 and must behave like kind 2: no hook, no flag, no id.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {3, false}};
    const auto sections =
        guest::testing::bind_copy_sections<PlayerFloorReflectionCopy>(kEnablePlayerFloorReflectionCopies);
    for (const auto& row : kEnablePlayerFloorReflectionCopies) {
      // A failed ASSERT returns from the lambda, so the remaining copies are not tried.
      ASSERT_TRUE(guest::testing::expect_copy_entry<&EnablePlayerFloorReflection>(row, sections));
      // The room's queue function lies 0x64 past the copy, in the shifted rooms as in the others.
      EXPECT_EQ(row.values.queue_player_floor_reflection, row.address + 0x64) << "section " << row.section;
      for (const Case& c : cases) {
        // Zero shows exactly which bit is added, the mixed value that other bits survive, and all
        // ones that a bit already set stays set.
        for (const uint32_t flags : {0x00000000u, 0x12345600u, 0xFFFFFFFFu}) {
          const std::string where = "kind " + std::to_string(c.kind) + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          data::game_flags(rdram) = flags;
          // The flags value also picks the initial-call argument: false for zero, true for the
          // other two, with the same outcome expected.
          EXPECT_EQ(call(row.address, c.kind, 1, flags != 0), kScriptDoneGoOn) << where;
          EXPECT_EQ(data::game_flags(rdram), c.on ? flags | kFlagMirrorScene : flags) << where;
          std::vector<std::pair<addr_t, addr_t>> want;
          if (c.on)
            want.emplace_back(0, row.values.queue_player_floor_reflection);
          EXPECT_EQ(hooks, want) << where;
          // This function keeps its hook id in the array's first word; the partner's function uses
          // the second, so the two ids don't overwrite each other.
          EXPECT_EQ(guest::load<int32_t>(rdram, kArray), c.on ? 0x41 : kUntouched) << where;
          EXPECT_EQ(guest::load<int32_t>(rdram, kArray + 4), kUntouched) << where;
        }
      }
    }
  });
}

TEST_F(ReflectionSetup, EveryPartnerCopyHooksTheUpdateOfItsKindAndFlagsThePartnerAtOnce) {
  EXPECT_CHILD_OK([&] {
    // The values index updates[] below, so both must keep the same order.
    enum Update { kNone, kFloorWall, kFloor, kWall };
    struct Case {
      int32_t local0, local1;
      Update update;
      uint32_t flags;
    };
    // A nonzero second local takes the wall away: kind 0 falls from 0xA0000 (0x80000 | 0x20000) to
    // 0x80000, kind 1 is unchanged and kind 2 is left with nothing. The 7 shows that values other
    // than 1 count too.
    const Case cases[] = {
        {0, 0, kFloorWall, 0xA0000}, {1, 0, kFloor, 0x80000}, {2, 0, kWall, 0x20000},
        {0, 7, kFloor, 0x80000},     {1, 7, kFloor, 0x80000}, {2, 1, kNone, 0},
        {-1, 0, kNone, 0},           {3, 0, kNone, 0},        {3, 1, kNone, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<PartnerReflectionCopy>(kEnablePartnerReflectionCopies);
    for (const auto& row : kEnablePartnerReflectionCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&EnablePartnerReflection>(row, sections));
      const addr_t updates[] = {0, row.values.keep_partner_floor_wall_reflection,
                                row.values.keep_partner_floor_reflection, row.values.keep_partner_wall_reflection};
      for (const Case& c : cases) {
        // The hook and its id are expected with or without a partner; only the flags depend on one
        // being found.
        for (const bool out : {true, false}) {
          const std::string where = "locals " + std::to_string(c.local0) + ", " + std::to_string(c.local1) +
                                    (out ? "" : " no partner") + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          // Reset on every pass, since the call adds bits to this same record.
          NpcRecord(rdram, kNpc).flags() = kOtherNpcFlags;
          partner_out = out;
          EXPECT_EQ(call(row.address, c.local0, c.local1, out), kScriptDoneGoOn) << where;
          std::vector<std::pair<addr_t, addr_t>> want;
          // The reverse of the player's floor hook: the function goes in as the update, and the
          // draw is 0.
          if (c.update != kNone)
            want.emplace_back(updates[c.update], 0);
          EXPECT_EQ(hooks, want) << where;
          EXPECT_EQ(lookups, 1) << where << ": the partner is looked up on every call";
          EXPECT_EQ(guest::load<int32_t>(rdram, kArray), kUntouched) << where;
          EXPECT_EQ(guest::load<int32_t>(rdram, kArray + 4), c.update != kNone ? 0x41 : kUntouched) << where;
          // For locals 0, 0 with a partner: 0x105 | 0xA0000 = 0xA0105. Without one it stays 0x105.
          EXPECT_EQ(NpcRecord(rdram, kNpc).flags(), kOtherNpcFlags | (out ? c.flags : 0)) << where;
        }
      }
    }
    // A script without an array registers the hook and keeps no id (a store through
    // address 0 would end the process).
    const auto& row = kEnablePartnerReflectionCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    partner_out = true;
    // Set by hand rather than through call(), which would give the script an array again.
    script().localWords(0) = 0;
    script().localWords(1) = 0;
    script().arrayAddress() = 0;
    hooks.clear();
    ::testing::internal::CaptureStderr();
    // Standard error is captured around this call and compared whole, so the warning must appear
    // exactly once with nothing beside it.
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), true), kScriptDoneGoOn);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[WARN] A reflection script has no array for its hook's id: the id is not kept\n");
    EXPECT_EQ(hooks.size(), 1u);
  });
}

}  // namespace
}  // namespace reflection_setup_test
}  // namespace game

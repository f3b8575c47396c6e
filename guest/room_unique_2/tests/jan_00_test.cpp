// Room jan_00's scene around NPC 0 through the lookup with the room resident: the NPC
// lookup and the effect are stand-ins; the points are worked out from the rule with the
// host's trigonometry (to the game table's precision), the walks' frames by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/jan_00.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace jan_00_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpcs = 0x80330000;

bool partner_present = true;
addr_t npc_at(int32_t id) { return kNpcs + 0x400u * static_cast<uint32_t>(id + 4); }
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  return NpcRecord(rdram, id == -4 && !partner_present ? 0 : npc_at(id));
}
std::vector<std::vector<float>> effects_23;
void effect_23(guest::Rdram, int32_t kind, float x, float y, float z, float f) {
  effects_23.push_back({static_cast<float>(kind), x, y, z, f});
}

int32_t local(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class Jan00 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kJan00Section.value));
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_npc>);
    recomp::overlays::replace_function(effects::spawn_effect_23.address, &guest::entry<&effect_23>);
    script.argPointer() = kArgs;
    partner_present = true;
    effects_23.clear();
    npc(0).pos().x() = 100.0f;
    npc(0).pos().y() = 10.0f;
    npc(0).pos().z() = -20.0f;
    npc(0).yaw() = 270.0f;  // a = -270: sin a = 1, cos a = 0
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, npc_at(id)); }
  int32_t run_native(addr_t native, std::initializer_list<int32_t> words, bool initial = true) {
    addr_t a = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, a, w);
      a += 4;
    }
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  float local_float(int32_t n) { return ScriptArgWord::decode(script.localWords(n)); }
  const ScriptInstance script{rdram, kScript};
};

// NPC 0 at (100, 10, -20) facing 270: the point at radius r is (130 + r, 60, -20).
TEST_F(Jan00, ThePointBesideNpcZeroTakesTheModesRadius) {
  struct Case {
    int32_t n;
    float x, y, z;
  };
  const Case cases[] = {{0, 260, 60, -20}, {1, 290, 60, -20}, {2, 230, 60, -20}, {3, 210, 60, -20},
                        {-1, 210, 60, -20}, {4, 0, 0, 0},     {9, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(run_native(call::jan_00_GetPointBesideNpc0.address, {c.n, local(1), local(2), local(3)}), 2);
    EXPECT_NEAR(local_float(1), c.x, 0.1) << c.n;
    EXPECT_NEAR(local_float(2), c.y, 0.01) << c.n;
    EXPECT_NEAR(local_float(3), c.z, 0.1) << c.n;
  }
  // Facing 0: a = 0, the point lies r along +z from x + 30.
  npc(0).yaw() = 0.0f;
  run_native(call::jan_00_GetPointBesideNpc0.address, {2, local(1), local(2), local(3)});
  EXPECT_NEAR(local_float(1), 130.0, 0.1);
  EXPECT_NEAR(local_float(3), 80.0, 0.1);
}

// Kept beside at x - 45 + r: the player (r 55) at (110, 60, -20), the partner (r 85) at
// (140, 60, -20), NPC 1 (r 25) at (80, 60, -20).
TEST_F(Jan00, TheKeptActorFollowsNpcZeroEveryFrame) {
  const PlayerRecord player = player_record(rdram);
  EXPECT_EQ(run_native(call::jan_00_KeepActorBesideNpc0.address, {0}), 0);
  EXPECT_NEAR(player.pos_x(), 110.0, 0.1);
  EXPECT_EQ(player.pos_y(), 60.0f);
  EXPECT_EQ(npc(0).previous_pos().x(), 100.0f);
  EXPECT_EQ(npc(0).previous_pos().z(), -20.0f);
  EXPECT_EQ(npc(0).flags(), 0x10000u);
  npc(0).pos().x() = 200.0f;
  EXPECT_EQ(run_native(call::jan_00_KeepActorBesideNpc0.address, {9}, false), 0);  // the mode is kept
  EXPECT_NEAR(player.pos_x(), 210.0, 0.1);
  npc(0).pos().x() = 100.0f;
  struct Case {
    int32_t n, id;
    float x;
  };
  for (const Case c : {Case{1, -4, 140.0f}, Case{2, 1, 80.0f}}) {
    EXPECT_EQ(run_native(call::jan_00_KeepActorBesideNpc0.address, {c.n}), 0);
    for (const Vec3f p : {npc(c.id).pos(), npc(c.id).previous_pos()}) {
      EXPECT_NEAR(p.x(), c.x, 0.1) << c.n;
      EXPECT_EQ(p.y(), 60.0f) << c.n;
      EXPECT_NEAR(p.z(), -20.0, 0.1) << c.n;
    }
    EXPECT_EQ(npc(c.id).flags(), 0x10000u) << c.n;
  }
  partner_present = false;
  EXPECT_EQ(run_native(call::jan_00_KeepActorBesideNpc0.address, {1}), 2);
}

TEST_F(Jan00, NpcZeroWalksItsTwoPaths) {
  struct Case {
    int32_t path;
    int calls;
    float start_x, end_x, end_yaw;
  };
  // Path 0: 90 + 90 + 120 frames, 3 a frame toward -x, turning 1 a frame for 180 frames.
  // Path 1: 200 frames toward +x facing 90.
  for (const Case c : {Case{0, 300, 158.0f, -742.0f, 90.0f}, Case{1, 200, -442.0f, 158.0f, 90.0f}}) {
    npc(0).yaw() = 270.0f;
    int calls = 0;
    int32_t status = 0;
    for (; status == 0 && calls < 1000; ++calls) {
      status = run_native(call::jan_00_WalkNpc0.address, {c.path}, calls == 0);
      if (calls == 0) {
        EXPECT_EQ(npc(0).pos().y(), -50.0f);
        EXPECT_EQ(npc(0).pos().z(), -38.0f);
        EXPECT_EQ(npc(0).pos().x(), c.start_x + (c.path == 0 ? -3.0f : 3.0f));
      }
    }
    EXPECT_EQ(status, 2) << c.path;
    EXPECT_EQ(calls, c.calls) << c.path;
    EXPECT_EQ(npc(0).pos().x(), c.end_x) << c.path;
    EXPECT_EQ(npc(0).yaw(), c.end_yaw) << c.path;
  }
  EXPECT_EQ(npc(0).animation(), 0x00B60001u);
  // Another path keeps the state the script held: here the straight stretch's.
  script.scratch(2) = 2;
  script.scratch(1) = 2;
  EXPECT_EQ(run_native(call::jan_00_WalkNpc0.address, {2}), 0);
  EXPECT_EQ(run_native(call::jan_00_WalkNpc0.address, {2}, false), 2);
}

TEST_F(Jan00, TheEffectIsEmittedOnlyBelowTheGround) {
  npc(2).pos().x() = 5.0f;
  npc(2).pos().z() = 7.0f;
  for (const float y : {0.0f, 3.0f, -0.5f}) {
    npc(2).pos().y() = y;
    EXPECT_EQ(run_native(call::jan_00_EmitEffectBelowNpc2.address, {}), 0);
  }
  EXPECT_EQ(effects_23, (std::vector<std::vector<float>>{{0, 5.0f, -0.5f, -13.0f, 0.0f}}));
}

}  // namespace
}  // namespace jan_00_test
}  // namespace game

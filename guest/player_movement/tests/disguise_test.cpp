// The second character's disguise: the NPC that stands in for the player, its rebuild
// after a room entry, its end, and the side clearance test; and the status bar's C-up
// toggle.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "data/game_data.h"
#include "data/player_movement.h"
#include "game_data/npc_record.h"
#include "player_data/status_bar.h"
#include "player_fixture.h"
#include "player_movement/disguise.h"

namespace game::player_testing {
namespace disguise_test {
namespace {

constexpr addr_t kNpc = 0x80220000;
constexpr int32_t kNpcIndex = 4;
constexpr uint32_t kAnimList = 0x80230000;

struct Calls {
  std::vector<uint32_t> created_flags, created_anims, created_lists;
  std::vector<float> facings;
  std::vector<int32_t> deleted;
  std::vector<float> probe_x;
  std::vector<int32_t> lateral_results;  // by probe, -1 once used up
  std::vector<int32_t> bar;              // 1 shown, 0 hidden, by call
  std::vector<int32_t> started_sounds;
  int32_t shown = 0;
};
// The instance is a function-local static and outlives each test, so SetUp has to reset it.
Calls& calls() {
  static Calls c;
  return c;
}

// Runs the disguise code against a real player record and guest memory, while NPC creation,
// lookup, facing and deletion are replaced by recorders. The created NPC is therefore just the
// record at kNpc, which the tests read and edit directly.
class Disguise : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    using recomp::overlays::replace_function;
    // Without this, entries from an earlier test would break checks such as the empty
    // created_flags for kind 0.
    calls() = Calls{};
    // The create info arrives by address in r4 and the animation list in r5; the index goes back
    // in r2. Nothing is written to the NPC record here, so its flags are filled in at the end of
    // SetUp.
    replace_function(call::create_npc_with_anims.address, [](uint8_t* mem, recomp_context* ctx) {
      const NpcCreateInfo info(mem, static_cast<uint32_t>(ctx->r4));
      calls().created_flags.push_back(info.flags());
      calls().created_anims.push_back(info.animation());
      calls().created_lists.push_back(static_cast<uint32_t>(ctx->r5));
      ctx->r2 = kNpcIndex;
    });
    replace_function(call::npc_by_list_index.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = ctx->r4 == kNpcIndex ? kNpc : 0; });
    replace_function(call::npc_disable_shadow.address, [](uint8_t*, recomp_context*) {});
    // The angle is a float passed in an integer register, so its bits are reinterpreted; a numeric
    // conversion would give a wrong value.
    replace_function(call::npc_set_angle_and_facing.address, [](uint8_t*, recomp_context* ctx) {
      calls().facings.push_back(std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)));
    });
    replace_function(call::delete_npc_by_index.address,
                     [](uint8_t*, recomp_context* ctx) { calls().deleted.push_back(static_cast<int32_t>(ctx->r4)); });
    world->add_floor(-200, -200, 200, 200, 0.0f);
    world->install();
    status.character_flags() = 0x1;
    player = place_player(10.0f, 0.0f, -5.0f);
    constexpr int32_t kKind = 3;
    // Table entries are 24 bytes apart, so kind 3 starts 72 bytes in; its first word is the
    // animation the creation test expects back.
    guest::store<uint32_t>(rdram, data::kDisguiseAnimTable + 24 * kKind, 0x2A0001);
    data::disguise_anim_lists(rdram, kKind) = kAnimList;
    // Includes 0x40000, the bit that selects facing by sprite rotation, so the rebuild test can
    // see it being cleared.
    NpcRecord(rdram, kNpc).flags() = 0x40148;
  }
  // A placeholder without memory behind it; it is unusable until SetUp assigns the placed player.
  PlayerRecord player{nullptr, 0};
};

TEST_F(Disguise, KindZeroMakesNothing) {
  // Read before the call, because the point is that kind 0 leaves the collision box as it was.
  const int16_t height = player.collision_height(), width = player.collision_width();
  EXPECT_EQ(player_create_disguise_npc(rdram, 0), 0u);
  EXPECT_EQ(player.collision_height(), height);
  EXPECT_EQ(player.collision_width(), width);
  EXPECT_TRUE(calls().created_flags.empty());
}

TEST_F(Disguise, TheNpcTakesTheLookAndThePlayersPlaceFacingTheScreenSide) {
  // 269 and 270 pin the switch from 0 to 180 exactly; on the low side the pair 10 and 100 only
  // brackets it.
  const std::pair<float, float> cases[] = {{100.0f, 0.0f}, {269.0f, 0.0f}, {270.0f, 180.0f}, {10.0f, 180.0f}};
  for (const auto& [rotation, facing] : cases) {
    // Cleared for each rotation so that a size of 1 proves one facing call per creation. The other
    // lists grow over all four creations, hence back() below.
    calls().facings.clear();
    player.sprite_rotation() = rotation;
    EXPECT_EQ(player_create_disguise_npc(rdram, 3), kNpc);
    ASSERT_EQ(calls().facings.size(), 1u);
    EXPECT_EQ(calls().facings[0], facing) << rotation;
  }
  EXPECT_EQ(calls().created_flags.back(), 0x40148u);
  EXPECT_EQ(calls().created_anims.back(), 0x2A0001u);
  EXPECT_EQ(calls().created_lists.back(), kAnimList);
  EXPECT_EQ(data::disguise_npc_index(rdram), kNpcIndex);
  EXPECT_EQ(player.collision_height(), 37);
  EXPECT_EQ(player.collision_width(), 38);
  // The kind is kept twice, in the player record and in the game status, and both must agree.
  EXPECT_EQ(player.disguise(), 3);
  EXPECT_EQ(status.disguise_kind(), 3);
  const NpcRecord npc(rdram, kNpc);
  EXPECT_EQ(npc.pos().x(), 10.0f);
  EXPECT_EQ(npc.pos().z(), -5.0f);
}

TEST_F(Disguise, ARoomEntryRebuildsTheDisguiseOnceTheCountdownRunsOutOnTheGround) {
  // Bit 0x2 goes with an active disguise: ending one clears it. It and the kind are set before the
  // player is placed again, so the placement happens with a disguise already in force.
  status.character_flags() = 0x3;
  status.disguise_kind() = 3;
  player = place_player(10.0f, 0.0f, -5.0f);
  ASSERT_EQ(data::disguise_countdown(rdram), 2);
  player.action_state() = kActionJumping;
  player_update_disguise(rdram);
  EXPECT_EQ(data::disguise_countdown(rdram), 2) << "counted only in states 0 to 2";
  player.action_state() = kActionStanding;
  player_update_disguise(rdram);
  EXPECT_EQ(data::disguise_countdown(rdram), 1);
  EXPECT_EQ(player.flags2() & PlayerRecord::kDisguised, 0u);
  // The second standing update takes the countdown from 1 to 0, and the rebuild happens in that
  // same call.
  player_update_disguise(rdram);
  EXPECT_EQ(data::disguise_countdown(rdram), 0);
  EXPECT_NE(player.flags2() & PlayerRecord::kDisguised, 0u);
  // Three updates ran, yet only the last one created an NPC.
  EXPECT_EQ(calls().created_anims.size(), 1u);
  EXPECT_EQ(NpcRecord(rdram, kNpc).flags() & 0x40000u, 0u) << "the rebuilt NPC faces by the heading";
  // Kept on the player: by heading while the rotation bit is clear.
  player.pos_x() = 30.0f;
  // The heading and the sprite rotation are given different values, 45 and later 120, so each
  // check shows which of them was copied, and into which yaw field.
  player.facing_heading() = 45.0f;
  player_sync_disguise_npc(rdram);
  EXPECT_EQ(NpcRecord(rdram, kNpc).pos().x(), 30.0f);
  EXPECT_EQ(NpcRecord(rdram, kNpc).yaw(), 45.0f);
  // Set by hand to reach the other branch of the sync, since the rebuild left this bit clear.
  NpcRecord(rdram, kNpc).flags() |= 0x40000u;
  player.sprite_rotation() = 120.0f;
  player_sync_disguise_npc(rdram);
  EXPECT_EQ(NpcRecord(rdram, kNpc).drawn_yaw(), 120.0f);
  player_set_disguise_anim(rdram, 0x2A0005);
  EXPECT_EQ(NpcRecord(rdram, kNpc).animation(), 0x2A0005u);
}

TEST_F(Disguise, BStartsTheDisguiseActionOnlyWhereTheRoomAllowsIt) {
  struct Case {
    uint8_t character;
    uint32_t pressed;
    bool starts;
  };
  // The first two cases differ only in bit 0x4 of the character flags, which B needs; the third
  // has that bit but the wrong button.
  const Case cases[] = {{0x5, kButtonB, true}, {0x1, kButtonB, false}, {0x5, kButtonA, false}};
  for (const Case& c : cases) {
    // Reset for each case, because the first one leaves the player in kActionParasol.
    player.action_state() = kActionStanding;
    status.character_flags() = c.character;
    player.buttons_pressed() = c.pressed;
    player_update_disguise(rdram);
    EXPECT_EQ(player.action_state(), c.starts ? kActionParasol : kActionStanding) << int(c.character);
  }
}

TEST_F(Disguise, EndingRestoresTheSecondCharactersBox) {
  player_create_disguise_npc(rdram, 3);
  player.flags2() |= PlayerRecord::kDisguised;
  status.character_flags() = 0x3;
  player.action_state() = kActionWalking;
  // With 1 the call only switches the action, leaving the NPC alive; the later call with 0 deletes
  // it and clears the disguise at once.
  player_end_proxy_npc(rdram, 1);
  EXPECT_EQ(player.action_state(), kActionParasol) << "through the action";
  EXPECT_TRUE(calls().deleted.empty());
  player_end_proxy_npc(rdram, 0);
  EXPECT_EQ(calls().deleted, std::vector<int32_t>{kNpcIndex});
  EXPECT_EQ(player.flags2() & PlayerRecord::kDisguised, 0u);
  EXPECT_EQ(status.character_flags(), 0x1);
  EXPECT_EQ(player.disguise(), 0);
  EXPECT_EQ(player.action_state(), kActionStanding);
  // The disguise had set 37 by 38, so only the height shows that the box was restored; the width
  // is 38 either way.
  EXPECT_EQ(player.collision_height(), 55);
  EXPECT_EQ(player.collision_width(), 38);
}

TEST_F(Disguise, TheSideClearanceStopsAtTheFirstTestThatMeetsAWall) {
  // The x argument is a guest address, so its value is read during the call, before the caller can
  // reuse that memory. Each call is logged first, which makes its index select the scripted
  // result.
  stand_in<&player_test_lateral>(call::player_test_lateral.address, [](uint8_t* mem, recomp_context* ctx) {
    calls().probe_x.push_back(guest::load<float>(mem, static_cast<uint32_t>(ctx->r6)));
    const size_t i = calls().probe_x.size() - 1;
    ctx->r2 = static_cast<uint64_t>(
        static_cast<int64_t>(i < calls().lateral_results.size() ? calls().lateral_results[i] : -1));
  });
  struct Case {
    std::vector<int32_t> results;
    int32_t expected;
    size_t probes;
  };
  // A result other than -1 ends the search: 6 on the first probe skips the second, 9 comes from
  // the second, and two misses return -1.
  const Case cases[] = {{{6}, 6, 1}, {{-1, 9}, 9, 2}, {{-1, -1}, -1, 2}};
  player.sprite_rotation() = 0.0f;  // the camera at yaw 0: the test looks along 270, toward -x
  for (const Case& c : cases) {
    calls().probe_x.clear();
    calls().lateral_results = c.results;
    EXPECT_EQ(player_test_side_clearance(rdram), c.expected);
    // Must be an assertion that stops the test, since the lines below index into probe_x.
    ASSERT_EQ(calls().probe_x.size(), c.probes);
    // Looking along 270 lowers x, so the probes start 2 and 20 away from the player's 10, at 8 and
    // -10.
    EXPECT_NEAR(calls().probe_x[0], 10.0f - 2.0f, 1e-3);
    if (c.probes == 2) {
      EXPECT_NEAR(calls().probe_x[1], 10.0f - 20.0f, 1e-3);
    }
  }
  EXPECT_EQ(player.pos_x(), 10.0f) << "the player does not move";
}

TEST_F(Disguise, CUpTogglesTheStatusBar) {
  using recomp::overlays::replace_function;
  // Toggling is always permitted here, so a case in which nothing happens is due to the buttons
  // alone.
  stand_in<&status_bar_can_toggle>(call::status_bar_can_toggle.address,
                                   [](uint8_t*, recomp_context* ctx) { ctx->r2 = 1; });
  stand_in<&status_bar_is_shown>(call::status_bar_is_shown.address,
                                 [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(calls().shown); });
  stand_in<&status_bar_hide>(call::status_bar_hide.address,
                             [](uint8_t*, recomp_context*) { calls().bar.push_back(0); });
  stand_in<&status_bar_show_timed>(call::status_bar_show_timed.address,
                                   [](uint8_t*, recomp_context*) { calls().bar.push_back(1); });
  replace_function(call::sound_start.address, [](uint8_t*, recomp_context* ctx) {
    calls().started_sounds.push_back(static_cast<int32_t>(ctx->r4));
  });
  struct Case {
    int32_t shown;
    uint32_t held, pressed;
    std::vector<int32_t> bar, sounds;
  };
  // A press of 0x8 hides a shown bar with sound 4 and shows a hidden one with sound 3. Holding Z
  // or 0x10 blocks it, and a press of 0x2 does nothing.
  const Case cases[] = {
      {1, 0, 0x8, {0}, {4}},  {0, 0, 0x8, {1}, {3}}, {0, kButtonZ, 0x8, {}, {}},
      {0, 0x10, 0x8, {}, {}}, {1, 0, 0x2, {}, {}},
  };
  for (const Case& c : cases) {
    calls().bar.clear();
    calls().started_sounds.clear();
    calls().shown = c.shown;
    player.action_state() = kActionStanding;
    player.buttons_held() = c.held;
    player.buttons_pressed() = c.pressed;
    check_input_status_bar(rdram);
    EXPECT_EQ(calls().bar, c.bar) << c.shown << " " << c.held << " " << c.pressed;
    EXPECT_EQ(calls().started_sounds, c.sounds);
  }
}

}  // namespace
}  // namespace disguise_test
}  // namespace game::player_testing

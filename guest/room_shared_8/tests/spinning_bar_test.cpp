// The spinning bar of NPCs and its event handler: every copy registered at its address in
// its section with the size of its code and called through the lookup, the bar's
// callback the handler copy of its own room (as the room's configuration names it), its
// sound table planted in its overlay; frames stepped and the NPCs, the player, the sounds
// and the events checked against values worked out from the bar's rules (the NPC lookups,
// the heap, the sounds, the hurt action and the goal script's launch are recording
// stand-ins; the trigonometry is the game's, on the true tables).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "boot_core/time_freeze.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/boot_core.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/spinning_bar.h"
#include "script_interpreter/native.h"

namespace game {
namespace spinning_bar_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kConfig = 0x80380800, kEnemy = 0x80380900,
                 kState = 0x80380A00, kGoal = 0x80380C00, kNpcs = 0x80390000;
constexpr int32_t kOwnerId = 7, kFirstId = 10, kPartnerId = -4;
constexpr float kCx = 100.0f, kCy = 0.0f, kCz = -200.0f;

addr_t npc_address(int32_t id) { return kNpcs + NpcRecord::kSize * static_cast<addr_t>(id + 8); }
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(npc_address(static_cast<int32_t>(ctx->r4)));
}
std::vector<uint32_t> allocations;
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  allocations.push_back(static_cast<uint32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kState);
}
struct Sound {
  int32_t id;
  float x;
  bool operator==(const Sound&) const = default;
};
std::vector<Sound> sounds;
void sound_stand_in(uint8_t*, recomp_context* ctx) {
  sounds.push_back({static_cast<int32_t>(ctx->r4), std::bit_cast<float>(static_cast<uint32_t>(ctx->r6))});
}
std::vector<int32_t> actions;
void action_stand_in(uint8_t*, recomp_context* ctx) { actions.push_back(static_cast<int32_t>(ctx->r4)); }
std::vector<uint32_t> launched;
void launch_stand_in(uint8_t*, recomp_context* ctx) {
  launched.push_back(static_cast<uint32_t>(ctx->r4));
  EXPECT_EQ(ctx->r5, 1u);
  EXPECT_EQ(ctx->r6, 0u);
  ctx->r2 = static_cast<int32_t>(kGoal);
}

class SpinningBarCopiesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);  // the player's actions
    load_section(guest::kSection2);  // the sounds
    load_section(guest::kSection3);  // the script interpreter
    test_data::install_trigonometry_tables(rdram);
    allocations.clear();
    sounds.clear();
    actions.clear();
    launched.clear();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::game_alloc.address, alloc_stand_in);
    recomp::overlays::replace_function(call::sound_play_positional.address, sound_stand_in);
    recomp::overlays::replace_function(call::player_change_action.address, action_stand_in);
    recomp::overlays::replace_function(call::launch_script.address, launch_stand_in);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    EnemyRecord(rdram, kEnemy).npc_id() = kOwnerId;
    for (int32_t id = kPartnerId; id < kFirstId + 4; ++id) {
      const NpcRecord npc(rdram, npc_address(id));
      npc.collision_diameter() = 20;
      npc.collision_height() = 30;
      npc.scale().set(1.0f, 1.0f, 1.0f);
    }
    // The owner stands 25 along +x from the centre.
    npc(kOwnerId).pos().set(kCx + 25.0f, kCy, kCz);
    // The player stands at bearing 45, 30 units out along each axis, above the bar.
    player.pos_x() = kCx + 30.0f;
    player.pos_y() = kCy + 100.0f;
    player.pos_z() = kCz - 30.0f;
    player.collision_width() = 0;
  }
  void configure(const guest::CopyRow<SpinningBarCopy>& row, int32_t speed, int32_t count, bool callback) {
    const SpinningBarConfig config(rdram, kConfig);
    config.centre(0) = static_cast<int32_t>(kCx);
    config.centre(1) = static_cast<int32_t>(kCy);
    config.centre(2) = static_cast<int32_t>(kCz);
    config.speed() = speed;
    config.first_npc() = kFirstId;
    config.npc_count() = count;
    config.callback() = callback ? handler_of(row.section).address : 0;
    for (int i = 0; i < kSpinningBarSoundEntries; ++i)
      guest::store<int32_t>(rdram, row.values.sound_table + 4 * static_cast<addr_t>(i), 0x100 + i);
    guest::store<uint32_t>(rdram, kArgs, kConfig);
  }
  int32_t step(const guest::CopyRow<SpinningBarCopy>& row, bool initial) {
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  static const guest::CopyRow<SpinningBarHandlerCopy>& handler_of(size_t section) {
    return *std::ranges::find_if(kSpinningBarEventHandlerCopies, [&](const auto& h) { return h.section == section; });
  }
  NpcRecord npc(int32_t id) const { return NpcRecord(rdram, npc_address(id)); }
  // Binds both families' sections and brings the row's in.
  void bring_in(const guest::CopyRow<SpinningBarCopy>& row) {
    guest::testing::bind_copy_sections<SpinningBarHandlerCopy>(kSpinningBarEventHandlerCopies);
    const auto sections = guest::testing::bind_copy_sections<SpinningBarCopy>(kRunSpinningNpcBarCopies);
    ASSERT_TRUE(guest::testing::expect_copy_entry<&RunSpinningNpcBar>(row, sections, kRunSpinningNpcBarSize));
  }

  const ScriptInstance script{rdram, kScript};
  const SpinningBarState state{rdram, kState};
  const PlayerRecord player = player_record(rdram);
};

TEST_F(SpinningBarCopiesTest, EachBarIsBuiltOncePlacesItsNpcsAlongItsSpokeAndSoundsEachTurn) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kRunSpinningNpcBarCopies) {
      const std::string where = "section " + std::to_string(row.section);
      bring_in(row);
      configure(row, 90, 3, false);
      // Out of the bar's reach: no passes.
      player.pos_x() = kCx + 300.0f;
      allocations.clear();
      sounds.clear();
      EXPECT_EQ(step(row, true), kScriptBlocked) << where;
      EXPECT_EQ(allocations, std::vector<uint32_t>{48}) << where;
      EXPECT_EQ(script.scratch(1), kState) << where;
      EXPECT_EQ(state.config(), kConfig) << where;
      EXPECT_EQ(state.first_npc(), kFirstId) << where;
      EXPECT_EQ(state.npc_count(), 3) << where;
      EXPECT_EQ(state.centre(2), kCz) << where;
      // Placed at angle 0 (toward -z), 20 apart; then turned a quarter.
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(npc(kFirstId + i).pos().x(), kCx, 1e-3f) << where << " npc " << i;
        EXPECT_EQ(npc(kFirstId + i).pos().y(), kCy) << where;
        EXPECT_NEAR(npc(kFirstId + i).pos().z(), kCz - 20.0f * static_cast<float>(i), 1e-3f) << where;
      }
      // Each faces the player: npc 2 at (100, -240) sees (400, -230), toward +x and a little
      // +z, at about 91.9 degrees.
      EXPECT_NEAR(npc(kFirstId + 2).yaw(), 91.909f, 0.2f) << where;
      EXPECT_EQ(state.angle(), 90.0f) << where;
      for (int frame = 2; frame <= 8; ++frame) {
        allocations.clear();
        sounds.clear();
        EXPECT_EQ(step(row, false), kScriptBlocked) << where;
        EXPECT_TRUE(allocations.empty()) << where;
        if (frame == 2) {
          // Placed at 90: toward +x.
          EXPECT_NEAR(npc(kFirstId + 1).pos().x(), kCx + 20.0f, 1e-3f) << where;
          EXPECT_NEAR(npc(kFirstId + 1).pos().z(), kCz, 1e-3f) << where;
        }
        EXPECT_EQ(state.angle(), static_cast<float>(90 * frame % 360)) << where << " frame " << frame;
        // The turn to 360 is stored as 0 with the sound of pass count 0 at the centre.
        EXPECT_EQ(sounds, (frame % 4 == 0 ? std::vector<Sound>{{0x100, kCx}} : std::vector<Sound>{}))
            << where << " frame " << frame;
      }
    }
  });
}

TEST_F(SpinningBarCopiesTest, ANegativeSpeedWrapsBelowZeroAndAFrozenFrameDoesNothing) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kRunSpinningNpcBarCopies[0];
    bring_in(row);
    configure(row, -30, 2, false);
    player.pos_x() = kCx + 300.0f;  // out of reach: no passes
    step(row, true);
    EXPECT_EQ(state.angle(), 330.0f);
    EXPECT_EQ(sounds, (std::vector<Sound>{{0x100, kCx}}));
    state.passes() = 3;
    data::time_freeze_mode(rdram) = 1;
    sounds.clear();
    npc(kFirstId + 1).pos().x() = 5.0f;
    EXPECT_EQ(step(row, false), kScriptBlocked);
    EXPECT_EQ(state.angle(), 330.0f);
    EXPECT_EQ(npc(kFirstId + 1).pos().x(), 5.0f);
    data::time_freeze_mode(rdram) = 0;
    for (int i = 0; i < 12; ++i)
      step(row, false);
    EXPECT_EQ(state.passes(), 3);
    // 330 - 12 x 30 = -30 (0 itself is kept): the second wrap, with the sound of three passes.
    EXPECT_EQ(state.angle(), 330.0f);
    EXPECT_EQ(sounds, (std::vector<Sound>{{0x103, kCx}}));
  });
}

TEST_F(SpinningBarCopiesTest, ASweepPastThePlayerCountsAPassAndSpeedsTheBarUp) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kRunSpinningNpcBarCopies) {
      const std::string where = "section " + std::to_string(row.section);
      bring_in(row);
      configure(row, 10, 3, true);
      // The player at bearing 45 within the reach of the last NPC (40 + 5): the spoke placed
      // at 10 (k - 1) crosses it on frame 6.
      for (int frame = 1; frame <= 6; ++frame) {
        step(row, frame == 1);
        EXPECT_EQ(state.passes(), frame < 6 ? 0 : 1) << where << " frame " << frame;
      }
      EXPECT_FLOAT_EQ(state.speed(), 10.0f * 1.12f) << where;
      EXPECT_NEAR(state.previous_difference(), 5.0f, 0.2f) << where;
      EXPECT_TRUE(actions.empty()) << where;
      // Out of reach nothing is counted.
      player.pos_x() = kCx + 40.0f;
      player.pos_z() = kCz - 40.0f;
      state.angle() = 30.0f;
      state.previous_difference() = 0.0f;
      for (int frame = 0; frame < 4; ++frame)
        step(row, false);
      EXPECT_EQ(state.passes(), 1) << where;
      player.pos_x() = kCx + 30.0f;
      player.pos_z() = kCz - 30.0f;
    }
  });
}

TEST_F(SpinningBarCopiesTest, TheTenthPassStartsTheGoalScriptAndTheBarCoastsHarmlessly) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kRunSpinningNpcBarCopies) {
      const std::string where = "section " + std::to_string(row.section);
      bring_in(row);
      configure(row, 10, 3, true);
      for (int frame = 1; frame <= 5; ++frame)
        step(row, frame == 1);
      state.passes() = 9;
      launched.clear();
      step(row, false);
      EXPECT_EQ(launched, std::vector<uint32_t>{handler_of(row.section).values.goal_script}) << where;
      EXPECT_EQ(ScriptInstance(rdram, kGoal).localWords(0), kFirstId) << where;
      EXPECT_EQ(ScriptInstance(rdram, kGoal).localWords(1), 3) << where;
      EXPECT_EQ(state.flags(), kSpinningBarNoContact) << where;
      // The frame's own event already slows it.
      EXPECT_FLOAT_EQ(state.speed(), 10.0f * 1.12f * 0.95f) << where;
      // No more contact or passes: the player inside the bar is not hurt.
      player.pos_y() = kCy;
      player.pos_x() = npc(kFirstId + 1).pos().x();
      player.pos_z() = npc(kFirstId + 1).pos().z();
      const float before = state.speed();
      step(row, false);
      EXPECT_TRUE(actions.empty()) << where;
      EXPECT_EQ(state.passes(), 10) << where;
      EXPECT_FLOAT_EQ(state.speed(), before * 0.95f) << where;
      player.pos_y() = kCy + 100.0f;
      player.pos_x() = kCx + 30.0f;
      player.pos_z() = kCz - 30.0f;
    }
  });
}

TEST_F(SpinningBarCopiesTest, ContactHurtsThePlayerAndTurnsTheBarBack) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      float dy;  // player above the NPC
      uint8_t ability, ability_partner;
      uint32_t player_flags;
      int8_t action;
      bool hurt;
    };
    // Heights within 0.8 x 30 = 24 touch; partner 4's ability lowers the player by 10, partner
    // 8's tests the partner's height (at the NPC's).
    const Case cases[] = {
        {"touching", 20.0f, 0, 0, 0, 0, true},
        {"too high", 24.0f, 0, 0, 0, 0, false},
        {"lowered by partner 4", 30.0f, 1, 4, 0, 0, true},
        {"partner 8's height", 60.0f, 1, 8, 0, 0, true},
        {"ability state 2 keeps the player's height", 30.0f, 2, 4, 0, 0, false},
        {"untouchable", 0.0f, 0, 0, 0x8000, 0, false},
        {"already hurt", 0.0f, 0, 0, 0, 21, false},
    };
    for (const auto& row : kRunSpinningNpcBarCopies) {
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        bring_in(row);
        configure(row, 10, 3, true);
        player.pos_x() = kCx + 300.0f;
        player.flags() = 0;
        player.action_state() = 0;
        step(row, true);
        state.passes() = 7;
        // On NPC 1 as the next frame places it (angle 10).
        const float a = 10.0f * static_cast<float>(M_PI) / 180.0f;
        player.pos_x() = kCx + std::sin(a) * 20.0f;
        player.pos_z() = kCz - std::cos(a) * 20.0f;
        player.pos_y() = kCy + c.dy;
        player.flags() = c.player_flags;
        player.action_state() = c.action;
        npc(kPartnerId).pos().y() = kCy;
        partner_action(rdram).partner_ability_active() = c.ability;
        partner_action(rdram).partner_ability_id() = c.ability_partner;
        encounter_status(rdram).grace_countdown() = 0;
        actions.clear();
        sounds.clear();
        step(row, false);
        EXPECT_EQ(actions, (c.hurt ? std::vector<int32_t>{21} : std::vector<int32_t>{})) << where;
        if (!c.hurt) {
          EXPECT_EQ(state.passes(), 7) << where;
          EXPECT_FLOAT_EQ(state.speed(), 10.0f) << where;
          continue;
        }
        EXPECT_EQ(player.hazard_kind(), 3) << where;
        EXPECT_EQ(encounter_status(rdram).grace_countdown(), 45) << where;
        EXPECT_EQ(player.blink_timer(), 45) << where;
        EXPECT_EQ(player.safe_pos_x(), static_cast<int16_t>(std::trunc(player.pos_x()))) << where;
        EXPECT_EQ(player.safe_pos_z(), static_cast<int16_t>(std::trunc(player.pos_z()))) << where;
        EXPECT_EQ(sounds, (std::vector<Sound>{{232, player.pos_x()}})) << where;
        EXPECT_EQ(state.passes(), 0) << where;
        EXPECT_FLOAT_EQ(state.speed(), -10.0f) << where;
      }
    }
  });
}

// With no NPCs the bar's reach and bearing are the owner's.
TEST_F(SpinningBarCopiesTest, ABarWithoutNpcsMeasuresByItsOwner) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kRunSpinningNpcBarCopies[0];
    bring_in(row);
    configure(row, 10, 0, false);
    // The player at bearing 45, 20 out: within the owner's reach of 25 + 5.
    player.pos_x() = kCx + 14.142f;
    player.pos_z() = kCz - 14.142f;
    const auto owner_at = [&](float degrees) {
      const float a = degrees * static_cast<float>(M_PI) / 180.0f;
      npc(kOwnerId).pos().set(kCx + 25.0f * std::sin(a), kCy, kCz - 25.0f * std::cos(a));
    };
    owner_at(30.0f);
    step(row, true);
    EXPECT_EQ(state.passes(), 0);
    EXPECT_NEAR(state.previous_difference(), -15.0f, 0.3f);
    owner_at(60.0f);
    step(row, false);
    EXPECT_EQ(state.passes(), 1);
    // Out of the owner's reach nothing counts.
    owner_at(30.0f);
    step(row, false);
    player.pos_x() = kCx + 28.0f;
    player.pos_z() = kCz - 28.0f;
    owner_at(60.0f);
    step(row, false);
    EXPECT_EQ(state.passes(), 1);
  });
}

TEST_F(SpinningBarCopiesTest, EachHandlerCopyActsOnItsEvents) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<SpinningBarHandlerCopy>(kSpinningBarEventHandlerCopies);
    struct Case {
      const char* name;
      int32_t event, flags, passes, configured;
      float speed, want_speed;
      int32_t want_flags;
      bool launches;
    };
    const Case cases[] = {
        {"pass", 1, 0, 4, 10, 10.0f, 11.2f, 0, false},
        {"tenth pass", 1, 0, 10, 10, 10.0f, 11.2f, 2, true},
        {"hit turns back", 2, 0, 0, -6, 13.44f, -6.0f, 0, false},
        {"hit of a reversed bar", 2, 0, 0, 6, -8.0f, 6.0f, 0, false},
        {"hit of a still bar", 2, 0, 0, 6, 0.0f, 0.0f, 0, false},
        {"frame", 0, 0, 0, 6, 8.0f, 8.0f, 0, false},
        {"frame coasting", 0, 2, 10, 6, 8.0f, 7.6f, 2, false},
        {"other event", 3, 2, 10, 6, 8.0f, 8.0f, 2, false},
    };
    for (const auto& row : kSpinningBarEventHandlerCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&spinning_bar_event_handler>(row, sections, kSpinningBarEventHandlerSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        SpinningBarConfig(rdram, kConfig).speed() = c.configured;
        state.config() = kConfig;
        state.flags() = c.flags;
        state.passes() = c.passes;
        state.speed() = c.speed;
        state.first_npc() = kFirstId;
        state.npc_count() = 5;
        launched.clear();
        guest::call_copy<&spinning_bar_event_handler>(rdram, row.address, state, c.event);
        EXPECT_FLOAT_EQ(state.speed(), c.want_speed) << where;
        EXPECT_EQ(state.flags(), c.want_flags) << where;
        EXPECT_EQ(launched, (c.launches ? std::vector<uint32_t>{row.values.goal_script} : std::vector<uint32_t>{}))
            << where;
        if (c.launches) {
          EXPECT_EQ(ScriptInstance(rdram, kGoal).localWords(0), kFirstId) << where;
          EXPECT_EQ(ScriptInstance(rdram, kGoal).localWords(1), 5) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace spinning_bar_test
}  // namespace game

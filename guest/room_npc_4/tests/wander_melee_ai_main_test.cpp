// The wandering melee root and its jan variant, called directly on a laid-out NPC (no room's
// copy has a known address): the reset, the melee trigger against the companion's reach, the
// handlers of the state table run in its order (the base game's handlers and the jan
// loiter recorded by stand-ins at their addresses), and a whole swing frame by frame.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_states_testing/behaviour_root.h"
#include "room_npc_4/melee_attack.h"
#include "room_npc_4/wander_melee.h"

namespace game {
namespace wander_melee_ai_main_test {
namespace {

using guest::addr_t;
using testing::check_handler_arguments;
using testing::handler_calls;
using testing::HandlerCalls;
using testing::RootFrame;

constexpr addr_t kNpc = 0x80300800;
constexpr addr_t kAnimations = 0x80300500;
constexpr addr_t kCompanion = 0x80301000;
constexpr addr_t kPlayer = 0x80301200;
constexpr addr_t kFacingSplit = 0x80301400;
constexpr addr_t kLoiterStart = 0x80440000, kLoiter = 0x80440100;  // the jan room's copies, stood in for

// The handlers the stand-ins record, by index.
enum : int {
  kRoamBegin,
  kRoam,
  kPauseBegin,
  kPause,
  kNoticeBegin,
  kNotice,
  kPursueBegin,
  kPursue,
  kLoseTrack,
  kWaitResume,
  kLoiterStartRun,
  kLoiterRun,
  kHandlers
};

struct Family {
  using Copy = WanderMeleeRootCopy;
  static constexpr RootFrame kFrame{0x80300000, 0x80300C00, 0x80300600, 65.0f, 0x80300400, 0x80300D00};
  static constexpr int kCallees = kHandlers;
  static void check_arguments(int handler, uint8_t* rdram, const recomp_context* ctx,
                              std::vector<std::string>& faults) {
    check_handler_arguments(handler, rdram, ctx, kFrame, faults, handler == kWaitResume);
  }
};

EnemyRecord find_companion(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 5);
  return EnemyRecord(rdram, kCompanion);
}
std::vector<int32_t> emote_frames;
void emote(guest::Rdram, int32_t kind, addr_t, int32_t, float, float, float, float, int32_t frames, addr_t) {
  EXPECT_EQ(kind, 3);
  emote_frames.push_back(frames);
}

class WanderMeleeRoot : public testing::BehaviourRootTest<Family> {
 protected:
  void SetUp() override {
    BehaviourRootTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    const auto stand_ins = testing::recording_stand_ins<Family>();
    const addr_t handlers[] = {call::enemy_ai_roam_begin.address,
                               call::enemy_ai_roam.address,
                               call::enemy_ai_pause_begin.address,
                               call::enemy_ai_pause.address,
                               call::enemy_ai_notice_begin.address,
                               call::enemy_ai_notice.address,
                               call::enemy_ai_pursue_begin.address,
                               call::enemy_ai_pursue.address,
                               call::enemy_ai_lose_track.address,
                               call::enemy_ai_wait_resume.address,
                               kLoiterStart,
                               kLoiter};
    for (int i = 0; i < kHandlers; ++i)
      recomp::overlays::replace_function(handlers[i], stand_ins[static_cast<size_t>(i)]);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&testing::find_npc_stand_in<4, kNpc>>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_companion>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&emote>);
  }
  // The NPC at (14.5, -20, 3) facing the camera's way (its side 90, toward +x), its swing
  // of wind-up 3, strike 2 and recovery 9; the companion's reach 40 and half-arc 30; the
  // player far off.
  void lay_out(int32_t state) {
    lay_out_ground_scene(state, kAnimations, kNpc);
    enemy.ai_flags() = 0;
    npc.yaw() = 0.0f;
    npc.turn_angle() = 0;
    enemy.vars(kMeleeWindupWord) = 3;
    enemy.vars(kMeleeStrikeWord) = 2;
    enemy.vars(kMeleeRecoveryWord) = 9;
    companion.vars(kMeleeReachWord) = 40;
    companion.vars(kMeleeArcWord) = 30;
    data::active_camera_index(rdram) = 1;
    cameras(rdram, 1).yaw() = 0.0f;
    player_record_ptr.pointer(rdram) = kPlayer;
    place_player(500.0f);
    partner_action(rdram).partner_ability_id() = 0;
    guest::store<double>(rdram, kFacingSplit, 180.0);
    handler_calls<Family> = HandlerCalls{};
    emote_frames.clear();
  }
  void place_player(float dx) {
    const PlayerRecord player(rdram, kPlayer);
    player.pos_x() = 14.5f + dx, player.pos_y() = -20.0f, player.pos_z() = 3.0f;
  }
  int32_t wander(bool initial) { return WanderMeleeAI_Main(rdram, {kFacingSplit}, script, initial); }
  int32_t rader_azu(bool initial) {
    return RaderAzuAI_Main(rdram, {kFacingSplit, kLoiterStart, kLoiter}, script, initial);
  }

  const ScriptInstance script{rdram, Family::kFrame.script};
  const EnemyRecord enemy{rdram, Family::kFrame.enemy};
  const EnemyRecord companion{rdram, kCompanion};
  const NpcRecord npc{rdram, kNpc};
};

// Every state of the table runs its handlers in order, the second of a pair whatever the
// first set; the jan variant loiters in states 2 and 3; states without handlers run none.
TEST_F(WanderMeleeRoot, EachStateRunsItsHandlersInTheTablesOrder) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t state;
      std::vector<int> wander, jan;
    };
    const Case cases[] = {
        {0, {kRoamBegin, kRoam}, {kRoamBegin, kRoam}},
        {1, {kRoam}, {kRoam}},
        {2, {kPauseBegin, kPause}, {kLoiterStartRun, kLoiterRun}},
        {3, {kPause}, {kLoiterRun}},
        {10, {kNoticeBegin, kNotice}, {kNoticeBegin, kNotice}},
        {11, {kNotice}, {kNotice}},
        {12, {kPursueBegin, kPursue}, {kPursueBegin, kPursue}},
        {13, {kPursue}, {kPursue}},
        {14, {kLoseTrack}, {kLoseTrack}},
        {99, {kWaitResume}, {kWaitResume}},
        {5, {}, {}},
        {50, {}, {}},
        {120, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
      for (const bool jan : {false, true}) {
        const std::string where = std::string(jan ? "jan" : "wander") + " state " + std::to_string(c.state);
        lay_out(c.state);
        // The first handler of a pair sets a state nothing names: the second runs still.
        handler_calls<Family>.sets = {
            {kRoamBegin, 77}, {kPauseBegin, 77}, {kNoticeBegin, 77}, {kPursueBegin, 77}, {kLoiterStartRun, 77}};
        EXPECT_EQ(jan ? rader_azu(false) : wander(false), kScriptBlocked) << where;
        expect_calls(jan ? c.jan : c.wander, where);
        EXPECT_EQ(npc.state_timer(), 12) << where << ": the root itself leaves the NPC";
      }
    }
  });
}

// The first call resets the NPC (timer, idle animation, the floor flags from the
// territory, no hop) and roams; a suspend request parks it in 99 to resume in 0.
TEST_F(WanderMeleeRoot, FirstCallAndSuspendRequestResetTheNpc) {
  EXPECT_CHILD_OK([&] {
    for (const int32_t airborne : {0, 1}) {
      lay_out(3);
      enemy.vars(kMeleePhaseWord) = 4;
      testing::detection_block(rdram, Family::kFrame).airborne() = airborne;
      EXPECT_EQ(wander(true), kScriptBlocked);
      expect_calls({kRoamBegin, kRoam}, "first call");
      EXPECT_EQ(npc.state_timer(), 0);
      EXPECT_EQ(npc.animation(), 0x00C30000u);
      EXPECT_EQ(npc.flags(), airborne ? 0x00000009u : 0x00000201u);
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), 0);
    }
    lay_out(32);
    enemy.vars(kMeleePhaseWord) = 3;
    enemy.ai_flags() = 0x2004;
    place_player(20.0f);  // in reach, but a parked NPC does not swing
    EXPECT_EQ(wander(false), kScriptBlocked);
    expect_calls({kWaitResume}, "suspend request");
    EXPECT_EQ(ai_state(script), kAiWaitResume);
    EXPECT_EQ(ai_counter(script), 0);
    EXPECT_EQ(enemy.ai_flags(), 0x2000u);
    EXPECT_EQ(enemy.vars(kMeleePhaseWord), 0);
    EXPECT_EQ(npc.animation(), 0x00C30000u);
  });
}

// The player within reach on the NPC's side starts the swing from any state below 30 with
// no swing under way; the swing of wind-up 3, strike 2 and recovery 9 shows the wind-up
// from its first frame, the strike from its third, the idle pose and the emote (8 frames)
// from its fourth, and ends in the chase start on its twelfth.
TEST_F(WanderMeleeRoot, PlayerInReachStartsTheSwingThatRunsItsFrames) {
  EXPECT_CHILD_OK([&] {
    struct Trigger {
      int32_t state;
      int32_t phase;
      float dx;
      bool swings;
    };
    const Trigger triggers[] = {{1, 0, 20.0f, true},   {14, 0, 40.0f, true}, {-1, 0, 20.0f, true}, {1, 0, 40.5f, false},
                                {1, 0, -20.0f, false}, {1, 2, 20.0f, false}, {99, 0, 20.0f, false}};
    for (const Trigger& t : triggers) {
      const std::string where = "state " + std::to_string(t.state) + " dx " + std::to_string(t.dx);
      lay_out(t.state);
      enemy.vars(kMeleePhaseWord) = t.phase;
      place_player(t.dx);
      wander(false);
      EXPECT_EQ(ai_state(script) == kMeleeWindup, t.swings) << where;
      if (t.swings)
        expect_calls({}, where);
    }
    lay_out(1);
    place_player(20.0f);
    struct Frame {
      uint32_t animation;
      int32_t phase, state;
    };
    constexpr uint32_t kWindupPose = 0x00C30008, kStrikePose = 0x00C30009, kIdle = 0x00C30000;
    const Frame frames[] = {{kWindupPose, 2, 31}, {kWindupPose, 2, 31}, {kStrikePose, 3, 32}, {kIdle, 4, 33},
                            {kIdle, 4, 33},       {kIdle, 4, 33},       {kIdle, 4, 33},       {kIdle, 4, 33},
                            {kIdle, 4, 33},       {kIdle, 4, 33},       {kIdle, 4, 33},       {kIdle, 0, 12}};
    for (size_t f = 0; f < std::size(frames); ++f) {
      const std::string where = "frame " + std::to_string(f + 1);
      wander(false);
      EXPECT_EQ(npc.animation(), frames[f].animation) << where;
      EXPECT_EQ(enemy.vars(kMeleePhaseWord), frames[f].phase) << where;
      EXPECT_EQ(ai_state(script), frames[f].state) << where;
      EXPECT_EQ(emote_frames, (f >= 3 ? std::vector<int32_t>{8} : std::vector<int32_t>{})) << where;
    }
    expect_calls({}, "the swing runs no base handler");
  });
}

}  // namespace
}  // namespace wander_melee_ai_main_test
}  // namespace game

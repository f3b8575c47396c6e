// The victory celebration stepped frame by frame: the star points awarded over a table of
// totals against a model of the award, the pose and its scripts, the walk-off with its fade
// into the end of the battle, and the level-up's refill and darkening.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_core/battle_celebration.h"
#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "battle_core/battle_state_draws.h"
#include "battle_core/battle_states.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "effects_maps/effect_spawn.h"
#include "entities_models/models.h"
#include "player_data/player_stats.h"
#include "script_interpreter/script_instance.h"

namespace game::battle_testing {
namespace {

constexpr addr_t kSound = call::sound_start.address, kMusic = call::music_set_song.address,
                 kPreset = call::btl_cam_use_preset_unless_locked.address,
                 kMoveDone = call::btl_cam_is_move_done.address, kStartMove = call::btl_cam_start_move.address,
                 kSetParams = call::btl_cam_set_params.address, kLaunch = call::launch_script.address,
                 kLive = call::is_script_id_live.address, kStop = call::stop_scripts_with_id.address,
                 kNumbers = effects::spawn_effect_40.address, kTintMode = call::all_models_set_tint_mode.address,
                 kBlend = call::set_model_blend_color.address, kAnim = call::change_actor_part_anim.address,
                 kFront = call::screen_overlay_set_front.address, kLoad = call::load_rom_range.address;
constexpr addr_t kScripts = 0x801B0000;  // the stand-in's script records

int32_t move_done = 1;
std::set<int32_t> live_ids;
int32_t next_script = 0;
// A script record of its own for each launch, its id 500 and up.
void stand_in_launch(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kLaunch);
  const ScriptInstance script(rdram, kScripts + 0x200u * static_cast<uint32_t>(next_script));
  script.scriptId() = 500 + next_script++;
  script.ownerActorId() = -1;
  live_ids.insert(script.scriptId());
  ctx->r2 = static_cast<int32_t>(script.address());
}
void stand_in_move_done(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kMoveDone);
  ctx->r2 = move_done;
}
void stand_in_live(uint8_t*, recomp_context* ctx) { ctx->r2 = live_ids.contains(static_cast<int32_t>(ctx->r4)); }

class CelebrationTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    move_done = 1;
    live_ids.clear();
    next_script = 0;
    for (const addr_t at :
         {kSound, kMusic, kPreset, kStartMove, kSetParams, kStop, kNumbers, kTintMode, kBlend, kAnim, kFront})
      stand_in(at, recorder(at));
    stand_in(kLaunch, stand_in_launch);
    stand_in(kMoveDone, stand_in_move_done);
    stand_in(kLive, stand_in_live);
    clear(kScripts, 0x2000);
    player = make_actor(-95.7f, 0.4f, 12.9f);
    battle().player_actor() = player.address();
    battle_state(rdram) = kBattleStateCelebration;
    battle_substate(rdram) = 0;
    btl_celebration_frames(rdram) = 55;
    current_model_byte(rdram) = alloc(4);
    stats().level() = 5;
    stats().star_points() = 0;
  }
  static recomp_func_t* recorder(addr_t at) {
    static const std::map<addr_t, recomp_func_t*> table = {
        {kSound, record_only<kSound>},         {kMusic, record_only<kMusic>},         {kPreset, record_only<kPreset>},
        {kStartMove, record_only<kStartMove>}, {kSetParams, record_only<kSetParams>}, {kStop, record_only<kStop>},
        {kNumbers, record_only<kNumbers>},     {kTintMode, record_only<kTintMode>},   {kBlend, record_only<kBlend>},
        {kAnim, record_only<kAnim>},           {kFront, record_only<kFront>}};
    return table.at(at);
  }
  BattleActor make_actor(float x, float y, float z) {
    const addr_t at = alloc(BattleActor::kSize);
    clear(at, BattleActor::kSize);
    const BattleActor a(rdram, at);
    a.position().set(x, y, z);
    a.flags() = 0x0C000000 | 0x10;
    return a;
  }
  PlayerStatsRecord stats() { return player_stats(rdram); }
  void frame() {
    call::btl_state_update_celebration(rdram);
    call::btl_state_draw_celebration(rdram);
  }
  // Frames until the sub-state is `to`, at most `limit`.
  int run_until(int32_t to, int limit = 400) {
    int n = 0;
    while (battle_substate(rdram) != to && n < limit) {
      frame();
      ++n;
    }
    EXPECT_EQ(battle_substate(rdram), to);
    return n;
  }
  std::vector<int32_t> args(addr_t at, int i) {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(at))
      out.push_back(c.arg(i));
    return out;
  }
  BattleActor player{nullptr, 0};
};

// The award as described: a twentieth of the points a frame, the star points' limits
// checked every frame.
struct AwardModel {
  int left, step, pending, stars, level, level_up = 0, sounds = 0, frames = 0;
  AwardModel(int earned, int held, int lvl)
      : left(100 * earned), step(100 * earned / 20), pending(earned), stars(held), level(lvl) {}
  void run() {
    for (;;) {
      if (pending != 0) {
        ++frames;
        left -= step;
        const int after = left / 100;
        stars += pending - after;
        sounds += pending - after > 0;
        pending = after;
      }
      if (level >= 27)
        stars = 0;
      if (stars >= 100) {
        level_up = 1;
        stars -= 100;
      }
      if (level + level_up == 27)
        stars = 0;
      if (pending == 0)
        return;
    }
  }
};

TEST_F(CelebrationTest, TheStarPointsAreAwardedOverTwentyFramesAndALevelIsCompletedOnlyBelowTheTop) {
  const struct {
    const char* name;
    int8_t earned, held, level;
    int32_t song;
  } cases[] = {
      {"nothing earned", 0, 50, 5, 139},     {"a few", 13, 0, 5, 139},      {"one completes a level", 1, 99, 5, 142},
      {"past two hundred", 120, 99, 5, 142}, {"top level", 30, 0, 27, 139}, {"a level-up to the top", 30, 90, 26, 142},
      {"exactly a level", 40, 60, 9, 142}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    battle_substate(rdram) = 0;
    battle().reward_count() = c.earned;
    battle().pending_points() = 1;  // the counter is still adding
    battle().flags2() = 0;
    stats().star_points() = c.held;
    stats().level() = c.level;
    player.flags() = 0x0C000010;
    recorded().clear();
    frame();
    EXPECT_EQ(battle_substate(rdram), 0);
    EXPECT_TRUE(recorded().empty());
    battle().pending_points() = 0;
    move_done = 0;
    frame();  // the start
    EXPECT_EQ(player.flags(), 0x04000010u);
    EXPECT_EQ(btl_celebration_points_left(rdram), 100 * c.earned);
    EXPECT_EQ(battle().flags2(), BattleRecord::kCounterCentred);
    EXPECT_EQ(args(kMusic, 1), (std::vector<int32_t>{c.song}));
    EXPECT_EQ(args(kPreset, 0), (std::vector<int32_t>{23}));
    frame();
    frame();  // waits for the camera
    EXPECT_EQ(battle_substate(rdram), 1);
    move_done = 1;
    frame();
    ASSERT_EQ(battle_substate(rdram), 2);
    EXPECT_EQ(calls_to(kLoad).back().word[0], 0x7A89A0u);
    EXPECT_EQ(calls_to(kLoad).back().word[2], 0x802A1000u);
    EXPECT_EQ(player.script_id(1), next_script - 1 + 500);
    EXPECT_EQ(ScriptInstance(rdram, player.script(1)).ownerActorId(), 0);
    EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x802842B0u);

    AwardModel model(c.earned, c.held, c.level);
    model.run();
    recorded().clear();
    frame();  // one frame's wait before the award
    int award_frames = 0;
    for (int n = 0; n < 100 && battle().reward_count() != 0; ++n) {
      frame();
      ++award_frames;
    }
    run_until(3);
    EXPECT_EQ(award_frames, model.frames);
    if (c.earned >= 20) {
      EXPECT_EQ(award_frames, 20);  // smaller totals end once less than a point is left
    }
    EXPECT_EQ(stats().star_points(), model.stars);
    EXPECT_EQ(btl_celebration_level_up(rdram), model.level_up);
    EXPECT_EQ(static_cast<int>(calls_to(kSound).size()), model.sounds);
    EXPECT_EQ(btl_celebration_points_done(rdram), 1);
    EXPECT_EQ(battle().situation(), 5);
    EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x80284EBCu);
    EXPECT_EQ(player.flags(), 0x10u);
    const int pose = run_until(model.level_up ? 4 : 20);
    EXPECT_EQ(pose, 41);
  }
}

TEST_F(CelebrationTest, ThePoseStartsThePartnersTurnScriptAndTheWalkOffFadesIntoTheEndOfTheBattle) {
  BattleActor partner = make_actor(-50.0f, 0.0f, 0.0f);
  battle().partner_actor() = partner.address();
  partner.script_source(1) = 0x80199990;
  stats().current_partner() = 3;
  btl_partner_victory_anims(rdram, 3) = 0x00070011;
  battle().reward_count() = 0;
  run_until(3);
  EXPECT_EQ(partner.flags(), 0x10u);
  EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x80199990u);
  EXPECT_EQ(ScriptInstance(rdram, partner.script(1)).ownerActorId(), 0x100);
  run_until(20);

  // A or B cuts the wait short; without them it lasts until frame 99 of the state.
  recorded().clear();
  btl_celebration_frames(rdram) = 30;
  frame();
  EXPECT_EQ(battle_substate(rdram), 20);
  battle().buttons_pressed() = 0x4000;
  frame();
  battle().buttons_pressed() = 0;
  ASSERT_EQ(battle_substate(rdram), 21);
  EXPECT_EQ(args(kMusic, 1), (std::vector<int32_t>{-1}));
  EXPECT_EQ(args(kMusic, 3), (std::vector<int32_t>{1500}));
  const auto params = calls_to(kSetParams);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>(params[0].word.begin(), params[0].word.end()),
            (std::vector<uint32_t>{1, 270, 100, 8, 0, 9216, 0, 100}));
  EXPECT_EQ(args(kAnim, 2), (std::vector<int32_t>{0x30009, 0x00070011}));
  EXPECT_EQ(args(kAnim, 0), (std::vector<int32_t>{0, 0x100}));

  recorded().clear();
  std::vector<int32_t> fades;
  const int walk = run_until(22);
  for (const Recorded& f : calls_to(kFront))
    fades.push_back(static_cast<int32_t>(f.farg(1)));
  EXPECT_EQ(walk, 14);  // 13 steps of the fade to 255, then the frame that sees it (no longer drawn)
  EXPECT_EQ(fades, (std::vector<int32_t>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255}));
  EXPECT_EQ(args(kAnim, 2), (std::vector<int32_t>{0x10004}));
  // Six frames of the pose, then 4.0 a frame to the right facing the camera.
  EXPECT_FLOAT_EQ(player.position().x(), -95.7f + 4.0f * 9);
  EXPECT_FLOAT_EQ(partner.position().x(), -50.0f + 4.0f * 9);
  EXPECT_EQ(player.yaw(), 0.0f);

  live_ids = {player.script_id(1)};  // the partner's script has ended
  recorded().clear();
  frame();
  EXPECT_EQ(args(kStop, 0), (std::vector<int32_t>{player.script_id(1)}));
  EXPECT_EQ(battle_state(rdram), 32);
  EXPECT_EQ(battle_substate(rdram), 2);
}

TEST_F(CelebrationTest, TheMusicKeepsPlayingWhenTheBattleAsksForIt) {
  battle().reward_count() = 0;
  run_until(20);
  battle().flags2() = battle().flags2() | 0x2000000;
  recorded().clear();
  btl_celebration_frames(rdram) = 99;
  frame();
  EXPECT_EQ(battle_substate(rdram), 21);
  EXPECT_TRUE(calls_to(kMusic).empty());
}

TEST_F(CelebrationTest, ALevelUpRaisesTheLevelRefillsHpFpAndStarPowerAndDarkensTheWorld) {
  battle_substate(rdram) = 4;
  stats().level() = 8;
  stats().hp() = 3;
  stats().max_hp() = 20;
  stats().fp() = 1;
  stats().max_fp() = 15;
  stats().star_power_bars() = 3;
  stats().star_power() = 100;
  btl_celebration_frames(rdram) = 97;
  frame();
  frame();
  EXPECT_EQ(battle_substate(rdram), 4);  // the 99th frame of the state is not yet reached
  frame();
  ASSERT_EQ(battle_substate(rdram), 5);
  EXPECT_EQ(stats().level(), 9);
  EXPECT_EQ(calls_to(kLoad).back().word[0], 0x79EF40u);
  EXPECT_EQ(args(kSound, 0), (std::vector<int32_t>{static_cast<int32_t>(0x80000008u)}));
  EXPECT_EQ(args(kPreset, 0), (std::vector<int32_t>{2}));
  EXPECT_EQ(args(kStartMove, 0), (std::vector<int32_t>{5}));
  recorded().clear();
  frame();
  EXPECT_EQ(btl_celebration_script_id(rdram), next_script - 1 + 500);
  EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x80284880u);
  EXPECT_EQ(guest::load<uint8_t>(rdram, current_model_byte(rdram)), 1);
  EXPECT_EQ(args(kTintMode, 0), (std::vector<int32_t>{1}));
  recorded().clear();
  const int refill = run_until(7);
  EXPECT_EQ(refill, 26);
  EXPECT_EQ(stats().hp(), 20);
  EXPECT_EQ(stats().fp(), 15);
  EXPECT_EQ(stats().star_power(), 3 * 256);
  const auto numbers = calls_to(kNumbers);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].arg(0), 0);
  EXPECT_FLOAT_EQ(numbers[0].farg(1), -95.0f);
  EXPECT_FLOAT_EQ(numbers[0].farg(2), 35.0f);
  EXPECT_FLOAT_EQ(numbers[0].farg(3), 12.0f);
  EXPECT_EQ(numbers[0].arg(4), 20);
  EXPECT_EQ(numbers[1].arg(0), 1);
  EXPECT_FLOAT_EQ(numbers[1].farg(1), -75.0f);
  EXPECT_FLOAT_EQ(numbers[1].farg(2), 25.0f);
  EXPECT_EQ(numbers[1].arg(4), 15);
  EXPECT_EQ(args(kBlend, 3), (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160}));
}

}  // namespace
}  // namespace game::battle_testing

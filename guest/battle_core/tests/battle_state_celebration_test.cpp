// The victory celebration stepped frame by frame: the star points awarded over a table of
// totals against a model of the award, the pose and its scripts, the walk-off with its fade
// into the end of the battle, and the level-up's refill and darkening.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_actors/celebration_choice.h"
#include "battle_core/battle_celebration.h"
#include "battle_core/battle_state_draws.h"
#include "battle_core/battle_states.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/models.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"

namespace game::battle_testing {
namespace battle_state_celebration_test {
namespace {

// These must be compile-time constants, since the addresses serve as template arguments of
// record_only as well as keys for looking up the recorded calls.
constexpr addr_t kSound = call::sound_start.address, kMusic = call::music_set_song.address,
                 kPreset = call::btl_cam_use_preset_unless_locked.address,
                 kMoveDone = call::btl_cam_is_move_done.address, kStartMove = call::btl_cam_start_move.address,
                 kSetParams = call::btl_cam_set_params.address, kLaunch = call::launch_script.address,
                 kLive = call::is_script_id_live.address, kStop = call::stop_scripts_with_id.address,
                 kNumbers = effects::spawn_effect_40.address, kTintMode = call::all_models_set_tint_mode.address,
                 kBlend = call::set_model_blend_color.address, kAnim = call::change_actor_part_anim.address,
                 kFront = call::screen_overlay_set_front.address, kLoad = call::load_rom_range.address;
// Records lie 0x200 bytes apart and SetUp clears 0x2000 bytes from here, which covers 16 launches
// in one test.
constexpr addr_t kScripts = 0x801B0000;  // the stand-in's script records

int32_t move_done = 1;
// A launched id stays live until a test takes it out; nothing here ends a script by itself.
std::set<int32_t> live_ids;
int32_t next_script = 0;
// A script record of its own for each launch, its id 500 and up.
void stand_in_launch(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kLaunch);
  // The third launch, for example, gets the record at 0x801B0400 and the id 502. The tests find
  // the newest id as next_script - 1 + 500.
  const ScriptInstance script(rdram, kScripts + 0x200u * static_cast<uint32_t>(next_script));
  script.scriptId() = 500 + next_script++;
  // The owner starts at -1 because 0 is the player's id: in a cleared record a forgotten owner
  // would look like the right one.
  script.ownerActorId() = -1;
  live_ids.insert(script.scriptId());
  // The guest's return register holds the address as a sign-extended 32-bit value, hence the
  // signed cast.
  ctx->r2 = static_cast<int32_t>(script.address());
}
void stand_in_move_done(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kMoveDone);
  ctx->r2 = move_done;
}
void stand_in_live(uint8_t*, recomp_context* ctx) { ctx->r2 = live_ids.contains(static_cast<int32_t>(ctx->r4)); }

// The HUD elements as the level-up screen sees them.
struct HudElementModel {
  // What the code under test has made of one element. Bit 2 of flags hides it, as look() reads it,
  // and destroyed is a mark instead of a removal so that destroyed elements can still be counted.
  uint32_t script = 0;
  int32_t x = 0, y = 0;
  uint32_t flags = 0;
  bool destroyed = false;
};
std::map<int32_t, HudElementModel> hud;
// Ids start at 1, so an id of 0 read from cleared guest memory does not name an element.
int32_t next_hud = 1;
void hud_alloc(uint8_t*, recomp_context* ctx) {
  hud[next_hud] = {static_cast<uint32_t>(ctx->r4)};
  ctx->r2 = next_hud++;
}
// at() throws for an id that was never allocated, so a stray id fails the test instead of quietly
// creating an element.
HudElementModel& element(recomp_context* ctx) { return hud.at(static_cast<int32_t>(ctx->r4)); }
void hud_set_pos(uint8_t*, recomp_context* ctx) {
  element(ctx).x = static_cast<int32_t>(ctx->r5);
  element(ctx).y = static_cast<int32_t>(ctx->r6);
}
void hud_get_pos(uint8_t* rdram, recomp_context* ctx) {
  // The position goes back through two guest pointers, r5 for x and r6 for y, and not through the
  // return register.
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r5), element(ctx).x);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r6), element(ctx).y);
}
void hud_add_flags(uint8_t*, recomp_context* ctx) { element(ctx).flags |= static_cast<uint32_t>(ctx->r5); }
void hud_remove_flags(uint8_t*, recomp_context* ctx) { element(ctx).flags &= ~static_cast<uint32_t>(ctx->r5); }
void hud_change_script(uint8_t*, recomp_context* ctx) { element(ctx).script = static_cast<uint32_t>(ctx->r5); }
void hud_destroy(uint8_t*, recomp_context* ctx) { element(ctx).destroyed = true; }
void hud_current_script(uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<int32_t>(element(ctx).script); }
// The elements drawn, in order, with the tint each had.
struct Drawn {
  // The tint is copied at the time of the draw, so a later change of tint does not alter the
  // record.
  int32_t id, tint;
  bool operator==(const Drawn&) const = default;
};
std::vector<Drawn> drawn;
std::map<int32_t, int32_t> tints;
void hud_tint(uint8_t*, recomp_context* ctx) { tints[static_cast<int32_t>(ctx->r4)] = static_cast<int32_t>(ctx->r5); }
void hud_draw(uint8_t*, recomp_context* ctx) {
  const int32_t id = static_cast<int32_t>(ctx->r4);
  // An element that was never tinted reads as 0 here, which is how the banner appears in the
  // expected draws.
  drawn.push_back({id, tints[id]});
}
// The width reported for any message, set by the test that needs a certain window size.
int32_t measured_width = 0;
void stand_in_measure(uint8_t*, recomp_context* ctx) { ctx->r2 = measured_width; }

constexpr addr_t kBoxes = call::btl_draw_celebration_choice_boxes.address, kDraw3d = call::hud_element_draw_3d.address,
                 kDraw3dBatched = call::hud_element_draw_3d_batched.address, kTurn = call::hud_element_turn.address;
constexpr addr_t kWindowSetup = call::window_setup.address, kWindowUpdate = call::window_queue_update_fn.address,
                 kConfetti = effects::spawn_confetti.address, kZoom = call::hud_element_set_zoom.address;

class CelebrationTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    test_data::install_game_status(rdram);
    // The camera reports its move as finished unless a test says otherwise, so most phases are not
    // held up by it.
    move_done = 1;
    live_ids.clear();
    next_script = 0;
    for (const addr_t at : {kSound, kMusic, kPreset, kStartMove, kSetParams, kStop, kNumbers, kTintMode, kBlend, kAnim,
                            kFront, kWindowSetup, kWindowUpdate, kConfetti, kZoom})
      stand_in(at, recorder(at));
    stand_in(kLaunch, stand_in_launch);
    hud.clear();
    next_hud = 1;
    measured_width = 0;
    stand_in(call::hud_element_alloc.address, hud_alloc);
    stand_in(call::hud_element_set_screen_pos.address, hud_set_pos);
    stand_in(call::hud_element_get_screen_pos.address, hud_get_pos);
    stand_in(call::hud_element_add_flags.address, hud_add_flags);
    stand_in(call::hud_element_remove_flags.address, hud_remove_flags);
    stand_in(call::hud_element_change_script.address, hud_change_script);
    stand_in(call::hud_element_destroy.address, hud_destroy);
    stand_in(call::msg_measure_width.address, stand_in_measure);
    drawn.clear();
    tints.clear();
    stand_in(call::hud_element_current_script.address, hud_current_script);
    stand_in(call::hud_element_tint.address, hud_tint);
    stand_in(call::hud_element_draw.address, hud_draw);
    for (const addr_t at : {kBoxes, kDraw3d, kDraw3dBatched, kTurn})
      stand_in(at, recorder(at));
    // These four are filed under address 0, which no test looks up: they have to be callable, but
    // their arguments are not checked.
    for (const addr_t at : {call::hud_element_add_transform.address, call::hud_element_pivot_at.address,
                            call::hud_element_stretch.address, call::hud_element_set_opacity.address})
      stand_in(at, battle_testing::record_only<0>);
    stand_in(kMoveDone, stand_in_move_done);
    stand_in(kLive, stand_in_live);
    clear(kScripts, 0x2000);
    // The fractions in the position are deliberate input: the numbers spawned in the level-up are
    // expected at whole coordinates, -95.7 giving -95 and 12.9 giving 12.
    player = make_actor(-95.7f, 0.4f, 12.9f);
    battle().player_actor() = player.address();
    data::battle_state(rdram) = kBattleStateCelebration;
    data::battle_substate(rdram) = 0;
    data::btl_celebration_frames(rdram) = 55;
    // This holds a guest pointer to a byte, so it needs real memory behind it before the darkening
    // writes through it.
    data::current_model_byte(rdram) = alloc(4);
    stats().level() = 5;
    stats().star_points() = 0;
  }
  static recomp_func_t* recorder(addr_t at) {
    // record_only takes its address as a template argument, so a run-time address has to be mapped
    // to its instance. An address added to the lists in SetUp needs a row here too, or at()
    // throws.
    static const std::map<addr_t, recomp_func_t*> table = {{kSound, record_only<kSound>},
                                                           {kMusic, record_only<kMusic>},
                                                           {kPreset, record_only<kPreset>},
                                                           {kStartMove, record_only<kStartMove>},
                                                           {kSetParams, record_only<kSetParams>},
                                                           {kStop, record_only<kStop>},
                                                           {kNumbers, record_only<kNumbers>},
                                                           {kTintMode, record_only<kTintMode>},
                                                           {kBlend, record_only<kBlend>},
                                                           {kAnim, record_only<kAnim>},
                                                           {kFront, record_only<kFront>},
                                                           {kWindowSetup, record_only<kWindowSetup>},
                                                           {kWindowUpdate, record_only<kWindowUpdate>},
                                                           {kConfetti, record_only<kConfetti>},
                                                           {kZoom, record_only<kZoom>},
                                                           {kBoxes, record_only<kBoxes>},
                                                           {kDraw3d, record_only<kDraw3d>},
                                                           {kDraw3dBatched, record_only<kDraw3dBatched>},
                                                           {kTurn, record_only<kTurn>}};
    return table.at(at);
  }
  BattleActor make_actor(float x, float y, float z) {
    const addr_t at = alloc(BattleActor::kSize);
    clear(at, BattleActor::kSize);
    const BattleActor a(rdram, at);
    a.position().set(x, y, z);
    // The two high bits are there to be taken away: the start of the celebration clears 0x08000000
    // and the pose clears 0x04000000, leaving 0x10.
    a.flags() = 0x0C000000 | 0x10;
    return a;
  }
  PlayerStatsRecord stats() { return player_stats(rdram); }
  GameStatusRecord status() { return game_status(rdram); }
  // One game frame is the update followed by the draw. Both are needed, because some of the
  // animation, such as the banner's fall, advances in the draw.
  void frame() {
    call::btl_state_update_celebration(rdram);
    call::btl_state_draw_celebration(rdram);
  }
  // Frames until the sub-state is `to`, at most `limit`.
  int run_until(int32_t to, int limit = 400) {
    int n = 0;
    while (data::battle_substate(rdram) != to && n < limit) {
      frame();
      ++n;
    }
    EXPECT_EQ(data::battle_substate(rdram), to);
    return n;
  }
  std::vector<int32_t> args(addr_t at, int i) {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(at))
      out.push_back(c.arg(i));
    return out;
  }
  // A placeholder, as the guest memory is not ready when the fixture is constructed. SetUp
  // replaces it before any test reads it.
  BattleActor player{nullptr, 0};
};

// The award as the game gives it: a twentieth of the points a frame, the star points'
// limits checked every frame.
struct AwardModel {
  // Works in hundredths of a point so that small totals can be spread over frames. For 13 earned,
  // left starts at 1300 and step is 65; after 19 frames 65 is left, less than one point, and the
  // award ends there and not at the twentieth.
  int left, step, pending, stars, level, level_up = 0, sounds = 0, frames = 0;
  AwardModel(int earned, int held, int lvl)
      : left(100 * earned), step(100 * earned / 20), pending(earned), stars(held), level(lvl) {}
  void run() {
    for (;;) {
      // The points given in a frame are the drop in whole points: 1300 - 65 = 1235 leaves 12 of
      // 13, so one is given. A sound counts once for a frame that gives any, so 120 points at six
      // a frame make 20 sounds.
      if (pending != 0) {
        ++frames;
        left -= step;
        const int after = left / 100;
        stars += pending - after;
        sounds += pending - after > 0;
        pending = after;
      }
      // This comes before the test for 100, so a player already at level 27 can never gain a
      // level.
      if (level >= 27)
        stars = 0;
      if (stars >= 100) {
        // Set and not counted: 99 held and 120 earned pass a hundred twice and leave 19 stars, but
        // raise one level.
        level_up = 1;
        stars -= 100;
      }
      // At level 26 the points after the level-up are dropped too, since the level about to be
      // reached is the top one.
      if (level + level_up == 27)
        stars = 0;
      // Tested last, so the limits are applied once even when nothing was earned, in which case
      // frames stays 0.
      if (pending == 0)
        return;
    }
  }
};

// The song is checked in the starting frame, before a single point is given, so the choice between
// 142 and 139 has to be made from the totals: 99 + 1 completes a level, 50 + 0 does not, and at
// level 27 it stays 139.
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
    // The rows share one fixture, so whatever the row before changed and this one depends on is
    // put back by hand. The script counter and the live ids run on.
    data::battle_substate(rdram) = 0;
    battle().reward_count() = c.earned;
    battle().points_pending() = 1;  // the counter is still adding
    battle().flags2() = 0;
    stats().star_points() = c.held;
    stats().level() = c.level;
    player.flags() = 0x0C000010;
    recorded().clear();
    frame();
    // While points_pending is set the state may do nothing at all: no sub-state change and not one
    // recorded call.
    EXPECT_EQ(data::battle_substate(rdram), 0);
    EXPECT_TRUE(recorded().empty());
    battle().points_pending() = 0;
    // The camera is held unfinished to show that sub-state 1 waits for it. Two further frames pass
    // without progress before it is released.
    move_done = 0;
    frame();  // the start
    EXPECT_EQ(player.flags(), 0x04000010u);
    EXPECT_EQ(data::btl_celebration_points_left(rdram), 100 * c.earned);
    EXPECT_EQ(battle().flags2(), BattleRecord::kCounterCentred);
    EXPECT_EQ(args(kMusic, 1), (std::vector<int32_t>{c.song}));
    EXPECT_EQ(args(kPreset, 0), (std::vector<int32_t>{23}));
    frame();
    frame();  // waits for the camera
    EXPECT_EQ(data::battle_substate(rdram), 1);
    move_done = 1;
    frame();
    ASSERT_EQ(data::battle_substate(rdram), 2);
    EXPECT_EQ(calls_to(kLoad).back().word[0], 0x7A89A0u);
    EXPECT_EQ(calls_to(kLoad).back().word[2], 0x802A1000u);
    EXPECT_EQ(player.script_id(1), next_script - 1 + 500);
    EXPECT_EQ(ScriptInstance(rdram, player.script(1)).ownerActorId(), 0);
    EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x802842B0u);

    AwardModel model(c.earned, c.held, c.level);
    model.run();
    // The sounds are counted from here on, so those of the start do not mix with the award's.
    recorded().clear();
    frame();  // one frame's wait before the award
    int award_frames = 0;
    // reward_count is the pending total and falls to 0 as points are given. With nothing earned
    // the loop body never runs, matching the model's 0 frames.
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
    EXPECT_EQ(data::btl_celebration_level_up(rdram), model.level_up);
    EXPECT_EQ(static_cast<int>(calls_to(kSound).size()), model.sounds);
    EXPECT_EQ(data::btl_celebration_signal(rdram), 1);
    EXPECT_EQ(battle().situation(), 5);
    EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x80284EBCu);
    EXPECT_EQ(player.flags(), 0x10u);
    // The pose takes 41 frames on either path, and btl_celebration_level_up decides whether it
    // leads to sub-state 4 or to 20.
    const int pose = run_until(model.level_up ? 4 : 20);
    EXPECT_EQ(pose, 41);
  }
}

TEST_F(CelebrationTest, ThePoseStartsThePartnersTurnScriptAndTheWalkOffFadesIntoTheEndOfTheBattle) {
  BattleActor partner = make_actor(-50.0f, 0.0f, 0.0f);
  // The partner has to be in place, with its script source and its animation entry, before the
  // pose, because that is when its script is launched and its own flags are cleared.
  battle().partner_actor() = partner.address();
  partner.script_source(1) = 0x80199990;
  stats().current_partner() = 3;
  data::btl_partner_victory_anims(rdram, 3) = 0x00070011;
  battle().reward_count() = 0;
  run_until(3);
  EXPECT_EQ(partner.flags(), 0x10u);
  // The partner's script is the last launch, so it follows the player's pose script.
  EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x80199990u);
  EXPECT_EQ(ScriptInstance(rdram, partner.script(1)).ownerActorId(), 0x100);
  run_until(20);

  // A or B cuts the wait short; without them it lasts until frame 99 of the state.
  recorded().clear();
  // Frame 30 is well short of 99, so the frame without a button shows that the wait holds and the
  // next one that B ends it.
  data::btl_celebration_frames(rdram) = 30;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 20);
  battle().buttons_pressed() = 0x4000;
  frame();
  battle().buttons_pressed() = 0;
  ASSERT_EQ(data::battle_substate(rdram), 21);
  EXPECT_EQ(args(kMusic, 1), (std::vector<int32_t>{-1}));
  EXPECT_EQ(args(kMusic, 3), (std::vector<int32_t>{1500}));
  const auto params = calls_to(kSetParams);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>(params[0].word.begin(), params[0].word.end()),
            (std::vector<uint32_t>{1, 270, 100, 8, 0, 9216, 0, 100}));
  // The player's animation changes first and the partner's second, the latter taken from the table
  // entry of the current partner, 3.
  EXPECT_EQ(args(kAnim, 2), (std::vector<int32_t>{0x30009, 0x00070011}));
  EXPECT_EQ(args(kAnim, 0), (std::vector<int32_t>{0, 0x100}));

  // Cleared so that the fades and animations below belong to the walk-off alone.
  recorded().clear();
  std::vector<int32_t> fades;
  const int walk = run_until(22);
  for (const Recorded& f : calls_to(kFront))
    fades.push_back(static_cast<int32_t>(f.farg(1)));
  EXPECT_EQ(walk, 14);  // 13 steps of the fade to 255, then the frame that sees it (no longer drawn)
  // Twelve steps of 20 reach 240, and the thirteenth is cut to 255 where it would have made 260.
  EXPECT_EQ(fades, (std::vector<int32_t>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255}));
  EXPECT_EQ(args(kAnim, 2), (std::vector<int32_t>{0x10004}));
  // Six frames of the pose, then 4.0 a frame to the right facing the camera.
  EXPECT_FLOAT_EQ(player.position().x(), -95.7f + 4.0f * 9);
  EXPECT_FLOAT_EQ(partner.position().x(), -50.0f + 4.0f * 9);
  EXPECT_EQ(player.yaw(), 0.0f);

  // With the player's id alone left live, the exact list below shows that a script already ended
  // is not stopped again.
  live_ids = {player.script_id(1)};  // the partner's script has ended
  recorded().clear();
  frame();
  EXPECT_EQ(args(kStop, 0), (std::vector<int32_t>{player.script_id(1)}));
  EXPECT_EQ(data::battle_state(rdram), 32);
  EXPECT_EQ(data::battle_substate(rdram), 2);
}

TEST_F(CelebrationTest, TheMusicKeepsPlayingWhenTheBattleAsksForIt) {
  battle().reward_count() = 0;
  run_until(20);
  // Added to the flags already there, since the start of the celebration has set one of its own.
  battle().flags2() = battle().flags2() | 0x2000000;
  recorded().clear();
  // At 99 the wait runs out by itself in the next frame, so no button is needed.
  data::btl_celebration_frames(rdram) = 99;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 21);
  EXPECT_TRUE(calls_to(kMusic).empty());
}

TEST_F(CelebrationTest, ALevelUpRaisesTheLevelRefillsHpFpAndStarPowerAndDarkensTheWorld) {
  // Entered directly at the level-up, which leaves out the award and the pose; the fields this
  // phase reads are therefore set by hand.
  data::battle_substate(rdram) = 4;
  stats().level() = 8;
  stats().hp() = 3;
  stats().max_hp() = 20;
  stats().fp() = 1;
  stats().max_fp() = 15;
  stats().star_power_bars() = 3;
  stats().star_power() = 100;
  // Starting from 97, two frames still leave the sub-state at 4 and the third moves on.
  data::btl_celebration_frames(rdram) = 97;
  frame();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 4);  // the 99th frame of the state is not yet reached
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 5);
  EXPECT_EQ(stats().level(), 9);
  EXPECT_EQ(calls_to(kLoad).back().word[0], 0x79EF40u);
  EXPECT_EQ(args(kSound, 0), (std::vector<int32_t>{static_cast<int32_t>(0x80000008u)}));
  EXPECT_EQ(args(kPreset, 0), (std::vector<int32_t>{2}));
  EXPECT_EQ(args(kStartMove, 0), (std::vector<int32_t>{5}));
  recorded().clear();
  frame();
  EXPECT_EQ(data::btl_celebration_script_id(rdram), next_script - 1 + 500);
  EXPECT_EQ(calls_to(kLaunch).back().word[0], 0x80284880u);
  // The byte is read through the pointer that SetUp stored, so this checks the target and not the
  // pointer.
  EXPECT_EQ(guest::load<uint8_t>(rdram, data::current_model_byte(rdram)), 1);
  EXPECT_EQ(args(kTintMode, 0), (std::vector<int32_t>{1}));
  recorded().clear();
  const int refill = run_until(7);
  EXPECT_EQ(refill, 26);
  EXPECT_EQ(stats().hp(), 20);
  EXPECT_EQ(stats().fp(), 15);
  // Star power is counted in 256ths of a bar: three bars make 768, up from 100.
  EXPECT_EQ(stats().star_power(), 3 * 256);
  const auto numbers = calls_to(kNumbers);
  // HP comes first and FP second, each showing the full maximum and not the amount gained: HP goes
  // from 3 to 20 and the number is 20. The FP number stands 20 further right and 10 lower.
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
  // The darkening rises by 16 for each call and stops at 160, ten calls in all, although the phase
  // lasts 26 frames.
  EXPECT_EQ(args(kBlend, 3), (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160}));
}

// The level-up screen, built from sub-state 6 at the end of its countdown.
class LevelUpTest : public CelebrationTest {
 protected:
  void SetUp() override {
    CelebrationTest::SetUp();
    for (int d = 0; d < 10; ++d) {
      // The first hex digit names the stat (1 HP, 2 FP, 3 BP), the second the value now (1) or
      // raised (2), and the last the decimal digit. 0x1205 is thus a 5 in the raised HP.
      guest::store<uint32_t>(rdram, 0x80284260 + 4 * d, 0x1100 + d);  // HP now
      guest::store<uint32_t>(rdram, 0x802841E8 + 4 * d, 0x1200 + d);  // HP raised
      guest::store<uint32_t>(rdram, 0x80284238 + 4 * d, 0x2100 + d);  // FP now
      guest::store<uint32_t>(rdram, 0x802841C0 + 4 * d, 0x2200 + d);  // FP raised
      guest::store<uint32_t>(rdram, 0x80284288 + 4 * d, 0x3100 + d);  // BP now
      guest::store<uint32_t>(rdram, 0x80284210 + 4 * d, 0x3200 + d);  // BP raised
    }
    guest::store<uint32_t>(rdram, 0x802841B8, 0x1000);  // the labels
    guest::store<uint32_t>(rdram, 0x802841B4, 0x2000);
    guest::store<uint32_t>(rdram, 0x802841BC, 0x3000);
    stats().max_hp() = 10;
    stats().base_max_hp() = 10;
    stats().hp() = 10;
    stats().max_fp() = 5;
    stats().base_max_fp() = 5;
    stats().fp() = 2;
    stats().max_bp() = 3;
  }
  void build() {
    data::battle_substate(rdram) = 6;
    // With the timer at 0 a single frame builds the screen and moves to the slide-in.
    data::btl_celebration_timer(rdram) = 0;
    frame();
    // A failure here returns from build() and not from the test that called it, so the test goes
    // on and later checks may fail as well.
    ASSERT_EQ(data::battle_substate(rdram), 7);
  }
  // The ids of the three rows lie in one flat array, seven to a row: the label, tens and units
  // now, the arrow, tens and units raised, and the icon. The raised units of HP are at 1 * 7 + 5 =
  // 12.
  HudElementModel& slot(int row, int i) { return hud.at(data::btl_levelup_columns(rdram, row * 7 + i)); }
  HudElementModel& header(int i) { return hud.at(data::btl_levelup_headers(rdram, i)); }
  // The rows are stored FP, HP, BP, but choices and headers count HP 0, FP 1, BP 2, with header 3
  // a second one for FP. Code that goes from a choice to a row has to translate.
  static constexpr int kFpRow = 0, kHpRow = 1, kBpRow = 2;
  struct Shown {
    uint32_t script;
    int32_t x, y;
    bool shown;
    bool operator==(const Shown&) const = default;
  };
  Shown look(const HudElementModel& e) { return {e.script, e.x, e.y, (e.flags & 2) == 0}; }
  // Confirming is read from the pressed word and moving from the repeated word. Both are cleared
  // after the frame so that one press does not act twice.
  void press(uint32_t pressed, uint32_t repeated = 0) {
    battle().buttons_pressed() = pressed;
    battle().buttons_repeated() = repeated;
    frame();
    battle().buttons_pressed() = 0;
    battle().buttons_repeated() = 0;
  }
};

TEST_F(LevelUpTest, TheScreenShowsEachStatNowAndRaisedAndSlidesIntoPlace) {
  stand_ins().active_abilities = {12};  // the FP row gets its icon
  // The icon is found in two steps: the number stored here, 3, picks an 8-byte entry of the table,
  // whose first word is the script expected in the FP row.
  guest::store<int16_t>(rdram, 0x800897E4, 3);
  guest::store<uint32_t>(rdram, 0x8008A680 + 8 * 3, 0x4444);
  build();
  EXPECT_EQ(hud.size(), 27u);  // four headers, three rows of seven, the pointer and the banner
  EXPECT_EQ(look(header(0)), (Shown{0x802A9F0C, 310, 140, true}));
  EXPECT_EQ(look(header(1)), (Shown{0x802A9F5C, 158, 340, true}));
  EXPECT_EQ(look(header(3)), (Shown{0x802A9F84, 158, 340, true}));
  EXPECT_EQ(look(header(2)), (Shown{0x802A9FAC, 6, 140, true}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(header(i).flags, 0x80u) << i;
  // FP 5 rises to 10: no tens before the arrow.
  EXPECT_EQ(look(slot(kFpRow, 0)), (Shown{0x2000, 160, 317, true}));
  // A leading zero is hidden, not left out: the element exists with digit 0 and its hiding bit
  // set, so each row keeps its seven elements.
  EXPECT_EQ(look(slot(kFpRow, 1)), (Shown{0x2100, 146, 363, false}));
  EXPECT_EQ(look(slot(kFpRow, 2)), (Shown{0x2105, 152, 363, true}));
  EXPECT_EQ(look(slot(kFpRow, 3)), (Shown{0x802AA320, 157, 363, true}));
  EXPECT_EQ(look(slot(kFpRow, 4)), (Shown{0x2201, 163, 363, true}));
  EXPECT_EQ(look(slot(kFpRow, 5)), (Shown{0x2200, 170, 363, true}));
  EXPECT_EQ(look(slot(kFpRow, 6)), (Shown{0x4444, 177, 363, true}));
  EXPECT_EQ(calls_to(kZoom).size(), 1u);
  // HP 10 rises to 15; no icon without its ability.
  EXPECT_EQ(look(slot(kHpRow, 1)), (Shown{0x1101, 298, 163, true}));
  EXPECT_EQ(look(slot(kHpRow, 2)), (Shown{0x1100, 304, 163, true}));
  EXPECT_EQ(look(slot(kHpRow, 4)), (Shown{0x1201, 315, 163, true}));
  EXPECT_EQ(look(slot(kHpRow, 5)), (Shown{0x1205, 322, 163, true}));
  // The icon's element exists in the HP row as well and is merely hidden, which is why the total
  // stays at 27.
  EXPECT_EQ(look(slot(kHpRow, 6)), (Shown{0x1200, 312, 117, false}));
  // BP 3 rises to 6.
  EXPECT_EQ(look(slot(kBpRow, 2)), (Shown{0x3103, 0, 163, true}));
  EXPECT_EQ(look(slot(kBpRow, 4)), (Shown{0x3200, 11, 163, false}));
  EXPECT_EQ(look(slot(kBpRow, 5)), (Shown{0x3206, 18, 163, true}));
  EXPECT_EQ(hud.at(data::btl_levelup_pointer(rdram)).flags, 0x8080u);
  EXPECT_EQ(battle().celebration_choice(), 1);

  // The slide covers 200 pixels in ten frames. Nine must neither end it nor open the window, so
  // that the choice is not offered while the panels still move.
  for (int n = 0; n < 9; ++n)
    frame();
  EXPECT_EQ(data::battle_substate(rdram), 7);
  EXPECT_TRUE(calls_to(kWindowSetup).empty());
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 8);
  // Header 0 came in from x 310 and header 2 from 6, while the two FP headers climbed from y 340.
  // The rows travel with their headers.
  EXPECT_EQ(look(header(0)), (Shown{0x802A9F0C, 110, 140, true}));
  EXPECT_EQ(look(header(1)), (Shown{0x802A9F5C, 158, 140, true}));
  EXPECT_EQ(look(header(3)), (Shown{0x802A9F84, 158, 140, true}));
  EXPECT_EQ(look(header(2)), (Shown{0x802A9FAC, 206, 140, true}));
  EXPECT_EQ(slot(kHpRow, 0).x, 112);
  EXPECT_EQ(slot(kFpRow, 0).y, 117);
  EXPECT_EQ(slot(kFpRow, 5).y, 163);
  EXPECT_EQ(slot(kBpRow, 0).x, 208);
  const auto window = calls_to(kWindowSetup);
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>(window[0].word.begin(), window[0].word.begin() + 7),
            (std::vector<uint32_t>{8, 20, 186, 280, 32, 20, call::btl_celebration_choice_text_draw.address}));
  EXPECT_EQ(args(kWindowUpdate, 1), (std::vector<int32_t>{1}));
}

TEST_F(LevelUpTest, ACappedStatShowsItsValueAloneAndRefusesTheRaiseWithAMessage) {
  stats().max_hp() = 50;
  // Both values stand at 50, so HP is at its limit; FP, left as it was, must not be marked.
  stats().base_max_hp() = 50;
  build();
  EXPECT_EQ(data::btl_celebration_second_text(rdram, 0), 1);
  EXPECT_EQ(data::btl_celebration_second_text(rdram, 1), 0);
  // A capped value uses the raised digits and their columns, 5 and 0, moved closer to the middle:
  // x 306 and 314 in place of 315 and 322.
  EXPECT_EQ(look(slot(kHpRow, 4)), (Shown{0x1205, 306, 163, true}));
  EXPECT_EQ(look(slot(kHpRow, 5)), (Shown{0x1200, 314, 163, true}));
  EXPECT_FALSE(look(slot(kHpRow, 3)).shown);  // no arrow
  for (int n = 0; n < 10; ++n)
    frame();
  ASSERT_EQ(data::battle_substate(rdram), 8);

  // Left from FP to HP; left again stays; both directions together leave it.
  const struct {
    uint32_t repeated;
    int8_t choice;
    size_t sounds;
  } moves[] = {{0x40000, 0, 1}, {0x40000, 0, 0}, {0xC0000, 0, 0}};
  for (const auto& m : moves) {
    recorded().clear();
    press(0, m.repeated);
    EXPECT_EQ(battle().celebration_choice(), m.choice);
    EXPECT_EQ(calls_to(kSound).size(), m.sounds);
  }
  recorded().clear();
  press(0x8000);
  EXPECT_EQ(args(kSound, 0), (std::vector<int32_t>{541}));
  EXPECT_EQ(data::battle_substate(rdram), 15);
  // An odd measured width, to show the rounding: 101 gives a window 132 wide, and 160 - 66 = 94
  // centres it on the screen.
  measured_width = 101;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 16);
  const auto window = calls_to(kWindowSetup);
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>(window[0].word.begin(), window[0].word.begin() + 7),
            (std::vector<uint32_t>{9, 160 - 132 / 2, 80, 132, 28, 10, call::btl_celebration_caption_draw.address}));
  // A held from the press closes the message in its first frame.
  status().buttons_pressed(0) = 0x8000;
  frame();
  status().buttons_pressed(0) = 0;
  EXPECT_EQ(data::battle_substate(rdram), 8);
  EXPECT_EQ(args(kWindowUpdate, 0).back(), 9);
  // The last window update must be for window 9, the message, and leaves window 8 with the choice
  // alone.
  EXPECT_EQ(args(kWindowUpdate, 1).back(), 2);
  EXPECT_EQ(stats().max_hp(), 50);
}

TEST_F(LevelUpTest, TheChosenStatRisesAndTheScreenFadesIntoTheEndOfTheBattle) {
  const struct {
    const char* name;
    uint32_t moves;  // the repeat word of the one move before the confirmation (0: stay on FP)
    int8_t max_hp, hp, max_fp, fp, max_bp;
  } cases[] = {
      {"HP near the cap", 0x40000, 75, 75, 5, 2, 29}, {"FP", 0, 72, 70, 10, 7, 29}, {"BP", 0x80000, 72, 70, 5, 2, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stats().max_hp() = 72;
    stats().base_max_hp() = 20;
    stats().hp() = 70;
    stats().max_fp() = 5;
    stats().base_max_fp() = 5;
    stats().fp() = 2;
    stats().max_bp() = 29;
    // A wrong value beforehand, so that the 75 expected later proves that the raise also reaches
    // the player's actor and not just the stats.
    player.hp() = 0;
    // The elements of the row before are dropped, otherwise the count of destroyed ones at the end
    // would add up over the rows. Ids go on rising.
    hud.clear();
    build();
    for (int n = 0; n < 10; ++n)
      frame();
    if (c.moves)
      press(0, c.moves);
    recorded().clear();
    press(0x8000);
    EXPECT_EQ(args(kSound, 0), (std::vector<int32_t>{201, 1865}));
    ASSERT_EQ(data::battle_substate(rdram), 9);
    // The press merely picks the stat; it is this following frame that raises it and removes the
    // pointer.
    frame();
    EXPECT_TRUE(hud.at(data::btl_levelup_pointer(rdram)).destroyed);
    EXPECT_EQ(stats().max_hp(), c.max_hp);
    EXPECT_EQ(stats().hp(), c.hp);
    EXPECT_EQ(stats().max_fp(), c.max_fp);
    EXPECT_EQ(stats().fp(), c.fp);
    EXPECT_EQ(stats().max_bp(), c.max_bp);
    if (c.moves == 0x40000) {
      // The base maximum takes its own full rise, 20 to 25, even though the maximum itself is cut
      // at 75.
      EXPECT_EQ(stats().base_max_hp(), 25);
      EXPECT_EQ(player.max_hp(), 75);
      EXPECT_EQ(player.hp(), 75);
    }
    EXPECT_EQ(args(kAnim, 2), (std::vector<int32_t>{0x30009}));
    EXPECT_EQ(args(kMusic, 3), (std::vector<int32_t>{2000}));

    // The chosen header blinks with the frame counter's low bit while the fade rises by 10.
    const int chosen = c.moves == 0x40000 ? 0 : c.moves == 0x80000 ? 2 : 1;
    int frames = 0;
    while (data::battle_substate(rdram) == 10 && frames < 40) {
      // The counter is set by hand before each frame so that the blinking is tied to its low bit
      // and not to a count the celebration keeps.
      status().step_counter() = static_cast<uint16_t>(frames);
      frame();
      EXPECT_EQ(look(header(chosen)).shown, frames % 2 == 0);
      if (chosen == 1) {
        EXPECT_EQ(look(header(3)).shown, frames % 2 == 0);
      }
      ++frames;
    }
    // Steps of 10 need 26 frames to reach 255, and one more sees it there. The loop's limit of 40
    // lies above that, so a fade that never ends fails here.
    EXPECT_EQ(frames, 27);
    // A header that was not chosen must not blink along.
    EXPECT_TRUE(look(header(chosen == 0 ? 2 : 0)).shown);
    frame();
    int destroyed = 0;
    for (const auto& [id, e] : hud)
      destroyed += e.destroyed;
    // All of the elements are released by the end: the pointer went when the stat was raised, the
    // other 26 go here.
    EXPECT_EQ(destroyed, 27);
    EXPECT_EQ(data::battle_state(rdram), 32);
    EXPECT_EQ(data::battle_substate(rdram), 2);
  }
}

TEST_F(LevelUpTest, ConfettiFallsEveryFiftyOneFramesWhileThePlayerHesitates) {
  build();
  for (int n = 0; n < 10; ++n)
    frame();
  // Counting from 0, 153 frames hold exactly three spans of 51, so a period off by one frame would
  // change the count or the timing.
  data::btl_celebration_frames(rdram) = 0;
  recorded().clear();
  for (int n = 0; n < 153; ++n)
    frame();
  const auto bursts = calls_to(kConfetti);
  ASSERT_EQ(bursts.size(), 3u);
  EXPECT_EQ(bursts[0].arg(0), 3);
  EXPECT_FLOAT_EQ(bursts[0].farg(2), 100.0f);
  EXPECT_FLOAT_EQ(bursts[0].farg(4), 1.0f);
  EXPECT_EQ(bursts[0].arg(5), 120);
  EXPECT_EQ(data::battle_substate(rdram), 8);
}

TEST_F(LevelUpTest, TheScreenDrawsItsPanelsLitByTheChoiceAndItsBouncingBanner) {
  build();
  // The slide-in: dim panels, headers HP, FP, FP, BP and then the FP, HP and BP rows.
  drawn.clear();
  // The draw is called on its own in this test, since an update would move the slide and the
  // choice on.
  recorded().clear();
  call::btl_state_draw_celebration(rdram);
  std::vector<Drawn> expected;
  // Header 3 is drawn before header 1, so for FP the order on the screen is not the order of the
  // indices.
  for (const int h : {0, 3, 1, 2})
    expected.push_back({data::btl_levelup_headers(rdram, h), 128});
  for (int i = 0; i < 21; ++i)
    expected.push_back({data::btl_levelup_columns(rdram, i), 128});
  expected.push_back({data::btl_levelup_banner(rdram), 0});
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(args(kBoxes, 0), (std::vector<int32_t>{0}));
  for (int n = 0; n < 10; ++n)
    frame();
  ASSERT_EQ(data::battle_substate(rdram), 8);

  // The choice: the chosen panel lit, the pointer turned over it.
  const struct {
    int8_t choice;
    float angle;
  } choices[] = {{1, 180.0f}, {0, 152.0f}, {2, 208.0f}};
  // The order of the rows matters: FP goes first, while the HP header still has its first script,
  // then HP changes it, and BP shows that the change stays.
  for (const auto& c : choices) {
    SCOPED_TRACE(c.choice);
    battle().celebration_choice() = c.choice;
    drawn.clear();
    recorded().clear();
    call::btl_state_draw_celebration(rdram);
    const int lit_row = c.choice == 0 ? kHpRow : c.choice == 1 ? kFpRow : kBpRow;
    for (int h = 0; h < 4; ++h) {
      const bool lit = c.choice == 0 ? h == 0 : c.choice == 1 ? (h == 1 || h == 3) : h == 2;
      EXPECT_EQ(tints[data::btl_levelup_headers(rdram, h)], lit ? 255 : 128) << h;
    }
    for (int i = 0; i < 21; ++i)
      EXPECT_EQ(tints[data::btl_levelup_columns(rdram, i)], i / 7 == lit_row ? 255 : 128) << i;
    EXPECT_EQ(args(kBoxes, 0), (std::vector<int32_t>{1}));
    EXPECT_EQ(args(kDraw3d, 0), (std::vector<int32_t>{-1}));
    ASSERT_EQ(calls_to(kTurn).size(), 1u);
    // The pointer turns 28 degrees to either side of 180, which is straight over FP.
    EXPECT_FLOAT_EQ(calls_to(kTurn)[0].farg(3), c.angle);
    EXPECT_EQ(args(kDraw3dBatched, 0), (std::vector<int32_t>{data::btl_levelup_pointer(rdram)}));
    // Four headers, 21 row elements and the banner. The pointer is missing because it goes through
    // the batched 3D call checked above.
    EXPECT_EQ(drawn.size(), 26u);
    // Once HP has been shown chosen its header keeps the chosen look.
    EXPECT_EQ(header(0).script, c.choice == 1 ? 0x802A9F0Cu : 0x802A9F34u);
  }

  // The banner falls in two pixels a frame faster and bounces to rest at 200.
  data::btl_celebration_banner_x(rdram) = 0;
  data::btl_celebration_banner_speed(rdram) = 0;
  std::vector<int32_t> xs;
  for (int n = 0; n < 60; ++n) {
    call::btl_state_draw_celebration(rdram);
    xs.push_back(data::btl_celebration_banner_x(rdram));
  }
  int speed = 0, x = 0;
  for (int n = 0; n < 60; ++n) {
    speed += 2;
    // The speed grows before the move: 2, 6, 12 and so on up to 182. The fourteenth step would
    // reach 210, so it is set to 200 and the speed of 28 turns into -9, a third by whole-number
    // division; the next place is 193.
    x += speed;
    if (x > 200) {
      x = 200;
      speed = -(speed / 3);
    }
    EXPECT_EQ(xs[static_cast<size_t>(n)], x) << n;
  }
  // The stored place is not the element's own: it is drawn 43 pixels further left.
  EXPECT_EQ(hud.at(data::btl_levelup_banner(rdram)).x, x - 43);
  EXPECT_EQ(hud.at(data::btl_levelup_banner(rdram)).y, 176);

  // The fade out: the screen as it stands under the front overlay; the banner leaves.
  data::battle_substate(rdram) = 10;
  data::btl_celebration_fade(rdram) = 70;
  recorded().clear();
  drawn.clear();
  call::btl_state_draw_celebration(rdram);
  EXPECT_EQ(calls_to(kFront).size(), 1u);
  EXPECT_FLOAT_EQ(calls_to(kFront)[0].farg(1), 70.0f);
  EXPECT_EQ(drawn.size(), 26u);
  // Leaving, the banner gains 4 a frame where it gained 2 when falling in, and stops at 500.
  EXPECT_EQ(data::btl_celebration_banner_x(rdram), std::min(x + speed + 4, 500));
  // One sub-state later the elements are no longer drawn, but the overlay still is, so the picture
  // stays covered.
  data::battle_substate(rdram) = 11;
  recorded().clear();
  drawn.clear();
  call::btl_state_draw_celebration(rdram);
  EXPECT_EQ(calls_to(kFront).size(), 1u);
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace battle_state_celebration_test
}  // namespace game::battle_testing

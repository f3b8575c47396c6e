/*
 * Runs the victory sequence as a chain of steps: each update performs the step held in
 * battle_substate, and a step moves on by writing the next one there. The path leads from the star
 * point award to the victory pose, then either straight to the wait and walk-off or first through
 * the level-up, its refill and the levelup functions' screen. The steps share one countdown timer
 * and a frame counter that goes up after every update. Drawing follows the same substate, and the
 * last step hands over to the end-of-battle state.
 */
#include <algorithm>

#include "audio_engine/audio_engine.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_celebration.h"
#include "battle_core/battle_state_draws.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/effect_spawn.h"
#include "game_data/models.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "levelup_screen.h"

namespace game {

namespace celebration {

GUEST_DATA(kBattleSection, 0x802842B0, kStarPointScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80284880, kLevelUpScript, guest::addr_t)
// The celebration's graphics, copied to the battle's overlay area: first the star
// points', then the level-up screen's over them.
constexpr uint32_t kStarPointGraphics[2] = {0x7A89A0, 0x7B5960}, kLevelUpGraphics[2] = {0x79EF40, 0x7A89A0};
// The second mask contains the first: it clears the hidden bit and 0x04000000 with it.
constexpr uint32_t kPlayerHiddenStatus = 0x08000000, kPoseClearedFlags = 0x0C000000;
constexpr uint32_t kKeepMusic = 0x2000000;  // battle flags 2
constexpr uint32_t kButtonA = 0x8000, kButtonB = 0x4000;
constexpr int8_t kVictoryPoseCue = 5;
constexpr int8_t kPointsPerLevel = 100, kTopLevel = 27;
// The 20 award frames are used twice, as the divisor for the points and as the pause after the
// last one. The 99 is a threshold on the shared frame counter, not a countdown.
constexpr int32_t kAwardFrames = 20, kPoseFrames = 40, kWaitBeforeWalk = 99;
constexpr int32_t kWalkOffAnim = 0x10004, kPoseAnim = 0x30009;
constexpr float kWalkStep = 4.0f;
// From 0 the fade takes 13 updates: twelve reach 240 and the thirteenth is capped at 255.
constexpr int32_t kFadeStep = 20, kFadeFull = 255;

enum Step : int32_t {
  kStart = 0,
  kStarPoints = 1,
  kAward = 2,
  kPose = 3,
  kLevelUp = 4,
  kStartLevelUpScript = 5,
  kRefill = 6,
  kSlideIn = 7,
  kChoose = 8,
  kRaise = 9,
  kBlinkAndFade = 10,
  kCloseScreen = 11,
  kShowCapped = 15,
  kWaitCapped = 16,
  kWait = 20,
  kWalkOff = 21,
  kEnd = 22,
};

// Returns true also on the call that takes the timer from 1 to 0, so a timer of 1 holds a step
// back for exactly one update.
bool count_down(guest::Rdram rdram) {
  if (data::btl_celebration_timer(rdram) == 0)
    return false;
  data::btl_celebration_timer(rdram) = data::btl_celebration_timer(rdram) - 1;
  return true;
}

void start(guest::Rdram rdram, BattleRecord battle) {
  // The step is repeated without side effects while points are still pending.
  if (battle.points_pending() > 0)
    return;
  BattleActor player(rdram, battle.player_actor());
  player.flags() = player.flags() & ~kPlayerHiddenStatus;
  data::btl_celebration_level_up(rdram) = 0;
  data::btl_celebration_fade(rdram) = 0;
  data::btl_celebration_banner_x(rdram) = 0;
  data::btl_celebration_banner_speed(rdram) = 0;
  // Kept in hundredths of a point so that the award can take off an even share each frame.
  data::btl_celebration_points_left(rdram) = 100 * battle.reward_count();
  call::sound_start(rdram, 212);
  // The song is chosen before any point is added, from what the total will be: 95 points and a
  // reward of 7 make 102, which selects song 142.
  const bool completes_level = battle.reward_count() + player_stats(rdram).star_points() >= kPointsPerLevel;
  call::music_set_song(rdram, 0, completes_level ? 142 : 139, 0, 250, 8);
  data::btl_celebration_frames(rdram) = 0;
  call::btl_cam_use_preset_unless_locked(rdram, 23);
  data::btl_celebration_points_wait(rdram) = 0;
  data::btl_celebration_timer(rdram) = 1;
  data::battle_substate(rdram) = kStarPoints;
  battle.flags2() = battle.flags2() | BattleRecord::kCounterCentred;
}

void start_star_points(guest::Rdram rdram, BattleRecord battle) {
  // The timer is tested first, so the camera is asked only after it has run out, and the step then
  // waits for the move to finish.
  if (count_down(rdram) || call::btl_cam_is_move_done(rdram) == 0)
    return;
  // The graphics are in the overlay area before the script that follows is launched.
  call::load_rom_range(rdram, kStarPointGraphics[0], kStarPointGraphics[1], data::kBattleOverlayArea);
  battle_state_steps::launch_actor_script(rdram, BattleActor(rdram, battle.player_actor()), BattleActor::kTurnSlot,
                                          data::kStarPointScript, actor_id::kPlayer);
  // A reward of 7 is 700 hundredths, so 35 go each frame. A hundred times any whole reward divides
  // evenly by 20, so the rest lands exactly on 0.
  data::btl_celebration_points_step(rdram) = data::btl_celebration_points_left(rdram) / kAwardFrames;
  data::btl_celebration_signal(rdram) = 0;
  data::btl_celebration_points_wait(rdram) = kAwardFrames;
  data::btl_celebration_timer(rdram) = 1;
  data::battle_substate(rdram) = kAward;
}

// A twentieth of the points a frame; a completed level is taken off the star points and
// noted, and none are kept at the top level or once a level-up reaches it.
void award(guest::Rdram rdram, BattleRecord battle) {
  if (count_down(rdram))
    return;
  PlayerStatsRecord stats = player_stats(rdram);
  if (battle.reward_count() != 0) {
    const int32_t before = battle.reward_count();
    data::btl_celebration_points_left(rdram) =
        data::btl_celebration_points_left(rdram) - data::btl_celebration_points_step(rdram);
    // Whole points are what is left after rounding down. With 700 the first frame leaves 665, so
    // the reward drops from 7 to 6 at once; the next leaves 630 and moves nothing.
    const int32_t after = data::btl_celebration_points_left(rdram) / 100;
    battle.reward_count() = static_cast<int8_t>(after);
    // Adds just what the reward lost, so no point is gained or lost by the rounding.
    stats.star_points() = static_cast<int8_t>(stats.star_points() + (before - after));
    // Heard only on frames in which a whole point moves over.
    if (before - after > 0)
      call::sound_start(rdram, 533);
  }
  if (stats.level() >= kTopLevel)
    stats.star_points() = 0;
  // The flag notes the level-up for the pose step, and the remainder is kept: 102 becomes 2. The
  // level itself is raised later, in level_up.
  if (stats.star_points() >= kPointsPerLevel) {
    data::btl_celebration_level_up(rdram) = 1;
    stats.star_points() = static_cast<int8_t>(stats.star_points() - kPointsPerLevel);
  }
  // Covers the level about to be reached: at level 26 with a level-up noted the sum is 27, so the
  // remainder is dropped too.
  if (stats.level() + data::btl_celebration_level_up(rdram) == kTopLevel)
    stats.star_points() = 0;
  // The rest runs only after the whole reward has moved and a further 20 frames have passed.
  if (battle.reward_count() != 0)
    return;
  if (data::btl_celebration_points_wait(rdram) != 0) {
    data::btl_celebration_points_wait(rdram) = data::btl_celebration_points_wait(rdram) - 1;
    return;
  }
  BattleActor player(rdram, battle.player_actor());
  // Cleared on both allies before their scripts for the pose are launched.
  player.flags() = player.flags() & ~kPoseClearedFlags;
  if (battle.partner_actor() != 0) {
    BattleActor partner(rdram, battle.partner_actor());
    partner.flags() = partner.flags() & ~kPoseClearedFlags;
  }
  data::btl_celebration_signal(rdram) = 1;
  battle_state_steps::launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script,
                                          kVictoryPoseCue, actor_id::kPlayer);
  if (battle.partner_actor() != 0) {
    const BattleActor partner(rdram, battle.partner_actor());
    battle_state_steps::launch_actor_script(rdram, partner, BattleActor::kTurnSlot,
                                            partner.script_source(BattleActor::kTurnSlot), actor_id::kPartner);
  }
  data::btl_celebration_timer(rdram) = kPoseFrames;
  data::battle_substate(rdram) = kPose;
}

void level_up(guest::Rdram rdram) {
  // The counter has run since start reset it, so the time spent on the award and the pose counts
  // towards the wait.
  if (data::btl_celebration_frames(rdram) < kWaitBeforeWalk)
    return;
  PlayerStatsRecord stats = player_stats(rdram);
  // Raised before the level-up screen is built, so later steps see the new level.
  stats.level() = static_cast<int8_t>(stats.level() + 1);
  call::btl_cam_use_preset_unless_locked(rdram, 2);
  call::btl_cam_start_move(rdram, 5);
  call::load_rom_range(rdram, kLevelUpGraphics[0], kLevelUpGraphics[1], data::kBattleOverlayArea);
  call::sound_start(rdram, static_cast<int32_t>(0x80000008u));
  // Starts a new count from here, so that the frames before the level-up no longer weigh in.
  data::btl_celebration_frames(rdram) = 0;
  data::battle_substate(rdram) = kStartLevelUpScript;
}

void start_level_up_script(guest::Rdram rdram) {
  const ScriptInstance script = call::launch_script(rdram, data::kLevelUpScript, kBattleStateScriptPriority, 0);
  data::btl_celebration_script(rdram) = script.address();
  // Both the address and the id are stored, so the script can later be found by either.
  data::btl_celebration_script_id(rdram) = script.scriptId();
  // Paces the whole refill: the numbers appear at 18 and the darkening takes the last ten counts.
  data::btl_celebration_timer(rdram) = 25;
  data::battle_substate(rdram) = kRefill;
  call::all_models_set_tint_mode(rdram, 1);
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 1);
  // The blend starts at zero strength, so switching on the tint does not yet darken anything.
  call::set_model_blend_color(rdram, 0, 0, 0, 0);
}

// HP, FP and star power refilled with the rising numbers, then the world darkens in ten
// steps before the level-up screen.
void refill(guest::Rdram rdram, BattleRecord battle) {
  PlayerStatsRecord stats = player_stats(rdram);
  // The timer passes 18 once on its way down from 25, so the refill and its effects happen a
  // single time.
  if (data::btl_celebration_timer(rdram) == 18) {
    stats.hp() = stats.max_hp().get();
    stats.fp() = stats.max_fp().get();
    const BattleActor player(rdram, battle.player_actor());
    // Positions are cut to whole units before use, so 12.7 becomes 12.
    const float x = static_cast<float>(guest::trunc_w(player.position().x()));
    const int32_t y = guest::trunc_w(player.position().y());
    const float z = static_cast<float>(guest::trunc_w(player.position().z()));
    // The numbers show the full HP and FP after the refill, not the amounts gained.
    effects::spawn_effect_40(rdram, 0, x, static_cast<float>(y + 35), z, stats.hp());
    effects::spawn_effect_40(rdram, 1, x + 20.0f, static_cast<float>(y + 25), z, stats.fp());
    // Star power is counted in 256ths of a bar, so five bars are stored as 1280.
    stats.star_power() = static_cast<int16_t>(stats.star_power_bars() * 256);
  }
  if (data::btl_celebration_timer(rdram) != 0) {
    const int32_t v = data::btl_celebration_timer(rdram) - 1;
    data::btl_celebration_timer(rdram) = v;
    // Strength rises by 16 a frame, from 16 when v is 9 to 160 when v is 0, so the world ends up
    // dark but not black.
    if (v < 10)
      call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>((10 - v) * 16));
    return;
  }
  levelup::build_screen(rdram);
}

void wait_before_walk(guest::Rdram rdram, BattleRecord battle) {
  // A press lifts the counter to the threshold, so the test below passes in the same update.
  if (battle.buttons_pressed() & (kButtonA | kButtonB))
    data::btl_celebration_frames(rdram) = kWaitBeforeWalk;
  if (data::btl_celebration_frames(rdram) < kWaitBeforeWalk)
    return;
  if (!(battle.flags2() & kKeepMusic))
    call::music_set_song(rdram, 0, -1, 0, 1500, 8);
  call::btl_cam_set_params(rdram, 1, 270, 100, 8, 0, 9216, 0, 100);
  data::btl_celebration_fade(rdram) = 0;
  call::change_actor_part_anim(rdram, actor_id::kPlayer, 0, kPoseAnim);
  // The partner's animation depends on which partner is current, so it is looked up by that
  // number.
  if (battle.partner_actor() != 0)
    call::change_actor_part_anim(rdram, actor_id::kPartner, 0,
                                 data::btl_partner_victory_anims(rdram, player_stats(rdram).current_partner()));
  data::btl_celebration_timer(rdram) = 6;
  data::battle_substate(rdram) = kWalkOff;
}

void walk_off(guest::Rdram rdram, BattleRecord battle) {
  // True only on the update that takes the timer from 1 to 0, so the walking animation is started
  // once.
  if (count_down(rdram) && data::btl_celebration_timer(rdram) == 0)
    call::change_actor_part_anim(rdram, actor_id::kPlayer, 0, kWalkOffAnim);
  // Movement begins in that same update, and both allies then go 4 units along x each frame.
  if (data::btl_celebration_timer(rdram) == 0) {
    for (const guest::addr_t address : {battle.player_actor(), battle.partner_actor()}) {
      if (address == 0)
        continue;
      BattleActor actor(rdram, address);
      actor.yaw() = 0.0f;
      actor.position().x() = actor.position().x() + kWalkStep;
    }
  }
  // The fade starts at once, while the timer still holds the allies in place. The end comes one
  // update after full black is reached, so the full fade is drawn first.
  if (data::btl_celebration_fade(rdram) == kFadeFull)
    data::battle_substate(rdram) = kEnd;
  else
    data::btl_celebration_fade(rdram) = std::min(data::btl_celebration_fade(rdram) + kFadeStep, kFadeFull);
}

void end(guest::Rdram rdram, BattleRecord battle) {
  for (const guest::addr_t address : {battle.player_actor(), battle.partner_actor()}) {
    if (address == 0)
      continue;
    const BattleActor actor(rdram, address);
    // A turn script may have finished by itself, so its id is checked before it is stopped.
    if (call::is_script_id_live(rdram, actor.script_id(BattleActor::kTurnSlot)))
      call::stop_scripts_with_id(rdram, actor.script_id(BattleActor::kTurnSlot));
  }
  call::btl_enter_state(rdram, kBattleStateEndBattle);
  // Set after btl_enter_state, so that the new state starts at this step and not at its first.
  data::battle_substate(rdram) = 2;  // past the end's own fade and script
}

}  // namespace celebration

// The victory celebration, one step a frame, with the level-up screen's steps after the
// refill.
void btl_state_update_celebration(guest::Rdram rdram) {
  using namespace celebration;
  const BattleRecord battle = battle_record(rdram);
  switch (data::battle_substate(rdram)) {
    case kStart:
      start(rdram, battle);
      break;
    case kStarPoints:
      start_star_points(rdram, battle);
      break;
    case kAward:
      award(rdram, battle);
      break;
    case kPose:
      // The noted level-up decides the branch; without one the sequence skips to the wait before
      // the walk-off.
      if (!count_down(rdram))
        data::battle_substate(rdram) = data::btl_celebration_level_up(rdram) ? kLevelUp : kWait;
      break;
    case kLevelUp:
      level_up(rdram);
      break;
    case kStartLevelUpScript:
      start_level_up_script(rdram);
      break;
    case kRefill:
      refill(rdram, battle);
      break;
    case kSlideIn:
      levelup::slide_in(rdram);
      break;
    case kChoose:
      levelup::choose(rdram, battle);
      break;
    case kRaise:
      levelup::raise(rdram, battle);
      break;
    case kBlinkAndFade:
      levelup::blink_and_fade(rdram, battle);
      break;
    case kCloseScreen:
      levelup::close_screen(rdram);
      break;
    case kShowCapped:
      levelup::show_capped(rdram);
      break;
    case kWaitCapped:
      levelup::wait_capped(rdram);
      break;
    case kWait:
      wait_before_walk(rdram, battle);
      break;
    case kWalkOff:
      walk_off(rdram, battle);
      break;
    case kEnd:
      end(rdram, battle);
      break;
    default:
      break;
  }
  // Goes up even after a step that reset it, so the first step after a reset sees 1.
  data::btl_celebration_frames(rdram) = data::btl_celebration_frames(rdram) + 1;
}
GUEST_FUNCTION(kBattleSection, 0x8025E190, btl_state_update_celebration)

// The level-up screen in its steps, and the walk-off's fade to black.
void btl_state_draw_celebration(guest::Rdram rdram) {
  // The level-up drawing is called in every step but the walk-off, so it has to cope with steps in
  // which no screen is open.
  if (data::battle_substate(rdram) != celebration::kWalkOff) {
    levelup::draw(rdram);
    return;
  }
  // A fade of zero leaves the overlay untouched.
  if (data::btl_celebration_fade(rdram) != 0)
    call::screen_overlay_set_front(rdram, 0, static_cast<float>(data::btl_celebration_fade(rdram)));
}
GUEST_FUNCTION(kBattleSection, 0x802601BC, btl_state_draw_celebration)

}  // namespace game

/*
 * Draws the battle's user interface: the point counter, the enemies' HP bars, the current state's
 * own drawing, the popups and the status bar, with btl_draw_ui deciding which of them a frame gets
 * and in what order. Drawing also changes battle data: the counter moves pending points into the
 * gathered ones, and the HP bars step their shown width toward the real HP. Code that waits for
 * the pending points to run out, as the won battle does, thus depends on the counter being drawn.
 * The counter's place, blink phase and tally interval are kept between frames.
 */
#include <algorithm>

#include "battle_core/battle_camera.h"
#include "battle_core/battle_core.h"
#include "battle_core/battle_state_draws.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace ui_drawing {

// The draw function of each state, by state number; none for 0 and 31.
constexpr guest::Step kStateDraws[kBattleStateCount] = {
    nullptr,
    guest::step<call::btl_state_draw_normal_start>,
    guest::step<call::btl_state_draw_player_opening_strike>,
    guest::step<call::btl_state_draw_partner_opening_strike>,
    guest::step<call::btl_state_draw_enemy_opening_strike>,
    guest::step<call::btl_state_draw_begin_turn>,
    guest::step<call::btl_state_draw_end_turn>,
    guest::step<call::btl_state_draw_begin_player_turn>,
    guest::step<call::btl_state_draw_begin_partner_turn>,
    guest::step<call::btl_state_draw_end_player_turn>,
    guest::step<call::btl_state_draw_switch_to_player>,
    guest::step<call::btl_state_draw_switch_to_partner>,
    guest::step<call::btl_state_draw_prepare_menu>,
    guest::step<call::btl_state_draw_player_menu>,
    guest::step<call::btl_state_draw_partner_menu>,
    guest::step<call::btl_state_draw_quenby_menu>,
    guest::step<call::btl_state_draw_sparkit_menu>,
    guest::step<call::btl_state_draw_select_target>,
    guest::step<call::btl_state_draw_player_move>,
    guest::step<call::btl_state_draw_partner_move>,
    guest::step<call::btl_state_draw_choose_acting_enemy>,
    guest::step<call::btl_state_draw_enemy_move>,
    guest::step<call::btl_state_draw_after_player_move>,
    guest::step<call::btl_state_draw_after_partner_move>,
    guest::step<call::btl_state_draw_run_away>,
    guest::step<call::btl_state_draw_player_guard>,
    guest::step<call::btl_state_draw_victory>,
    guest::step<call::btl_state_draw_defeat>,
    guest::step<call::btl_state_draw_return_to_menu>,
    guest::step<call::btl_state_draw_change_partner>,
    guest::step<call::btl_state_draw_scripted_end>,
    nullptr,
    guest::step<call::btl_state_draw_end_battle>,
    guest::step<call::btl_state_draw_celebration>,
    guest::step<call::btl_state_draw_nop>,
    guest::step<call::btl_state_draw_end_demo_battle>,
};

constexpr int32_t kNoBattleState = -1;

// The point counter rests at the lower right and moves to the centre in six frames.
constexpr int32_t kCounterRestX = 292, kCounterRestY = 196, kCounterCentreX = 202, kCounterCentreY = 120;
constexpr int32_t kCounterMoveFrames = 6;
constexpr int8_t kBlinkShownFrames = 9, kBlinkCycle = 13;
constexpr int8_t kMostPoints = 100;
constexpr float kFastestTally = 1.0f, kSlowestTally = 6.0f;
constexpr uint32_t kHudHidden = 0x2;
constexpr int32_t kTensGroup = 0, kTensShadeGroup = 1, kOnesGroup = 2;

int32_t counter_element(guest::Rdram rdram, int32_t group, int32_t i) {
  // The ids of the three groups stand one after another in a flat table, with the same number of
  // elements for each group.
  return data::btl_digit_hud_ids(rdram, group * kCounterGroupElements + i);
}

void show_counter_element(guest::Rdram rdram, int32_t group, int32_t i, int32_t x, int32_t y) {
  const int32_t element = counter_element(rdram, group, i);
  const guest::addr_t script = kCounterGroupScripts[group];
  // The script is changed only if another one is current, so an icon that stays up isn't given the
  // same script again each frame.
  if (call::hud_element_current_script(rdram, element) != script)
    call::hud_element_change_script(rdram, element, script);
  call::hud_element_remove_flags(rdram, element, kHudHidden);
  call::hud_element_set_screen_pos(rdram, element, x, y);
  call::hud_element_draw(rdram, element);
}

void hide_counter_element(guest::Rdram rdram, int32_t group, int32_t i) {
  // Only sets the flag; show_counter_element takes it off again when the icon is needed.
  call::hud_element_add_flags(rdram, counter_element(rdram, group, i), kHudHidden);
}

// Whether the counter shows this frame: 9 frames shown, 4 hidden while it blinks.
bool counter_visible(guest::Rdram rdram) {
  if (!data::btl_counter_blink(rdram))
    return true;
  const int8_t phase = data::btl_counter_blink_phase(rdram);
  bool visible = true;
  // Phases 0 to 8 are shown and 9 to 12 hidden. Phase 13 wraps to 0 and counts as the first shown
  // frame of the next cycle, which keeps the cycle at 13 frames.
  if (phase >= kBlinkCycle)
    data::btl_counter_blink_phase(rdram) = 0;
  else if (phase >= kBlinkShownFrames)
    visible = false;
  // Reads the stored phase again, so that after the wrap it goes from 0 to 1. Adding to the local
  // value would store 14, and the phase would stay past the cycle with no hidden frames.
  data::btl_counter_blink_phase(rdram) = static_cast<int8_t>(data::btl_counter_blink_phase(rdram) + 1);
  return visible;
}

// One point of the pending ones at most a frame, spread over the tally time that is left.
void tally_points(guest::Rdram rdram, BattleRecord battle) {
  // Timer and interval run down on each call, also when no points are pending.
  battle.tally_timer() = static_cast<int8_t>(battle.tally_timer() - 1);
  const float interval = data::btl_counter_tally_interval(rdram) - 1.0f;
  data::btl_counter_tally_interval(rdram) = interval;
  if (interval > 0.0f)
    return;
  if (battle.points_pending() > 0) {
    battle.reward_count() = static_cast<int8_t>(std::min<int32_t>(battle.reward_count() + 1, kMostPoints));
    // The pending count falls even when the total is already held at 100, so a state waiting for
    // it to reach 0 still goes on.
    battle.points_pending() = static_cast<int8_t>(battle.points_pending() - 1);
  }
  // At least 1, so the division holds when nothing is pending. With the timer at 20, 4 points
  // pending and the interval used up, a call leaves 19 and 3; 19 / 3 is about 6.3 and is cut to 6.
  // When fewer frames than points are left, the interval is 1, which is a point a call.
  const int32_t spread = std::max<int32_t>(battle.points_pending(), 1);
  data::btl_counter_tally_interval(rdram) =
      std::clamp(static_cast<float>(battle.tally_timer()) / static_cast<float>(spread), kFastestTally, kSlowestTally);
}

// Covers an equal share of the way that remains: from 292 to 202 with 6 steps left gives 277, then
// 262 with 5 left, and so on to 202. The last step divides by 1 and so lands on the goal, whatever
// remainder earlier divisions left. `steps` must not be 0.
int32_t move_toward(int32_t from, int32_t to, int32_t steps) { return from + guest::divide(to - from, steps).quotient; }

}  // namespace ui_drawing

void btl_counter_start_blink(guest::Rdram rdram) {
  data::btl_counter_blink(rdram) = 1;
  // Starting at phase 0 opens the blink with its shown part.
  data::btl_counter_blink_phase(rdram) = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8023E104, btl_counter_start_blink)

void btl_counter_stop_blink(guest::Rdram rdram) {
  data::btl_counter_blink(rdram) = 0;
  data::btl_counter_blink_phase(rdram) = 0;
}
GUEST_FUNCTION(kBattleSection, 0x8023E11C, btl_counter_stop_blink)

// The point counter: its place, its blinking, the tally of the pending points (at the UI
// rate) and its icons, a tens row over its shade and a ones row below.
void btl_draw_point_counter(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // Leaving here also stops the tally, so pending points stay pending until the actors are live.
  if (!(battle.flags1() & BattleRecord::kActorsLive))
    return;
  const bool centred = battle.flags2() & BattleRecord::kCounterCentred;
  // Place and step count are set again on each frame at rest, so a later move to the centre starts
  // from the resting place with all its steps.
  if (!centred) {
    data::btl_counter_pos(rdram, 0) = ui_drawing::kCounterRestX;
    data::btl_counter_pos(rdram, 1) = ui_drawing::kCounterRestY;
    data::btl_counter_move_steps(rdram) = ui_drawing::kCounterMoveFrames;
  } else {
    const int32_t steps = data::btl_counter_move_steps(rdram);
    data::btl_counter_pos(rdram, 0) =
        ui_drawing::move_toward(data::btl_counter_pos(rdram, 0), ui_drawing::kCounterCentreX, steps);
    data::btl_counter_pos(rdram, 1) =
        ui_drawing::move_toward(data::btl_counter_pos(rdram, 1), ui_drawing::kCounterCentreY, steps);
    // Stays at 1 after the arrival, which keeps the divisor valid and the counter on the centre.
    data::btl_counter_move_steps(rdram) = std::max(steps - 1, 1);
  }
  // A hidden blink frame leaves before the tally too, so pending points wait while the icons are
  // off. The move above has already been made, so blinking doesn't slow it.
  if (!ui_drawing::counter_visible(rdram))
    return;
  ui_drawing::tally_points(rdram, battle);

  const int32_t x = data::btl_counter_pos(rdram, 0), y = data::btl_counter_pos(rdram, 1);
  // Read after the tally, so a point moved in this frame shows at once.
  const int32_t total = battle.reward_count();
  // A total of 37 gives three tens icons at x, x - 20 and x - 40, each with its shade 5 higher,
  // and seven ones icons spaced 10 apart in the row 14 lower.
  const int32_t tens = total / 10, ones = total - 10 * tens;
  for (int32_t i = 0; i < tens; ++i) {
    ui_drawing::show_counter_element(rdram, ui_drawing::kTensGroup, i, x - 20 * i, y);
    ui_drawing::show_counter_element(rdram, ui_drawing::kTensShadeGroup, i, x - 20 * i, y - 5);
  }
  // Elements past the count may still be up from a larger total, so they are hidden explicitly.
  // The lower bound of 0 keeps the index valid if the total is negative.
  for (int32_t i = std::max(tens, 0); i < kCounterGroupElements; ++i) {
    ui_drawing::hide_counter_element(rdram, ui_drawing::kTensGroup, i);
    ui_drawing::hide_counter_element(rdram, ui_drawing::kTensShadeGroup, i);
  }
  const int32_t ones_y = y + 14;
  if (centred) {
    // The centred counter has a box behind its ones row. With no ones it would stand empty, so the
    // icons are hidden and the box is skipped; at rest there is no box, and the loops below do the
    // hiding.
    if (ones == 0) {
      for (int32_t i = 0; i < kCounterGroupElements; ++i)
        ui_drawing::hide_counter_element(rdram, ui_drawing::kOnesGroup, i);
      return;
    }
    call::ui_box_render(rdram, 0, 4, x - 100, y + 9, 0, 110, 12, 120, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320,
                        240, 0);
  }
  for (int32_t i = 0; i < ones; ++i)
    ui_drawing::show_counter_element(rdram, ui_drawing::kOnesGroup, i, x - 10 * i, ones_y);
  for (int32_t i = std::max(ones, 0); i < kCounterGroupElements; ++i)
    ui_drawing::hide_counter_element(rdram, ui_drawing::kOnesGroup, i);
}
GUEST_FUNCTION(kBattleSection, 0x802403BC, btl_draw_point_counter)

namespace ui_drawing {

constexpr int32_t kHpBarWidth = 25, kHpBarStep = 2;
constexpr int16_t kLowestBarAnchor = -500;
constexpr int32_t kHpBarDepthKey = 10;

// The shown width follows the HP two pixels a frame, whether or not the bar is drawn.
int8_t step_bar_width(BattleActor enemy) {
  // The full width is 25. With 4 of 10 HP the target is 10: from 25 the width goes to 23, 21 and
  // on down to 11, then to 10, because the last step is cut to the target. Healing works the same
  // way upward.
  const int32_t target = guest::divide<int32_t>(kHpBarWidth * enemy.hp(), enemy.max_hp()).quotient;
  int32_t shown = enemy.hp_bar_fill();
  if (target < shown)
    shown = std::max(shown - kHpBarStep, target);
  else if (shown < target)
    shown = std::min(shown + kHpBarStep, target);
  enemy.hp_bar_fill() = static_cast<int8_t>(shown);
  return static_cast<int8_t>(shown);
}

bool hp_bar_shown(guest::Rdram rdram, BattleRecord battle, BattleActor enemy) {
  const uint32_t flags = enemy.flags();
  if (flags & (BattleActor::kIntangible | BattleActor::kHpBarHidden))
    return false;
  // The battle-wide flag allows bars on all enemies; without it, an enemy needs its own timed
  // flag. The victory state clears the battle-wide one in settle_bonus.
  if (!(battle.flags1() & BattleRecord::kEnemyHpBarsShown) && !(flags & BattleActor::kTimedFlag))
    return false;
  if (call::actor_type_seen_for_actor(rdram, enemy) == 0)
    return false;
  // An enemy whose bar anchor lies below this height gets no bar, even if the flags allow it.
  return enemy.status_point(1) >= kLowestBarAnchor;
}

// One digit of the HP over a black backing square.
void draw_hp_digit(guest::Rdram rdram, int32_t digit, int32_t x, int32_t y) {
  // The frame and the digits share this one element, so script and position are set anew before
  // each draw.
  const int32_t element = data::btl_hp_bar_hud_id(rdram);
  call::hud_element_set_byte_44(rdram, element, kHpBarDepthKey);
  call::hud_element_change_script(rdram, element, data::btl_digit_hud_scripts(rdram, digit));
  call::btl_draw_screen_rect(rdram, 0, 0, 0, 0, x, y + 2, 8, 8);
  // The middle of the 8 by 8 square, which starts at x and y + 2: x + 4 and y + 2 + 4.
  call::hud_element_set_screen_pos(rdram, element, x + 4, y + 6);
  call::hud_element_draw_batched(rdram, element);
}

void draw_hp_bar(guest::Rdram rdram, BattleActor enemy, int32_t shown) {
  int32_t sx = 0, sy = 0;
  {
    // The projection writes its results to guest memory, so it gets temporary space from a guest
    // frame. The values must be loaded inside this block, while the frame still holds that space.
    guest::Frame frame(rdram);
    const guest::addr_t at_x = frame.bytes(4), at_y = frame.bytes(4), depth = frame.bytes(4);
    call::project_to_screen(rdram, kBattleCamera, static_cast<float>(enemy.status_point(0)),
                            static_cast<float>(enemy.status_point(1)), static_cast<float>(enemy.status_point(2)), at_x,
                            at_y, depth);
    sx = guest::load<int32_t>(rdram, at_x);
    sy = guest::load<int32_t>(rdram, at_y);
  }
  const int32_t y = sy + 16;
  const int32_t frame_element = data::btl_hp_bar_hud_id(rdram);
  call::hud_element_set_byte_44(rdram, frame_element, kHpBarDepthKey);
  call::hud_element_change_script(rdram, frame_element, data::kHpBarHudScript);
  call::hud_element_set_screen_pos(rdram, frame_element, sx, y);
  call::hud_element_draw(rdram, frame_element);

  // The digits show the real HP at once, while the bar follows with its stepped width. HP 23 puts
  // the 2 at sx and the 3 at sx + 6; HP 7 draws only the ones digit, with no leading 0.
  const int32_t hp = enemy.hp();
  const int32_t tens = hp / 10, ones = hp - 10 * tens;
  if (tens > 0)
    draw_hp_digit(rdram, tens, sx, y);
  draw_hp_digit(rdram, ones, sx + 6, y);

  // The lost share at the bar's right end, which ends at sx + 11.
  const int32_t lost = kHpBarWidth - shown;
  // At a shown width of 17 the lost share is 8 and runs from sx + 3 to sx + 11. One darker row
  // lies above four brighter ones; at full width both rectangles are 0 wide.
  call::btl_draw_screen_rect(rdram, 168, 0, 0, 255, sx + 11 - lost, y - 7, lost, 1);
  call::btl_draw_screen_rect(rdram, 255, 0, 0, 255, sx + 11 - lost, y - 6, lost, 4);
}

}  // namespace ui_drawing

void btl_draw_enemy_hp_bars(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // Leaving here also skips the width steps, so the bars later go on from the width they had.
  if (game_status(rdram).set_7c() == 0 || !(battle.flags1() & BattleRecord::kActorsLive))
    return;
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i) {
    const guest::addr_t address = battle.enemy_actors(i);
    if (address == 0)
      continue;
    const BattleActor enemy(rdram, address);
    // Stepped before the visibility test, so a bar that was hidden during a hit doesn't reappear
    // with an outdated width.
    const int8_t shown = ui_drawing::step_bar_width(enemy);
    if (ui_drawing::hp_bar_shown(rdram, battle, enemy))
      ui_drawing::draw_hp_bar(rdram, enemy, shown);
  }
}
GUEST_FUNCTION(kBattleSection, 0x8023FFA0, btl_draw_enemy_hp_bars)

// The first UI frame of a state draws what every frame shows but not the state's own
// drawing, whose state has then had one update.
void btl_draw_ui(guest::Rdram rdram) {
  const int32_t state = data::battle_state(rdram);
  bool first_frame = false;
  // battle_state_drawn holds the state that an earlier UI frame recorded; a difference marks the
  // first frame of a new state.
  if (state == data::battle_state_drawn(rdram)) {
    // This short path leaves out the popups. The first frame after a change to -1 still takes the
    // long path below and draws them.
    if (state == ui_drawing::kNoBattleState) {
      call::btl_draw_point_counter(rdram);
      call::btl_draw_enemy_hp_bars(rdram);
      call::status_bar_frame(rdram);
      return;
    }
    // State 0 gets the common drawing on its first frame and nothing after that.
    if (state == 0)
      return;
  } else {
    data::battle_state_drawn(rdram) = state;
    first_frame = true;
  }
  call::btl_draw_point_counter(rdram);
  call::btl_draw_enemy_hp_bars(rdram);
  // The range is tested before the table is read, and the null entries for states without a
  // drawing are passed over.
  if (!first_frame && state > 0 && state < kBattleStateCount && ui_drawing::kStateDraws[state] != nullptr)
    ui_drawing::kStateDraws[state](rdram);
  call::btl_popups_draw_ui(rdram);
  call::status_bar_frame(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x8023EA7C, btl_draw_ui)

}  // namespace game

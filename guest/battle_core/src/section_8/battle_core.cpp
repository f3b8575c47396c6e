/*
 * Sets up a battle, advances it frame by frame and carries the field's state across it. Setup
 * resets the shared battle record; the frame update then brings input into that record, runs the
 * handler chosen by the current state number, and follows it with fixed services, overlay work and
 * the demo fade. Entering a state rewinds its sub-state and, under a flag raised by setup,
 * redirects some states in special-mode battles. The field restore reads the copies made by the
 * save and also the flags and partner kept by setup, so it must follow both.
 */
#include "battle_core/battle_core.h"

#include <algorithm>

#include "battle_actors/actor_timers.h"
#include "battle_actors/actor_update.h"
#include "battle_core/battle_menu_states.h"

#include "battle_core/battle_states.h"
#include "battle_core/model_bursts.h"
#include "boot_core/trigonometry.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "entities_models/render_hooks.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "game_data/ui_windows.h"
#include "game_states/state_startup.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "messages_items/screen_overlays.h"

namespace game {
namespace {

constexpr int32_t kClearedPressedHistory = 16;  // of the ring's 64 entries
constexpr int32_t kStageCamera = 2;
constexpr int32_t kBattlesFoughtCounter = 7;  // of the player's counters
constexpr int16_t kBattlesFoughtMax = 9999;

}  // namespace

// The battle's start: the record's start condition, the special mode, the world-draw hook,
// the popups and action commands, the UI's HUD elements, camera 2's background callbacks
// and the count of battles fought.
void btl_init_battle(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  battle.flags1() = 0;
  battle.flags2() = 0;
  battle.input_mask() = -1;
  // The whole word is kept before the bit is dropped, because btl_restore_field_state takes that
  // bit back from it; in the other order the field's setting would be lost.
  data::btl_saved_global_flags(rdram) = data::game_flags(rdram);
  data::game_flags(rdram) = data::game_flags(rdram) & ~kBattleKeptGameFlag;
  // Entries 0 to 15 are zeroed and writing restarts at 0; the other 48 keep what they held until
  // the ring's writes reach them.
  for (int32_t i = 0; i < kClearedPressedHistory; ++i)
    battle.button_history(i) = 0;
  battle.button_history_index() = 0;
  battle.history_byte() = 0;
  battle.awaited_state() = 0;
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    battle.enemy_actors(i) = 0;
  battle.player_actor() = 0;
  battle.partner_actor() = 0;
  for (int32_t i = 0; i < BattleRecord::kSlotBytes; ++i) {
    battle.slot_bytes_a(i) = 0xFF;
    battle.slot_bytes_b(i) = 0xFF;
  }
  for (int32_t i = 0; i < BattleRecord::kKnownKindBytes; ++i)
    battle.seen_types(i) = 0;
  // The mode is decided here and afterwards read from flags2 by the partner swap below, by
  // btl_enter_state and by btl_restore_field_state, so the bit has to last until the restore.
  if (game_status(rdram).character_flags() & 1) {
    battle.flags2() = battle.flags2() | BattleRecord::kSpecialMode;
    call::status_bar_suspend(rdram);
  } else {
    battle.flags2() = battle.flags2() & ~BattleRecord::kSpecialMode;
  }
  call::render_hook_add_world(rdram, 0, call::btl_draw_world.address);
  call::btl_popups_clear(rdram);
  call::action_command_install_hook(rdram);
  call::windows_select_group(rdram, 1);

  data::btl_hp_bar_hud_id(rdram) = call::hud_element_alloc(rdram, data::kHpBarHudScript);
  call::hud_element_add_flags(rdram, data::btl_hp_bar_hud_id(rdram), 0x80);
  for (int32_t group = 0; group < kCounterGroups; ++group) {
    for (int32_t i = 0; i < kCounterGroupElements; ++i) {
      const int32_t element = call::hud_element_alloc(rdram, kCounterGroupScripts[group]);
      data::btl_digit_hud_ids(rdram, group * kCounterGroupElements + i) = element;
      call::hud_element_add_flags(rdram, element, 0x82);  // hidden until the counter shows it
      call::hud_element_set_byte_44(rdram, element, 20);
    }
  }
  const CameraRecord stage_camera = cameras(rdram, kStageCamera);
  // Both fields belong to the record that btl_save_field_state copies whole, so a save made after
  // this point would bring the battle's routines back to the field.
  stage_camera.setup_routine() = call::btl_cam2_pre_draw.address;
  stage_camera.after_draw_routine() = call::btl_cam2_post_draw.address;

  PlayerStatsRecord stats = player_stats(rdram);
  if (stats.stat_counters(kBattlesFoughtCounter) < kBattlesFoughtMax)
    stats.stat_counters(kBattlesFoughtCounter) = static_cast<int16_t>(stats.stat_counters(kBattlesFoughtCounter) + 1);
  data::btl_saved_partner(rdram) = stats.current_partner();
  if (battle.flags2() & BattleRecord::kSpecialMode)
    stats.current_partner() = kSpecialModePartner;
}
GUEST_FUNCTION(kBattleSection, 0x8023E130, btl_init_battle)

void btl_nop(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x8023E3FC, btl_nop)

namespace {

// The update function of each state, by state number; none for 0 and 31.
constexpr guest::Step kStateUpdates[kBattleStateCount] = {
    nullptr,
    guest::step<call::btl_state_update_normal_start>,
    guest::step<call::btl_state_update_player_opening_strike>,
    guest::step<call::btl_state_update_partner_opening_strike>,
    guest::step<call::btl_state_update_enemy_opening_strike>,
    guest::step<call::btl_state_update_begin_turn>,
    guest::step<call::btl_state_update_end_turn>,
    guest::step<call::btl_state_update_begin_player_turn>,
    guest::step<call::btl_state_update_begin_partner_turn>,
    guest::step<call::btl_state_update_end_player_turn>,
    guest::step<call::btl_state_update_switch_to_player>,
    guest::step<call::btl_state_update_switch_to_partner>,
    guest::step<call::btl_state_update_prepare_menu>,
    guest::step<call::btl_state_update_player_menu>,
    guest::step<call::btl_state_update_partner_menu>,
    guest::step<call::btl_state_update_quenby_menu>,
    guest::step<call::btl_state_update_sparkit_menu>,
    guest::step<call::btl_state_update_select_target>,
    guest::step<call::btl_state_update_player_move>,
    guest::step<call::btl_state_update_partner_move>,
    guest::step<call::btl_state_update_choose_acting_enemy>,
    guest::step<call::btl_state_update_enemy_move>,
    guest::step<call::btl_state_update_after_player_move>,
    guest::step<call::btl_state_update_after_partner_move>,
    guest::step<call::btl_state_update_run_away>,
    guest::step<call::btl_state_update_player_guard>,
    guest::step<call::btl_state_update_victory>,
    guest::step<call::btl_state_update_defeat>,
    guest::step<call::btl_state_update_return_to_menu>,
    guest::step<call::btl_state_update_change_partner>,
    guest::step<call::btl_state_update_scripted_end>,
    nullptr,
    guest::step<call::btl_state_update_end_battle>,
    guest::step<call::btl_state_update_celebration>,
    guest::step<call::btl_state_update_nop>,
    guest::step<call::btl_state_update_end_demo_battle>,
};

// The per-frame services that follow every state, in their order.
constexpr guest::Step kFrameServices[] = {
    guest::step<call::btl_tick_damage_counts>,      guest::step<call::btl_tick_rating_effects>,
    guest::step<call::btl_tick_actor_timed_states>, guest::step<call::btl_popups_update>,
    guest::step<call::btl_update_actors>,
};

// Tested for equality with a counter that grows by one each update, so the fade is requested as
// the count arrives at 40, not on every later frame.
constexpr int32_t kBurstFadeFrames = 40;
// Darkening from 0 reaches 210 after 21 frames, and the cap makes the 22nd value 215 instead of
// 220.
constexpr float kBackOverlayMax = 215.0f, kBackOverlayStep = 10.0f;
constexpr int8_t kBackOverlaySkip = -2;
constexpr int32_t kDimmingPartner = 6;  // this partner lightens the back overlay instead
constexpr int16_t kNoDemoFade = -1;
constexpr int16_t kDemoFadeFull = 255;
constexpr uint8_t kOverlayOff = 255;

// Copies one controller's state into the battle record. A mask with all bits set means copy
// nothing, so the old values stay; any other mask filters the buttons but not the stick, which is
// still taken with a mask of 0.
void capture_input(guest::Rdram rdram, BattleRecord battle) {
  const uint32_t mask = static_cast<uint32_t>(battle.input_mask());
  if (mask == 0xFFFFFFFFu)
    return;
  const GameStatusRecord status = game_status(rdram);
  const int32_t slot =
      (battle.flags1() & BattleRecord::kSecondControllerInput) && status.partner_controller() != 0 ? 1 : 0;
  battle.buttons_held() = status.buttons_held(slot) & mask;
  battle.buttons_pressed() = status.buttons_pressed(slot) & mask;
  battle.buttons_repeated() = status.buttons_repeat(slot) & mask;
  // The second controller's stick bytes follow the first's directly here.
  battle.stick_x() = guest::load<int8_t>(rdram, status.stick_x(0).address() + static_cast<uint32_t>(slot));
  battle.stick_y() = guest::load<int8_t>(rdram, status.stick_y(0).address() + static_cast<uint32_t>(slot));
}

// Stores first and advances after, so the index names the slot to be written next, in a full ring
// the oldest one. After entry 63 the index returns to 0, which keeps it inside the array.
void record_history(BattleRecord battle) {
  const int32_t i = battle.button_history_index();
  battle.button_history(i) = battle.buttons_pressed();
  battle.held_history(i) = battle.buttons_held();
  const int32_t next = i + 1;
  battle.button_history_index() = static_cast<int8_t>(next == BattleRecord::kButtonHistory ? 0 : next);
}

// Darkens the scene behind the actors, or lightens it back to nothing.
void control_back_overlay(guest::Rdram rdram, BattleRecord battle, int8_t darkness, bool had_partner) {
  guest::Frame frame(rdram);
  const guest::addr_t type = frame.bytes(4), amount_at = frame.bytes(4);
  call::screen_overlay_query(rdram, 1, type, amount_at);
  const float amount = guest::load<float>(rdram, amount_at);
  if (darkness > 0) {
    call::screen_overlay_set_rgb(rdram, 1, 0, 0, 0);
    // Without a partner at the frame's start the scene goes straight to 215 instead of moving by
    // 10.
    float next = kBackOverlayMax;
    if (had_partner) {
      if (player_stats(rdram).current_partner() == kDimmingPartner)
        next = std::max(amount - kBackOverlayStep, 0.0f);
      else
        next = std::min(amount + kBackOverlayStep, kBackOverlayMax);
    }
    call::screen_overlay_set_back(rdram, 0, next);
  } else if (darkness < 0) {
    // Switching off needs a result below zero: 5 gives -5 and ends at once, while 10 gives 0,
    // which is still set, and ends a frame later. Clearing darkness then keeps this branch from
    // running again until a new value is stored.
    const float next = amount - kBackOverlayStep;
    if (next < 0.0f) {
      call::screen_overlay_set_back(rdram, kOverlayOff, -1.0f);
      battle.darkness() = 0;
    } else {
      call::screen_overlay_set_back(rdram, 0, next);
    }
  }
}

// The grey fade out of a demo battle that the player leaves, then its end state.
void step_demo_fade(guest::Rdram rdram, bool may_start) {
  // The level drives the steps: -1 waits for the interruption, 0 to 254 grows by 10 a call, and
  // 255 enters the end state. The may_start argument guards the waiting step alone, so a fade
  // under way continues in states that could not have begun it.
  const int16_t level = data::demo_battle_fade_level(rdram);
  if (level == kNoDemoFade) {
    if (!may_start || game_status(rdram).demo_state() != kDemoInterrupted)
      return;
    guest::Frame frame(rdram);
    const guest::addr_t type = frame.bytes(4), amount = frame.bytes(4);
    call::screen_overlay_query(rdram, 0, type, amount);
    // The fade begins only while the front overlay is off, so it does not take over one in use;
    // until then each call asks again.
    if (guest::load<uint8_t>(rdram, type) == kOverlayOff) {
      data::demo_battle_fade_level(rdram) = 0;
      call::screen_overlay_set_front(rdram, 0, 0.0f);
    }
    return;
  }
  if (level == kDemoFadeFull) {
    // Entering a state rewinds its sub-state, so without this test the end state would be thrown
    // back to its first step every frame.
    if (data::battle_state(rdram) != kBattleStateEndDemoBattle)
      call::btl_enter_state(rdram, kBattleStateEndDemoBattle);
    return;
  }
  // Added as int and capped: 250 + 10 becomes 255, reached on the 26th step from 0.
  const int16_t next = static_cast<int16_t>(std::min(level + 10, static_cast<int>(kDemoFadeFull)));
  data::demo_battle_fade_level(rdram) = next;
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(next));
  call::screen_overlay_set_rgb(rdram, 0, 208, 208, 208);
  call::set_backdrop_level(rdram, 255);
  call::set_backdrop_rgb(rdram, 224);
}

}  // namespace

// The battle input's direction: the stick, or the d-pad where one of its buttons is held.
void btl_calc_stick_angle_and_magnitude(guest::Rdram rdram, guest::addr_t angle, guest::addr_t magnitude) {
  const BattleRecord battle = battle_record(rdram);
  float x = static_cast<float>(battle.stick_x());
  float y = static_cast<float>(battle.stick_y());
  const uint32_t held = battle.buttons_held() & 0xFFFF;
  // One d-pad button replaces both stick axes, so holding right also discards the stick's y. When
  // opposite buttons are held the later test wins: 0x0400 over 0x0800, and 0x0100 over 0x0200.
  if (held & 0x0F00) {
    x = 0.0f;
    y = (held & 0x0800) ? 60.0f : 0.0f;
    if (held & 0x0400)
      y = -60.0f;
    if (held & 0x0200)
      x = -60.0f;
    if (held & 0x0100)
      x = 60.0f;
  }
  // With up and right held the point is (60, -60), about 84.9 from the origin; the cap brings the
  // magnitude to 60, the same as for a single direction, and leaves the angle alone.
  guest::store<float>(rdram, magnitude, std::min(call::planar_distance(rdram, 0.0f, 0.0f, x, -y), 60.0f));
  guest::store<float>(rdram, angle, call::angle_to_point(rdram, 0.0f, 0.0f, x, -y));
}
GUEST_FUNCTION(kBattleSection, 0x8023E000, btl_calc_stick_angle_and_magnitude)

void btl_update_actors(guest::Rdram rdram) {
  // One flag stops both sides together; start_post_battle_script clears it, so actor updates cease
  // before the post-battle script is launched.
  if (!(battle_record(rdram).flags1() & BattleRecord::kActorsLive))
    return;
  call::btl_update_enemy_actors(rdram);
  call::btl_update_player_side_actors(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x8023E404, btl_update_actors)

// One frame of the battle: the input, the current state's update (unless a script awaits
// that state), the per-frame services, the back overlay and the demo battle's exit fade.
void btl_update(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // Read before the callback and the state update, which may change the slot, so the overlay goes
  // by the partner present when the frame began.
  const bool had_partner = battle.partner_actor() != 0;
  capture_input(rdram, battle);
  {
    guest::Frame frame(rdram);
    const guest::addr_t angle = frame.bytes(4), magnitude = frame.bytes(4);
    call::btl_calc_stick_angle_and_magnitude(rdram, angle, magnitude);
    battle.stick_angle() = guest::trunc_w(guest::load<float>(rdram, angle));
    battle.stick_magnitude() = guest::trunc_w(guest::load<float>(rdram, magnitude));
  }
  // Runs even when the mask stopped the copying of input, in which case the ring receives the
  // record's unchanged buttons again.
  record_history(battle);
  // Called before the state number is read, so a state entered by the callback is already the one
  // updated in this frame.
  if (const guest::addr_t callback = battle.update_callback(); callback != 0)
    guest::call_pointer<void()>(rdram, callback);

  bool fade_may_start = true;
  const int32_t state = data::battle_state(rdram);
  const int8_t awaited = battle.awaited_state();
  // With 5 awaited and state 5 current, the state's update is skipped while the services and
  // overlays go on. The return for -1 and 0 is stronger: it drops the rest of the frame.
  if (awaited == 0 || awaited != state) {
    if (state == -1 || state == 0)
      return;
    // State 31 is within the table but has no function, so the null test is needed beside the
    // range test; such a state still gets the services.
    if (state > 0 && state < kBattleStateCount && kStateUpdates[state] != nullptr) {
      if (state == kBattleStateNormalStart || state == kBattleStateEndDemoBattle)
        fade_may_start = false;
      kStateUpdates[state](rdram);
    }
  }

  battle.frames_since_burst() = static_cast<uint16_t>(battle.frames_since_burst() + 1);
  if (battle.frames_since_burst() == kBurstFadeFrames)
    call::btl_fade_out_model_bursts(rdram);
  for (const guest::Step service : kFrameServices)
    service(rdram);

  // Read after the update and the services, so a value they store counts in this frame. With -2
  // the demo fade is skipped along with the back overlay.
  const int8_t darkness = battle.darkness();
  if (darkness == kBackOverlaySkip)
    return;
  control_back_overlay(rdram, battle, darkness, had_partner);
  step_demo_fade(rdram, fade_may_start);
}
GUEST_FUNCTION(kBattleSection, 0x8023E438, btl_update)

namespace {

// A whole camera record, word by word, as the battle code copies it.
void copy_camera(guest::Rdram rdram, guest::addr_t from, guest::addr_t to) {
  for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
    guest::store<uint32_t>(rdram, to + offset, guest::load<uint32_t>(rdram, from + offset));
}

// In a special-mode battle the two turn starts trade places and the two command menus
// give way to that mode's own.
struct StateSwap {
  int32_t from, to;
};
constexpr StateSwap kSpecialModeStates[] = {{7, 8}, {8, 7}, {13, 15}, {14, 16}};

}  // namespace

// Keeps the field's cameras and the player's position for the return, and parks the
// field player below the battle scene.
void btl_save_field_state(guest::Rdram rdram) {
  for (int32_t i = 0; i < static_cast<int32_t>(decltype(cameras)::kCount); ++i)
    copy_camera(rdram, cameras(rdram, i).address(), btl_saved_cameras(rdram, i).address());
  PlayerRecord player = player_record(rdram);
  btl_saved_player_pos(rdram).set(player.pos_x(), player.pos_y(), player.pos_z());
  // Must come after the position is saved. There is one saved copy, so a second save before a
  // restore would keep this parked position instead.
  player.pos_x() = 0.0f;
  player.pos_z() = 0.0f;
  player.pos_y() = -1000.0f;
}
GUEST_FUNCTION(kBattleSection, 0x802409F4, btl_save_field_state)

// Puts back what the save kept, the field's flag bit 0x80 and, after a special-mode
// battle, the partner the player had.
void btl_restore_field_state(guest::Rdram rdram) {
  for (int32_t i = 0; i < static_cast<int32_t>(decltype(cameras)::kCount); ++i)
    copy_camera(rdram, btl_saved_cameras(rdram, i).address(), cameras(rdram, i).address());
  data::current_camera_id(rdram) = 0;
  PlayerRecord player = player_record(rdram);
  Vec3f saved = btl_saved_player_pos(rdram);
  player.pos_x() = saved.x();
  player.pos_y() = saved.y();
  player.pos_z() = saved.z();
  // Merges a single bit from the saved word, so changes made to the other game flags during the
  // battle survive.
  data::game_flags(rdram) =
      (data::game_flags(rdram) & ~kBattleKeptGameFlag) | (data::btl_saved_global_flags(rdram) & kBattleKeptGameFlag);
  // In other battles the current partner is not touched, so a partner change made during the
  // battle carries over to the field.
  if (battle_record(rdram).flags2() & BattleRecord::kSpecialMode)
    player_stats(rdram).current_partner() = static_cast<int8_t>(data::btl_saved_partner(rdram));
}
GUEST_FUNCTION(kBattleSection, 0x80240AA8, btl_restore_field_state)

// Every state entry starts at its first step.
void btl_enter_state(guest::Rdram rdram, int32_t state) {
  data::battle_state(rdram) = state;
  data::battle_substate(rdram) = 0;
  if (!(battle_record(rdram).flags2() & BattleRecord::kSpecialMode))
    return;
  // The comparison uses the argument, not the number just stored, so 7 becomes 8 and is not turned
  // back by the next pair. A caller asking for 13 will find 15 in battle_state.
  for (const StateSwap& swap : kSpecialModeStates) {
    if (swap.from == state) {
      data::battle_state(rdram) = swap.to;
      return;
    }
  }
}
GUEST_FUNCTION(kBattleSection, 0x80241190, btl_enter_state)

}  // namespace game

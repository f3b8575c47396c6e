// The pre-battle phase: a contact is settled at once (abilities against weaker enemies,
// an enemy kind that never fights, the game-status settle byte) or the screen closes on
// the point between the player and the enemy, the battle music starts and the battle
// begins through the battle set-up and game mode 8. Either way the post-battle phase
// follows.

#include "boot_core/camera.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "encounter_loops.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "guest/frame.h"
#include "player_data/abilities.h"
#include "recomp/main_section.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

// Settles contacts other than the two touch kinds; like the other settling abilities it needs
// enemy_is_weaker to hold.
constexpr int32_t kAbilitySkipStrikes = 3;
// Played when the encounter status carries a negative battle_song; a song number of 0 or more
// there takes its place.
constexpr int32_t kBattleSong = 2;
constexpr int32_t kBattleSounds[] = {0x2111, 0x2112, 0x2113, 0x2114};

// An equal level counts as weaker: a player at level 5 settles an enemy at level 5 but not one at
// level 6. A fights-alone enemy and a non-zero no_skip refuse whatever the levels are.
bool enemy_is_weaker(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord enemy = status.current_enemy_record();
  return player_stats(rdram).level() >= EnemySettingsRecord(rdram, enemy.settings()).level() &&
         (enemy.flags() & kEnemyFightsAlone) == 0 && status.no_skip() == 0;
}
bool ability_settles(guest::Rdram rdram, int32_t ability) {
  return call::is_ability_active(rdram, ability) != 0 && enemy_is_weaker(rdram);
}

// Takes the same members that hand_over_contact walks when it starts these scripts. The running
// word is cleared with the stop, so that the slot no longer points at a script that is gone.
void stop_contact_scripts(guest::Rdram rdram) {
  for_each_current_member(rdram, [&](int32_t, EnemyRecord enemy) {
    if (enemy.running(EnemySlot::Contact) != 0) {
      call::stop_scripts_with_id(rdram, enemy.id(EnemySlot::Contact));
      enemy.running(EnemySlot::Contact) = 0;
    }
  });
}

void enter(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  status.fade_amount() = 0;
  status.fade_visible() = 1;
  status.fade_step() = 1;
  // Neither of the values the later steps write: start_battle_now stores 0 and the settled steps
  // store 1, so 0xFF stands while the outcome is still open.
  status.battle_done() = 0xFF;
  data::battle_music_started(rdram) = 0;
  data::battle_skipped_flag(rdram) = 0;
  call::suspend_scripts_in_group(rdram, 0x10);
  // Holds the main and second scripts of the whole room, not just of the current encounter. The
  // contact slots are left out of this loop, as their scripts play during the countdown and are
  // ended by stop_contact_scripts. Returning false keeps the walk going.
  for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyDisabled) != 0)
      return false;
    if (enemy.running(EnemySlot::Main) != 0)
      call::suspend_scripts_with_id(rdram, enemy.id(EnemySlot::Main));
    if (enemy.running(EnemySlot::Second) != 0)
      call::suspend_scripts_with_id(rdram, enemy.id(EnemySlot::Second));
    return false;
  });
  const EnemyRecord current = status.current_enemy_record();
  const uint8_t kind = status.contact_kind();
  // Ends the contact without a battle. With fade_visible at 0 the overlay draw returns early and
  // the first-strike banner stays parked, so nothing closes on the screen while the countdown
  // runs.
  const auto settle = [&](int32_t countdown, uint32_t next_step) {
    status.fade_visible() = 0;
    status.countdown() = countdown;
    data::encounter_phase_substate(rdram) = next_step;
  };
  // Tested before the abilities and the music, so such an enemy never reaches them. Step 3 does
  // not look at the countdown, hence the 0.
  if ((current.flags() & kEnemyNeverFights) != 0 && status.no_skip() == 0) {
    settle(0, 3);
    call::partner_interrupt(rdram);
    return;
  }
  // Unlike the cases around it, this one does not ask no_skip or the enemy's level: the byte at 2
  // settles whatever contact gets this far.
  if (game_status(rdram).saved_flag_74() == 2) {
    settle(10, 2);
    call::partner_interrupt(rdram);
    return;
  }
  // Three ways to settle, each with the weaker-enemy test inside ability_settles: a strike with
  // the first ability, a contact of any kind with the second, an ability touch with the third.
  // Only this path raises battle_skipped_flag.
  if ((kind != kContactTouch && kind != kContactAbilityTouch && ability_settles(rdram, kAbilitySkipStrikes)) ||
      ability_settles(rdram, kAbilityWeakNoStrike) ||
      (kind == kContactAbilityTouch && ability_settles(rdram, kAbilityBeatWeak))) {
    settle(10, 2);
    data::battle_skipped_flag(rdram) = 1;
    return;
  }
  // The encounter's own song is set with variation 0. The default song takes first_strike (0 to 2)
  // as its variation; a larger value sets no song, and the switch below then uses the alternate
  // song already in place.
  if (status.battle_song() >= 0) {
    call::music_set_alternate_song(rdram, status.battle_song().get(), 0);
  } else if (status.first_strike() <= 2) {
    call::music_set_alternate_song(rdram, kBattleSong, static_cast<int32_t>(status.first_strike()));
  }
  call::music_switch_to_alternate_song(rdram);
  data::battle_music_started(rdram) = 1;
  // These ten updates do not start to count until the fade is full, because step 1 tests
  // fade_amount first.
  status.countdown() = 10;
  data::encounter_phase_substate(rdram) = 1;
}

void start_battle_now(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  stop_contact_scripts(rdram);
  call::partner_interrupt(rdram);
  // Slot 0 is cleared first so that no modifier from an earlier contact carries over; only an
  // ability touch made with kAbilityBeatAll fills it again.
  status.modifier_kind(0) = 0;
  status.modifier_value(0) = 0;
  status.enemy_battle_byte() = status.current_enemy_record().battle_byte();
  if (call::is_ability_active(rdram, kAbilityBeatAll) != 0 && status.contact_kind() == kContactAbilityTouch) {
    status.modifier_kind(0) = 4;
    status.modifier_value(0) = 3;
  }
  for (const int32_t sound : kBattleSounds)
    call::sound_halt(rdram, sound);
  const EncounterRecord encounter = status.current_encounter_record();
  // The override and the stage are given ahead of start_battle, which itself takes only the battle
  // id.
  call::set_battle_formation_override(rdram, 0);
  call::set_battle_stage(rdram, static_cast<int32_t>(encounter.stage()));
  call::start_battle(rdram, static_cast<int32_t>(encounter.battle_id()));
  status.battle_started() = 1;
  status.battle_done() = 0;
  status.coin_triple() = 0;
  status.coin_bonus() = 0;
  status.coins_added() = 0;
  // Leaves the screen fully covered for the phase that follows: 255 is also the value at which
  // draw_battle_entry_overlay stops, so the front overlay is set here directly.
  status.fade_step() = 0;
  status.fade_amount() = 255;
  call::screen_overlay_set_front(rdram, 0, 255.0f);
  set_encounter_phase(rdram, kPhasePostBattle);
}

// Uses up one count per call and answers whether there was one to use. From 10 it returns true ten
// times, and the eleventh call returns false and lets the step go on.
bool counting_down(EncounterStatusRecord status) {
  if (status.countdown() == 0)
    return false;
  status.countdown() -= 1;
  return true;
}

}  // namespace

void update_encounters_battle_entry(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  switch (data::encounter_phase_substate(rdram)) {
    case 0:
      // Only the battle path leaves the substate at 1 and falls through; a settled contact has
      // moved to 2 or 3 and waits for the next update. The fall-through does nothing yet, as enter
      // has just set fade_amount to 0.
      enter(rdram);
      if (data::encounter_phase_substate(rdram) != 1)
        break;
      [[fallthrough]];
    case 1:
      // The order matters: while the fade is short of 255 the left side is true and counting_down
      // is not called, so the countdown stays whole until the screen is covered.
      if (status.fade_amount() != 255 || counting_down(status))
        break;
      start_battle_now(rdram);
      break;
    // Writes the results a battle would have left, with outcome 0 and no coins, so that the
    // post-battle phase can run without a battle.
    case 2:
      if (counting_down(status))
        break;
      stop_contact_scripts(rdram);
      status.battle_done() = 1;
      status.battle_started() = 1;
      status.battle_outcome() = 0;
      status.coin_triple() = 0;
      status.coin_bonus() = 0;
      status.coins_added() = 0;
      status.fade_step() = 0;
      status.fade_amount() = 0;
      set_encounter_phase(rdram, kPhasePostBattle);
      break;
    // The enemy that never fights: outcome 4 keeps it apart from the contacts settled in step 2,
    // which store 0.
    case 3:
      status.battle_outcome() = 4;
      status.battle_done() = 1;
      status.fade_amount() = 0;
      status.fade_step() = 0;
      set_encounter_phase(rdram, kPhasePostBattle);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80041364, update_encounters_battle_entry)

void draw_battle_entry_overlay(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const NpcRecord npc = call::find_npc_by_id(rdram, status.current_enemy_record().npc_id());
  // At 255 the fade is complete and is not advanced again, which is what step 1 of the update
  // waits for.
  if (status.fade_visible() == 0 || status.fade_amount() == 255)
    return;
  // The step grows before it is added. From the 1 set by enter the amounts run 2, 5, 9, 14 and so
  // on to 54 at step 10, then rise by 10 a draw; the thirtieth draw reaches 255, where the clamp
  // holds it.
  status.fade_step() = std::min<int32_t>(status.fade_step() + 1, 10);
  status.fade_amount() = std::min<int32_t>(status.fade_amount() + status.fade_step(), 255);
  const PlayerRecord player = player_record(rdram);
  float ex = npc.pos().x(), ey = npc.pos().y(), ez = npc.pos().z();
  // An enemy placed this far down would pull the centre off the screen, so the player's position
  // stands in and the overlay closes on the player.
  if (ey < -990.0f) {
    ex = player.pos_x();
    ey = player.pos_y();
    ez = player.pos_z();
  }
  const int32_t overlay = game_status(rdram).demo_state() == kDemoInterrupted ? 1 : 0;
  const auto& set_overlay = overlay == 1 ? call::screen_overlay_set_back : call::screen_overlay_set_front;
  set_overlay(rdram, 10, static_cast<float>(status.fade_amount()));
  call::screen_overlay_set_opacity(rdram, overlay, 255.0f);
  call::screen_overlay_set_rgb(rdram, overlay, 0, 0, 0);
  // project_to_screen writes its results through guest addresses, so they need room on the guest
  // stack. Both calls share the depth word, which is not read.
  guest::Frame frame(rdram);
  const guest::addr_t x1 = frame.bytes(4), y1 = frame.bytes(4), x2 = frame.bytes(4), y2 = frame.bytes(4),
                      depth = frame.bytes(4);
  const int32_t camera = data::current_camera_id(rdram);
  call::project_to_screen(rdram, camera, player.pos_x(), player.pos_y() + 20.0f, player.pos_z(), x1, y1, depth);
  call::project_to_screen(rdram, camera, ex, ey + 15.0f, ez, x2, y2, depth);
  const int32_t px = guest::load<int32_t>(rdram, x1), py = guest::load<int32_t>(rdram, y1);
  const int32_t qx = guest::load<int32_t>(rdram, x2), qy = guest::load<int32_t>(rdram, y2);
  // The midpoint in whole pixels, rounded toward the enemy: with the player at x 200 and the enemy
  // at 101 it is 101 + 99 / 2 = 150.
  call::screen_overlay_set_point(rdram, overlay, 0, qx + (px - qx) / 2, qy + (py - qy) / 2);
}
GUEST_FUNCTION(guest::kMainSection, 0x80041964, draw_battle_entry_overlay)

void draw_first_strike_banner(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  // Parking the position whenever the fade is hidden makes each new banner slide in from the left.
  if (status.fade_visible() == 0) {
    data::first_strike_banner_x(rdram) = -200;
    return;
  }
  data::first_strike_banner_x(rdram) += 40;
  const int32_t value = data::first_strike_banner_x(rdram);
  // The counter rises by 40 a draw, whether or not a banner is shown. From -200 the fifth draw
  // brings it to 0, the box then stands still up to 1600, and past that it leaves to the right:
  // 1640 gives an offset of 40.
  const int32_t offset = value <= 0 ? value : value <= 1600 ? 0 : value - 1600;
  const uint8_t side = status.first_strike(), kind = status.contact_kind();
  int32_t message = 0, style = 0;
  // The banner needs both the side and the kind: a touch or an ability touch with side 0 matches
  // no case and draws nothing. The enemy's banner is also withheld while kAbilityNoFirstStrike is
  // active.
  if (side == 1 && (kind == kContactStomp || kind == kContactHammer)) {
    message = kPlayerFirstStrikeMessage;
    style = 20;
  } else if (side == 1 && kind == kContactPartner) {
    message = kPartnerFirstStrikeMessage;
    style = 20;
  } else if (side == 2 && call::is_ability_active(rdram, kAbilityNoFirstStrike) == 0) {
    message = kEnemyFirstStrikeMessage;
    style = 4;
  } else {
    return;
  }
  const int32_t width = call::msg_measure_width(rdram, message, 0) + 24;
  // Centres the box on the 320-wide screen. A message 100 wide makes a box of 124, so at offset 0
  // it starts at 98 and ends at 222, with the text 11 further in.
  const int32_t x = offset - width / 2 + 160;
  call::ui_box_render(rdram, 0, style, x, 69, 0, width, 28, 255, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
  call::msg_draw_immediate(rdram, message, x + 11, 75, 255, 10, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80041C5C, draw_first_strike_banner)

}  // namespace game

// The dispatch loop: the per-frame counters, then the update of the current action
// state, its overlay copied into the action region first when another one is resident,
// and again for every state a handler changes to in the same frame.

#include "audio_engine/audio_engine.h"
#include "boot_core/rom_loader.h"
#include "boot_core/utilities.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// A state that takes the variant loop over must have an update for the second
// character; a change into one without it would never be taken over, so the loop gives
// up after this many changes in one frame rather than spin.
constexpr int32_t kMaxChangesPerFrame = 64;

bool action_changed(PlayerRecord player) { return (player.flags() & PlayerRecord::kActionChanged) != 0; }

// Copies the state's overlay in on the first frame of a state whose overlay is not the
// resident one.
void load_action_overlay(guest::Rdram rdram, ActionTableEntry entry) {
  const uint32_t start = entry.rom_start();
  if (start == 0 || start == data::loaded_action_rom(rdram))
    return;
  data::loaded_action_rom(rdram) = start;
  call::load_rom_range(rdram, start, entry.rom_end(), kActionOverlayAddress);
}

ActionTableEntry current_entry(guest::Rdram rdram, PlayerRecord player) {
  return action_table(rdram, player.action_state());
}

}  // namespace

void player_update_action(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags() & PlayerRecord::kEncounterSlowdown) == 0)
    player.flags() &= ~PlayerRecord::kAnimFrozen;
  if ((player.flags2() & PlayerRecord::kAltCharacter) != 0) {
    call::player_update_action_alt(rdram);
    return;
  }
  if (player.camera_hold_frames() != 0) {
    player.camera_hold_frames() -= 1;
    if (player.camera_hold_frames() == 0)
      cameras(rdram, 0).mode_control() |= kCameraHoldEnded;
  }
  if (player.air_frames() != 0) {
    if (player.jump_v0() <= 0.0f && data::last_vertical_speed(rdram) > 0.0f)
      player.apex_air_frames() = player.air_frames().get();
    data::last_vertical_speed(rdram) = player.jump_v0().get();
  }
  call::calculate_camera_yinterp_rate(rdram);
  const SpinStateRecord spin = spin_state(rdram);
  if (spin.spin_countdown() != 0) {
    spin.spin_countdown() -= 1;
    if (spin.spin_countdown() == 0) {
      player.flags2() &= ~PlayerRecord::kSpinActive;
      if (spin.spin_sound() != 0)
        call::sound_halt(rdram, spin.spin_sound());
    }
  }
  do {
    if (static_cast<uint8_t>(player.action_state().get()) < 3) {
      const int32_t contact =
          (player.flags() & PlayerRecord::kInputLocked) != 0 ? 0 : call::player_check_enemy_talk(rdram);
      if (partner_action(rdram).partner_ability_active() == 0 && (player.flags() & PlayerRecord::kMenuOpen) == 0 &&
          contact != 0)
        call::player_change_action(rdram, kActionEncounterContact);
      call::check_input_spin(rdram);
    }
    const ActionTableEntry entry = current_entry(rdram, player);
    if (action_changed(player))
      load_action_overlay(rdram, entry);
    guest::call_pointer<void()>(rdram, entry.handler());
  } while (action_changed(player));
}
GUEST_FUNCTION(guest::kSection1, 0x800E5A2C, player_update_action)

void player_update_action_alt(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  call::calculate_camera_yinterp_rate(rdram);
  for (int32_t changes = 0; changes < kMaxChangesPerFrame; ++changes) {
    if ((player.flags() & PlayerRecord::kMenuOpen) == 0 && call::player_check_enemy_talk(rdram) != 0)
      call::player_change_action(rdram, kActionEncounterContact);
    const ActionTableEntry entry = current_entry(rdram, player);
    const bool enabled = entry.alt_enabled() != 0;
    if (action_changed(player) && enabled)
      load_action_overlay(rdram, entry);
    if (enabled)
      guest::call_pointer<void()>(rdram, entry.handler());
    if (!action_changed(player) || !enabled)
      break;
  }
  call::player_update_disguise(rdram);
  if ((player.flags2() & PlayerRecord::kDisguised) != 0)
    call::player_sync_disguise_npc(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E5C78, player_update_action_alt)

void player_reset_action_state(guest::Rdram rdram) {
  call::fill_zero(rdram, spin_state.address, SpinStateRecord::kSize);
  for (int32_t i = 0; i < kPositionHistoryEntries; ++i) {
    data::position_history_x(rdram, i) = 0;
    data::position_history_y(rdram, i) = 0;
    data::position_history_z(rdram, i) = 0;
    data::position_history_angle(rdram, i) = 0;
  }
  data::position_history_index(rdram) = 0;
  data::action_word_c964(rdram) = 0;
  data::loaded_action_rom(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E59A0, player_reset_action_state)

void player_clear_position_history(guest::Rdram rdram) {
  data::position_history_index(rdram) = 0;
  for (int32_t i = 0; i < kPositionHistoryEntries; ++i) {
    data::position_history_angle(rdram, i) = 180;
    data::position_history_y(rdram, i) = kPositionHistoryEmpty;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E58F0, player_clear_position_history)

float player_get_position_history(guest::Rdram rdram, int32_t age, guest::addr_t x, guest::addr_t y, guest::addr_t z) {
  int32_t i = data::position_history_index(rdram) - age;
  if (i < 0)
    i += kPositionHistoryEntries;
  // An age past the history's length would read outside it; it reads the oldest entry.
  if (i < 0 || i >= kPositionHistoryEntries)
    i = i < 0 ? 0 : kPositionHistoryEntries - 1;
  guest::store<int32_t>(rdram, x, data::position_history_x(rdram, i));
  guest::store<int32_t>(rdram, y, data::position_history_y(rdram, i));
  guest::store<int32_t>(rdram, z, data::position_history_z(rdram, i));
  return static_cast<float>(data::position_history_angle(rdram, i).get());
}
GUEST_FUNCTION(guest::kSection1, 0x800E5938, player_get_position_history)

}  // namespace game

#include "battle_core/battle_core.h"

#include "battle_core/battle_launch.h"
#include "battle_core/battle_record.h"
#include "boot_core/camera.h"
#include "boot_core/display_list.h"
#include "player_movement/player_record.h"
#include "player_data/player_stats.h"

namespace game {

// The battle's start: HUD elements, windows and render hooks of the battle.
void btl_init_battle(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x8023E130, btl_init_battle)

// One frame of the battle state machine. Of its states, so far the end of the battle.
void btl_update(guest::Rdram rdram) {
  if (battle_state(rdram) == kBattleStateEndBattle)
    btl_state_update_end_battle(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x8023E438, btl_update)

void btl_draw_ui(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x8023EA7C, btl_draw_ui)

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
  current_camera_id(rdram) = 0;
  PlayerRecord player = player_record(rdram);
  Vec3f saved = btl_saved_player_pos(rdram);
  player.pos_x() = saved.x();
  player.pos_y() = saved.y();
  player.pos_z() = saved.z();
  game_flags(rdram) = (game_flags(rdram) & ~kBattleKeptGameFlag) | (btl_saved_global_flags(rdram) & kBattleKeptGameFlag);
  if (battle_record(rdram).flags2() & BattleRecord::kSpecialMode)
    player_stats(rdram).current_partner() = static_cast<int8_t>(btl_saved_partner(rdram));
}
GUEST_FUNCTION(kBattleSection, 0x80240AA8, btl_restore_field_state)

// Every state entry starts at its first step.
void btl_enter_state(guest::Rdram rdram, int32_t state) {
  battle_state(rdram) = state;
  battle_substate(rdram) = 0;
  if (!(battle_record(rdram).flags2() & BattleRecord::kSpecialMode)) return;
  for (const StateSwap& swap : kSpecialModeStates) {
    if (swap.from == state) {
      battle_state(rdram) = swap.to;
      return;
    }
  }
}
GUEST_FUNCTION(kBattleSection, 0x80241190, btl_enter_state)

}  // namespace game

#pragma once

// The battle's global record. Only the fields other subsystems use so far are named;
// the size covers the fields the battle code is known to use.

#include "guest/global.h"
#include "guest/record.h"
#include "system_library/matrix.h"

namespace game {

struct BattleRecord : guest::Record<BattleRecord, 0x47C> {
  using Record::Record;
  static constexpr uint32_t kActorsLive = 0x1;              // `flags1`
  static constexpr uint32_t kDefeatIsNotOver = 0x800000;    // `flags1`: a defeat does not end the game
  static constexpr uint32_t kSpecialMode = 0x40;            // `flags2`
  static constexpr uint32_t kBonusItemEarned = 0x10000000;  // `flags2`
  static constexpr int32_t kEnemySlots = 24;
  GUEST_FIELD(uint32_t, flags1, 0x000);
  GUEST_FIELD(uint32_t, flags2, 0x004);
  GUEST_FIELD(uint8_t, coin_bonus, 0x07B);      // handed to the encounter when the battle ends
  GUEST_FIELD(int8_t, turn_bonus_kind, 0x08A);  // the armed turn bonus
  GUEST_FIELD(int8_t, room_set_byte, 0x08B);    // set by one move overlay's script, read by battle code
  GUEST_FIELD(int8_t, fade_step, 0x08D);        // added to the end-of-battle fade each frame
  GUEST_FIELD(uint32_t, running_script, 0x0BC);
  GUEST_FIELD(int32_t, running_script_id, 0x0C0);
  GUEST_SUBRECORD(Vec3f, camera_look_at, 0xCC);  // of every camera updated in the zoom-orbit mode
  GUEST_FIELD(uint32_t, player_actor, 0x0D8);
  GUEST_FIELD(uint32_t, partner_actor, 0x0DC);              // 0: none
  GUEST_ARRAY(uint32_t, enemy_actors, 0x0E0, kEnemySlots);  // 0: an empty slot
};

inline constexpr guest::GlobalRecord<BattleRecord> battle_record{0x800DC070};

}  // namespace game

#pragma once

// The dgb rooms' own script functions beside their sentinels' grab (dgb_sentinel_grab.h):
// a block of cartridge data loaded (dgb_01), waits on the player's height (dgb_05,
// dgb_x578), NPC 9's territory and flag and the owner's sound (dgb_08), and NPC 0 chasing
// the player (dgb_18).

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "room_unique_2/dgb_sentinel_grab.h"

namespace game {

GUEST_SECTION(kDgb05Section, 573);
GUEST_SECTION(kDgbX578Section, 578);
GUEST_SECTION(kDgb18Section, 583);

// The seven words of NPC 9's territory record that dgb_08 sets.
struct DgbTerritoryWords : guest::Record<DgbTerritoryWords, 0x1C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, words, 0x00, 7);
};

// The cartridge's 0xDC60 bytes after the room's overlay to guest 0x80200000. Returns 2.
int32_t dgb_01_LoadRomBlock(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 2 once the player is below -210, else 0.
int32_t dgb_05_WaitPlayerBelow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// NPC 9's territory words, and its enemy's flag 0x80, when NPC 9 has an enemy. Return 2.
int32_t dgb_08_SetNpc9Territory(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t dgb_08_SetNpc9Flag80(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Sound 0x32F from the owner's NPC. Returns 2.
int32_t dgb_08_PlayOwnerSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while the player is at or above 0; then local variable 0 := 3, 2 or 1 by where it
// fell, and 2.
int32_t dgb_x578_ClassifyPlayerFall(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// NPC 0 runs at the player, aiming again every 15 frames while the script's word +0x74
// is 0. Returns 0 on every frame.
int32_t dgb_18_ChasePlayerWithNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

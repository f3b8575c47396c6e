#pragma once

// The veiler overlay: a flying partner whose ability settles it onto the player and fades
// both to half opacity; the veil holds while the player stands still and ends when the
// player pushes the stick, presses a button, is hurt or loses the floor.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

GUEST_SECTION(kVeilerSection, 21);

// Data of the overlay (cartridge data): the whirl record's pointer and the whirl's step
// increment.
GUEST_DATA(kVeilerSection, 0x802BDFFC, veiler_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kVeilerSection, 0x802BE060, veiler_whirl_step_increment, guest::Global<double>)

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BE0C0, veiler_veiled,
           guest::Global<int32_t>)  // 1 from the set-up until the veil ends
GUEST_DATA(guest::kNoSection, 0x802BE0C4, veiler_input_lock,
           guest::Global<int32_t>)  // 1 while the veil holds the input lock
// The player's offset from the partner while veiled, whole numbers.
GUEST_DATA(guest::kNoSection, 0x802BE0E4, veiler_offset, guest::GlobalArray<int32_t, 3>)

// Ability states.
inline constexpr int32_t kVeilerFade = 1, kVeilerVeiled = 2, kVeilerEnding = 3, kVeilerSetUp = 20, kVeilerApproach = 21,
                         kVeilerWaitFree = 40, kVeilerSettle = 41;

void world_veiler_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_veiler_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_veiler_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_veiler_end_whirl(guest::Rdram rdram, NpcRecord npc);
// The wall behind the player along its push vector (collider id), -1 when none.
int32_t world_veiler_test_push_wall(guest::Rdram rdram);
// 0 again next frame, 1 the veil ended, 2 refused or dropped.
int32_t world_veiler_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Gives the player and the partner their looks and the player its control back.
void world_veiler_end_veil(guest::Rdram rdram, NpcRecord npc);
int32_t world_veiler_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_veiler_pre_battle(guest::Rdram rdram, NpcRecord npc);

}  // namespace game

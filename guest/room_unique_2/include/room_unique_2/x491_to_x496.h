#pragma once

// Rooms x491 to x496: an entity placed and turned by its script, shadows and the spots
// above them that catch a falling player, model tints, a picture for the messages, an
// NPC that bobs, the partner swapped for another, a screen flash and a rumble.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kX491Section, 491);
GUEST_SECTION(kX492Section, 492);
GUEST_SECTION(kX493Section, 493);
GUEST_SECTION(kX495Section, 495);
GUEST_SECTION(kX496Section, 496);

// x493's picture (150 x 105 bytes), its 256-colour palette and its image table entry,
// in the room's uninitialised data past its image.
GUEST_DATA(guest::kNoSection, 0x802437C0, x493_message_image, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80247548, x493_message_palette, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80247750, x493_message_image_table, guest::addr_t)
// x495's start delays, by NPC id from 2.
GUEST_DATA(kX495Section, 0x8024253C, x495_bob_delays, guest::addr_t)  // s16 entries

// (x, y, z): the entity named by room variable 0 turned to, or placed at, them. Return 2.
int32_t x491_SetEntityRotation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x491_SetEntityPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A shadow at each of the room's two spots. Return 2.
int32_t x492_CreateShadowA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x492_CreateShadowB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A falling player within 14 of the spot in each axis is caught there (2); else 0.
int32_t x492_SnapPlayerToSpotA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x492_SnapPlayerToSpotB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Six raw argument words' low bytes as the model tint colours. Returns 2.
int32_t x493_SetTintColours(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The picture and its palette loaded from the cartridge and used for message images.
int32_t x493_LoadMessageImage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The owner NPC's draw offset bobs by -1 to 1, 18 degrees a frame, after its delay.
// Returns 0 always.
int32_t x495_BobOwnerNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := the current partner, which becomes 11. Returns 2.
int32_t x496_SwapPartnerTo11(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The front overlay up to 255 and back to 0 by 64; 2 on the tenth call.
int32_t x496_FlashScreen(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (frames, strength): a rumble for twice the frames; 1 when the frames have passed.
int32_t x496_Rumble(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

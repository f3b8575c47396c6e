#pragma once

// The own functions of rooms x560, arn_05, arn_07, x566 and x568: an effect and a shadow
// that follow the owner NPC, a wait for a button, a float reduced by a constant, two
// falls of the player, the room's own asset names and a looping sound placed at an NPC.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kX560Section, 560);
GUEST_SECTION(kArn05Section, 564);
GUEST_SECTION(kArn07Section, 565);
GUEST_SECTION(kX566Section, 566);
GUEST_SECTION(kX568Section, 568);

GUEST_DATA(kArn07Section, 0x80246E40, arn_07_reduction, guest::Global<double>)
// The format strings of x568's geometry, collision and texture asset names.
GUEST_DATA(kX568Section, 0x802437A0, x568_shape_name, guest::addr_t)
GUEST_DATA(kX568Section, 0x802437B0, x568_collision_name, guest::addr_t)
GUEST_DATA(kX568Section, 0x802437BC, x568_texture_name, guest::addr_t)

// x560's carrier of the owner's effect and shadow, from the game heap, its address in
// the creating script's word +0x60; never freed.
struct X560Carrier : guest::Record<X560Carrier, 0x20> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, angle, 0x10);
  GUEST_FIELD(int32_t, shadow, 0x18);
  GUEST_FIELD(uint32_t, effect, 0x1C);
};

// An effect 0x7b and a shadow at the owner NPC. Returns 2.
int32_t x560_AttachEffectToOwner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Every frame: the effect beside the owner, turning 6.6 degrees, its shadow below.
// Returns 0.
int32_t x560_FollowOwnerWithEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 2 on a frame on which button bit 0x0004 went down, else 0.
int32_t arn_05_WaitButtonPressed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 less the room's constant when it is at least that. Returns 2.
int32_t arn_07_ReduceLocal0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The player falls (with its falling animation, or once below -10) until the truncated
// distance adds up to more than 50; 2 then, 0 before.
int32_t x566_PlayerFallWithAnim(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t x566_PlayerFallWhenLow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The room's init: its own three asset names. Returns 0.
int32_t x568_init_room_asset_names(guest::Rdram rdram);
// The looping sound 0x32E placed at NPC 6. Returns 2.
int32_t x568_PlaceLoopSoundAtNpc6(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

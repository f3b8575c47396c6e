#pragma once

// Rooms kkj_x518 and x519: the player's sprite drawn again from player sprite slot 1 as
// reflections, by the draw functions of the render tasks the rooms' shared hook queues
// each frame with the player record. Each faces the drawn camera with the player's roll
// (+0x8C) and turn (+0xA8) at the player sprite's world scale of 5/7.

#include "data/room_unique_2.h"
#include "game_data/player_record.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKkjX518Section, 518);
GUEST_SECTION(kX519Section, 519);

// The reflection in the mirror plane z = 0, slot 1 playing the player's animation.
void kkj_x518_draw_player_reflection(guest::Rdram rdram, PlayerRecord player);
// The same with the other-facing variant of the player's animation (id XOR 0x1000000).
void x519_draw_player_reflection(guest::Rdram rdram, PlayerRecord player);
// Slot 1 as it is, twice: upside down below the plane y = 0, then upright in the plane
// z = 0 as a faint copy (image effect 7 at alpha 20, cleared after).
void x519_draw_player_floor_reflection(guest::Rdram rdram, PlayerRecord player);

// kkj_x518's other functions: NPC 0 turned by one degree about (0, -100) while its
// +0x84 halfword is 5; the partner's NPC carried from the (v - 1) to the v degree point
// of its circle about (-250, -100), v its script's local variable 0; a world hook that
// keeps flags 0xA0000 on the partner's NPC; and its animated model drawn at a fixed
// place by a world hook. The script functions return 2.
int32_t kkj_x518_OrbitNpc0Step(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x518_OrbitNpcToAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x518_AddNpcFlagHook(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void kkj_x518_set_npc_flags(guest::Rdram rdram);
void kkj_x518_draw_animator(guest::Rdram rdram);
int32_t kkj_x518_AddAnimatorHook(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The id of kkj_x518's model animator, just past the room's image.
GUEST_DATA(guest::kNoSection, 0x80240FD0, kkj_x518_animator_id, guest::Global<int32_t>)

// x519's world hook that keeps the partner's NPC flags, as kkj_x518's. Returns 2.
int32_t x519_AddNpcFlagHook(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

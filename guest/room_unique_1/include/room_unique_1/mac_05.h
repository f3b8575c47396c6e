#pragma once

// Room mac_05's own functions: the seats beside NPC 0, the carrier, and the placement
// that keeps a rider on one; NPC 0's two journeys; a point between the player and an
// NPC; the effects that follow NPC 4 below the ground; a rainbow over a model's vertex
// copy with its own HSL conversion; and a status word's clear.

#include "data/room_unique_1.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kMac05Section, 312);

// The rainbow's phase (0 to 1) and its step for every drawn frame.
GUEST_DATA(kMac05Section, 0x80252744, mac_05_rainbow_phase, guest::Global<float>)
GUEST_DATA(kMac05Section, 0x802529C8, mac_05_rainbow_step, guest::Global<double>)

// A seat beside the carrier: radius r round a point 30 to its side and 50 above it,
// turned with its angle. Shared with mac_06, whose carrier has the same seats.
struct CarrierSeat {
  float x, y, z;
};
CarrierSeat carrier_seat(guest::Rdram rdram, NpcRecord carrier, float radius);

// What the two rooms' rides differ in: the seat radius of each mode (0 the player, 1 the
// rider, 2 the passenger), the passenger's NPC id and the player's lift above the seat.
struct CarrierRide {
  float radii[3];
  int32_t passenger;
  const guest::Global<float>* lift;  // null: no lift
};
// The body of both rooms' KeepBesideNpcZero: (mode) keeps the player, the rider or the
// passenger on its seat beside NPC 0 every frame; never done.
int32_t keep_beside_carrier(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, const CarrierRide& ride);

// Callback: the game status's word +0x94 cleared; 0.
int32_t mac_05_clear_status_word(guest::Rdram rdram);
// Script functions.
int32_t mac_05_func_80242A90_854C00(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_05_KeepBesideNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_05_MoveNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_05_UpdateNpcFourLowEffects(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_05_GetPointTowardNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (hue, saturation, lightness, &red, &green, &blue), each 0 to 1; a hue outside [0, 1)
// writes nothing.
void mac_05_hsl_to_rgb(guest::Rdram rdram, float hue, float saturation, float lightness, guest::addr_t red,
                       guest::addr_t green, guest::addr_t blue);
// The draw callback of the rainbow model (vertex copy 3).
void mac_05_draw_rainbow_model(guest::Rdram rdram);

}  // namespace game

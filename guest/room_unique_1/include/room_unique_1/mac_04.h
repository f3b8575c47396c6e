#pragma once

// Room mac_04's own functions: the stat trades between maximum HP, maximum FP and the
// badge allowance, with the badges taken off when they then cost too much; and the
// player drawn through the room's own render task at a scale a script variable gives.

#include "data/room_unique_1.h"
#include "game_data/player_record.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kMac04Section, 311);

// The factor between room variable 10 and the player's drawing scale.
GUEST_DATA(kMac04Section, 0x8024F580, mac_04_player_scale_factor, guest::Global<double>)

// The badge points the equipped badges cost together.
int32_t mac_04_sum_equipped_badge_cost(guest::Rdram rdram);
int32_t mac_04_UnequipBadgesOverAllowance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_04_GetBaseStats(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_04_ApplyStatTrade(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_04_GetMaxStats(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_04_StartScaledPlayerDraw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_04_StopScaledPlayerDraw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The world render hook's draw function: queues the render task at the player's depth.
void mac_04_queue_scaled_player(guest::Rdram rdram);
// The render task: the player's sprite turned, scaled and moved.
void mac_04_draw_scaled_player(guest::Rdram rdram, PlayerRecord player);

}  // namespace game

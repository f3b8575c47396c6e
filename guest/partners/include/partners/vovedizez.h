#pragma once

// The vovedizez overlay: a walking partner whose ability, the tattle, picks the message
// that describes what the player is looking at (an entity, an NPC's enemy, a trigger or
// the room itself) and hands its id to the ability script, which shows it.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

GUEST_SECTION(kVovedizezSection, 14);

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BDF30, vovedizez_talk_mode, guest::Global<int32_t>)  // began while the player talked
GUEST_DATA(guest::kNoSection, 0x802BDF34, vovedizez_flag_10,
           guest::Global<int32_t>)  // began with the player's second flag 0x10
GUEST_DATA(guest::kNoSection, 0x802BDF38, vovedizez_npc, guest::Global<uint32_t>)  // the NPC the tattle is about
// What the tattle is about is the data layer's data::partner_1_interact_target, which the
// player code writes when the ability is asked for.
GUEST_DATA(guest::kNoSection, 0x802BDF64, vovedizez_input_locked, guest::Global<int32_t>)

// Cartridge data of the overlay: the entity tattles, {type, message} ended by type -1,
// the whirl record's pointer and the whirl's step increment.
GUEST_DATA(kVovedizezSection, 0x802BDC40, kVovedizezEntityTattles, guest::addr_t)
GUEST_DATA(kVovedizezSection, 0x802BDD88, vovedizez_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kVovedizezSection, 0x802BDE80, vovedizez_whirl_step_increment, guest::Global<double>)

// Tattle states (in the calling script's first scratch word).
inline constexpr int32_t kTattleBegin = 0, kTattleSelect = 1, kTattleTalk = 20, kTattleWait = 40, kTattleSettle = 41;

// The message of the interaction trigger on `collider`, 0 when none has one.
int32_t world_vovedizez_get_trigger_tattle(guest::Rdram rdram, int32_t collider);
void world_vovedizez_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_vovedizez_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_vovedizez_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_vovedizez_end_whirl(guest::Rdram rdram, NpcRecord npc);
int32_t world_vovedizez_can_use_ability(guest::Rdram rdram, NpcRecord npc);
// The tattle: local 0 := the message (-1: none), local 1 := 1 for a trigger's message.
int32_t world_vovedizez_SelectTattleMsg(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_vovedizez_EndTattle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_vovedizez_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_vovedizez_pre_battle(guest::Rdram rdram, NpcRecord npc);

}  // namespace game

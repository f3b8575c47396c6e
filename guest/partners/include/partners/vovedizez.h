#pragma once

// The vovedizez overlay: a walking partner whose ability, the tattle, picks the message
// that describes what the player is looking at (an entity, an NPC's enemy, a trigger or
// the room itself) and hands its id to the ability script, which shows it.

#include "partners/partner_overlays.h"

namespace game {

GUEST_SECTION(kVovedizezSection, 14);

// The overlay's state words, just past its section.
inline constexpr guest::Global<int32_t> vovedizez_talk_mode{0x802BDF30};  // began while the player talked
inline constexpr guest::Global<int32_t> vovedizez_flag_10{0x802BDF34};    // began with the player's second flag 0x10
inline constexpr guest::Global<uint32_t> vovedizez_npc{0x802BDF38};       // the NPC the tattle is about
// What the tattle is about: -1 none; bit 0x4000 an entity (index in the low 14 bits),
// bit 0x2000 an NPC (id in the low 13 bits), any other value a collider. The player code
// writes it when the ability is asked for.
inline constexpr guest::Global<int32_t> vovedizez_target{0x802BDF60};
inline constexpr guest::Global<int32_t> vovedizez_input_locked{0x802BDF64};

// Cartridge data of the overlay: the entity tattles, {type, message} ended by type -1,
// the whirl record's pointer and the whirl's step increment.
inline constexpr guest::addr_t kVovedizezEntityTattles = 0x802BDC40;
inline constexpr guest::Global<uint32_t> vovedizez_whirl_record{0x802BDD88};
inline constexpr guest::Global<double> vovedizez_whirl_step_increment{0x802BDE80};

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

#pragma once

// Positional and looping sounds of rooms: a looping sound moved every frame to a point a
// script gives (or, guarded, only while the script's first argument word is set), kept
// on NPC 1, started at an NPC that an AI state moves onto the player, and an entity's
// bounce with its sound and a train of effects.

#include "game_data/entities.h"
#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// (x, y, z as integers): the looping sound of the name's id moves there.
int32_t SetLoopingSoundPosition194(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t SetLoopingSoundPosition52(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
int32_t SetLoopingSoundPosition9E(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// (a word tested as it stands, x, y, z): the same while the word is not 0.
int32_t SetLoopingSoundPositionIf185(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);
int32_t SetLoopingSoundPositionIf168(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);
int32_t SetLoopingSoundPositionIf4E(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
// Looping sound 0x23D on NPC 1; its height, truncated, in local word 0.
int32_t TrackLoopingSound23DOnNpc1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
// The AI's NPC onto the player's x and z with a looping sound there; AI state 15.
void ai_teleport_to_player_with_sound(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view);

// What an entity bounce's copy has of its own: its overlay's table of 28 heights.
struct EntityBounceCopy {
  guest::addr_t bounce_table;
};
// One step of the bounce the script drives (its step in scratch word 0); 1 once over.
int32_t entity_bounce_step(guest::Rdram rdram, const EntityBounceCopy& copy, Entity entity, ScriptInstance script);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLoopingSoundPosition194Copies[] = {
#include "copies/SetLoopingSoundPosition194.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLoopingSoundPosition52Copies[] = {
#include "copies/SetLoopingSoundPosition52.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLoopingSoundPosition9ECopies[] = {
#include "copies/SetLoopingSoundPosition9E.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLoopingSoundPositionIf185Copies[] = {
#include "copies/SetLoopingSoundPositionIf185.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLoopingSoundPositionIf168Copies[] = {
#include "copies/SetLoopingSoundPositionIf168.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetLoopingSoundPositionIf4ECopies[] = {
#include "copies/SetLoopingSoundPositionIf4E.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTrackLoopingSound23DOnNpc1Copies[] = {
#include "copies/TrackLoopingSound23DOnNpc1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiTeleportToPlayerWithSoundCopies[] = {
#include "copies/ai_teleport_to_player_with_sound.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, table) {section, address, {table}},
inline constexpr guest::CopyRow<EntityBounceCopy> kEntityBounceStepCopies[] = {
#include "copies/entity_bounce_step.inc"
};
#undef COPY_ROW

}  // namespace game

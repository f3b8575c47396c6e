#pragma once

// The patrol behaviour of room NPCs: enemies that walk a route of up to ten points of
// their territory, pause at the points, notice the player, hop in alarm or give chase,
// give up and go back to their route. Every room that has patrollers carries its own copy
// of each handler; a room's root calls its own room's copies through the lookup.

#include <algorithm>

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

inline constexpr int32_t kPatrolPoints = 10;

// The patrol form of an enemy's territory (room data, only read): the route's points in
// whole world units, the walk speed word and the detection area.
struct PatrolTerritory : guest::Record<PatrolTerritory, 0x9C> {
  using Record::Record;
  GUEST_FIELD(int32_t, point_count, 0x00);  // signed; the slots hold ten
  GUEST_STRIDED_ARRAY(int32_t, point_x, 0x04, kPatrolPoints, 12);
  GUEST_STRIDED_ARRAY(int32_t, point_y, 0x08, kPatrolPoints, 12);
  GUEST_STRIDED_ARRAY(int32_t, point_z, 0x0C, kPatrolPoints, 12);
  GUEST_FIELD(int32_t, walk_speed, 0x7C);  // negative: the settings' roam speed
  GUEST_FIELD(int32_t, detect_centre_x, 0x80);
  GUEST_FIELD(int32_t, detect_centre_z, 0x88);
  GUEST_FIELD(int32_t, detect_size_x, 0x8C);  // a circle's radius, a box's half size on x
  GUEST_FIELD(int32_t, detect_size_z, 0x90);  // a box's half size on z
  GUEST_FIELD(int32_t, detect_shape, 0x94);   // 0 circle, 1 box
  GUEST_FIELD(int32_t, no_gravity, 0x98);

  // The points the route has: the count, held to the ten slots (none when it is 0 or less).
  int32_t points() const { return std::clamp<int32_t>(point_count(), 0, kPatrolPoints); }
};

// The view a root of the patrol layout hands its handlers: the territory's detection
// area, no random filter, the root's own height band.
void build_patrol_territory_view(AiTerritoryView view, PatrolTerritory territory, float height_band);

// The patrol's own AI states; the others are the enemy AI's (game_states/enemy_ai.h).
inline constexpr int32_t kPatrolNextPoint = 4;
inline constexpr int32_t kPatrolRejoinRoute = 15;

// The enemy's AI animation list: the entries the patrol handlers give the NPC.
inline constexpr int32_t kPatrolStandAnimation = 0;
inline constexpr int32_t kPatrolWalkAnimation = 1;
inline constexpr int32_t kPatrolAlertHopAnimation = 4;

// The patrol point the NPC walks to, the script's third AI word.
inline guest::Field<int32_t> patrol_point(ScriptInstance script) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(2).address());
}
inline PatrolTerritory patrol_territory(ScriptInstance script) {
  return PatrolTerritory(script.rdram(), ai_enemy(script).territory());
}

// What a room's walk start and next point have of their own: the divisor of the walk
// speed word, a double in the overlay's data.
struct PatrolWalkSpeedCopy {
  guest::addr_t walk_speed_divisor;
};

// What a room's root has of its own: the addresses of its room's copies of the handlers.
struct PatrolRootCopy {
  guest::addr_t walk_start;       // state 0
  guest::addr_t walk_step;        // state 1
  guest::addr_t pause_start;      // state 2
  guest::addr_t pause_step;       // state 3
  guest::addr_t next_point;       // state 4
  guest::addr_t alert_hop_start;  // state 10
  guest::addr_t alert_hop_step;   // state 11
  guest::addr_t pursue_start;     // state 12
  guest::addr_t pursue_step;      // state 13
  guest::addr_t give_up_wait;     // state 14
  guest::addr_t rejoin_route;     // state 15
};

// The root, a script native the NPC's AI script calls once a frame with its settings: the
// territory view, the reset on the first call or a suspend request, then the handler (or
// the two handlers) of the AI state. Never completes.
int32_t PatrolNoAttackAI_Main(guest::Rdram rdram, const PatrolRootCopy& copy, ScriptInstance script,
                              bool isInitialCall);

// The NPC's walk animation and its walk speed: the settings' roam speed when the
// territory's walk speed word is negative, else the word over the room's divisor.
void patrol_start_walking(guest::Rdram rdram, const PatrolWalkSpeedCopy& copy, NpcRecord npc, EnemyRecord enemy,
                          NpcAiSettings settings);

// The emotes over a patroller's head, 15 frames: the alarm when it notices the player,
// the other when it loses the player.
inline constexpr int32_t kAlarmEmote = 0;
inline constexpr int32_t kLostEmote = 2;
void patrol_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind);
// The alarm's sound; then the hop when its enemy asks for one first (state 10), else the
// chase (state 12).

void patrol_alarm_sound(guest::Rdram rdram, NpcRecord npc);
int32_t patrol_noticed_state(guest::Rdram rdram, EnemyRecord enemy);

// State 0: the nearest point on the ground plane becomes the one to walk to; state 1.
void patrol_ai_walk_start(guest::Rdram rdram, const PatrolWalkSpeedCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 1: a step toward the current point, watching for the player every so many calls
// (the alarm, then the hop or the chase); on arrival the pause (state 2) with its period
// count, or straight on to the next point (state 4) by the settings or a draw.
void patrol_ai_walk_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view);
// State 3: the pause at a point, watching for the player (the alarm, then the hop or the
// chase); a period ends on its timer's exact 0, with an about-turn before the next one
// unless the enemy forbids it; after the last, state 4.
void patrol_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 4: on to the next point, point 0 after the last; state 1.
void patrol_ai_next_point(guest::Rdram rdram, const PatrolWalkSpeedCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 15: from the current point on, the first one not above the NPC; the roam speed;
// state 1.
void patrol_ai_rejoin_route(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);
// State 13: one frame's run along the leg while the player stays in sight, a new leg
// (state 12) when its time is up; once the player is lost the emote, the standing
// animation and 25 frames of the give-up wait (state 14).
void ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, NpcAiSettings settings,
                    AiTerritoryView view);
// State 10: the hop in alarm set up on the spot, airborne under the AI; state 11.
void ai_alert_hop_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                        NpcAiSettings settings, AiTerritoryView view);
// State 14: the NPC's timer counted down; at exactly 0 the rejoin (state 15) when the
// enemy asks for it, else a fresh walk start (state 0).
void ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, NpcAiSettings settings,
                     AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<PatrolRootCopy> kPatrolNoAttackAIMainCopies[] = {
#include "copies/PatrolNoAttackAI_Main.inc"
};
inline constexpr guest::CopyRow<PatrolWalkSpeedCopy> kPatrolAiWalkStartCopies[] = {
#include "copies/patrol_ai_walk_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPatrolAiWalkStepCopies[] = {
#include "copies/patrol_ai_walk_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPatrolAiPauseStepCopies[] = {
#include "copies/patrol_ai_pause_step.inc"
};
inline constexpr guest::CopyRow<PatrolWalkSpeedCopy> kPatrolAiNextPointCopies[] = {
#include "copies/patrol_ai_next_point.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPatrolAiRejoinRouteCopies[] = {
#include "copies/patrol_ai_rejoin_route.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiPursueStepCopies[] = {
#include "copies/ai_pursue_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiAlertHopStartCopies[] = {
#include "copies/ai_alert_hop_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiGiveUpWaitCopies[] = {
#include "copies/ai_give_up_wait.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kPatrolNoAttackAIMainCounts[] = {
#include "copies/PatrolNoAttackAI_Main.inc"
};
inline constexpr guest::CopyCount kPatrolAiWalkStartCounts[] = {
#include "copies/patrol_ai_walk_start.inc"
};
inline constexpr guest::CopyCount kPatrolAiWalkStepCounts[] = {
#include "copies/patrol_ai_walk_step.inc"
};
inline constexpr guest::CopyCount kPatrolAiPauseStepCounts[] = {
#include "copies/patrol_ai_pause_step.inc"
};
inline constexpr guest::CopyCount kPatrolAiNextPointCounts[] = {
#include "copies/patrol_ai_next_point.inc"
};
inline constexpr guest::CopyCount kPatrolAiRejoinRouteCounts[] = {
#include "copies/patrol_ai_rejoin_route.inc"
};
inline constexpr guest::CopyCount kAiPursueStepCounts[] = {
#include "copies/ai_pursue_step.inc"
};
inline constexpr guest::CopyCount kAiAlertHopStartCounts[] = {
#include "copies/ai_alert_hop_start.inc"
};
inline constexpr guest::CopyCount kAiGiveUpWaitCounts[] = {
#include "copies/ai_give_up_wait.inc"
};
#undef COPY_COUNT

}  // namespace game

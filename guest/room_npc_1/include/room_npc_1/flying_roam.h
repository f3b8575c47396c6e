#pragma once

// The flying behaviours' state 1: one frame of roaming flight. The roots of the flying
// behaviours call their own room's copy with (script, settings, view). It keeps the NPC
// at its flight height (a sine bob around its cruising level, or a climb back when it
// has sunk too low), looks for the player at the tuning's interval and reacts to a
// sighting, turns the NPC back toward its territory's centre once it has left it, moves
// it along its heading and counts its roam time down.
//
// The flying behaviour keeps heights in the enemy's working words as hundredths of a
// unit (flying_height / set_flying_height).

#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's copy has of its own: the guest addresses of the two climb factors
// (doubles in the room overlay's data, 8 bytes apart): the one for NPCs that fly at a
// fixed level and the one for NPCs that follow the floor.
struct FlyingRoamCopy {
  guest::addr_t fixed_level_climb_factor;
  guest::addr_t floor_climb_factor;
};

// The flying behaviour's working words of the EnemyRecord (its `vars`).
inline constexpr int kFlyingHeightFlags = 0;  // 0x1 keep height, 0x10 climbing back
inline constexpr int kFlyingBobAmplitude = 1;
inline constexpr int kFlyingBobPhase = 2;  // degrees
inline constexpr int kFlyingCruiseHeight = 3;
inline constexpr int kFlyingStoredHeight = 4;
inline constexpr int kFlyingDiveVelocity = 5;      // the dive's starting vertical velocity
inline constexpr int kFlyingDiveAcceleration = 6;  // and its vertical acceleration
inline constexpr int kFlyingBaseLevel = 7;
inline constexpr int kFlyingDetectHoldOff = 9;  // steps without a look for the player
inline constexpr int32_t kFlyingKeepHeight = 0x1;
inline constexpr int32_t kFlyingClimbBack = 0x10;

// The NPC flag of an NPC that flies at a fixed level and never probes the floor.
inline constexpr uint32_t kNpcFlyingFixedLevel = 0x8;

// A height word: hundredths, read through single and double precision.
inline float flying_height(int32_t hundredths) {
  return static_cast<float>(static_cast<double>(static_cast<float>(hundredths)) / 100.0);
}
int32_t flying_height_word(float height);

// The floor below a point, from the two-ray probe of the given length: whether it hit,
// and the height and length words as the probe left them (on a hit the floor's height
// and the distance down to it).
struct FloorProbe {
  bool hit;
  float height;
  float length;
};
FloorProbe flying_probe_floor(guest::Rdram rdram, NpcRecord npc, float x, float y, float z, float length);

void flying_ai_roam_step(guest::Rdram rdram, const FlyingRoamCopy& copy, ScriptInstance script, NpcAiSettings settings,
                         AiTerritoryView view);

// The copies, the game's counts of them, from the game's data.
#define COPY_ROW(section, address, fixed_level, floor) {section, address, {fixed_level, floor}},
inline constexpr guest::CopyRow<FlyingRoamCopy> kFlyingAiRoamStepCopies[] = {
#include "copies/flying_ai_roam_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingAiRoamStepCounts[] = {
#include "copies/flying_ai_roam_step.inc"
};
#undef COPY_COUNT

}  // namespace game

#pragma once

// The base NPC AI library: the state convention every enemy AI follows (state in script
// word +0x70, counter in +0x74, the enemy in the owner word), the basic root that runs
// nothing but the generic handlers, the territory, detection and wall-steering tests,
// and the generic state handlers that room behaviours call by guest address.

#include "data/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The tuning record of an enemy kind, the first argument of its AI script.
struct NpcAiSettings : guest::Record<NpcAiSettings, 0x30> {
  using Record::Record;
  GUEST_FIELD(float, roam_speed, 0x00);
  GUEST_FIELD(int32_t, roam_frames, 0x04);
  GUEST_FIELD(int32_t, pause_frames, 0x08);
  GUEST_FIELD(float, roam_radius, 0x0C);
  GUEST_FIELD(float, roam_look_ahead, 0x10);
  GUEST_FIELD(float, launch_vertical_speed, 0x0C);  // of a thrown projectile: the same words
  GUEST_FIELD(float, launch_gravity, 0x10);
  GUEST_FIELD(int32_t, detect_interval, 0x14);  // negative: never looks for the player
  GUEST_FIELD(float, pursue_speed, 0x18);
  GUEST_FIELD(int32_t, pursue_turn, 0x1C);
  GUEST_FIELD(int32_t, pursue_frames, 0x20);
  GUEST_FIELD(float, chase_radius, 0x24);
  GUEST_FIELD(float, chase_look_ahead, 0x28);
  GUEST_FIELD(int32_t, pause_after_roam, 0x2C);  // 0 or less: a roam ends in a new roam
  // Of a guard: the same words.
  GUEST_FIELD(int32_t, watch_interval, 0x08);  // negative: never looks for the player at or on the way to its post
  GUEST_FIELD(float, walk_speed, 0x0C);
  GUEST_FIELD(float, watch_radius, 0x18);
  GUEST_FIELD(float, watch_look_ahead, 0x1C);
};

// The eight words an AI root builds on its stack each frame for its handlers.
struct AiTerritoryView : guest::Record<AiTerritoryView, 0x20> {
  using Record::Record;
  GUEST_FIELD(int32_t, chance, 0x00);  // negative never detects; n: random_number(n + 1) must be 0
  GUEST_FIELD(int32_t, shape, 0x04);   // 0 circle, 1 box, other: no area limit
  GUEST_FIELD(int32_t, centre_x, 0x08);
  GUEST_FIELD(int32_t, centre_z, 0x0C);
  GUEST_FIELD(int32_t, size_x, 0x10);
  GUEST_FIELD(int32_t, size_z, 0x14);
  GUEST_FIELD(float, height_band, 0x18);
  GUEST_FIELD(uint16_t, flags, 0x1C);  // 0x1 seen during partners 7 and 9, 0x2 no height band
};

// The AI state numbers.
inline constexpr int32_t kAiRoamBegin = 0;
inline constexpr int32_t kAiRoam = 1;
inline constexpr int32_t kAiPauseBegin = 2;
inline constexpr int32_t kAiPause = 3;
inline constexpr int32_t kAiNoticeBegin = 10;
inline constexpr int32_t kAiNotice = 11;
inline constexpr int32_t kAiPursueBegin = 12;
inline constexpr int32_t kAiPursue = 13;
inline constexpr int32_t kAiLoseTrack = 14;
inline constexpr int32_t kAiWaitResume = 99;

// The AI's own words of its script.
inline guest::Field<int32_t> ai_state(ScriptInstance script) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(0).address());
}
inline guest::Field<int32_t> ai_counter(ScriptInstance script) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(1).address());
}
inline EnemyRecord ai_enemy(ScriptInstance script) {
  return EnemyRecord(script.rdram(), static_cast<guest::addr_t>(script.ownerActorId().get()));
}
// The view a behaviour root hands its handlers: the enemy's territory's detection
// area, with the root's own height band.
void build_territory_view(AiTerritoryView view, EnemyTerritoryRecord territory, float height_band);
// The NPC of the AI script's enemy, found by its id through the game's lookup.
NpcRecord ai_npc(guest::Rdram rdram, ScriptInstance script);

int32_t BasicAI_Main(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void enemy_ai_wait_resume(guest::Rdram rdram, ScriptInstance script);
void enemy_ai_countdown_to_state(guest::Rdram rdram, ScriptInstance script, int32_t state);
void enemy_ai_countdown_to_saved_state(guest::Rdram rdram, ScriptInstance script);
void enemy_restart_ai_and_aux_scripts(guest::Rdram rdram, EnemyRecord enemy, int32_t aux_value, int32_t main_value);
int32_t lookup_all_enemy_npcs(guest::Rdram rdram);

int32_t is_outside_territory(guest::Rdram rdram, int32_t shape, float centre_x, float centre_z, float x, float z,
                             float size_x, float size_z);
int32_t enemy_ai_sees_player(guest::Rdram rdram, AiTerritoryView view, EnemyRecord enemy, float radius,
                             float look_ahead, uint8_t along_yaw);
int32_t enemy_ai_player_ahead(guest::Rdram rdram, EnemyRecord enemy, int32_t chance, float radius, float look_ahead);
void enemy_ai_play_sound(guest::Rdram rdram, NpcRecord npc, int32_t sound, uint32_t flags);
int32_t npc_steer_around_wall(guest::Rdram rdram, NpcRecord npc, float scale, guest::addr_t heading,
                              guest::addr_t straight, guest::addr_t left, guest::addr_t right);

// The generic state handlers: (the AI script, the tuning, the territory view).
using AiHandler = void (*)(guest::Rdram, ScriptInstance, NpcAiSettings, AiTerritoryView);
void enemy_ai_roam_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_roam(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_pause_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_pause(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_notice_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_notice(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_pursue_begin(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_pursue(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void enemy_ai_lose_track(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);

// Game data the AI reads.
GUEST_DATA(guest::kMainSection, 0x80098720, territory_speed_divisor, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098710, detect_radius_action1, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80098718, detect_radius_action2, guest::Global<double>)

}  // namespace game

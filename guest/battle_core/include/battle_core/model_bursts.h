#pragma once

// Model bursts: one to ten entity models that fly out of a point in fixed directions,
// spin, keep facing camera 1, slow down and fade out. A burst takes a slot of the battle
// popup pool, whose update and world-draw callbacks run it; its particles live in a heap
// block the slot frees. And effect 74 over the parts of an actor.

#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_section.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/data.h"

namespace game {

struct ModelBurstParticle : guest::Record<ModelBurstParticle, 0x4C> {
  using Record::Record;
  GUEST_FIELD(int32_t, active, 0x00);  // 1 until the particle is destroyed
  GUEST_FIELD(int32_t, model, 0x04);   // entity model id
  GUEST_SUBRECORD(Vec3f, drift, 0x08);
  GUEST_SUBRECORD(Vec3f, velocity, 0x14);  // added while the phase timer is not negative
  GUEST_FIELD(int32_t, phase_timer, 0x20);
  GUEST_FIELD(int32_t, start_delay, 0x24);  // frames before it shows
  GUEST_FIELD(float, roll, 0x28);           // degrees about the view axis
  GUEST_FIELD(float, roll_speed, 0x2C);
  GUEST_FIELD(float, yaw, 0x30);  // keeps the model facing the camera
  GUEST_FIELD(float, scale, 0x34);
  GUEST_SUBRECORD(Vec3f, position, 0x38);
  GUEST_FIELD(int32_t, fade, 0x44);    // counts down once the phase timer has run out
  GUEST_FIELD(float, reserved, 0x48);  // 255.0 at creation
};

inline constexpr int32_t kModelBurstMaxParticles = 10;
// The battle code's tables (cartridge data).
inline constexpr guest::GlobalRecordArray<Vec3f, 8> btl_burst_directions{0x802835DC};
inline constexpr guest::GlobalRecordArray<Vec3f, 8> btl_burst_scales{0x80283690};  // x: a particle scale
GUEST_DATA(kBattleSection, 0x80283744, btl_burst_command_lists, guest::GlobalArray<uint32_t, 11>)
GUEST_DATA(kBattleSection, 0x8029CA90, btl_burst_roll_damping, guest::Global<double>)
// The battle's flags 1 bits that double the size of a burst.
inline constexpr uint32_t kBattleBigBursts = 0x40 | 0x200;

void btl_spawn_model_burst(guest::Rdram rdram, float x, float y, float z, int32_t count, int32_t delay,
                           int32_t direction);
void btl_model_burst_update(guest::Rdram rdram, BattleMessagePopup popup);
void btl_model_burst_draw(guest::Rdram rdram, BattleMessagePopup popup);
void btl_model_burst_set_alpha(guest::Rdram rdram, ModelBurstParticle particle);
void btl_fade_out_model_bursts(guest::Rdram rdram);
void spawn_effect_on_actor_parts(guest::Rdram rdram, BattleActor actor);

int32_t SpawnModelBurst(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FadeOutModelBursts(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

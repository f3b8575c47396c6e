// The chain enemy's set-up and its two polar helpers, one shared source of battle areas
// 189 and 190.

#include "battle_shared_2/chain_segments.h"

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kChainAnchorX = 12.0f, kChainAnchorY = 5.0f;
constexpr float kChainGravity = 3.0f, kChainPullDecay = 0.6f, kChainLinkLength = 7.0f;
constexpr uint32_t kChainArrayBytes = ChainSegment::kCount * ChainSegment::kSize;
constexpr float kChainTwoPi = 6.28318f, kChainDegreesPerTurn = 360.0f;

// The product first, then the division, as the game rounds it.
float chain_radians(float degrees) { return degrees * kChainTwoPi / kChainDegreesPerTurn; }

}  // namespace

int32_t CreateChainSegments(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  // Without its actor, or without an array, the enemy has no chain (its update leaves it so).
  if (!actor)
    return kScriptDoneGoOn;
  const guest::addr_t array = call::game_alloc(rdram, kChainArrayBytes);
  const Vec3f at = actor.position();
  const float x = at.x() + kChainAnchorX, y = at.y() + kChainAnchorY, z = at.z();
  actor.work_block() = array;
  if (array == 0)
    return kScriptDoneGoOn;
  for (int32_t i = 0; i < ChainSegment::kCount; ++i) {
    const ChainSegment segment(rdram, array + ChainSegment::kSize * static_cast<uint32_t>(i));
    segment.position().set(x, y, z);
    segment.gravity() = kChainGravity;
    segment.vertical_speed() = 0.0f;
    segment.pull_speed() = 0.0f;
    segment.pull_decay() = kChainPullDecay;
    segment.pull_length() = kChainLinkLength;
    segment.slack_length() = kChainLinkLength;
    segment.tension_length() = kChainLinkLength;
    // A part the actor lacks is not placed (the game would write through a null part).
    const ActorPartRecord part = call::actor_part_by_index(rdram, actor, i + ChainSegment::kFirstPart);
    if (part)
      part.own_position().set(x, y, z);
  }
  return kScriptDoneGoOn;
}

void add_polar_offset_xy(guest::Rdram rdram, const guest::NoCopyValues&, guest::addr_t point, float length,
                         float angle) {
  const float radians = chain_radians(angle);
  const float s = call::sine_radians(rdram, radians);
  const float c = call::cosine_radians(rdram, radians);
  const guest::Field<float> x(rdram, point), y(rdram, point + 4);
  x = x - length * s;
  y = y + length * c;
}

void scaled_cosine_deg(guest::Rdram rdram, const guest::NoCopyValues&, guest::addr_t out, float length, float angle) {
  guest::store<float>(rdram, out, call::cosine_radians(rdram, chain_radians(angle)) * length);
}

}  // namespace game

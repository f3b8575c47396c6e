// The effect 0x0F spawns, one shared source of the two rooms that carry them.

#include "room_shared_6/effect_0f_spawns.h"

#include "calls/boot_core.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kHalfTurnDegrees = 180.0f;
constexpr float kPi = 3.141592f;  // the game's value, not the nearest float to pi
constexpr float kFallHeight = 200.0f;
constexpr int32_t kSpeedBase = 10;

// A draw of random_number(range) + offset.
struct Draw {
  // The offset is added to the integer draw before the conversion to float, so {100, 600} shifts a
  // draw of 40 to 640, and a negative offset lets the result fall on either side of zero.
  int32_t range, offset;
};

// What tells the three falling effects apart.
enum class Gate { kNone, kBelowY250, kZFrom200 };
struct FallingEffect {
  int32_t variant;
  Draw side;    // r1 and r2, two separate draws
  Draw along;   // r3, the base point's distance along camera 0's line
  bool beyond;  // the base point lies beyond the player, not toward the camera
  Gate gate;
  int32_t speed_range;
  bool start_to_locals;  // the start point goes into local words 1 to 3
};

constexpr FallingEffect kFar{0, {500, -250}, {100, 600}, true, Gate::kNone, 10, false};
constexpr FallingEffect kNear{1, {300, -150}, {100, 50}, false, Gate::kBelowY250, 10, false};
constexpr FallingEffect kAtPlayer{2, {150, 0}, {100, -50}, false, Gate::kZFrom200, 4, true};

constexpr float kNearGateY = 250.0f;
constexpr float kAtPlayerGateZ = 200.0f;

float draw(guest::Rdram rdram, const Draw& d) {
  return static_cast<float>(call::random_number(rdram, d.range) + d.offset);
}

// A NaN coordinate fails the Y gate but passes the Z gate, because the latter negates a less-than;
// rewriting it as >= would change that. Exactly 250 fails the first and exactly 200 passes the
// second.
bool gate_passes(Gate gate, const PlayerRecord& player) {
  switch (gate) {
    case Gate::kNone:
      return true;
    case Gate::kBelowY250:
      return player.pos_y() < kNearGateY;
    case Gate::kZFrom200:
      return !(player.pos_z() < kAtPlayerGateZ);
  }
  return true;
}

int32_t spawn_falling_effect(guest::Rdram rdram, const FallingEffect& effect, const FallingEffectCopy& copy,
                             ScriptInstance script) {
  // Degrees to radians, dividing first: a yaw of 90 gives 0.5 and then about 1.570796. Reordering
  // the operations could change the float rounding.
  const float a = cameras(rdram, 0).yaw() / kHalfTurnDegrees * kPi;
  const double side = guest::load<double>(rdram, copy.side_angle);
  // The room's angle is added in double and the sum rounded to float once.
  const auto a_plus = static_cast<float>(static_cast<double>(a) + side);
  const auto a_minus = static_cast<float>(static_cast<double>(a) - side);
  // All three draws come before the gate, so a call that spawns nothing still uses them up; moving
  // them below it would alter the order in which random numbers are consumed.
  const float r1 = draw(rdram, effect.side);
  const float r2 = draw(rdram, effect.side);
  const float r3 = draw(rdram, effect.along);
  const PlayerRecord player = player_record(rdram);
  if (!gate_passes(effect.gate, player))
    return kScriptDoneGoOn;
  const float px = player.pos_x(), py = player.pos_y(), pz = player.pos_z();
  const float sin_a = call::sine_radians(rdram, a), cos_a = call::cosine_radians(rdram, a);
  // At yaw 0 the sine is 0 and the cosine 1, so an r3 of 100 puts the base at pz - 100 when beyond
  // the player and at pz + 100 otherwise.
  const float base_x = effect.beyond ? r3 * sin_a + px : px - r3 * sin_a;
  const float base_z = effect.beyond ? pz - r3 * cos_a : pz + r3 * cos_a;
  // The start leaves the base point along the heading plus the side angle, the end along the
  // heading minus it; a negative draw reverses the direction.
  const float x1 = base_x + r1 * call::sine_radians(rdram, a_plus);
  const float z1 = base_z - r1 * call::cosine_radians(rdram, a_plus);
  const float x2 = base_x + r2 * call::sine_radians(rdram, a_minus);
  const float z2 = base_z - r2 * call::cosine_radians(rdram, a_minus);
  const float y1 = py + kFallHeight, y2 = py;
  if (effect.start_to_locals) {
    // The script gets whole units, -12.7 becoming -12, while the effect below keeps the fractions.
    // When the gate fails these words keep their old values.
    script.localWords(1) = guest::trunc_w(x1);
    script.localWords(2) = guest::trunc_w(y1);
    script.localWords(3) = guest::trunc_w(z1);
  }
  const auto speed = static_cast<float>(call::random_number(rdram, effect.speed_range) + kSpeedBase);
  effects::spawn_effect_0f(rdram, effect.variant, x1, y1, z1, x2, y2, z2, speed);
  return kScriptDoneGoOn;
}

}  // namespace

int32_t SpawnEffect0FFromArgs(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t variant = guest::trunc_w(args.next_float());
  // Declarators are evaluated left to right, which keeps the script arguments in order; reading
  // them inside the call's argument list would leave that order unspecified.
  const float x1 = args.next_float(), y1 = args.next_float(), z1 = args.next_float();
  const float x2 = args.next_float(), y2 = args.next_float(), z2 = args.next_float();
  const float speed = args.next_float();
  effects::spawn_effect_0f(rdram, variant, x1, y1, z1, x2, y2, z2, speed);
  return kScriptDoneGoOn;
}

int32_t SpawnFallingEffectFar(guest::Rdram rdram, const FallingEffectCopy& copy, ScriptInstance script, bool) {
  return spawn_falling_effect(rdram, kFar, copy, script);
}

int32_t SpawnFallingEffectNear(guest::Rdram rdram, const FallingEffectCopy& copy, ScriptInstance script, bool) {
  return spawn_falling_effect(rdram, kNear, copy, script);
}

int32_t SpawnFallingEffectAtPlayer(guest::Rdram rdram, const FallingEffectCopy& copy, ScriptInstance script, bool) {
  return spawn_falling_effect(rdram, kAtPlayer, copy, script);
}

}  // namespace game

#pragma once

// What the enemy, partner and player drawings share: the transformations (one product at
// a time from the left, rotations as (Ry · Rx) · Rz, pivots scaled by the size factor),
// the status display, the status-7 effect and the step of the size factor.

#include <initializer_list>

#include "battle_actors/actor_drawing.h"
#include "battle_actors/status_infliction.h"
#include "game_data/battle_actor.h"
#include "game_data/matrix.h"
#include "guest/frame.h"

namespace game::drawing {

// Image-effect modes the drawing asks for (its palette modes are palette_mode's).
inline constexpr int32_t kEffectNone = 0, kEffectBoost = 11;

struct Anchor {
  float x, y, z;
};

// Matrices on the guest stack for the length of one drawing step.
class Matrices {
 public:
  explicit Matrices(guest::Rdram rdram) : rdram_(rdram), frame_(rdram) {}

  FloatMatrix make() { return frame_.alloc<FloatMatrix>(); }
  FloatMatrix translate(float x, float y, float z);
  FloatMatrix scale(float x, float y, float z);
  // (Ry · Rx) · Rz by the degrees about x, y and z.
  FloatMatrix rotate(float x, float y, float z);
  // The pivot's way out (negated) and back, its y term reversed when `flip_y`.
  void pivot(int16_t a, int16_t b, int16_t c, float s, bool flip_y, FloatMatrix& minus, FloatMatrix& plus);
  // The product of the factors in the order given, one multiplication at a time.
  FloatMatrix product(std::initializer_list<FloatMatrix> factors);

 private:
  guest::Rdram rdram_;
  guest::Frame frame_;
};

// The status display follows the actor; it shows ten frames after the presentation starts.
void place_status_display(guest::Rdram rdram, BattleActor actor, Anchor at, float s, bool shown);
// The status-7 effect: released once the status is over, otherwise placed at (x, y, z) or
// out of sight.
void place_status_7_effect(guest::Rdram rdram, BattleActor actor, Anchor at, bool shown);
// The size factor moves a sixth of the way toward its target; returns the new value.
float step_size_factor(BattleActor actor, double shrunk);

}  // namespace game::drawing

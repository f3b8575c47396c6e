/*
 * Supplies the matrix building and effect placement used while actors are drawn. A Matrices object
 * allocates its results from its own guest frame, so they must not be used after that object is
 * gone. The two placement functions take the actor's anchor and a shown switch, and the size step
 * eases a factor stored on the actor, so its result depends on how often it is called.
 */
#include "drawing_steps.h"

#include "calls/system_library.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"

namespace game::drawing {

namespace {

constexpr int8_t kStatusDisplayDelay = 10;
// A hidden effect stays alive and is merely moved to this height, so it can come back without
// being created again.
constexpr float kOutOfSight = -1000.0f;
constexpr double kStatusDisplayScale = 0.75;
constexpr double kSizeSteps = 6.0;

}  // namespace

FloatMatrix Matrices::translate(float x, float y, float z) {
  const FloatMatrix m = make();
  call::mtx_f_translate(rdram_, m, x, y, z);
  return m;
}

FloatMatrix Matrices::scale(float x, float y, float z) {
  const FloatMatrix m = make();
  call::mtx_f_scale(rdram_, m, x, y, z);
  return m;
}

FloatMatrix Matrices::rotate(float x, float y, float z) {
  const FloatMatrix rx = make(), ry = make(), rz = make();
  call::mtx_f_rotate_axis(rdram_, rx, x, 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram_, ry, y, 0.0f, 1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram_, rz, z, 0.0f, 0.0f, 1.0f);
  return product({ry, rx, rz});
}

void Matrices::pivot(int16_t a, int16_t b, int16_t c, float s, bool flip_y, FloatMatrix& minus, FloatMatrix& plus) {
  const float x = static_cast<float>(a) * s, y = static_cast<float>(b) * s, z = static_cast<float>(c) * s;
  // The two translations are opposites, so a turn or scaling put between them works about the
  // pivot instead of the origin. With b 10 and s 0.5 the y terms are -5 and 5; flip_y swaps them
  // to 5 and -5.
  minus = translate(-x, flip_y ? y : -y, -z);
  plus = translate(x, flip_y ? -y : y, z);
}

FloatMatrix Matrices::product(std::initializer_list<FloatMatrix> factors) {
  const FloatMatrix out = make();
  // The list must hold at least one factor, since the first is read without a test.
  auto it = factors.begin();
  // Copying the first factor leaves the caller's matrices unchanged, as later products are written
  // only to the copy.
  for (int32_t i = 0; i < 16; ++i)
    out.entry(i) = it->entry(i);
  for (++it; it != factors.end(); ++it)
    call::mtx_f_multiply(rdram_, out, *it, out);
  return out;
}

void place_status_display(guest::Rdram rdram, BattleActor actor, Anchor at, float s, bool shown) {
  const StatusDisplayData data(rdram, EffectObject(rdram, actor.status_display()).data());
  const ActorBlueprint blueprint = actor.blueprint();
  data.position().x() =
      at.x + static_cast<float>(actor.status_icon_correction(0) + blueprint.status_icon_offset(0)) * s;
  data.position().y() =
      at.y + static_cast<float>(actor.status_icon_correction(1) + blueprint.status_icon_offset(1)) * s;
  data.position().z() = at.z;
  if (shown) {
    // Hiding sets the delay to 10, and each shown call with a delay left takes off one and still
    // keeps the display out of sight. After a hidden call the eleventh shown call is thus the
    // first to leave it visible.
    if (actor.status_display_delay() == 0) {
      data.scale() = static_cast<float>(static_cast<double>(s) * kStatusDisplayScale);
    } else {
      actor.status_display_delay() -= 1;
      data.position().y() = kOutOfSight;
    }
  } else {
    data.position().y() = kOutOfSight;
    actor.status_display_delay() = kStatusDisplayDelay;
  }
}

void place_status_7_effect(guest::Rdram rdram, BattleActor actor, Anchor at, bool shown) {
  const EffectObject effect(rdram, actor.status_7_effect());
  if (!effect)
    return;
  // The handle is cleared together with the remove flag, so later calls stop at the test above and
  // do not touch the released effect. This happens whether or not the actor is shown.
  if (actor.status_key() != status::kStatus7) {
    effect.flags() |= kEffectRemove;
    actor.status_7_effect() = 0;
    return;
  }
  const FollowingEffectData data(rdram, effect.data());
  if (shown) {
    data.position().set(at.x, at.y, at.z);
    // A height of 24 gives scale 1.0, and 36 gives 1.5.
    data.scale() = static_cast<float>(actor.size_y() / 24.0);
  } else {
    data.position().set(0.0f, kOutOfSight, 0.0f);
  }
}

float step_size_factor(BattleActor actor, double shrunk) {
  const double s = actor.size_factor();
  const double target = actor.status_key() == status::kShrink ? shrunk : 1.0;
  // The step shrinks as the target nears: from 1.0 toward 0.4 the factor goes to 0.9, then to
  // about 0.817. Once the status is gone it climbs back to 1.0 in the same way.
  actor.size_factor() = static_cast<float>(s + (target - s) / kSizeSteps);
  return actor.size_factor();
}

}  // namespace game::drawing

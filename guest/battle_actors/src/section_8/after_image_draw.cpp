// After-image trails: the closing countdown and the copies, drawn from every third
// history entry back in time, each fainter than the one before.

#include <initializer_list>

#include "battle_actors/after_image.h"
#include "battle_actors/palette_adjust.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kTrailEntryGap = 3;
// Combined with the sprite instance number in the render call, so instance numbers have to stay
// clear of the top bit.
constexpr uint32_t kSpriteGivenAlpha = 0x80000000;

// Copy n is drawn at base - n * step. With {120, 20} the first copy has 100, the second 80 and the
// third 60.
struct TrailOpacity {
  int16_t base;
  int16_t step;
};
// By the part's own opacity: below 50, 100, 150, and above.
TrailOpacity trail_opacity(int16_t opacity) {
  // The bounds are exclusive: an opacity of 49 gives {50, 8}, while 50 already belongs to the next
  // band and gives {70, 10}.
  if (opacity < 50)
    return {50, 8};
  if (opacity < 100)
    return {70, 10};
  if (opacity < 150)
    return {100, 15};
  return {120, 20};
}

// One copy: its number (from 1) and its history entry.
struct TrailCopy {
  int32_t number;
  int32_t entry;
};

// Calls `draw` for each copy of the part: from the entry three before the write index,
// then six before, and so on, until the most-copies byte or the write index is reached.
template <class Draw>
void walk_trail_copies(PartRenderRecord rr, Draw draw) {
  // The write index names the slot to be filled next, so the newest entry lies one step before it
  // and the search runs backwards from there.
  int32_t i = rr.trail_index();
  for (int32_t copies = 1;; ++copies) {
    for (int32_t step = 0; step < kTrailEntryGap; ++step) {
      // Stepping back from slot 0 wraps to the last slot. With the write index at 1, the three
      // steps go to 0, kHistory - 1 and kHistory - 2, and the last of these is the first copy's
      // entry.
      i = i == 0 ? PartRenderRecord::kHistory - 1 : i - 1;
      // Tested on each single step, not once per copy, because a stride of three could jump over
      // the write index and go round the ring again.
      if (i == rr.trail_index())
        return;
    }
    // The count is compared before drawing, so a most-copies value of 0 draws nothing and 2 allows
    // copies 1 and 2.
    if (rr.trail_copies() < copies)
      return;
    draw(TrailCopy{copies, i});
  }
}

// out := the product of the matrices in order (the left-most acts first).
void multiply_chain(guest::Rdram rdram, FloatMatrix out, std::initializer_list<FloatMatrix> factors) {
  // At least two factors are required, since the first two are read without a test. `out` holds
  // the running product from the first multiplication on, so it must not also be a later factor.
  auto it = factors.begin();
  const FloatMatrix first = *it++;
  call::mtx_f_multiply(rdram, first, *it++, out);
  for (; it != factors.end(); ++it)
    call::mtx_f_multiply(rdram, out, *it, out);
}

// out := Rx(rx) . Ry(ry) . Rz(rz); `scratch` is a second matrix the routine may use.
void rotation_xyz(guest::Rdram rdram, FloatMatrix out, FloatMatrix scratch, float rx, float ry, float rz) {
  // `scratch` is overwritten twice, first with the y and then with the z rotation, while `out`
  // gathers the product. The two must therefore be different matrices.
  call::mtx_f_rotate_axis(rdram, out, rx, 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, scratch, ry, 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, out, scratch, out);
  call::mtx_f_rotate_axis(rdram, scratch, rz, 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, out, scratch, out);
}

// The product is formed in double and narrowed once at the end; narrowing between the factors
// could change the last bits of the result.
float scaled(float value, double k) { return static_cast<float>(static_cast<double>(value) * k); }
float scaled(float value, double k, float factor) {
  return static_cast<float>(static_cast<double>(value) * k * static_cast<double>(factor));
}

// The entry's yaw turned round, as the player's and the partner's copies face.
int32_t turned_yaw(guest::Rdram rdram, int16_t yaw) {
  // A yaw of 270 becomes 450 and is wrapped to 90.
  return guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(yaw + 180)));
}

// Runs the part's closing countdown; true when this visit ended the trail.
bool close_trail(BattleActor actor, PartRenderRecord rr) {
  // Zero means no closing is under way, so an ordinary running trail passes through here
  // untouched.
  if (static_cast<int8_t>(rr.trail_closing().get()) == 0)
    return false;
  // The visit that brings the count to 0 ends the trail: a count of 20 lets 19 more visits draw
  // and stops on the 20th, while a count of 1 stops on the very next one.
  rr.trail_closing() -= 1;
  if (rr.trail_closing() != 0)
    return false;
  actor.flags() &= ~BattleActor::kTrailActive;
  return true;
}

// A history entry widened to floats for the matrix calls. Rotations are kept in a byte in units of
// two degrees, hence the doubling: a stored 45 stands for 90 degrees.
struct TrailEntry {
  float x, y, z, rx, ry, rz, px, py;
  int16_t yaw;
};
TrailEntry trail_entry(PartRenderRecord rr, int32_t i) {
  return {static_cast<float>(rr.trail_x(i).get()),
          static_cast<float>(rr.trail_y(i).get()),
          static_cast<float>(rr.trail_z(i).get()),
          static_cast<float>(2 * rr.trail_rotation_x(i)),
          static_cast<float>(2 * rr.trail_rotation_y(i)),
          static_cast<float>(2 * rr.trail_rotation_z(i)),
          static_cast<float>(rr.trail_pivot_x(i).get()),
          static_cast<float>(rr.trail_pivot_y(i).get()),
          rr.trail_yaw(i)};
}

}  // namespace

// Builds the identity and negates the y diagonal, so a transformed point keeps x and z while its y
// changes sign.
void mtx_f_flip_y(guest::Rdram rdram, FloatMatrix matrix) {
  call::mtx_f_identity(rdram, matrix);
  matrix.m(0, 0) = 1.0f;
  matrix.m(1, 1) = -1.0f;
  matrix.m(2, 2) = 1.0f;
  matrix.m(3, 3) = 1.0f;
}
GUEST_FUNCTION(kBattleSection, 0x80254288, mtx_f_flip_y)

void player_trail_draw(guest::Rdram rdram, BattleActor actor) {
  const ActorPartRecord part = actor.first_part();
  if (part.is_null() || part.render_ptr() == 0)
    return;
  const PartRenderRecord rr = part.render();
  // The countdown runs ahead of the hidden test below, so a closing trail still runs out while the
  // part is hidden.
  if (close_trail(actor, rr))
    return;
  if ((part.flags() & ActorPartRecord::kHidden) != 0 || part.anim_table() == 0)
    return;
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>(), p1 = frame.alloc<FloatMatrix>(),
                    p2 = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>(), s = frame.alloc<FloatMatrix>(),
                    scratch = frame.alloc<FloatMatrix>();
  // The band is chosen once, before the loop puts the copies' values into the part's opacity
  // field.
  const TrailOpacity opacity = trail_opacity(part.opacity());
  walk_trail_copies(rr, [&](TrailCopy copy) {
    const TrailEntry e = trail_entry(rr, copy.entry);
    call::mtx_f_translate(rdram, t, e.x, e.y, e.z);
    call::mtx_f_translate(rdram, p1, -e.px, -e.py, 0.0f);
    call::mtx_f_translate(rdram, p2, e.px, e.py, 0.0f);
    rotation_xyz(rdram, r, scratch, e.rx, e.ry, e.rz);
    const double k = data::trail_player_scale(rdram);
    const float size = actor.size_factor();
    // The size factor enters x and y but not z, and y also takes the part's vertical scale.
    call::mtx_f_scale(rdram, s, scaled(actor.scale().x(), k, size),
                      static_cast<float>(static_cast<double>(actor.scale().y()) * k * static_cast<double>(size) *
                                         static_cast<double>(part.vertical_scale())),
                      scaled(actor.scale().z(), k));
    // Read from left to right: scale, move the pivot to the origin, rotate, move the pivot back,
    // then go to the recorded position. Without the two pivot moves the copy would turn about its
    // origin instead of its pivot.
    multiply_chain(rdram, m, {s, p1, r, p2, t});
    const int16_t own = part.opacity();
    // The renderer is handed the part and not an opacity, so the copy's value is lent to the
    // part's field for the call. It is put back afterwards so that the trail's fading doesn't stay
    // on the part itself.
    part.opacity() = static_cast<int16_t>(opacity.base - copy.number * opacity.step);
    call::render_with_adjusted_palettes(rdram, 0, part, turned_yaw(rdram, e.yaw), m, 1);
    part.opacity() = own;
  });
}
GUEST_FUNCTION(kBattleSection, 0x80254C50, player_trail_draw)

void actor_trail_draw(guest::Rdram rdram, int32_t partner, BattleActor actor) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), sr = frame.alloc<FloatMatrix>(), s3 = frame.alloc<FloatMatrix>(),
                    t1 = frame.alloc<FloatMatrix>(), t2 = frame.alloc<FloatMatrix>(), tpos = frame.alloc<FloatMatrix>(),
                    rh = frame.alloc<FloatMatrix>(), sp = frame.alloc<FloatMatrix>(),
                    scratch = frame.alloc<FloatMatrix>(), rot = frame.alloc<FloatMatrix>();
  const Vec3f scale = actor.scale();
  const float size = actor.size_factor();
  // The actor's present scale and rotation are combined once into `sr`, with the scale acting
  // first, and shared by the parts that move with the actor. The recorded rotation of each copy is
  // a separate matrix, built in the loop.
  rotation_xyz(rdram, rot, scratch, actor.rotation().x(), actor.rotation().y(), actor.rotation().z());
  const double k2 = data::trail_actor_scale(rdram);
  call::mtx_f_scale(rdram, sr, scaled(scale.x(), k2, size), scaled(scale.y(), k2, size), scaled(scale.z(), k2));
  call::mtx_f_multiply(rdram, sr, rot, sr);
  const bool upside_down = (actor.flags() & BattleActor::kUpsideDown) != 0;

  ActorPartRecord part = actor.first_part();
  for (int32_t n = 0; n < actor.part_count() && !part.is_null(); ++n, part = part.next_part()) {
    if (part.anim_table() == 0 || (part.flags() & ActorPartRecord::kNoRender) != 0)
      continue;
    const PartRenderRecord rr = part.render();
    // The countdown stands first in the condition so that it also runs for a hidden part. Swapping
    // the two tests would hold a closing trail open for as long as the part is hidden.
    if (close_trail(actor, rr) || (part.flags() & ActorPartRecord::kHidden) != 0)
      continue;
    const bool own_place = (part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0;
    if (own_place) {
      // A part placed on its own gets the actor's scale without the size factor and without the
      // actor's present rotation.
      const double k3 = data::trail_own_part_scale(rdram);
      call::mtx_f_scale(rdram, s3, scaled(scale.x(), k3), scaled(scale.y(), k3), scaled(scale.z(), k3));
    }
    const TrailOpacity opacity = trail_opacity(part.opacity());
    walk_trail_copies(rr, [&](TrailCopy copy) {
      const TrailEntry e = trail_entry(rr, copy.entry);
      // On a ceiling actor the pivot lies on the other side of the origin, so its y changes sign
      // in both moves.
      const float py = upside_down ? -e.py : e.py;
      call::mtx_f_translate(rdram, t1, -e.px, -py, 0.0f);
      call::mtx_f_translate(rdram, t2, e.px, py, 0.0f);
      call::mtx_f_translate(rdram, tpos, e.x, e.y, e.z);
      rotation_xyz(rdram, rh, scratch, e.rx, e.ry, e.rz);
      call::mtx_f_scale(rdram, sp, part.scale().x(), part.scale().y() * static_cast<float>(part.vertical_scale().get()),
                        part.scale().z());
      // The part's scale acts first, then the recorded rotation about the pivot, then the actor's
      // matrix or the part's own scale, and the position last. Putting the position earlier would
      // scale and turn it as well.
      multiply_chain(rdram, m, {sp, t1, rh, t2, own_place ? s3 : sr, tpos});
      // The partner's copies are turned by 180 degrees; an enemy's copies use the recorded yaw as
      // it is.
      const int32_t yaw = partner != 0 ? turned_yaw(rdram, e.yaw) : e.yaw;
      // Here the copy's opacity is an argument of the call, so the part's own field needs no
      // saving and restoring as it does for the player.
      call::npc_sprite_render(rdram, kSpriteGivenAlpha | static_cast<uint32_t>(part.sprite_instance()), yaw,
                              opacity.base - copy.number * opacity.step, 0, m.address());
    });
  }
}
GUEST_FUNCTION(kBattleSection, 0x802552EC, actor_trail_draw)

void enemy_trail_draw(guest::Rdram rdram, BattleActor actor) { call::actor_trail_draw(rdram, 0, actor); }
GUEST_FUNCTION(kBattleSection, 0x8025595C, enemy_trail_draw)

void partner_trail_draw(guest::Rdram rdram, BattleActor actor) { call::actor_trail_draw(rdram, 1, actor); }
GUEST_FUNCTION(kBattleSection, 0x8025599C, partner_trail_draw)

}  // namespace game

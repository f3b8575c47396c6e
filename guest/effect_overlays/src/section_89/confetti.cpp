// The confetti (effect 0x44): the piece thrown in again, the entry, init, update, render
// and draw of its overlay.

#include "effect_overlays/confetti.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Throws a ring of confetti pieces outward, or rains them down and throws each in again when its
// time is up. Record 0 carries the effect's position, age, life, kind and alpha, and the records
// after it carry the pieces' own motion. The entry sets the starting positions, velocities and
// delays, the update moves the pieces, and the render queues the draw. The draw places the pieces
// relative to record 0, in axes turned to the camera, and skips those still waiting on their
// delay.
constexpr int32_t kConfettiRainTime = 120;
// The wrap lands at 10, above kConfettiFallFrom, so falling pieces do not stop falling when the
// age starts over. It also keeps the flicker in step: 324001 and 10 both leave 1 when divided by
// 3.
constexpr int32_t kConfettiAgeWrapAbove = 324000, kConfettiAgeWrapTo = 10;
constexpr int32_t kConfettiFadeBelow = 10;
constexpr int32_t kConfettiFallingKinds = 4;  // from this kind on the pieces slow and fall
constexpr int32_t kConfettiFallFrom = 6;      // the age from which they fall
constexpr double kConfettiFastestFall = -0.5;
// The graphics: the pieces' set-up list.
constexpr uint32_t kConfettiSetup = 0x09000940;
// The combiner's first word, and its second by (age + piece) mod 3: the flicker.
constexpr uint32_t kConfettiCombine = 0xFC11B223;
constexpr uint32_t kConfettiFlicker[3] = {0xF566FFFF, 0xFF66FF7F, 0xFF66FFFF};

// The speed is the length of the throw before the extra upward 1.0 is added; the rain branch does
// not use it.
struct ConfettiShape {
  int32_t pieces;
  float speed;
};
// By kind 0 to 6; any other kind rains like kind 3.
constexpr ConfettiShape kConfettiShapes[kConfettiKinds] = {{12, 3.0f}, {18, 4.0f}, {24, 5.0f}, {48, 5.0f},
                                                           {12, 3.0f}, {18, 4.0f}, {24, 5.0f}};
constexpr ConfettiShape kConfettiOtherShape = {48, 5.0f};

ConfettiData confetti_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<ConfettiData>(rdram, effect, i);
}

float confetti_tenths(guest::Rdram rdram, int32_t n) {
  return static_cast<float>(fxlib::game_rand_int(rdram, n)) * 0.1f;
}

float confetti_scaled(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }

}  // namespace

// Gives a raining piece a new start and velocity and restarts its timer. It leaves the start delay
// alone, so a piece thrown in again moves at once, and the entry has to set the delay itself. The
// order of the draws decides which random number lands in which field.
void confetti_reset_piece(guest::Rdram rdram, ConfettiData piece) {
  const float x = confetti_tenths(rdram, 700) - 35.0f;
  piece.x() = x;
  piece.y() = 0.0f;
  piece.z() = confetti_tenths(rdram, 300) - 15.0f;
  // The sideways speed follows the starting x plus a small random shift. With x = 15 and a draw of
  // 50, it is (15 + 5 - 5) = 15 times the drift factor.
  piece.velocity_x() = confetti_scaled(x + confetti_tenths(rdram, 100) - 5.0f, data::confetti_rain_drift(rdram));
  // The rise is worked out in double throughout, the tenths too.
  const double tenths = static_cast<double>(fxlib::game_rand_int(rdram, 800)) * 0.1;
  piece.velocity_y() = static_cast<float>(data::confetti_rain_rise(rdram) - tenths * data::confetti_rain_spread(rdram));
  piece.velocity_z() = confetti_scaled(confetti_tenths(rdram, 200) - 10.0f, data::confetti_rain_depth(rdram));
  piece.rain_timer() = kConfettiRainTime;
}
GUEST_FUNCTION(kConfettiSection, 0xE0088000, confetti_reset_piece)

EffectObject confetti_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float, int32_t life) {
  // The unsigned comparison sends negative kinds to the other shape together with those past the
  // table.
  const ConfettiShape shape =
      static_cast<uint32_t>(kind) < static_cast<uint32_t>(kConfettiKinds) ? kConfettiShapes[kind] : kConfettiOtherShape;
  const int32_t n = shape.pieces;
  const EffectObject effect =
      spawn_effect(rdram, kConfettiEffectId,
                   {call::confetti_init.address, call::confetti_update.address, call::confetti_render.address});
  const ConfettiData h = alloc_effect_parts<ConfettiData>(rdram, effect, n + 1, EffectBlock::kAsAllocated);
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.age() = 0;
  h.kind() = kind;
  h.count() = n;
  h.life() = life;
  h.alpha() = 255;

  const auto base = static_cast<float>(fxlib::game_rand_int(rdram, 360));
  for (int32_t i = 0; i < n; ++i) {
    const ConfettiData piece = confetti_part(rdram, effect, i + 1);
    // Starts the piece at a random fraction of its throw vector, so the pieces do not all leave
    // from one point.
    const float reach = static_cast<float>(call::fxlib_local_rand_int(rdram, 100)) * 0.01f;
    const float inner = shape.speed * reach, outer = shape.speed;
    // Spreads the pieces evenly round the circle from one shared random angle. With 12 pieces the
    // step is 30 degrees, so piece 3 stands 90 degrees on from the base.
    const float a = static_cast<float>(i) * 360.0f / static_cast<float>(n) + base;
    const auto tilt = static_cast<float>(data::confetti_tilts(rdram, i % 4).get());
    piece.kind() = kind;
    const float p = fxlib::sin_deg(rdram, a), q = fxlib::cos_deg(rdram, a);
    const float u = fxlib::sin_deg(rdram, tilt), v = fxlib::cos_deg(rdram, tilt);
    // The rain branch tests the kind itself, not the shape. It leaves the fall unset, which the
    // update reads only for falling kinds.
    if (kind == kConfettiRainKind) {
      call::confetti_reset_piece(rdram, piece);
      // Staggers the rain: the delays run 0, 3, 6 and on to 141 for 48 pieces.
      piece.start_delay() = 3 * i;
      continue;
    }
    piece.x() = inner * p * v;
    piece.y() = inner * q * v;
    piece.z() = inner * u;
    piece.velocity_x() = outer * p * v;
    piece.velocity_y() = 1.0f + outer * q * v;
    piece.velocity_z() = outer * u;
    // Falling kinds get one of three fall rates, chosen by (i + 1) % 3, so neighbouring pieces
    // drop differently.
    piece.fall() = kind < kConfettiFallingKinds
                       ? 0.0f
                       : static_cast<float>(data::confetti_gravity(rdram) -
                                            static_cast<double>((i + 1) % 3) * data::confetti_gravity_step(rdram));
    piece.start_delay() = i & 3;
  }
  return effect;
}
GUEST_FUNCTION(kConfettiSection, 0xE008817C, confetti_main)

void confetti_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kConfettiSection, 0xE00885A0, confetti_init)

void confetti_update(guest::Rdram rdram, EffectObject effect) {
  const ConfettiData h = confetti_part(rdram, effect, 0);
  const int32_t life = h.life() - 1;
  h.life() = life;
  // A life of L gives L moving updates; the one after them destroys the effect and must not touch
  // its records again.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  h.age() = guest::add32(h.age(), 1);
  if (h.age() > kConfettiAgeWrapAbove)
    h.age() = kConfettiAgeWrapTo;
  // Fades over the last updates: life 9 gives 225, life 1 gives 25 and life 0 gives 0.
  if (life < kConfettiFadeBelow)
    h.alpha() = 25 * life;

  const int32_t kind = h.kind();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const ConfettiData piece = confetti_part(rdram, effect, i);
    // A piece moves in the same update that brings its delay to 0. A delay of 3 skips two updates
    // and moves in the third, while delays of 0 and 1 both move in the first.
    if (piece.start_delay() > 0) {
      piece.start_delay() = piece.start_delay() - 1;
      if (piece.start_delay() > 0)
        continue;
    }
    if (kind == kConfettiRainKind) {
      piece.rain_timer() = piece.rain_timer() - 1;
      if (piece.rain_timer() < 0) {
        call::confetti_reset_piece(rdram, piece);
        // Counts the present update against the new timer, which goes from 120 to 119. Each later
        // round then lasts 120 moves, like the first.
        piece.rain_timer() = piece.rain_timer() - 1;
      }
    } else if (kind >= kConfettiFallingKinds) {
      const double slowing = data::confetti_slowing(rdram);
      piece.velocity_x() = confetti_scaled(piece.velocity_x(), slowing);
      piece.velocity_y() = confetti_scaled(piece.velocity_y(), slowing);
      piece.velocity_z() = confetti_scaled(piece.velocity_z(), slowing);
      // The limit is tested before the step is added, so a piece at -0.49 still takes one more
      // step and may pass -0.5.
      if (h.age() >= kConfettiFallFrom && static_cast<double>(piece.velocity_y()) > kConfettiFastestFall)
        piece.velocity_y() = piece.velocity_y() + piece.fall();
    }
    piece.x() = piece.x() + piece.velocity_x();
    piece.y() = piece.y() + piece.velocity_y();
    piece.z() = piece.z() + piece.velocity_z();
  }
}
GUEST_FUNCTION(kConfettiSection, 0xE00885A8, confetti_update)

DrawQueueEntry confetti_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::confetti_appendGfx.address, false});
}
GUEST_FUNCTION(kConfettiSection, 0xE00887A8, confetti_render)

void confetti_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const ConfettiData h = confetti_part(rdram, effect, 0);
  const int32_t n = h.count();
  const int32_t age = h.age();
  const auto alpha = static_cast<uint32_t>(h.alpha()) & 0xFF;
  const uint32_t list = kind_row(rdram, data::confetti_lists, h.kind());

  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kConfettiSetup));
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  // The turn to the camera is combined with the effect's position once, so the piece offsets added
  // later run along the camera-facing axes.
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  face_current_camera(rdram, turn);
  fxlib::mtx_multiply(rdram, turn.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));

  // The pieces as a list in place, jumped over here and called once below.
  const guest::addr_t reserved = data::display_list_head(rdram);
  // Keeps 8 bytes for the jump command that is filled in after the list has been closed.
  data::display_list_head(rdram) = reserved + 8;
  const uint32_t frame_step = data::confetti_frames(rdram, age % 6);
  for (int32_t i = 0; i < n; ++i) {
    const ConfettiData piece = confetti_part(rdram, effect, i + 1);
    // Skipping here, before a matrix slot is taken, means a waiting piece costs no slot and no
    // commands.
    if (piece.start_delay() > 0)
      continue;
    fxlib::mtx_translate(rdram, m.address(), piece.x(), piece.y(), piece.z());
    const guest::addr_t slot = fix_into_next_slot(rdram, m);
    gfx_append(rdram,
               gbi::set_prim_color(colour_row(rdram, data::confetti_colours, 3 * (i % kConfettiColours)) | alpha));
    gfx_append(rdram, gbi::Command{kConfettiCombine, kConfettiFlicker[(age + i) % 3]});
    // Each piece starts one picture further on than the piece before it, and the mask wraps the
    // result into 0 to 15.
    const uint32_t f = (static_cast<uint32_t>(i) + frame_step) & 15;
    // Sets a tile window of 16 by 16 texels in quarter-texel units. For f = 3 the top is 3 << 6 =
    // 192, or texel 48, and the bottom is 192 + 60 = 252, or texel 63.
    gfx_append(rdram, gbi::Command{0xF2000000 | f << 6, 0x0003C000 | f << 6 | 0x3C});
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::end_list());
  gfx_store(rdram, reserved, gbi::branch_list(data::display_list_head(rdram)));
  gfx_append(rdram, gbi::call_list(reserved + 8));
  // Undoes the placement matrix loaded above; each piece has already popped its own.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kConfettiSection, 0xE00887E0, confetti_appendGfx)

}  // namespace game

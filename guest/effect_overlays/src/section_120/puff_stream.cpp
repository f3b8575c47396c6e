// Effect 0x63, the puff stream: the entry, update, render and draw of its overlay.

#include "effect_overlays/puff_stream.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Plays three roles told apart by kind: an emitter that stays in place and spawns a puff every
// fourth update, a puff that drifts and spins, and a burst of pieces that a puff spawns as its
// life runs out. The entry fills the fields a role needs, update moves it and starts the next role
// as a new instance, and render queues the draw. Piece 0 holds kind, life, colours and scale for
// the whole instance, while each burst piece has its own motion. Drawing also changes state, as it
// advances the texture scroll kept in the pieces.
constexpr int32_t kPuffStreamEndLife = 16;
constexpr int32_t kPuffStreamPrim[4] = {255, 88, 70, 55}, kPuffStreamEnv[4] = {11, 51, 123, 255};
constexpr int32_t kPuffStreamEmitMask = 3;
constexpr int32_t kPuffStreamBurstAt = 1;  // the puff's life when it starts its burst
constexpr int32_t kPuffStreamBurstSteps = 32, kPuffStreamBurstLife = 32;
constexpr int32_t kPuffStreamTextureSpread = 64, kPuffStreamBurstAngleSpread = 360, kPuffStreamBurstFan = 45;
constexpr float kPuffStreamStretchY = 0.3f, kPuffStreamStretchX = 0.2f, kPuffStreamTurnStep = -10.0f,
                kPuffStreamBurstStartTurn = -45.0f;
constexpr float kPuffStreamBurstOut = 5.0f, kPuffStreamBurstUp = 3.0f;
constexpr float kPuffStreamWrap = 128.0f;
constexpr uint32_t kPuffStreamTileWidth = 252, kPuffStreamTileHeight = 60;

Effect63Part puff_stream_piece(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect63Part>(rdram, effect, i);
}

// Moves s by a share of its distance to the target: from 0.2 toward 1 with a factor of 0.5 gives
// 0.6. The difference is taken in float and the rest in double, so regrouping the terms can change
// the rounding.
float puff_stream_eased(float s, float target, double factor) {
  return static_cast<float>(static_cast<double>(s) + static_cast<double>(target - s) * factor);
}

void puff_stream_puff_step(guest::Rdram rdram, const Effect63Part& p) {
  // The entry's speed toward the end point is only a start. Each step scales vx and vz by the drag
  // and eases vy toward 1, so the puff leaves the straight line.
  p.vx() = static_cast<float>(static_cast<double>(p.vx()) * data::puff_stream_drag(rdram));
  p.vz() = static_cast<float>(static_cast<double>(p.vz()) * data::puff_stream_drag(rdram));
  p.vy() = puff_stream_eased(p.vy(), 1.0f, data::puff_stream_rise_ease(rdram));
  p.x() = p.x() + p.vx();
  p.y() = p.y() + p.vy();
  p.z() = p.z() + p.vz();
  p.turn() = p.turn() + p.turn_step();
  p.stretch_x() = puff_stream_eased(p.stretch_x(), 1.0f, data::puff_stream_widen_ease(rdram));
  p.stretch_y() = puff_stream_eased(p.stretch_y(), 1.0f, data::puff_stream_lengthen_ease(rdram));
}

void puff_stream_burst_step(guest::Rdram rdram, const Effect63Part& p) {
  p.vx() = static_cast<float>(static_cast<double>(p.vx()) * data::puff_stream_burst_drag(rdram));
  p.vy() = static_cast<float>(static_cast<double>(p.vy()) - data::puff_stream_burst_gravity(rdram));
  // Pieces move in x and y only; z keeps the value from the entry.
  p.x() = p.x() + p.vx();
  const float y = p.y() + p.vy();
  p.y() = y;
  // The floor is height 0 in the effect's own coordinates, not the height the burst started from.
  // A piece below it is put back on it, and its speed is scaled only if it was still moving down.
  if (y < 0.0f) {
    p.y() = 0.0f;
    if (p.vy() < 0.0f)
      p.vy() = static_cast<float>(static_cast<double>(p.vy()) * data::puff_stream_burst_bounce(rdram));
  }
  // Both stretches ease toward 0, so a burst goes away by shrinking; its colour and alpha stay as
  // the entry set them.
  p.stretch_x() = puff_stream_eased(p.stretch_x(), 0.0f, data::puff_stream_burst_narrow_ease(rdram));
  p.stretch_y() = puff_stream_eased(p.stretch_y(), 0.0f, data::puff_stream_burst_shorten_ease(rdram));
  p.turn() = p.turn() + p.turn_step();
}

// The display lists of a drawn kind; a kind past the burst's draws as a burst piece, the
// form its entry gives it, since the tables hold lists for kinds 0 to 2 only.
int32_t puff_stream_drawn_kind(int32_t kind) { return kind == kPuffStreamPuff ? kPuffStreamPuff : kPuffStreamBurst; }

}  // namespace

EffectObject effect_63_main(guest::Rdram rdram, int32_t kind, float sx, float sy, float sz, float ex, float ey,
                            float ez, float scale, int32_t travel_time, int32_t duration) {
  // Only a burst has several pieces. A kind past it takes the burst set-up below too, but with one
  // piece.
  const int32_t count = kind == kPuffStreamBurst ? kPuffStreamPieces : 1;
  const EffectObject effect =
      spawn_effect(rdram, kPuffStreamEffectId,
                   {call::effect_63_init.address, call::effect_63_update.address, call::effect_63_render.address});
  const Effect63Part h = alloc_effect_parts<Effect63Part>(rdram, effect, count, EffectBlock::kAsAllocated);
  // A duration of 0 or less holds the effect; update counts down only lives below the held one.
  h.life() = duration > 0 ? duration : kPuffStreamHeldLife;
  h.x() = sx;
  h.y() = sy;
  h.z() = sz;
  h.kind() = kind;
  h.age() = 0;
  h.travel_time() = travel_time;
  h.prim(3) = 0;
  h.end_x() = ex;
  h.end_y() = ey;
  h.end_z() = ez;
  h.scale() = scale;
  const auto steps = static_cast<float>(travel_time);
  // The speed that would cover the line in travel_time steps, which must not be 0. A burst
  // replaces vx and vy with its own further down.
  h.vx() = (ex - sx) / steps;
  h.vy() = (ey - sy) / steps;
  h.vz() = (ez - sz) / steps;
  // An emitter never moves or draws, so its colours, texture offsets and stretch are left
  // unwritten; code that reads them must rule out this kind first.
  if (kind == kPuffStreamEmitter)
    return effect;
  for (uint32_t k = 0; k < 4; ++k) {
    h.prim(k) = kPuffStreamPrim[k];
    h.env(k) = kPuffStreamEnv[k];
  }
  const auto texture_offset = [rdram] {
    return static_cast<float>(fxlib::game_rand_int(rdram, kPuffStreamTextureSpread));
  };
  if (kind == kPuffStreamPuff) {
    h.u() = texture_offset();
    h.v() = texture_offset();
    h.du() = 0.0f;
    h.dv() = 0.0f;
    h.turn() = 0.0f;
    h.stretch_x() = kPuffStreamStretchX;
    h.stretch_y() = kPuffStreamStretchY;
    h.turn_step() = kPuffStreamTurnStep;
    return effect;
  }
  // Drawn once for the whole burst, so the fan is turned at random but its pieces stay 45 degrees
  // apart.
  const auto r = static_cast<float>(fxlib::game_rand_int(rdram, kPuffStreamBurstAngleSpread));
  for (int32_t k = 0; k < effect.part_count(); ++k) {
    const Effect63Part p = puff_stream_piece(rdram, effect, k);
    p.x() = sx;
    p.y() = sy;
    p.z() = sz;
    const float angle = static_cast<float>(kPuffStreamBurstFan * k) + r;
    // The speeds lie on an ellipse, 5 to either side and 2 up or down, raised by 3. Straight up
    // gives (0, 5), sideways (5, 3) and straight down (0, 1), so every piece starts out rising.
    p.vx() = fxlib::sin_deg(rdram, angle) * kPuffStreamBurstOut;
    const float c = fxlib::cos_deg(rdram, angle);
    p.vy() = (c + c) + kPuffStreamBurstUp;
    p.u() = texture_offset();
    p.v() = texture_offset();
    p.stretch_x() = 1.0f;
    p.stretch_y() = 1.0f;
    p.du() = 0.0f;
    p.dv() = 0.0f;
    p.turn() = kPuffStreamBurstStartTurn;
    p.turn_step() = kPuffStreamTurnStep;
  }
  return effect;
}
GUEST_FUNCTION(kPuffStreamSection, 0xE00C6000, effect_63_main)

void effect_63_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPuffStreamSection, 0xE00C6394, effect_63_init)

void effect_63_update(guest::Rdram rdram, EffectObject effect) {
  const Effect63Part h = puff_stream_piece(rdram, effect, 0);
  if (take_end_request(effect))
    h.life() = kPuffStreamEndLife;
  if (h.life() < kPuffStreamHeldLife)
    h.life() = h.life() - 1;
  h.age() = h.age() + 1;
  const int32_t kind = h.kind();
  // Tested after the count, so it holds for one update as life passes from 2 to 1. A puff made
  // with a duration of 1 goes straight to 0 and has no burst, while one cut short by an end
  // request still passes 1 and bursts where it is.
  if (kind == kPuffStreamPuff && h.life() == kPuffStreamBurstAt) {
    fxlib::load_effect(rdram, kPuffStreamEffectId);
    effects::spawn_effect_63(rdram, kPuffStreamBurst, h.x(), h.y(), h.z(), h.end_x(), h.end_y(), h.end_z(), 1.0f,
                             kPuffStreamBurstSteps, kPuffStreamBurstLife);
  }
  // The puff outlives the start of its burst by a little: it still moves at life 1 and 0 and goes
  // at -1.
  if (h.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (kind == kPuffStreamEmitter) {
    // Age was raised above, so the first puff comes at age 4, then at 8, 12 and so on. The travel
    // time serves as both the puff's steps and its duration, which ties its starting speed to its
    // life.
    if ((h.age() & kPuffStreamEmitMask) == 0) {
      fxlib::load_effect(rdram, kPuffStreamEffectId);
      const int32_t t = h.travel_time();
      effects::spawn_effect_63(rdram, kPuffStreamPuff, h.x(), h.y(), h.z(), h.end_x(), h.end_y(), h.end_z(), 1.0f, t,
                               t);
    }
  } else if (kind == kPuffStreamPuff) {
    puff_stream_puff_step(rdram, h);
  } else if (kind == kPuffStreamBurst) {
    for (int32_t i = 0; i < effect.part_count(); ++i)
      puff_stream_burst_step(rdram, puff_stream_piece(rdram, effect, i));
  }
}
GUEST_FUNCTION(kPuffStreamSection, 0xE00C639C, effect_63_update)

DrawQueueEntry effect_63_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_63_appendGfx.address});
}
GUEST_FUNCTION(kPuffStreamSection, 0xE00C6768, effect_63_render)

void effect_63_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect63Part h = puff_stream_piece(rdram, effect, 0);
  // Leaves before anything is appended. The queue still gets an entry for an emitter, since render
  // does not look at the kind.
  if (h.kind() == kPuffStreamEmitter)
    return;
  const int32_t kind = puff_stream_drawn_kind(h.kind());
  open_effect_gfx(rdram, effect);
  const auto rgba = [](const auto& word) {
    const auto byte = [&](uint32_t k) { return static_cast<uint32_t>(word(k)) & 0xFF; };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
  };
  gfx_append(rdram, gbi::set_prim_color(rgba([&](uint32_t k) { return h.prim(k).get(); })));
  gfx_append(rdram, gbi::set_env_color(rgba([&](uint32_t k) { return h.env(k).get(); })));
  gfx_append(rdram, gbi::call_list(data::puff_stream_setups(rdram, kind)));
  const float c = h.scale();
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect63Part p = puff_stream_piece(rdram, effect, i);
    // The scroll moves on with each draw, not with update, so drawing an instance twice in a frame
    // would scroll it twice as far. The first draw uses the entry's offsets as they are, because
    // du and dv start at 0.
    p.u() = p.u() + p.du();
    p.v() = p.v() + p.dv();
    // The scroll follows the turn against the direction of motion, from the next frame on.
    const float theta = p.turn() - fxlib::atan2(rdram, 0.0f, 0.0f, p.vx(), p.vy());
    p.du() = fxlib::sin_deg(rdram, theta);
    p.dv() = fxlib::cos_deg(rdram, theta);
    // du and dv are a sine and a cosine, at most 1 in size, so one wrap is enough: u at -0.5
    // becomes 127.5.
    if (p.u() < 0.0f)
      p.u() = p.u() + kPuffStreamWrap;
    if (p.v() > kPuffStreamWrap)
      p.v() = p.v() - kPuffStreamWrap;
    // Tile corners are in quarter texels: a u of 10.5 becomes 42.
    const auto s = static_cast<uint32_t>(guest::trunc_w(p.u() * 4.0f));
    const auto t = static_cast<uint32_t>(guest::trunc_w(p.v() * 4.0f));
    fxlib::mtx_translate(rdram, a.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, b.address(), c, c, c);
    fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, a)));
    gfx_append(rdram,
               gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
    // The matrix appended last acts on the vertices first, so the shape is stretched and turned
    // about z in its own plane before the billboard faces it to the camera.
    fxlib::mtx_scale(rdram, a.address(), p.stretch_x(), p.stretch_y(), 1.0f);
    fxlib::mtx_rotate(rdram, b.address(), p.turn(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, fix_into_next_slot(rdram, a)));
    // The window's far corner is taken from four times the near one, as the game has it.
    gfx_append(rdram, gbi::set_tile_size({1, tile_field(s), tile_field(t), tile_field(4 * s + kPuffStreamTileWidth),
                                          tile_field(4 * t + kPuffStreamTileHeight)}));
    gfx_append(rdram, gbi::call_list(data::puff_stream_shapes(rdram, kind)));
    // Only the load pushes; the two matrices after it multiply in place, so one pop a piece keeps
    // the stack level.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kPuffStreamSection, 0xE00C67B0, effect_63_appendGfx)

}  // namespace game

// Effect 0x21, the burst of colour-cycling pieces: the entry, update, render and draw of
// its overlay.

#include "effect_overlays/colour_burst.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"

namespace game {

namespace {

// Sends a stream of pieces along one heading at several elevations, slowing as they go, with
// colours that run through a shared table. Part 0 holds the life, age and alpha for the whole
// burst; the parts after it hold a position, direction, speed and scale for a piece. The entry
// fills them, the update moves the pieces and fades the burst until its life runs out, and the
// render queues the draw. The draw takes the colour from the age and the piece's index, so no
// colour is stored.
constexpr int32_t kBurstLife = 30, kBurstFadeLife = 10;
constexpr float kBurstBaseSpeed = 5.0f, kBurstSpeedStep = 0.25f;
// Twelve colours of three bytes.
constexpr int32_t kBurstColourBytes = 36;
constexpr uint32_t kBurstSetupList = 0x090004C0, kBurstPieceList = 0x090005E0;

Effect21Data burst_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect21Data>(rdram, effect, i);
}

}  // namespace

// Pieces start at the same point and share the heading; elevation and a random speed set them
// apart.
void effect_21_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float heading, float elevation,
                    int32_t pieces) {
  // No pieces make no burst (nor does a count below 0).
  if (pieces <= 0)
    return;
  const EffectObject effect =
      spawn_effect(rdram, kColourBurstEffectId,
                   {call::effect_21_init.address, call::effect_21_update.address, call::effect_21_render.address});
  const Effect21Data header = alloc_effect_parts<Effect21Data>(rdram, effect, pieces + 1, EffectBlock::kAsAllocated);
  header.kind() = kind;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.alpha() = 255;
  header.life() = kBurstLife;
  header.age() = 0;
  for (int32_t i = 1; i <= pieces; ++i) {
    const Effect21Data p = burst_part(rdram, effect, i);
    // Neighbours such as pieces 2 and 3 get the same elevation, so only this draw can separate
    // them.
    const int32_t r = fxlib::game_rand_int(rdram, 10);
    // The elevation's addition runs 0, 8, 8, 0, 0, 24, 24, 0, 0, 40, 40, ...
    const float a = elevation + static_cast<float>(4 * (i / 2) * (i & 2));
    p.kind() = kind;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    const float cos_a = fxlib::cos_deg(rdram, a);
    // A direction of length 1: heading 0 and elevation 0 point along z, and elevation 90 points
    // straight up y.
    p.direction_x() = cos_a * fxlib::sin_deg(rdram, heading);
    p.direction_y() = fxlib::sin_deg(rdram, a);
    p.direction_z() = cos_a * fxlib::cos_deg(rdram, heading);
    p.speed() = kBurstBaseSpeed + kBurstSpeedStep * static_cast<float>(r);
    // The scale follows the starting speed: a draw of 4 gives speed 6 and scale 0.6.
    p.scale() = static_cast<float>(static_cast<double>(p.speed()) / 10.0);
  }
}
GUEST_FUNCTION(kColourBurstSection, 0xE0042000, effect_21_main)

void effect_21_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kColourBurstSection, 0xE004222C, effect_21_init)

void effect_21_update(guest::Rdram rdram, EffectObject effect) {
  const Effect21Data header = burst_part(rdram, effect, 0);
  // A life of 30 gives 30 updates that move the pieces, with 29 to 0 left; the next one destroys
  // the burst.
  const int32_t life = header.life() - 1;
  header.life() = life;
  header.age() = header.age() + 1;
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // True for the last ten moving updates, at lives 9 to 0.
  const bool fading = life < kBurstFadeLife;
  if (fading)
    header.alpha() = static_cast<int32_t>(static_cast<double>(header.alpha()) * data::effect_21_fade(rdram));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect21Data p = burst_part(rdram, effect, i);
    // The move uses the speed from before the slowing, while the growth below reads the slowed
    // one.
    const float speed = p.speed();
    p.x() = p.x() + p.direction_x() * speed;
    p.y() = p.y() + p.direction_y() * speed;
    p.z() = p.z() + p.direction_z() * speed;
    p.speed() = static_cast<float>(static_cast<double>(speed) * data::effect_21_slowing(rdram));
    if (fading)
      p.scale() = static_cast<float>(static_cast<double>(p.scale()) + static_cast<double>(p.speed()) / 10.0);
  }
}
GUEST_FUNCTION(kColourBurstSection, 0xE0042234, effect_21_update)

DrawQueueEntry effect_21_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_21_appendGfx.address});
}
GUEST_FUNCTION(kColourBurstSection, 0xE0042374, effect_21_render)

void effect_21_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect21Data header = burst_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kBurstSetupList));
  // Moves the colours on by one table entry for each step of the age. At age 1 this is 0 and piece
  // 1 reads bytes 3 to 5; at age 2 it reads 6 to 8, the colour piece 2 had before.
  const int32_t c = guest::divide<int32_t>(3 * (header.age() - 1), kBurstColourBytes).remainder;
  const uint32_t alpha = static_cast<uint32_t>(header.alpha()) & 0xFF;

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect21Data p = burst_part(rdram, effect, i);
    const auto byte = [&](int32_t k) {
      // The remainder wraps the index at the table's end: at age 1, piece 12 starts at 36 and so
      // reads from byte 0. Offsets stay multiples of three, so a colour is never split across the
      // wrap.
      return uint32_t{
          data::effect_21_colours(rdram, guest::divide<int32_t>(c + 3 * i + k, kBurstColourBytes).remainder).get()};
    };
    gfx_append(rdram, gbi::set_prim_color(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | alpha));
    // Pieces hold full positions, not offsets from the header, so no matrix for the burst is
    // pushed first and every piece is turned to the camera about its own centre.
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    face_current_camera(rdram, step);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    fxlib::mtx_scale(rdram, step.address(), p.scale(), p.scale(), 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(kBurstPieceList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kColourBurstSection, 0xE00423B8, effect_21_appendGfx)

}  // namespace game

// Effect 0x81, the status figure: the entry, update, render and draw of its overlay.

#include "effect_overlays/status_figure.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/sprite_band.h"
#include "effect_overlays/thrown_flipbook_sprite.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a camera-facing figure that plays a short picture sequence at random intervals, carries a
// companion band sprite and gives off a puff every 16 updates. The entry spawns the band and keeps
// its handle in the part; the update moves the band with the figure and must destroy it together
// with the figure. When life drops below zero the figure ends in a burst of thrown sprites. The
// render queues the draw, which reads the colours, scale and picture number held in the part.
constexpr int32_t kStatusFigureHeldLife = 1000;  // frames left from this on do not count down
constexpr int32_t kStatusFigureEndFrames = 16;   // left after the end request
constexpr int32_t kStatusFigurePuffEffectId = 0x6f;
constexpr float kStatusFigureBandRise = 10.0f, kStatusFigureBandWidth = 32.0f, kStatusFigureBandHeight = 30.0f;
constexpr int32_t kStatusFigureBandKind = 1, kStatusFigureBandSprites = 4;
constexpr int32_t kStatusFigurePuffKind = 2, kStatusFigurePuffLife = 30, kStatusFigurePuffEvery = 16;
constexpr double kStatusFigurePuffRise = 40.0;  // scaled units above the point
constexpr int32_t kStatusFigureSequence = 8;    // frames of one picture sequence
constexpr int32_t kStatusFigurePause = 60;      // the random part of the wait before the next
constexpr int32_t kStatusFigureBurstKind = 2, kStatusFigureBurstLife = 30;
constexpr float kStatusFigureBurstSpread = 10.0f, kStatusFigureBurstAhead = 3.0f, kStatusFigureBurstGravity = -0.1f;
constexpr int32_t kStatusFigureBurstSpeed = 5;  // half the span of a random velocity

Effect81Part status_figure_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect81Part>(rdram, effect, 0);
}

float status_figure_rand(guest::Rdram rdram, int32_t n) { return static_cast<float>(fxlib::game_rand_int(rdram, n)); }

// The twenty tumbling sprites thrown from about the point, kinds 2 and 3 in turn.
void status_figure_burst(guest::Rdram rdram, const Effect81Part& f) {
  // The thrown sprite's overlay is loaded before the loop spawns from it.
  fxlib::load_effect(rdram, kThrownFlipbookEffectId);
  const double unit = data::status_figure_burst_unit(rdram);
  for (int32_t i = 0; i < kStatusFigureBurstSprites; ++i) {
    // Random values are drawn in separate statements, which fixes their order; moving one changes
    // what the later fields receive.
    const float x = f.x(), y = f.y(), z = f.z(), scale = f.scale();
    // The sideways spread is centred on x and ignores the scale, while the height above y grows
    // with it.
    const float bx = (status_figure_rand(rdram, 20) + x) - kStatusFigureBurstSpread;
    const float by = y + status_figure_rand(rdram, 40) * scale;
    const double step = static_cast<double>(status_figure_rand(rdram, 10)) * data::status_figure_burst_size_step(rdram);
    const auto w =
        static_cast<float>(static_cast<double>(scale) * (data::status_figure_burst_size_base(rdram) + step * unit));
    // The lives are staggered by one frame, from 30 for the first sprite to 49 for the twentieth,
    // so the burst thins out gradually.
    const Effect7aPart s(
        rdram, EffectObject(rdram, effects::spawn_effect_7a(rdram, kStatusFigureBurstKind + i % 2, bx, by,
                                                            z + kStatusFigureBurstAhead, w, kStatusFigureBurstLife + i))
                   .data());
    s.phase() = static_cast<float>(static_cast<double>(status_figure_rand(rdram, 10)) * unit);
    s.phase_rate() = static_cast<float>(
        static_cast<double>(status_figure_rand(rdram, 30)) * data::status_figure_burst_phase_step(rdram) + unit);
    s.spin() = status_figure_rand(rdram, 359);
    s.spin_rate() = status_figure_rand(rdram, 20);
    // Subtracting 5 centres the random whole number near zero, so sprites fly to either side; the
    // same is done for y, and z gets no speed.
    s.velocity_x() = static_cast<float>(fxlib::game_rand_int(rdram, 10) - kStatusFigureBurstSpeed);
    s.velocity_y() = static_cast<float>(fxlib::game_rand_int(rdram, 10) - kStatusFigureBurstSpeed);
    s.velocity_z() = 0.0f;
    s.gravity() = kStatusFigureBurstGravity;
  }
}

}  // namespace

EffectObject effect_81_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kStatusFigureEffectId,
                   {call::effect_81_init.address, call::effect_81_update.address, call::effect_81_render.address});
  const Effect81Part f = alloc_effect_parts<Effect81Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  f.kind() = kind;
  f.x() = x;
  f.y() = y;
  f.z() = z;
  // A duration of zero or less selects the held life, which lasts until an end request.
  f.life() = duration > 0 ? duration : kStatusFigureHeldLife;
  f.age() = 0;
  constexpr uint8_t kPrim[4] = {255, 255, 255, 255}, kEnv[4] = {240, 255, 255, 255};
  for (uint32_t k = 0; k < 4; ++k) {
    f.prim(k) = kPrim[k];
    f.env(k) = kEnv[k];
  }
  f.scale() = scale;
  f.picture() = 0;
  // Zero makes the first update go below zero and draw a random wait at once.
  f.countdown() = 0;
  fxlib::load_effect(rdram, kSpriteBandEffectId);
  // The update follows this handle without a check, so it has to be set before the first update
  // runs.
  f.band() =
      effects::spawn_effect_72(rdram, kStatusFigureBandKind, x, y + kStatusFigureBandRise, z, kStatusFigureBandWidth,
                               kStatusFigureBandHeight, scale, kStatusFigureBandSprites, 0);
  fxlib::load_effect(rdram, kStatusFigurePuffEffectId);
  return effect;
}
GUEST_FUNCTION(kStatusFigureSection, 0xE011E000, effect_81_main)

void effect_81_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kStatusFigureSection, 0xE011E1A0, effect_81_init)

void effect_81_update(guest::Rdram rdram, EffectObject effect) {
  const Effect81Part f = status_figure_of(rdram, effect);
  // The same update then counts 16 down to 15, which also stops the puffs.
  if (take_end_request(effect))
    f.life() = kStatusFigureEndFrames;
  if (f.life() < kStatusFigureHeldLife)
    f.life() = f.life() - 1;
  f.age() = f.age() + 1;
  const int32_t life = f.life(), age = f.age();
  if (life < 0) {
    // The burst reads the point and scale from the part, so it comes before the figure is
    // destroyed. The band's handle is likewise read while the part still exists.
    status_figure_burst(rdram, f);
    fxlib::destroy_instance(rdram, EffectObject(rdram, f.band()));
    fxlib::destroy_instance(rdram, effect);
    return;
  }

  // Below zero a new wait of 8 plus a random part under 60 begins; the sum stays well inside the
  // signed byte that holds it.
  auto countdown = static_cast<int8_t>(f.countdown() - 1);
  if (countdown < 0)
    countdown = static_cast<int8_t>(fxlib::game_rand_int(rdram, kStatusFigurePause) + kStatusFigureSequence);
  f.countdown() = countdown;
  // The last eight counts play the sequence, two frames per picture: 7 and 6 give 3, 5 and 4 give
  // 2, 3 and 2 give 1, 1 and 0 give 0. Longer waits show picture 0.
  f.picture() = static_cast<int8_t>(countdown < kStatusFigureSequence ? countdown / 2 : 0);

  // Age is raised before this test, so the first puff comes at age 16, not on the first update.
  if (life > kStatusFigureEndFrames && age % kStatusFigurePuffEvery == 0) {
    fxlib::load_effect(rdram, kStatusFigurePuffEffectId);
    const float rise =
        static_cast<float>(static_cast<double>(f.y()) + static_cast<double>(f.scale()) * kStatusFigurePuffRise);
    effects::spawn_effect_6f(rdram, kStatusFigurePuffKind, f.x(), rise, f.z(), f.scale(), kStatusFigurePuffLife);
  }

  // The band has its own copy of the position, so it is rewritten on each update to follow any
  // change to the figure's point.
  const Effect72Part band(rdram, EffectObject(rdram, f.band()).data());
  band.x() = f.x();
  band.y() = f.y() + kStatusFigureBandRise;
  band.z() = f.z();
}
GUEST_FUNCTION(kStatusFigureSection, 0xE011E1A8, effect_81_update)

DrawQueueEntry effect_81_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 5, call::effect_81_appendGfx.address});
}
GUEST_FUNCTION(kStatusFigureSection, 0xE011E5A0, effect_81_render)

void effect_81_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect81Part f = status_figure_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>(), sized = frame.alloc<FloatMatrix>();
    const float s = f.scale();
    fxlib::mtx_translate(rdram, placed.address(), f.x(), f.y(), f.z());
    fxlib::mtx_scale(rdram, sized.address(), s, s, s);
    // The scale goes in front of the placement, so it enlarges the figure about its own point
    // without scaling the position.
    fxlib::mtx_multiply(rdram, sized.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  }
  // Multiplied onto the matrix just loaded without another push, so the single pop at the end is
  // enough.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // Packs four bytes with the first one highest: the entry's environment colour 240, 255, 255, 255
  // becomes 0xF0FFFFFF.
  const auto word = [](const auto& bytes) {
    return uint32_t{bytes(0).get()} << 24 | uint32_t{bytes(1).get()} << 16 | uint32_t{bytes(2).get()} << 8 |
           uint32_t{bytes(3).get()};
  };
  gfx_append(rdram, gbi::set_prim_color(word([&](uint32_t k) { return f.prim(k); })));
  gfx_append(rdram, gbi::set_env_color(word([&](uint32_t k) { return f.env(k); })));
  gfx_append(rdram, gbi::call_list(data::status_figure_setup_list(rdram)));
  // The update keeps the picture number between 0 and 3, and it picks the list directly.
  gfx_append(rdram, gbi::call_list(data::status_figure_picture_lists(rdram, f.picture())));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kStatusFigureSection, 0xE011E5E4, effect_81_appendGfx)

}  // namespace game

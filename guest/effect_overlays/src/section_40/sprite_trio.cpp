// Effect 0x12, the sprite trio: the entry, update, render, colour waves and draw of its
// overlay.

#include "effect_overlays/sprite_trio.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// The entry and the draw treat any mode other than 0 as a burst, but the update fades and slows
// only mode 1.
constexpr int32_t kFlight = 0, kBurst = 1;
constexpr int32_t kBurstFrames = 24;
// One cluster starts 29 out along x and moves outwards at 6.2; the draw's twelve turned copies
// make a ring of it.
constexpr float kBurstReach = 29.0f, kBurstSpeed = 6.2f;
constexpr int32_t kLayers = 3, kBurstCopies = 12;
// Three sprites 120 degrees apart and twelve copies 30 degrees apart each fill a whole circle, so
// these steps belong with the counts of sprites and copies.
constexpr float kSpriteStep = 120.0f, kBurstTurn = 30.0f;
constexpr uint32_t kClusterSetupList = 0x09001080;
// Each matrix sent with the first flag here has a pop of its own. The second is sent twelve times
// with no pop between, so those matrices build on each other.
constexpr uint8_t kLoadMatrix = 0, kMultiplyMatrix = 1;

// The circle's radius, its spin in degrees for each frame left, and the spin taken back
// for each trailing copy.
struct Look {
  float radius;
  int32_t spin_step;
  float layer_turn;
};
constexpr Look kFlightLook{9.0f, 35, 70.0f}, kBurstLook{6.0f, 25, 50.0f};

Effect12Data trio_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect12Data>(rdram, effect, 0); }

// (v + w / 2) truncated, the sum in double precision.
int32_t half_wave(int32_t v, float w) {
  return guest::trunc_w(static_cast<float>(static_cast<double>(v) + static_cast<double>(w) * 0.5));
}

// Green and blue are masked so that a value out of range cannot spill into its neighbours. Alpha
// is not masked and must already lie in 0 to 255.
uint32_t colour_word(int32_t r, int32_t g, int32_t b, int32_t a) {
  return static_cast<uint32_t>(r) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8 | static_cast<uint32_t>(a);
}

// One sprite at the point matrix `at`: its pulsing colours and its list.
void draw_sprite(guest::Rdram rdram, Effect12Sprite e, guest::addr_t at, int32_t alpha, bool flight) {
  gfx_append(rdram, gbi::matrix(kLoadMatrix, at));
  const int32_t phase = e.phase();
  const int32_t r = call::effect_12_wave_to_zero(rdram, e.red(), phase);
  const int32_t g = call::effect_12_wave_to_zero(rdram, e.green(), phase);
  const int32_t b = call::effect_12_wave_to_zero(rdram, e.blue(), phase);
  gfx_append(rdram, gbi::set_prim_color(colour_word(r, g, b, alpha)));
  const int32_t r_full = call::effect_12_wave_to_full(rdram, e.red(), phase);
  const int32_t g_full = call::effect_12_wave_to_full(rdram, e.green(), phase);
  const int32_t b_full = call::effect_12_wave_to_full(rdram, e.blue(), phase);
  gfx_append(rdram, gbi::set_env_color(colour_word(r_full, g_full, b_full, 0xFF)));
  gfx_append(rdram, gbi::call_list(flight ? e.flight_list() : e.burst_list()));
  gfx_append(rdram, gbi::pop_matrix(1));
}

// The cluster as a list of its own: three layers, the leading one first, each a matrix at
// its place and three sprites round it.
void build_cluster(guest::Rdram rdram, Effect12Data d) {
  const bool flight = d.mode() == kFlight;
  const Look look = flight ? kFlightLook : kBurstLook;
  const float scale = d.scale();
  // In flight each layer is turned to the camera here. The burst is turned as a whole by the
  // matrix in effect_12_appendGfx, so a turn here as well would apply the yaw twice.
  const float facing = flight ? -current_camera_yaw(rdram) : 0.0f;
  float spin = static_cast<float>(look.spin_step * d.frames_left());
  float x = flight ? d.offset_x() : scale * d.offset_x();
  float y = d.offset_y(), z = d.offset_z();
  int32_t alpha = d.alpha();
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  for (int32_t layer = 0; layer < kLayers; ++layer) {
    if (layer > 0) {
      if (flight) {
        spin -= look.layer_turn;
        // Flight velocity is constant, so two steps back is where the cluster was two updates
        // earlier.
        x -= 2.0f * d.velocity_x();
        y -= 2.0f * d.velocity_y();
        z -= 2.0f * d.velocity_z();
      } else {
        // The burst moves along x alone, so only x trails, by a spacing from the table instead of
        // whole steps.
        x = static_cast<float>(static_cast<double>(x) -
                               2.0 * (static_cast<double>(d.velocity_x()) * data::sprite_trio_trail_spacing(rdram)));
        spin -= look.layer_turn;
      }
      // In integers, 255 becomes 100 for the second layer and 39 for the third.
      alpha = alpha * 100 / 255;
    }
    fxlib::mtx_position(rdram, m.address(), 0.0f, facing, 0.0f, scale, x, y, z);
    // The layer's matrix is written out to its slot before the loop below reuses `m` for the
    // sprite places.
    gfx_append(rdram, gbi::matrix(kLoadMatrix, fix_into_next_slot(rdram, m)));
    guest::addr_t points[kSpriteTrioSprites];
    for (int32_t k = 0; k < kSpriteTrioSprites; ++k) {
      const float px = look.radius * fxlib::sin_deg(rdram, spin);
      const float py = look.radius * fxlib::cos_deg(rdram, spin);
      fxlib::mtx_translate(rdram, m.address(), px, py, 0.0f);
      points[k] = fix_into_next_slot(rdram, m);
      // With no step after the last sprite a layer leaves the spin 240 degrees on. A flight spin
      // of 350 goes 350, 470, 590, and the next layer starts at 590 - 70 = 520. The places match a
      // plain turn back of 70, since they repeat every 120 degrees, but the sprites have changed
      // places.
      if (k < kSpriteTrioSprites - 1)
        spin += kSpriteStep;
    }
    for (int32_t k = 0; k < kSpriteTrioSprites; ++k)
      draw_sprite(rdram, sprite_trio_sprites(rdram, k), points[k], alpha, flight);
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // The end command lets effect_12_appendGfx call the cluster as often as it needs and come back
  // after each call.
  gfx_append(rdram, gbi::end_list());
}

}  // namespace

// The target and duration count only in flight; a burst uses its own constants. A flight divides
// by its duration, which must therefore be at least 1. The object is returned so that the caller
// can adjust it, as the update does with a burst's scale.
EffectObject effect_12_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float target_x, float target_y,
                            float target_z, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kSpriteTrioEffectId,
                   {call::effect_12_init.address, call::effect_12_update.address, call::effect_12_render.address});
  const Effect12Data d = alloc_effect_parts<Effect12Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.mode() = mode;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  if (mode == kFlight) {
    const float per_frame = 1.0f / static_cast<float>(duration);
    d.offset_x() = 0.0f;
    d.offset_y() = 0.0f;
    d.offset_z() = 0.0f;
    // Start 0, target 60 and duration 30 give 2 units a frame. The start stays fixed in x, y and z
    // while the offset grows.
    d.velocity_x() = (target_x - x) * per_frame;
    d.velocity_y() = (target_y - y) * per_frame;
    d.velocity_z() = (target_z - z) * per_frame;
    d.frames_left() = duration;
  } else {
    d.offset_x() = kBurstReach;
    d.offset_y() = 0.0f;
    d.offset_z() = 0.0f;
    d.velocity_x() = kBurstSpeed;
    d.velocity_y() = 0.0f;
    d.velocity_z() = 0.0f;
    d.frames_left() = kBurstFrames;
  }
  d.scale() = 1.0f;
  d.frames_elapsed() = 0;
  d.alpha() = 255;
  return effect;
}
GUEST_FUNCTION(kSpriteTrioSection, 0xE0024000, effect_12_main)

void effect_12_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSpriteTrioSection, 0xE0024180, effect_12_init)

void effect_12_update(guest::Rdram rdram, EffectObject effect) {
  const Effect12Data d = trio_of(rdram, effect);
  // The count is set to 0 and then lowered to -1 below, so an end request destroys the effect in
  // this update and skips the burst, which needs exactly 0.
  if (take_end_request(effect))
    d.frames_left() = 0;
  d.frames_left() = d.frames_left() - 1;
  d.frames_elapsed() = d.frames_elapsed() + 1;
  if (d.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (d.mode() == kFlight && d.frames_left() == 0) {
    fxlib::load_effect(rdram, kSpriteTrioEffectId);
    // The burst starts from the offset before this update's step is added: a flight of 30 frames
    // has then made 29 steps.
    const EffectObject burst = call::effect_12_main(rdram, kBurst, d.x() + d.offset_x(), d.y() + d.offset_y(),
                                                    d.z() + d.offset_z(), 0.0f, 0.0f, 0.0f, kBurstFrames);
    // The entry sets every scale to 1, so the flight's scale has to be handed over after the call.
    trio_of(rdram, burst).scale() = d.scale();
  }
  if (d.mode() == kBurst) {
    // Alpha is cut to an integer on each frame and fed into the next, so the loss from rounding
    // adds up.
    d.alpha() = guest::trunc_w(static_cast<double>(d.alpha()) * data::sprite_trio_fade(rdram));
    d.velocity_x() = static_cast<float>(static_cast<double>(d.velocity_x()) * data::sprite_trio_slowing(rdram));
  }
  d.offset_x() = d.offset_x() + d.velocity_x();
  d.offset_y() = d.offset_y() + d.velocity_y();
  d.offset_z() = d.offset_z() + d.velocity_z();
}
GUEST_FUNCTION(kSpriteTrioSection, 0xE0024188, effect_12_update)

DrawQueueEntry effect_12_render(guest::Rdram rdram, EffectObject effect) {
  // Nothing is drawn here: the draw function is queued by its guest address.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_12_appendGfx.address});
}
GUEST_FUNCTION(kSpriteTrioSection, 0xE00242E0, effect_12_render)

int32_t effect_12_wave_to_full(guest::Rdram rdram, int32_t v, int32_t phase) {
  const int32_t counter = game_status(rdram).step_counter();
  const float s = fxlib::sin_deg(rdram, static_cast<float>(32 * counter + phase));
  const auto span = static_cast<float>(255 - v);
  return half_wave(v, span * s + span);
}
GUEST_FUNCTION(kSpriteTrioSection, 0xE0024324, effect_12_wave_to_full)

int32_t effect_12_wave_to_zero(guest::Rdram rdram, int32_t v, int32_t phase) {
  const int32_t counter = game_status(rdram).step_counter();
  const float s = fxlib::sin_deg(rdram, static_cast<float>(32 * counter + phase + 180));
  const auto span = static_cast<float>(-v);
  return half_wave(v, span * s + span);
}
GUEST_FUNCTION(kSpriteTrioSection, 0xE00243BC, effect_12_wave_to_zero)

// The cluster is built once inside the frame's list, branched over, and called: once for
// the flight, twelve times turned 30 degrees further each for the burst.
void effect_12_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect12Data d = trio_of(rdram, effect);
  const bool flight = d.mode() == kFlight;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kClusterSetupList));
  // Leaves room for one 8-byte command. The branch that belongs there needs the address after the
  // cluster, which is known only once the cluster is built.
  const guest::addr_t branch = data::display_list_head(rdram);
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t cluster = data::display_list_head(rdram);
  build_cluster(rdram, d);
  // Takes the graphics processor past the cluster. Without it the cluster would run in place, and
  // its end command would finish the frame's list early.
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, m.address(), 0.0f, flight ? 0.0f : -current_camera_yaw(rdram), 0.0f, 1.0f, d.x(), d.y(),
                      d.z());
  gfx_append(rdram, gbi::matrix(kLoadMatrix, fix_into_next_slot(rdram, m)));
  if (flight) {
    gfx_append(rdram, gbi::call_list(cluster));
  } else {
    fxlib::mtx_rotate(rdram, m.address(), kBurstTurn, 0.0f, 0.0f, 1.0f);
    const guest::addr_t turn = fix_into_next_slot(rdram, m);
    for (int32_t copy = 0; copy < kBurstCopies; ++copy) {
      // The same turn is multiplied in on every pass and not undone, so the first copy stands at
      // 30 degrees and the twelfth at 360. The one pop after the loop brings back the matrix from
      // before them all.
      gfx_append(rdram, gbi::matrix(kMultiplyMatrix, turn));
      gfx_append(rdram, gbi::call_list(cluster));
    }
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSpriteTrioSection, 0xE0024454, effect_12_appendGfx)

}  // namespace game

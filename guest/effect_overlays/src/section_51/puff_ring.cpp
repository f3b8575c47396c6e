// Effect 0x1d, the expanding ring of animated puffs: the entry, update, render and draw of
// its overlay.

#include "effect_overlays/puff_ring.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Builds a ring of puffs that spreads from a point, plays its eight-frame animation once and then
// removes itself. Part 0 of the effect is a header with the centre, radius and timers; the parts
// after it are the puffs, placed relative to that centre. The entry fills the parts, the update
// moves them or destroys the effect when its time is over, and the render only queues the draw
// that emits the commands. The phase links update and draw: one writes it, the other turns it into
// two texture cells and a blend.
constexpr float kRingStartRadius = 10.0f, kRingFrames = 8.0f;
constexpr int32_t kRingRedKind = 2;  // and the kinds above it
constexpr uint32_t kRingPuffColour = 0xE6DEDE82, kRingRedColour = 0xFF280AA0;
constexpr uint32_t kRingDither = 3;  // the alpha compare's dithered setting
constexpr uint16_t kRingCell = 32;   // texels a side of an animation frame's cell

Effect1DData puff_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect1DData>(rdram, effect, i);
}

}  // namespace

void effect_1d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float radius, int32_t puffs,
                    float angle, int32_t duration) {
  // A ring without puffs keeps its header alone; a count below 0 is taken as none.
  const int32_t n = puffs < 0 ? 0 : puffs;
  const EffectObject effect =
      spawn_effect(rdram, kPuffRingEffectId,
                   {call::effect_1d_init.address, call::effect_1d_update.address, call::effect_1d_render.address});
  // One part more than the puffs, since part 0 is the header; the loops over the puffs therefore
  // start at 1.
  const Effect1DData header = alloc_effect_parts<Effect1DData>(rdram, effect, n + 1, EffectBlock::kCleared);
  header.kind() = static_cast<uint16_t>(kind);
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.radius() = kRingStartRadius;
  header.target_radius() = radius;
  header.frames_left() = duration;
  header.elapsed() = 0;
  header.duration() = duration;
  header.phase() = 0.0f;
  int32_t numerator = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const Effect1DData p = puff_part(rdram, effect, i);
    // The division is between whole numbers, so seven puffs stand at 0, 51, 102, 154, 205, 257 and
    // 308 degrees before the start angle is added. Dividing the running total, instead of adding a
    // rounded step, keeps the rounding from building up around the ring.
    const float a = static_cast<float>(numerator / n) + angle;
    numerator += 360;
    p.x() = 0.0f;
    p.y() = 0.0f;
    p.z() = 0.0f;
    p.direction_x() = fxlib::sin_deg(rdram, a);
    p.speed_y() = 0.0f;
    p.direction_z() = fxlib::cos_deg(rdram, a);
  }
}
GUEST_FUNCTION(kPuffRingSection, 0xE003A000, effect_1d_main)

void effect_1d_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPuffRingSection, 0xE003A1D4, effect_1d_init)

void effect_1d_update(guest::Rdram rdram, EffectObject effect) {
  const Effect1DData header = puff_part(rdram, effect, 0);
  // The phase uses the count from before the increment, so the first update gives 0. With a
  // duration of 16 it rises by 0.5 an update up to 7.5, which keeps the draw's frame index within
  // 0 to 7; the update after that finds -1 left and ends the effect.
  const int32_t elapsed = header.elapsed(), left = header.frames_left() - 1;
  header.elapsed() = elapsed + 1;
  header.frames_left() = left;
  header.phase() = static_cast<float>(elapsed) * kRingFrames / static_cast<float>(header.duration());
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const float r = header.radius();
  // The step is a share of the distance still to go, worked out in double and rounded to float
  // once at the end.
  const float radius = static_cast<float>(static_cast<double>(r) + static_cast<double>(header.target_radius() - r) *
                                                                       data::effect_1d_radius_easing(rdram));
  header.radius() = radius;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect1DData p = puff_part(rdram, effect, i);
    // The step is added before the factor is applied, and the height then takes the new speed.
    // Swapping these would change the path of the rise.
    float v = static_cast<float>(static_cast<double>(p.speed_y()) + data::effect_1d_speed_step(rdram));
    v = static_cast<float>(static_cast<double>(v) * data::effect_1d_speed_factor(rdram));
    p.speed_y() = v;
    // Across the ring the position is set afresh from the radius, while the height accumulates
    // from update to update.
    p.x() = p.direction_x() * radius;
    p.z() = p.direction_z() * radius;
    p.y() = p.y() + v;
  }
}
GUEST_FUNCTION(kPuffRingSection, 0xE003A1DC, effect_1d_update)

DrawQueueEntry effect_1d_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_1d_appendGfx.address});
}
GUEST_FUNCTION(kPuffRingSection, 0xE003A310, effect_1d_render)

void effect_1d_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect1DData header = puff_part(rdram, effect, 0);
  const int32_t kind = header.kind();
  const bool red = kind >= kRingRedKind;
  const float phase = header.phase();
  const auto frame_index = static_cast<int32_t>(phase);
  // The fraction of the phase becomes a weight out of 256: phase 2.5 shows frame 2 with a blend of
  // 128 towards frame 3.
  const auto blend = static_cast<int32_t>(256.0f * (phase - static_cast<float>(frame_index)));
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_1d_setup_lists, kind)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), facing = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), header.x(), header.y(), header.z());
  face_current_camera(rdram, facing);
  // Facing comes first and the move to the centre second, so the ring turns about its own centre.
  // This matrix stays on the stack for the whole loop, and the puffs' offsets are applied on top
  // of it.
  fxlib::mtx_multiply(rdram, facing.address(), placed.address(), base.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, base)));
  gfx_append(rdram, gbi::set_prim_color(red ? kRingRedColour : kRingPuffColour));
  if (red)
    gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, kRingDither));
  // The weight sits in the low byte, the alpha of the environment colour; the other three channels
  // are 0.
  gfx_append(rdram, gbi::set_env_color(static_cast<uint32_t>(blend) & 0xFF));
  // Tile 0 the frame's cell in the first row, tile 1 the next frame's; the last frame's
  // next cell lies in the second row.
  const auto s0 = static_cast<uint32_t>(frame_index * kRingCell);
  // Frame 2 puts tile 0 at texels 64 to 96 and tile 1 at 96 to 128, both in the first row. For
  // frame 7, tile 1 starts at 256 across and 32 down. The factors of 4 turn texels into the
  // quarter texels of the tile size command.
  const uint32_t t1 = frame_index == 7 ? kRingCell : 0;
  gfx_append(rdram, gbi::set_tile_size(
                        {0, tile_field(4 * s0), 0, tile_field(4 * (s0 + kRingCell)), tile_field(4 * kRingCell)}));
  gfx_append(rdram, gbi::set_tile_size({1, tile_field(4 * (s0 + kRingCell)), tile_field(4 * t1),
                                        tile_field(4 * (s0 + 2 * kRingCell)), tile_field(4 * (t1 + kRingCell))}));
  const uint32_t puff = kind_row(rdram, data::effect_1d_puff_lists, kind);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect1DData p = puff_part(rdram, effect, i);
    // The ring's matrix is already fixed into its slot, so this one can be reused as scratch for
    // the puffs.
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(puff));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // The dithered compare is switched off again so that it does not carry over into whatever is
  // drawn next.
  if (red)
    gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPuffRingSection, 0xE003A354, effect_1d_appendGfx)

}  // namespace game

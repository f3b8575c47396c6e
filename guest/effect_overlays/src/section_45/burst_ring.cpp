// Effect 0x17, the bursting ring of animated sprites: the entry, update, render and draw
// of its overlay.

#include "effect_overlays/burst_ring.h"

#include <bit>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// The ring by kind: its part count (the centre and the sprites) and start radius.
struct RingKind {
  // Includes the centre: 7 parts make six sprites.
  int32_t parts;
  float radius;
};
constexpr RingKind kRingKinds[] = {{7, 14.0f}, {9, 28.0f}, {11, 42.0f}};  // 0, 1, any other

// Negative speed moves a sprite away from the centre, because its direction points inwards.
constexpr float kRingStartSpeed = -3.0f;
// One unit in the last place below the float nearest 0.2.
constexpr uint32_t kRingAccelerationBits = 0x3E4CCCCC;
constexpr uint32_t kRingSetupList = 0x09002950, kRingFirstKindList = 0x09002B40, kRingOtherList = 0x09002B60;
constexpr uint32_t kRingColour = 0xEEDCD7A0;  // red 238, green 220, blue 215, alpha 160

// A sequence byte: its low three bits the texture cell's column, the next three the
// environment alpha in steps of 0x20, bit 6 the second cell's row.
constexpr int32_t kCellColumn = 0x07, kCellAlpha = 0x38, kCellSecondRow = 0x40;
constexpr uint16_t kCellTexels = 32;

// Part 0 is the centre with the shared state; ring sprites start at 1.
Effect17Data ring_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect17Data>(rdram, effect, i);
}

}  // namespace

void effect_17_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  // Any kind other than 0 and 1 takes the last row, so the index stays inside the table.
  const RingKind& ring = kRingKinds[kind == 0 ? 0 : kind == 1 ? 1 : 2];
  const EffectObject effect =
      spawn_effect(rdram, kBurstRingEffectId,
                   {call::effect_17_init.address, call::effect_17_update.address, call::effect_17_render.address});
  const Effect17Data centre = alloc_effect_parts<Effect17Data>(rdram, effect, ring.parts, EffectBlock::kCleared);
  centre.sequence() = 0;
  centre.position() = 0;
  centre.kind() = static_cast<uint16_t>(kind);
  centre.x() = x;
  centre.y() = y;
  centre.z() = z;
  int32_t numerator = 0;
  for (int32_t k = 1; k < ring.parts; ++k) {
    const Effect17Data p = ring_part(rdram, effect, k);
    // Integer division comes before the cast. The sprite counts 6, 8 and 10 divide 360 exactly,
    // giving steps of 60, 45 and 36 degrees; a count such as 7 would truncate its angles.
    const float a = static_cast<float>(numerator / (ring.parts - 1));
    numerator += 360;
    p.speed() = kRingStartSpeed;
    // The positive value brakes the outward start: speed goes from -3.0 to about zero after 15
    // updates, some 21 units further out. If the sequence lasts longer, the sprites turn back.
    p.acceleration() = std::bit_cast<float>(kRingAccelerationBits);
    p.jerk() = 0.0f;
    p.jerk_step() = 0.0f;
    // The position is the negated direction times the radius, so the first sprite of kind 0 starts
    // at x 0, y -14.
    p.x() = -fxlib::sin_deg(rdram, a) * ring.radius;
    p.z() = 0.0f;
    p.y() = -fxlib::cos_deg(rdram, a) * ring.radius;
    p.direction_x() = fxlib::sin_deg(rdram, a);
    p.direction_y() = fxlib::cos_deg(rdram, a);
  }
}
GUEST_FUNCTION(kBurstRingSection, 0xE002E000, effect_17_main)

void effect_17_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBurstRingSection, 0xE002E248, effect_17_init)

void effect_17_update(guest::Rdram rdram, EffectObject effect) {
  const Effect17Data centre = ring_part(rdram, effect, 0);
  const guest::addr_t bytes = data::effect_17_sequences(rdram, centre.sequence());
  // Loaded as signed, so a byte with its top bit set is negative and ends the effect. Each
  // sequence needs such a byte, since no length is checked.
  const int32_t b = guest::load<int8_t>(rdram, bytes + static_cast<uint32_t>(centre.position()));
  centre.position() = centre.position() + 1;
  // Kept for the draw, which must use this byte and not the one at the advanced position.
  centre.current() = b;
  if (b < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  for (int32_t k = 1; k < effect.part_count(); ++k) {
    const Effect17Data p = ring_part(rdram, effect, k);
    // Each quantity feeds the next within the same frame. The entry sets jerk and jerk_step to
    // zero, so acceleration stays constant.
    p.jerk() = p.jerk() + p.jerk_step();
    p.acceleration() = p.acceleration() + p.jerk();
    p.speed() = p.speed() + p.acceleration();
    p.x() = p.x() + p.speed() * p.direction_x();
    p.y() = p.y() + p.speed() * p.direction_y();
  }
}
GUEST_FUNCTION(kBurstRingSection, 0xE002E250, effect_17_update)

DrawQueueEntry effect_17_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_17_appendGfx.address, false});
}
GUEST_FUNCTION(kBurstRingSection, 0xE002E330, effect_17_render)

void effect_17_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect17Data centre = ring_part(rdram, effect, 0);
  const int32_t b = centre.current();
  // Worked example: byte 0x5A gives column 2, alpha 0x18 * 4 = 0x60, and the second row for tile
  // 1.
  const uint16_t column = static_cast<uint16_t>(b & kCellColumn);
  const uint32_t alpha = static_cast<uint32_t>(b & kCellAlpha) * 4;
  const bool second_row = (b & kCellSecondRow) != 0;
  const uint32_t sprite = centre.kind() == 0 ? kRingFirstKindList : kRingOtherList;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kRingSetupList));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), facing = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), centre.x(), centre.y(), centre.z());
  face_current_camera(rdram, facing);
  fxlib::mtx_multiply(rdram, facing.address(), placed.address(), base.address());
  // Pushed once and left on the stack for the whole ring, so the sprite matrices below need just
  // their offsets.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, base)));
  gfx_append(rdram, gbi::set_prim_color(kRingColour));
  // The value fills the alpha byte alone, leaving the environment's red, green and blue at zero.
  gfx_append(rdram, gbi::set_env_color(alpha));
  // Tile 0 the cell of the first row, tile 1 the cell to its right, in the row bit 6 names.
  const uint16_t s0 = kCellTexels * column, s1 = s0 + kCellTexels;
  const uint16_t t1 = second_row ? kCellTexels : 0;
  // Tile bounds are in quarter texels and include the last texel, hence the factor 4 and the - 1.
  // Column 2 covers texels 64 to 95, sent as 256 and 380; tile 1 then covers 96 to 127.
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(4u * s0), 0, tile_field(4u * (s0 + kCellTexels - 1)),
                                        tile_field(4u * (kCellTexels - 1))}));
  gfx_append(rdram,
             gbi::set_tile_size({1, tile_field(4u * s1), tile_field(4u * t1), tile_field(4u * (s1 + kCellTexels - 1)),
                                 tile_field(4u * (t1 + kCellTexels - 1))}));
  for (int32_t k = 1; k < effect.part_count(); ++k) {
    const Effect17Data p = ring_part(rdram, effect, k);
    // placed can be reused here because its old value is already part of base.
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(sprite));
    // Returns to the ring's base matrix, so offsets do not add up from sprite to sprite.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Removes the base matrix pushed before the loop, leaving the stack as it was found.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kBurstRingSection, 0xE002E368, effect_17_appendGfx)

}  // namespace game

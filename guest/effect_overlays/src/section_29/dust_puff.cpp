// Effect 0x07, the dust puff: the entry, update, render and draw of its overlay.

#include "effect_overlays/dust_puff.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Scales the caller's drift for each update, so a drift_x of 6 moves the puff 2 units at a time.
constexpr float kDriftFactor = 1.0f / 3.0f;  // 0x3EAAAAAB
constexpr float kRiseSpeed = 1.75f, kPull = -0.16f;
constexpr uint32_t kPrimColour = 0xE6DEDE6E, kEnvColour = 0x0000007F;

// Each type's opening display list, its puff's list and its cell size in texels.
struct PuffLook {
  uint32_t opening, puff;
  uint32_t cell;
};
// The second and third looks share a puff list and a cell size, and differ only in the opening
// list.
constexpr PuffLook kLooks[] = {
    {0x09002780, 0x09002B20, 24}, {0x09002868, 0x09002B40, 32}, {0x09002950, 0x09002B40, 32}};
// Any type other than 0 or 1 takes the third look, so a negative or large type still indexes
// within the table.
const PuffLook& look_of(int32_t type) { return kLooks[type == 0 ? 0 : type == 1 ? 1 : 2]; }

// Each sequence's last cell, whose next cell's tile keeps no height.
constexpr int32_t kLastCells[] = {6, 7};

Effect07Data puff_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect07Data>(rdram, effect, 0); }

}  // namespace

void effect_07_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float drift_x, float drift_z) {
  const EffectObject effect =
      spawn_effect(rdram, kDustPuffEffectId,
                   {call::effect_07_init.address, call::effect_07_update.address, call::effect_07_render.address});
  const Effect07Data puff = alloc_effect_parts<Effect07Data>(rdram, effect, 1, EffectBlock::kCleared);
  // Only type 2 plays the second sequence. Other values, even those that look_of draws like type
  // 2, play the first.
  puff.sequence() = type == 2 ? 1 : 0;
  puff.frame() = 0;
  puff.type() = static_cast<int16_t>(type);
  puff.started() = 1;
  puff.drift_x() = drift_x;
  puff.drift_z() = drift_z;
  puff.x() = x;
  puff.y() = y;
  puff.z() = z;
  puff.drift_factor() = kDriftFactor;
  puff.vertical_speed() = kRiseSpeed;
  puff.vertical_acceleration() = kPull;
}
GUEST_FUNCTION(kDustPuffSection, 0xE000E000, effect_07_main)

void effect_07_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDustPuffSection, 0xE000E16C, effect_07_init)

void effect_07_update(guest::Rdram rdram, EffectObject effect) {
  const Effect07Data puff = puff_of(rdram, effect);
  const guest::addr_t sequence = data::dust_puff_sequences(rdram, puff.sequence());
  // Reads the entry for the current frame before the counter advances. The byte is signed, and a
  // negative one marks the end of the sequence and so of the puff.
  const int32_t cell = guest::load<int8_t>(rdram, sequence + static_cast<uint32_t>(puff.frame().get()));
  puff.frame() = puff.frame() + 1;
  puff.cell() = cell;
  if (cell < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  puff.x() = puff.x() + puff.drift_factor() * puff.drift_x();
  // The pull is applied before the height changes, so the first rise is 1.59 rather than 1.75. The
  // speed turns negative on the eleventh update, after a climb of about 8.7 units, if the sequence
  // runs that long. The drift stays constant throughout.
  puff.vertical_speed() = puff.vertical_speed() + puff.vertical_acceleration();
  puff.z() = puff.z() + puff.drift_factor() * puff.drift_z();
  puff.y() = puff.y() + puff.vertical_speed();
}
GUEST_FUNCTION(kDustPuffSection, 0xE000E174, effect_07_update)

DrawQueueEntry effect_07_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_07_appendGfx.address});
}
GUEST_FUNCTION(kDustPuffSection, 0xE000E244, effect_07_render)

void effect_07_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect07Data puff = puff_of(rdram, effect);
  const PuffLook& look = look_of(puff.type());
  const auto f = static_cast<uint32_t>(puff.cell().get());
  const uint32_t s = look.cell;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(look.opening));
  gfx_append(rdram, gbi::set_env_color(kEnvColour));
  gfx_append(rdram, gbi::set_prim_color(kPrimColour));
  const int32_t sequence = puff.sequence();
  // The range test comes first because kLastCells has only two entries. At cell 6 of sequence 0 or
  // cell 7 of sequence 1, tile 1 below gets a bottom edge of 0.
  const bool last = (sequence == 0 || sequence == 1) && puff.cell() == kLastCells[sequence];
  // Edges are in quarter texels, and the -4 makes the far edge the last texel inside the cell.
  // With 32-texel cells and cell 2, tile 0 runs from 256 to 380, which is texels 64 to 95. Tile 1
  // then covers the following cell, 384 to 508.
  gfx_append(rdram,
             gbi::set_tile_size({0, tile_field(4 * s * f), 0, tile_field(4 * s * (f + 1) - 4), tile_field(4 * s - 4)}));
  gfx_append(rdram, gbi::set_tile_size({1, tile_field(4 * s * (f + 1)), 0, tile_field(4 * s * (f + 2) - 4),
                                        last ? uint16_t{0} : tile_field(4 * s - 4)}));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), puff.x(), puff.y(), puff.z());
  face_current_camera(rdram, turn);
  // The turn comes first in the product, so the puff faces the camera about its own centre and is
  // then moved into place.
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  // Loads the matrix in place of the current one instead of multiplying onto it, as the mode 0
  // calls in the other effects do.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(look.puff));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kDustPuffSection, 0xE000E288, effect_07_appendGfx)

}  // namespace game

// Effect 0x42, the breaking box: the call-through functions, entry, init, update, render
// and draw of its overlay.

#include "effect_overlays/breaking_box.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Breaks a box into cells of 16 units, each giving a piece that spins, falls and bounces and a
// puff that spreads, grows and fades. Record 0 is the box; the others are its cells, with
// positions relative to the box's centre. The entry asks for the bounds through a guest pointer,
// lays out the grid and sets the starting speeds; the update moves pieces and puffs under separate
// drag and bounce; the render only queues the drawing. The drawing pushes the box's matrix first
// and hangs the model, pieces and puffs under it.
constexpr float kBreakingBoxCell = 16.0f;
// A side of 40 gives 2.5 + 1, cut to 3 cells; a side under 16 gives 1.
constexpr float kBreakingBoxCellsPerUnit = 0.0625f;  // one cell per 16 units, and one more
constexpr float kBreakingBoxPush = 2.0f;             // a flat box's puffs' sideways speed
constexpr int32_t kBreakingBoxFadeFrom = 25;
constexpr float kBreakingBoxFadeStep = 10.0f;
// The degrees a piece turns about x, y and z per 4 updates of life, and by its index.
constexpr int32_t kBreakingBoxSpinX = 130, kBreakingBoxSpinY = -40, kBreakingBoxSpinZ = 80;

using BreakingBoxBounds = int32_t(int32_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                  guest::addr_t);
using BreakingBoxRoutine = uint32_t(uint32_t, uint32_t, uint32_t, uint32_t);

Effect42Data breaking_box_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect42Data>(rdram, effect, i);
}

float breaking_box_scaled(float value, double factor) {
  return static_cast<float>(static_cast<double>(value) * factor);
}

// Half the remainder of a size's whole units by 16: where the first cell lies in from the
// box's side.
float breaking_box_inset(float size) {
  // For 40 the remainder is 8 and the inset 4, so the entry starts the cells at 4 - 20 = -16 and
  // they sit at -16, 0 and 16, even about the middle.
  return static_cast<float>(static_cast<double>(static_cast<float>(guest::trunc_w(size) % 16)) * 0.5);
}

float breaking_box_sign(float v) { return v < 0.0f ? -1.0f : v > 0.0f ? 1.0f : 0.0f; }

// The sideways push of a puff along an axis: away from the middle, or by the parity of the
// cell across it where the box has a single cell along the axis.
float breaking_box_push(int32_t cells, int32_t across, float at, float size) {
  // A single cell sits at or near the middle, where the formula below would give next to no push,
  // so odd cells across go one way and even ones the other. This also keeps a size of zero out of
  // the division.
  if (cells < 2)
    return across % 2 != 0 ? kBreakingBoxPush : -kBreakingBoxPush;
  // The speed grows from 0 at the middle towards 2 at the side: at -16 in a size of 40 it is -32 /
  // 20 = -1.6.
  return static_cast<float>(2.0 * static_cast<double>(at) / (0.5 * static_cast<double>(size)));
}

// A falling thing below the floor on its way down is put on it, its vertical speed turned
// by the bounce factor.
void breaking_box_bounce(guest::Field<float> y, guest::Field<float> velocity_y, float floor, double bounce) {
  // The speed test leaves alone a thing that is below the floor but already rising, so it is not
  // turned down again.
  if (floor > y && velocity_y < 0.0f) {
    velocity_y = breaking_box_scaled(velocity_y, bounce);
    y = floor;
  }
}

}  // namespace

int32_t effect_42_get_bounds(guest::Rdram rdram, int32_t id, guest::addr_t cx, guest::addr_t cy, guest::addr_t cz,
                             guest::addr_t sx, guest::addr_t sy, guest::addr_t sz) {
  // The routine is reached through a pointer in guest data, looked up on each call. It gets a
  // 16-bit id and six guest addresses for its results.
  return guest::call_pointer<BreakingBoxBounds>(rdram, data::breaking_box_bounds_routine(rdram), id & 0xFFFF, cx, cy,
                                                cz, sx, sy, sz);
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE0084000, effect_42_get_bounds)

uint32_t effect_42_call_extern_b(guest::Rdram rdram, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
  return guest::call_pointer<BreakingBoxRoutine>(rdram, data::breaking_box_routine_b(rdram), a0, a1, a2, a3);
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE008403C, effect_42_call_extern_b)

uint32_t effect_42_call_extern_c(guest::Rdram rdram, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
  return guest::call_pointer<BreakingBoxRoutine>(rdram, data::breaking_box_routine_c(rdram), a0, a1, a2, a3);
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE0084060, effect_42_call_extern_c)

EffectObject effect_42_main(guest::Rdram rdram, int32_t kind, int32_t object, int32_t drawn, float puff_size, int32_t,
                            int32_t life) {
  float cx, cy, cz, sx, sy, sz;
  {
    guest::Frame frame(rdram);
    // The 24 bytes hold six floats, the centre and then the sizes. They are copied into locals
    // before the frame that holds them ends.
    const guest::addr_t out = frame.bytes(24);
    call::effect_42_get_bounds(rdram, object & 0xFFFF, out, out + 4, out + 8, out + 12, out + 16, out + 20);
    cx = guest::load<float>(rdram, out);
    cy = guest::load<float>(rdram, out + 4);
    cz = guest::load<float>(rdram, out + 8);
    sx = guest::load<float>(rdram, out + 12);
    sy = guest::load<float>(rdram, out + 16);
    sz = guest::load<float>(rdram, out + 20);
  }
  const int32_t nx = guest::trunc_w(sx * kBreakingBoxCellsPerUnit + 1.0f);
  const int32_t ny = guest::trunc_w(sy * kBreakingBoxCellsPerUnit + 1.0f);
  const int32_t nz = guest::trunc_w(kBreakingBoxCellsPerUnit * sz + 1.0f);
  const double x0 = static_cast<double>(breaking_box_inset(sx)) - static_cast<double>(sx) * 0.5;
  const double y0 = static_cast<double>(breaking_box_inset(sy)) - static_cast<double>(sy) * 0.5;
  const double z0 = static_cast<double>(breaking_box_inset(sz)) - static_cast<double>(sz) * 0.5;

  const EffectObject effect =
      spawn_effect(rdram, kBreakingBoxEffectId,
                   {call::effect_42_init.address, call::effect_42_update.address, call::effect_42_render.address});
  // One record per cell plus the box's own: 3 by 3 by 3 cells make 28. The loops below have to
  // fill records 1 to 27, as the block comes as allocated.
  const Effect42Data box = alloc_effect_parts<Effect42Data>(rdram, effect, nx * ny * nz + 1, EffectBlock::kAsAllocated);
  box.age() = 0;
  box.kind() = static_cast<uint16_t>(kind);
  box.puff_size() = puff_size;
  box.life() = life;
  box.x() = cx;
  box.y() = cy;
  box.z() = cz;
  box.alpha() = 255;
  box.drawn_id() = static_cast<uint16_t>(drawn);
  box.target_puff_size() = puff_size + puff_size;
  // Relative to the centre, like the cells' positions, so it is the box's underside: -20 for a
  // height of 40.
  box.floor() = static_cast<float>(static_cast<double>(-sy) * 0.5);
  const float scale = breaking_box_scaled(sy, data::breaking_box_piece_scale_factor(rdram));
  box.piece_scale() = scale < 1.0f ? 1.0f : scale;

  const double launch = data::breaking_box_launch_factor(rdram);
  const auto place = [](int32_t cell, double start) {
    return static_cast<float>(static_cast<double>(kBreakingBoxCell * static_cast<float>(cell)) + start);
  };
  int32_t record = 1;
  for (int32_t i = 0; i < nx; ++i) {
    for (int32_t j = 0; j < ny; ++j) {
      for (int32_t k = 0; k < nz; ++k, ++record) {
        const Effect42Data cell = breaking_box_part(rdram, effect, record);
        const float x = place(i, x0), y = place(j, y0), z = place(k, z0);
        cell.x() = x;
        cell.y() = y;
        cell.z() = z;
        cell.piece_x() = x;
        cell.piece_y() = y;
        cell.piece_z() = z;
        // Puffs are pushed along the shorter horizontal side only; equal sides take the z branch.
        // The index handed over runs along the other side, for the parity rule.
        if (sz > sx) {
          cell.velocity_x() = breaking_box_push(nx, k, x, sx);
          cell.velocity_z() = 0.0f;
        } else {
          cell.velocity_x() = 0.0f;
          cell.velocity_z() = breaking_box_push(nz, i, z, sz);
        }
        cell.velocity_y() = breaking_box_scaled(y, launch);
        cell.piece_velocity_y() = breaking_box_scaled(y, launch);
        // The comparison is signed: x = -16 with z = 16 adds 1 to the x speed and nothing to the z
        // speed, and equal coordinates add nothing to either.
        const double side_x = z > x ? static_cast<double>(breaking_box_sign(z)) : 0.0;
        const double side_z = x > z ? static_cast<double>(breaking_box_sign(x)) : 0.0;
        cell.piece_velocity_x() = static_cast<float>(static_cast<double>(z) * launch + side_x);
        cell.piece_velocity_z() = static_cast<float>(static_cast<double>(x) * launch + side_z);
        cell.alpha() = 255;
      }
    }
  }
  return effect;
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE0084084, effect_42_main)

void effect_42_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBreakingBoxSection, 0xE0084658, effect_42_init)

void effect_42_update(guest::Rdram rdram, EffectObject effect) {
  const Effect42Data box = breaking_box_part(rdram, effect, 0);
  box.age() = guest::add32(box.age(), 1);
  const int32_t life = box.life() - 1;
  box.life() = life;
  // Life is lowered before the test, so a life of 30 gives 30 animated updates, at 29 down to 0,
  // and the 31st destroys the effect.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Alpha goes from 240 at life 24 to 0 at life 0. The drawing uses it for the puffs only.
  if (static_cast<float>(life) < static_cast<float>(kBreakingBoxFadeFrom))
    box.alpha() = guest::trunc_w(static_cast<float>(life) * kBreakingBoxFadeStep);
  const float size = box.puff_size();
  box.puff_size() = static_cast<float>(static_cast<double>(size) + static_cast<double>(box.target_puff_size() - size) *
                                                                       data::breaking_box_puff_growth(rdram));

  const float floor = box.floor();
  const double puff_drag = data::breaking_box_puff_drag(rdram), puff_bounce = data::breaking_box_puff_bounce(rdram);
  const double piece_drag = data::breaking_box_piece_drag(rdram), gravity = data::breaking_box_gravity(rdram);
  const double piece_bounce = data::breaking_box_piece_bounce(rdram);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect42Data cell = breaking_box_part(rdram, effect, i);
    // Speeds change first, then positions, and the floor test comes last, so it catches a thing in
    // the same update in which it sinks through.
    cell.velocity_x() = breaking_box_scaled(cell.velocity_x(), puff_drag);
    cell.velocity_y() = breaking_box_scaled(cell.velocity_y(), puff_drag);
    cell.velocity_z() = breaking_box_scaled(cell.velocity_z(), puff_drag);
    cell.x() = cell.x() + cell.velocity_x();
    cell.y() = cell.y() + cell.velocity_y();
    cell.z() = cell.z() + cell.velocity_z();
    breaking_box_bounce(cell.y(), cell.velocity_y(), floor, puff_bounce);

    cell.piece_velocity_x() = breaking_box_scaled(cell.piece_velocity_x(), piece_drag);
    cell.piece_velocity_z() = breaking_box_scaled(cell.piece_velocity_z(), piece_drag);
    // Pieces fall by gravity and take drag only sideways; puffs have drag on all three axes and no
    // gravity.
    cell.piece_velocity_y() = static_cast<float>(static_cast<double>(cell.piece_velocity_y()) - gravity);
    cell.piece_x() = cell.piece_x() + cell.piece_velocity_x();
    cell.piece_y() = cell.piece_y() + cell.piece_velocity_y();
    cell.piece_z() = cell.piece_z() + cell.piece_velocity_z();
    breaking_box_bounce(cell.piece_y(), cell.piece_velocity_y(), floor, piece_bounce);
  }
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE0084660, effect_42_update)

DrawQueueEntry effect_42_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_42_appendGfx.address});
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE00848E4, effect_42_render)

void effect_42_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect42Data box = breaking_box_part(rdram, effect, 0);
  const int32_t kind = box.kind();
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), box.x(), box.y(), box.z());
  // Stays on the stack to the end, so everything below is placed relative to the box's centre.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  fxlib::append_model_gfx(rdram, data::display_list_head.address, box.drawn_id());

  const int32_t spin = 4 * box.life();
  const float piece_scale = box.piece_scale();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect42Data cell = breaking_box_part(rdram, effect, i);
    // Life sets the common angle, so each axis loses 4 degrees per update, while the index sets
    // the pieces apart: piece 2 at life 10 has 300, -40 and 200 degrees.
    fxlib::mtx_position(rdram, m.address(), static_cast<float>(spin + kBreakingBoxSpinX * i),
                        static_cast<float>(spin + kBreakingBoxSpinY * i),
                        static_cast<float>(spin + kBreakingBoxSpinZ * i), piece_scale, cell.piece_x(), cell.piece_y(),
                        cell.piece_z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::breaking_box_piece_lists, kind)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::breaking_box_puff_setups, kind)));

  const float puff_size = box.puff_size();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect42Data cell = breaking_box_part(rdram, effect, i);
    // The entry gives the cells an alpha of 255, so the result equals the box's: 255 * 100 / 255 =
    // 100. It has to stay within 0 to 255, or it would run into the colour bytes beside it.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(cell.alpha()) * static_cast<uint32_t>(box.alpha()));
    const int32_t alpha = product / 255;
    gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | static_cast<uint32_t>(alpha)));
    // Turned back by the camera's yaw only, so the puffs face it horizontally and stay upright.
    fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, puff_size, cell.x(), cell.y(),
                        cell.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::breaking_box_puff_lists, kind)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kBreakingBoxSection, 0xE0084928, effect_42_appendGfx)

}  // namespace game

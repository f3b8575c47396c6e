// Effect 0x06, landing dust: the entry, movers, update, render and draw of its overlay.

#include "effect_overlays/landing_dust.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Both hold the same red, green and blue, and differ only in the low alpha byte: 0x6E is 110 and
// 0x82 is 130.
constexpr uint32_t kSpreadColour = 0xE6DEDE6E, kOtherColour = 0xE6DEDE82;

// Each type's records and animation sequence; a type outside 0 to 4 keeps three zeroed
// records and sequence 0.
struct CloudShape {
  // parts includes record 0, which holds the cloud's own position and animation state. Type 4
  // therefore asks for 9 records to get 8 puffs, and type 2 asks for 1 and has no separate puffs.
  int32_t parts, sequence;
};
CloudShape cloud_shape(int32_t type) {
  switch (type) {
    case 2:
      return {1, 3};
    case 3:
      return {4, 2};
    case 4:
      return {9, 3};
    // Types 0 and 1 are also served from here, with two puffs each.
    default:
      return {3, 0};
  }
}

LandingDustData dust_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<LandingDustData>(rdram, effect, i);
}

}  // namespace

// Moves a puff by adding up rates of change, highest order first, so a change at the top reaches
// the position in the same update. With the entry's values, speed goes from -3 to -2.7 and
// vertical speed from 1.75 to 1.59 before either is applied. The order of the lines matters to the
// path.
void landing_dust_move_spread(guest::Rdram, LandingDustData p) {
  p.speed_change2() = p.speed_change2() + p.speed_change3();
  p.speed_change() = p.speed_change() + p.speed_change2();
  p.speed() = p.speed() + p.speed_change();
  p.x() = p.x() + p.direction_x() * p.speed();
  p.z() = p.z() + p.direction_z() * p.speed();
  p.rise_change() = p.rise_change() + p.rise_change2();
  p.vertical_acceleration() = p.vertical_acceleration() + p.rise_change();
  p.vertical_speed() = p.vertical_speed() + p.vertical_acceleration();
  p.y() = p.y() + p.vertical_speed();
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C000, landing_dust_move_spread)

void landing_dust_move_rise(guest::Rdram, LandingDustData p) {
  // Here the position moves before the speed changes, and rise_change is a factor, not an
  // increment. From 0.95, the speed goes to 0.91 while the acceleration shrinks from -0.04 to
  // -0.0376. The total loss approaches 0.04 / 0.06, about 0.667, so even the puff starting at 0.75
  // keeps rising.
  p.y() = p.y() + p.vertical_speed();
  p.vertical_speed() = p.vertical_speed() + p.vertical_acceleration();
  p.vertical_acceleration() = p.vertical_acceleration() * p.rise_change();
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C094, landing_dust_move_rise)

void landing_dust_move_ring(guest::Rdram, LandingDustData p) {
  // The old values are read first so that the position uses the speeds from before this update's
  // damping. Here speed_change, rise_change and rise_change2 are all factors, unlike in
  // landing_dust_move_spread. With the entry's values, speed goes from -3 to -2.79 and vertical
  // speed from 0 to (0 + 0.1) * 0.94 = 0.094.
  const float speed = p.speed(), vertical_speed = p.vertical_speed(), acceleration = p.vertical_acceleration();
  p.x() = p.x() + p.direction_x() * speed;
  p.z() = p.z() + p.direction_z() * speed;
  p.speed() = speed * p.speed_change();
  p.y() = p.y() + vertical_speed;
  p.vertical_speed() = (vertical_speed + acceleration) * p.rise_change2();
  p.vertical_acceleration() = acceleration * p.rise_change();
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C0C8, landing_dust_move_ring)

void landing_dust_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float angle) {
  // The type fixes the record count, the animation sequence, the starting layout below and the
  // mover chosen in landing_dust_update, so these must be changed together. The angle argument
  // matters only to type 4.
  const CloudShape shape = cloud_shape(type);
  const EffectObject effect = spawn_effect(
      rdram, kLandingDustEffectId,
      {call::landing_dust_init.address, call::landing_dust_update.address, call::landing_dust_render.address});
  // Clearing matters here: the branches below set only the fields that their own mover reads, and
  // a type without a branch relies on zeros.
  const LandingDustData cloud = alloc_effect_parts<LandingDustData>(rdram, effect, shape.parts, EffectBlock::kCleared);
  if (type >= 0 && type < kLandingDustTypes)
    cloud.sequence() = shape.sequence;
  cloud.frame_counter() = 0;
  cloud.type() = static_cast<int16_t>(type);
  cloud.x() = x;
  cloud.y() = y;
  cloud.z() = z;

  if (type == 0 || type == 1) {
    // The two directions point along plus and minus x. With a negative starting speed that gains
    // 0.3 per update, each puff first runs against its direction, stands still on the tenth update
    // about 13.5 units out, and then turns back if the sequence lasts that long.
    const float angles[] = {90.0f, 270.0f};
    for (int32_t i = 1; i <= 2; ++i) {
      const LandingDustData p = dust_part(rdram, effect, i);
      p.x() = 0.0f;
      p.y() = 0.0f;
      p.z() = 4.0f;
      p.speed() = -3.0f;
      p.speed_change() = 0.3f;
      p.speed_change2() = 0.0f;
      p.speed_change3() = 0.0f;
      p.vertical_speed() = 1.75f;
      p.vertical_acceleration() = -0.16f;
      p.rise_change() = 0.0f;
      p.rise_change2() = 0.0f;
      const float a = fxlib::wrap_angle(rdram, angles[i - 1]);
      p.direction_x() = fxlib::sin_deg(rdram, a);
      p.direction_z() = fxlib::cos_deg(rdram, a);
    }
  } else if (type == 3) {
    // Each puff starts 25 units from the cloud, opposite its angle: 135 degrees gives x of about
    // -17.7 and z of about 17.7. Lower puffs get the higher rising speed. This type has no
    // sideways motion, so no direction or speed is set.
    const struct {
      float angle, height, vertical_speed;
    } puffs[] = {{135.0f, 0.0f, 0.95f}, {-135.0f, 4.0f, 0.85f}, {20.0f, 10.0f, 0.75f}};
    for (int32_t i = 1; i <= 3; ++i) {
      const LandingDustData p = dust_part(rdram, effect, i);
      const auto& puff = puffs[i - 1];
      p.x() = -(25.0f * fxlib::sin_deg(rdram, puff.angle));
      p.y() = puff.height;
      p.z() = -(25.0f * fxlib::cos_deg(rdram, puff.angle));
      p.vertical_speed() = puff.vertical_speed;
      p.vertical_acceleration() = -0.04f;
      p.rise_change() = 0.94f;
    }
  } else if (type == 4) {
    for (int32_t k = 0; k < 8; ++k) {
      const LandingDustData p = dust_part(rdram, effect, k + 1);
      // Eight puffs stand 45 degrees apart, so k = 3 adds 135. The starting offset and the speed
      // are both negative multiples of the same direction, so the ring widens from a radius of 10.
      // Steps of 3, 2.79 and so on add up to at most about 43 units more.
      const float a = angle + static_cast<float>((360 * k) / 8);
      p.speed() = -3.0f;
      p.speed_change() = 0.93f;
      p.vertical_speed() = 0.0f;
      p.vertical_acceleration() = 0.1f;
      p.rise_change() = 0.94f;
      p.rise_change2() = 0.94f;
      p.y() = 0.0f;
      p.x() = -(10.0f * fxlib::sin_deg(rdram, a));
      p.z() = -(10.0f * fxlib::cos_deg(rdram, a));
      p.direction_x() = fxlib::sin_deg(rdram, a);
      p.direction_z() = fxlib::cos_deg(rdram, a);
    }
  }
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C160, landing_dust_main)

void landing_dust_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kLandingDustSection, 0xE000C64C, landing_dust_init)

void landing_dust_update(guest::Rdram rdram, EffectObject effect) {
  const LandingDustData cloud = dust_part(rdram, effect, 0);
  // The counter is read before it is advanced, so the first update takes entry 0 of the sequence.
  // The entries are signed bytes and a negative one ends the list, which makes the sequence length
  // the effect's lifetime.
  const int32_t n = cloud.frame_counter();
  const guest::addr_t sequence = data::landing_dust_sequences(rdram, cloud.sequence());
  const int32_t value = guest::load<int8_t>(rdram, sequence + static_cast<uint32_t>(n));
  cloud.frame_counter() = n + 1;
  cloud.frame() = value;
  if (value < 0) {
    fxlib::destroy_instance(rdram, effect);
    // Leaves at once so that no mover touches the records of a destroyed instance.
    return;
  }
  // Read as unsigned, a negative type becomes a large number, so this one comparison rejects both
  // ends of the range. Such a cloud still animates and expires above.
  const auto type = static_cast<uint16_t>(cloud.type().get());
  if (type >= kLandingDustTypes)
    return;
  // Starts at 1 because record 0 is the cloud, not a puff. For type 2 the loop body does not run.
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const LandingDustData p = dust_part(rdram, effect, i);
    switch (type) {
      case 0:
      case 1:
        call::landing_dust_move_spread(rdram, p);
        break;
      case 3:
        call::landing_dust_move_rise(rdram, p);
        break;
      case 4:
        call::landing_dust_move_ring(rdram, p);
        break;
      default:
        break;
    }
  }
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C654, landing_dust_update)

DrawQueueEntry landing_dust_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::landing_dust_appendGfx.address});
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C754, landing_dust_render)

// A type outside 0 to 4 has no row in the two tables of lists; such a cloud draws
// nothing rather than calling what lies past them.
void landing_dust_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const LandingDustData cloud = dust_part(rdram, effect, 0);
  const int32_t t = cloud.type();
  if (t < 0 || t >= kLandingDustTypes)
    return;
  // The frame value packs three things: bits 0 to 2 pick the column, bits 3 to 5 the environment
  // alpha, and bit 6 the row of tile 1. For example, 0x53 means column 3, alpha 0x10 << 2 = 64 and
  // the second row.
  const auto f = static_cast<uint32_t>(cloud.frame().get());
  const uint32_t s = t == 0 ? 24 : 32, c = f & 7;
  const uint32_t puff_list = data::landing_dust_puff_lists(rdram, t);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::landing_dust_opening_lists(rdram, t)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), cloud.x(), cloud.y(), cloud.z());
  face_current_camera(rdram, turn);
  // The turn is the left operand, so it applies before the translation and the cloud rotates about
  // its own centre. The puff offsets below are therefore measured along camera-facing axes, not
  // world axes.
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));

  gfx_append(rdram, gbi::set_prim_color(t <= 1 ? kSpreadColour : kOtherColour));
  gfx_append(rdram, gbi::set_env_color((f & 0x38) << 2));
  const bool second_row = (f & 0x40) != 0;
  // Tile coordinates are in quarter texels, hence the factor 4. With 32-texel cells and column 3,
  // tile 0 spans 384 to 512 across and 0 to 128 down. Tile 1 takes the next column, 512 to 640,
  // and is 128 lower when the second row is chosen.
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(4 * c * s), 0, tile_field(4 * (c + 1) * s), tile_field(4 * s)}));
  gfx_append(rdram, gbi::set_tile_size({1, tile_field(4 * (c + 1) * s), second_row ? tile_field(4 * s) : uint16_t{0},
                                        tile_field(4 * (c + 2) * s), tile_field(second_row ? 8 * s : 4 * s)}));
  // Type 2 has no puff records, so its list is drawn once at the cloud's own position.
  if (t == 2)
    gfx_append(rdram, gbi::call_list(puff_list));

  const FloatMatrix offset = frame.alloc<FloatMatrix>();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const LandingDustData p = dust_part(rdram, effect, i);
    // The same working matrix is refilled for each puff. That works because its contents go to a
    // new slot before the next pass overwrites them.
    fxlib::mtx_translate(rdram, offset.address(), p.x(), p.y(), p.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, offset)));
    gfx_append(rdram, gbi::call_list(puff_list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Balances the cloud matrix, which stayed in place beneath all the puffs.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kLandingDustSection, 0xE000C798, landing_dust_appendGfx)

}  // namespace game

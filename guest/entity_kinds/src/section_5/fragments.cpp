// The fragments' set-up, motion and drawing, shared by the kinds that shatter.

#include "entity_kinds/fragments.h"

#include <algorithm>
#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/collision_probes.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/frame.h"

namespace game::kinds {

namespace {

// Sets up, moves and draws the pieces of a shattered entity, with each kind's layout giving the
// count, data offsets and motion constants. Set-up reads the base height the caller has stored,
// and update then takes each fragment from flying through bouncing and fading to gone. While
// fading, heading holds the fade level and spin the sinking speed, and drawing depends on that
// reuse. When every fragment is gone, update runs the entity's command list.
constexpr uint32_t kFragmentProbeMask = kProbeSkipEntities;
constexpr float kFragmentLiftOff = 10.0f, kBounceSpeed = 2.0f, kFallFloor = -10.2f, kNoFloorDepth = 200.0f;
constexpr float kWallStep = 8.0f, kWallHeight = 8.0f, kWallWidth = 8.0f, kMaxSink = 20.0f;
constexpr uint8_t kFadeStart = 0xFE, kFadeStep = 5, kFadeEnd = 6;
constexpr uint32_t kSolidMode = 0x00552078;
constexpr uint64_t kSolidCombine = 0x121824FF33FFFFull, kFadingCombine = 0xFFC3FFFF30FE7Full;

// A byte holds a full turn in 256 steps, 0.00390625 being 1/256: 64 gives 90 degrees and 128 gives
// 180.
float byte_degrees(uint8_t angle) { return static_cast<float>(angle) * 360.0f * 0.00390625f; }

// The float sum truncated toward zero; its low 8 bits.
uint8_t spin_byte(uint8_t angle, float step) {
  // Going through a signed whole number makes negative sums wrap: 10 with a step of -15 gives -5,
  // stored as 251.
  return static_cast<uint8_t>(guest::trunc_w(static_cast<float>(angle) + step));
}

}  // namespace

void setup_fragments(guest::Rdram rdram, Entity entity, const FragmentLayout& layout, const FragmentStart& start,
                     uint32_t lists, uint32_t matrices, uint32_t render_setup) {
  const guest::addr_t data = entity.data_buffer(), base = entity.kind_data();
  const float base_height = guest::load<float>(rdram, data + layout.base_height);
  // Only the low 16 bits of the list address count, as an offset from the entity's kind data.
  // Drawing reads the table's address back from here.
  guest::store<uint32_t>(rdram, data + layout.list_table, base + (lists & 0xFFFF));
  entity.render_setup() = render_setup;
  entity.alpha() = 0xFF;
  entity.pos().y() = base_height;
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, t, entity.pos().x(), base_height, entity.pos().z());
  for (int32_t i = 0; i < layout.count; ++i) {
    const Fragment f(rdram, data, layout, i);
    // Each fixed-point matrix is 64 bytes, so fragment 2 starts 128 bytes into the table.
    const uint32_t offset = (matrices + 64u * static_cast<uint32_t>(i)) & 0xFFFF;
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, base + offset));
    call::mtx_f_multiply(rdram, t, m, m);
    // Row 3 of the product is its translation, which becomes the fragment's starting position.
    f.x() = m.m(3, 0);
    f.y() = m.m(3, 1);
    f.z() = m.m(3, 2);
    f.heading() = start.random_heading ? static_cast<uint8_t>(-call::random_number(rdram, 255)) : start.heading[i];
    f.speed() = start.speed != nullptr ? start.speed[i] : 20;
    const int32_t r = call::random_number(rdram, 5);
    // Odd fragments spin forwards and even ones backwards: a random 3 gives 13 or -13.
    f.spin() = static_cast<float>(i % 2 != 0 ? r + 10 : -10 - r);
    f.vy() = kFragmentLiftOff;
    f.state() = kFragmentFlying;
    f.rotation_a() = 0;
    f.rotation_b() = 0;
  }
}

namespace {

// A flying or bouncing fragment's frame: gravity, the move along its heading (turned
// back off a wall), the landing on a floor, and its spin by s.
void move_fragment(guest::Rdram rdram, const Fragment& f, const FragmentLayout& layout, float base_height, float h,
                   float s, float bounce) {
  // Gravity, then the move along the heading.
  const double vy = f.vy();
  // The sign of the speed before this update picks the gravity, so rising and falling can slow or
  // gather at different rates.
  const guest::addr_t gravity = vy >= 0.0 ? layout.rise_gravity : layout.fall_gravity;
  f.vy() = static_cast<float>(vy - guest::load<double>(rdram, gravity));
  if (static_cast<double>(f.vy()) < guest::load<double>(rdram, layout.fall_limit))
    f.vy() = kFallFloor;
  f.y() = f.y() + f.vy();
  float degrees = byte_degrees(f.heading());
  f.x() = f.x() + call::sine_radians(rdram, degrees_to_radians(degrees)) * h;
  f.z() = f.z() + call::cosine_radians(rdram, degrees_to_radians(degrees)) * h;
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4), pz = frame.bytes(4), length = frame.bytes(4);
  // The wall test takes its position by guest address, so the coordinates go through guest stack
  // slots and are read back after a hit.
  guest::store<float>(rdram, px, f.x());
  guest::store<float>(rdram, py, f.y());
  guest::store<float>(rdram, pz, f.z());
  if (call::npc_test_move_wall_twice(rdram, kFragmentProbeMask, px, py, pz, h, degrees, kWallHeight, kWallWidth) != 0) {
    f.x() = guest::load<float>(rdram, px);
    f.y() = guest::load<float>(rdram, py);
    f.z() = guest::load<float>(rdram, pz);
    // Adding 0x80 is half a turn: heading 0x40 becomes 0xC0. The 8-unit step then moves the
    // fragment away from the wall.
    f.heading() = static_cast<uint8_t>(f.heading() + 0x80);
    degrees = byte_degrees(f.heading());
    f.x() = f.x() + call::sine_radians(rdram, degrees_to_radians(degrees)) * kWallStep;
    f.z() = f.z() + call::cosine_radians(rdram, degrees_to_radians(degrees)) * kWallStep;
  }
  // The floor under it: a floor, or none this far below the base, lands it.
  guest::store<float>(rdram, px, f.x());
  guest::store<float>(rdram, py, f.y() + layout.probe_lift);
  guest::store<float>(rdram, pz, f.z());
  // The probe reaches as far as the fragment's vertical speed, so a faster fall looks further
  // down.
  guest::store<float>(rdram, length, std::fabs(f.vy()));
  const bool floor = call::test_floor_two_rays(rdram, kFragmentProbeMask, px, py, pz, length) != 0;
  const float probe_y = guest::load<float>(rdram, py);
  if (floor || probe_y < base_height - kNoFloorDepth) {
    // States are in sequence: the first landing turns flying into bouncing with an upward speed of
    // 2, the second turns bouncing into fading.
    f.state() = static_cast<int8_t>(f.state() + 1);
    f.y() = probe_y + std::fabs(f.vy());
    f.vy() = bounce;
    if (f.state() == kFragmentFading) {
      // From here heading is the fade level and spin the sinking speed, so both need fresh
      // starting values.
      f.heading() = kFadeStart;
      f.spin() = 0.0f;
    }
  }
  f.rotation_a() = spin_byte(f.rotation_a(), s);
  f.rotation_b() = spin_byte(f.rotation_b(), -s);
}

}  // namespace

void update_fragments(guest::Rdram rdram, Entity entity, const FragmentLayout& layout) {
  const guest::addr_t data = entity.data_buffer();
  const float base_height = guest::load<float>(rdram, data + layout.base_height);
  int32_t gone = 0;
  for (int32_t i = 0; i < layout.count; ++i) {
    const Fragment f(rdram, data, layout, i);
    float h = 0.0f, s = 0.0f, bounce = 0.0f;
    switch (f.state()) {
      case kFragmentFlying: {
        bounce = kBounceSpeed;
        h = static_cast<float>(static_cast<double>(f.speed()) / 10.0);
        // The spin before decay is used for this update. The decay then pulls it toward zero from
        // either side, by the layout's constant when positive and by 0.5 when negative.
        s = f.spin();
        const double spin = f.spin();
        f.spin() = static_cast<float>(spin >= 0.0 ? spin - guest::load<double>(rdram, layout.spin_decay) : spin + 0.5);
        break;
      }
      case kFragmentBouncing:
        h = 1.0f;
        s = f.spin() * 0.25f;
        bounce = 0.0f;
        break;
      case kFragmentFading:
        // The sinking speed grows by 1 per update up to 20, so the drop goes from 1/70 of a unit
        // to 20/70.
        f.spin() = std::min(f.spin() + 1.0f, kMaxSink);
        f.y() = f.y() - f.spin() / 70.0f;
        // From 254 in steps of 5, the fiftieth update reaches 4, which is below 6 and ends the
        // fade. Ending below 6 also keeps the byte from wrapping, since a surviving 6 drops to 1.
        f.heading() = static_cast<uint8_t>(f.heading() - kFadeStep);
        if (f.heading() < kFadeEnd) {
          f.heading() = 0;
          f.state() = kFragmentGone;
        }
        break;
      case kFragmentGone:
        ++gone;
        break;
      default:
        break;
    }
    if (f.state() != kFragmentFlying && f.state() != kFragmentBouncing)
      continue;
    move_fragment(rdram, f, layout, base_height, h, s, bounce);
  }
  // Fragments are counted from the update after they finish, so the command list runs one update
  // after the last one fades.
  if (gone == layout.count)
    call::run_entity_commandlist(rdram, entity);
}

void draw_fragments(guest::Rdram rdram, Entity entity, const FragmentLayout& layout) {
  const guest::addr_t data = entity.data_buffer(), base = entity.kind_data();
  const guest::addr_t lists = guest::load<uint32_t>(rdram, data + layout.list_table);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < layout.count; ++i) {
    const Fragment f(rdram, data, layout, i);
    if (f.state() < kFragmentFading) {
      gfx_append(rdram, gbi::set_render_mode(kSolidMode));
      gfx_append(rdram, gbi::set_combine(kSolidCombine));
    } else {
      gfx_append(rdram, gbi::set_combine(kFadingCombine));
      // Heading is the fade level in this state, no longer a direction.
      gfx_append(rdram, gbi::set_prim_color(f.heading()));
    }
    call::mtx_f_rotate_axis(rdram, m, byte_degrees(f.rotation_a()), 1.0f, 0.0f, 0.0f);
    call::mtx_f_rotate_axis(rdram, t, byte_degrees(f.rotation_b()), 0.0f, 1.0f, 0.0f);
    call::mtx_f_multiply(rdram, m, t, m);
    // The result is multiplied onto the current matrix, so the entity's position is taken off
    // before the fragment's own is added: a fragment at 110 on an entity at 100 gets an offset of
    // 10. The turns come first so that the piece spins about its own origin.
    call::mtx_f_translate(rdram, t, -entity.pos().x(), -entity.pos().y(), -entity.pos().z());
    call::mtx_f_multiply(rdram, m, t, m);
    call::mtx_f_translate(rdram, t, f.x(), f.y(), f.z());
    call::mtx_f_multiply(rdram, m, t, m);
    // Table entries are 4 bytes, and like the table's own address only their low 16 bits are used,
    // as an offset from the kind data.
    const uint32_t list = guest::load<uint32_t>(rdram, lists + 4u * static_cast<uint32_t>(i)) & 0xFFFF;
    draw_part(rdram, m, kKindMatrixMultiply, base + list);
  }
}

}  // namespace game::kinds

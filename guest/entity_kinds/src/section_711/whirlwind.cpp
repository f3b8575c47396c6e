// The roaming whirlwind: its growth, its roaming and spin, the catch and its drawing.

#include "entity_kinds/whirlwind.h"

#include <array>
#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "entity_kinds/kind_textures.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Moves a wandering entity along random paths, lets it catch the player, and draws its two-part
// funnel. Init stores the path list, aims at a first point and shrinks the entity to nothing; the
// growth step then brings it to full size. The idle step moves it unless something holds it,
// advances the texture table, spin angles and scroll offsets, and last tests for a catch. Moving
// steers toward the target and asks for the next path point on arrival. Drawing enters through the
// callback that init stores and reads the angles and offsets the idle step left in the entity's
// data.
constexpr float kFastSpin = 3.5f, kSlowSpin = 1.3f, kNearTarget = 10.0f;
constexpr int16_t kSpinUpFrames = 100;
constexpr int8_t kRidingPartner = 1, kBlowingAbility = 9;
constexpr uint32_t kNpcMarked = 0x04000000;
// Byte offsets from the start of the entity's kind data; draw_funnel_part adds kind_data() to them
// to get an address.
constexpr uint32_t kInnerMatrix = 0x1968, kInnerList = 0x1CF0, kOuterMatrix = 0x19A8, kOuterList = 0x1B68;
// The second address lies 0x400 bytes before the first, which is just the size of a 64 x 32 image
// at 4 bits a texel.
constexpr kinds::Ci4Texture kWhirlwindBody{0x0A0018A0, 0x0A0014A0, 64, 32, 0, 2, 6, 5};

WhirlwindData wind_data(Entity wind) { return kinds::data_of<WhirlwindData>(wind); }

// The excess is dropped, not carried over: 361.5 gives 0, not 1.5, while exactly 360 stays as it
// is.
float past_360_to_0(float angle) { return angle > 360.0f ? 0.0f : angle; }

// Two 32 x 32 8-bit intensity textures in tiles 0 and 1.
constexpr std::array<gbi::Command, 22> kFunnelTextures = [] {
  using gbi::TexelFormat, gbi::TexelSize;
  // A line of 4 is 4 x 8 = 32 bytes, one row of 32 texels, and the mask of 5 repeats the texture
  // every 32 texels.
  const auto tile = [](uint16_t tmem, uint8_t n) {
    return gbi::set_tile({TexelFormat::I, TexelSize::Bits8, 4, tmem, n, 0, 0, 5, 0, 0, 5, 0});
  };
  // Both images go in through load tile 7 and are then described again for drawing, the first at
  // texture memory word 0 as tile 0, the second at word 0x80 as tile 1. One image is 32 x 32 =
  // 1024 bytes, or 0x80 words of 8 bytes, so they sit side by side. The load syncs must stay
  // before the loads. An extent of 0x7C is 31 texels in quarter-texel units.
  return std::array<gbi::Command, 22>{gbi::pipe_sync(),
                                      gbi::set_texture_lut(gbi::TlutType::None),
                                      gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
                                      gbi::set_combine(0x20A204FF13FFFFull),
                                      gbi::set_other_mode_h(gbi::kTextureDetail, 0),
                                      gbi::set_other_mode_h(gbi::kTextureLod, 0),
                                      gbi::set_texture_image(TexelFormat::I, TexelSize::Bits8, 32, 0x0A000BF0),
                                      tile(0, 7),
                                      gbi::load_sync(),
                                      gbi::load_tile({7, 0, 0, 0x7C, 0x7C}),
                                      gbi::pipe_sync(),
                                      tile(0, 0),
                                      gbi::set_tile_size({0, 0, 0, 0x7C, 0x7C}),
                                      gbi::set_texture_image(TexelFormat::I, TexelSize::Bits8, 32, 0x0A000FF0),
                                      tile(0x80, 7),
                                      gbi::load_sync(),
                                      gbi::load_tile({7, 0, 0, 0x7C, 0x7C}),
                                      gbi::pipe_sync(),
                                      tile(0x80, 1),
                                      gbi::set_tile_size({1, 0, 0, 0x7C, 0x7C}),
                                      gbi::set_texture_perspective(true),
                                      gbi::set_texture_filter(gbi::TextureFilter::Bilinear)};
}();

// Tile 0 at the scroll offsets (s, t).
gbi::Command funnel_offset(int16_t s, int16_t t) {
  // The fields hold 12 bits in quarter texels, so negative offsets are masked: t = -8 gives a
  // start of 0xFF8 and an end of 0x074, a shift of two texels.
  return gbi::set_tile_size({0, static_cast<uint16_t>(s & 0xFFF), static_cast<uint16_t>(t & 0xFFF),
                             static_cast<uint16_t>((s + 0x7C) & 0xFFF), static_cast<uint16_t>((t + 0x7C) & 0xFFF)});
}

// Turns one part about its y axis and draws it. The float matrices are scratch space in the guest
// frame, but the display list needs a matrix that outlives this call, so the fixed-point result
// goes into keep, which the callers take from the entity's own data.
void draw_funnel_part(guest::Rdram rdram, int32_t slot, uint32_t matrix, float angle, FixedMatrix keep, uint32_t list) {
  const Entity wind = call::entity_lookup(rdram, slot);
  guest::Frame frame(rdram);
  const FloatMatrix l = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, l, FixedMatrix(rdram, wind.kind_data() + matrix));
  call::mtx_f_rotate_axis(rdram, r, angle, 0.0f, 1.0f, 0.0f);
  // The rotation is the left operand and the part's own matrix the right one; the product
  // overwrites l, which is what gets converted next.
  call::mtx_f_multiply(rdram, r, l, l);
  call::mtx_f_to_fixed(rdram, l, keep);
  kinds::draw_fixed_part(rdram, keep, kKindMatrixMultiply, wind.kind_data() + list);
}

// One cycle speeds up while the counter is below 100, then slows until the speed is back at 1.3,
// which resets the counter and starts the cycle again. The steps shrink with the remaining gap:
// from 1.3 the first gain is 2.2 / 28, about 0.079, and from 3.5 the first loss is 2.2 / 16 =
// 0.1375.
void spin_ramp(guest::Rdram rdram, WhirlwindData data) {
  data.spin_ramp() = static_cast<int16_t>(data.spin_ramp() + 1);
  const double speed = data.spin();
  if (data.spin_ramp() < kSpinUpFrames) {
    double delta = (kFastSpin - speed) / 28.0;
    // The fixed step of 0.02 takes over near the goal, where steps in proportion to the gap would
    // only creep closer.
    if (delta < data::whirlwind_min_spin_up(rdram))
      delta = 0.02;
    const float next = static_cast<float>(speed + delta);
    data.spin() = next >= kFastSpin ? kFastSpin : next;
    return;
  }
  double delta = (kSlowSpin - speed) * 0.0625;
  // Both values are meant as negative steps, so "greater" means a weaker slowdown. The fixed -0.02
  // makes sure that 1.3 is reached; without it the counter reset below could be long delayed.
  if (delta > data::whirlwind_min_spin_down(rdram))
    delta = -0.02;
  const float next = static_cast<float>(speed + delta);
  if (next > kSlowSpin) {
    data.spin() = next;
  } else {
    data.spin() = kSlowSpin;
    data.spin_ramp() = 0;
  }
}

}  // namespace

void entity_Whirlwind_init(guest::Rdram rdram, Entity wind) {
  const WhirlwindData data = wind_data(wind);
  data.paths() = data::entity_creation_arguments(rdram, 0);
  // Needs paths() to be set first, since it picks the path from that list. It runs here so that
  // the first move already has a target.
  call::entity_Whirlwind_next_point(rdram, wind);
  data.texture_offset() = 0;
  wind.render_setup() = call::entity_Whirlwind_setup_gfx.address;
  wind.scale().set(0.0f, 0.0f, 0.0f);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BBE14, entity_Whirlwind_init)

void entity_Whirlwind_grow(guest::Rdram rdram, Entity wind) {
  // Only x is read, and the sum goes to all three axes, so the scale stays uniform. Once it
  // reaches 1 further calls change nothing.
  float size = static_cast<float>(wind.scale().x() + data::whirlwind_growth(rdram));
  size = size > 1.0f ? 1.0f : size;
  wind.scale().set(size, size, size);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BBDB8, entity_Whirlwind_grow)

void entity_Whirlwind_idle(guest::Rdram rdram, Entity wind) {
  const WhirlwindData data = wind_data(wind);
  const PlayerRecord player = player_record(rdram);
  const bool menu_open = (player.flags() & PlayerRecord::kMenuOpen) != 0;
  // A time freeze, an item pickup or the open menu stops the travel and, further down, the pickup
  // and the menu also stop the catch. The spin and the textures go on regardless.
  if (call::get_time_freeze_mode(rdram) == 0 && call::item_pickup_busy(rdram) == 0 && !menu_open) {
    // With this partner out and the player's input locked the whirlwind waits in place, except
    // when the lock comes while it is carrying the player.
    const bool held_still = player_stats(rdram).current_partner() == kRidingPartner && player.input_lock_count() != 0 &&
                            player.action_state() != kActionCarriedByWhirl;
    if (!held_still)
      call::entity_Whirlwind_move(rdram, wind);
  }
  call::entity_Whirlwind_step_texture_frames(rdram, wind);
  spin_ramp(rdram, data);
  data.inner_angle() = past_360_to_0(data.inner_angle() + data.spin());
  // The outer part trails the inner one by closing a quarter of the gap per frame, measured
  // forward. With the inner angle at 10 and the outer at 350 the gap is -340 + 360 = 20, so the
  // outer moves on by 5 to 355.
  float diff = data.inner_angle() - data.outer_angle();
  if (diff < 0.0f)
    diff += 360.0f;
  data.outer_angle() = past_360_to_0(data.outer_angle() + static_cast<float>(static_cast<double>(diff) * 0.25));
  // The offsets may overflow 16 bits freely: drawing keeps the low 12 bits, and 65536 is a
  // multiple of 4096, so the wrap does not show.
  data.inner_s() = static_cast<int16_t>(data.inner_s() + 4);
  data.inner_t() = static_cast<int16_t>(data.inner_t() - 8);
  data.outer_s() = static_cast<int16_t>(data.outer_s() + 4);
  data.outer_t() = static_cast<int16_t>(data.outer_t() - 16);
  wind.rotation().y() = -cameras(rdram, 0).yaw();
  // While this ability is active nothing below runs, neither the marked NPC lookup nor the catch,
  // but the motion and animation above are already done.
  const PartnerActionRecord ability = partner_action(rdram);
  if (ability.partner_ability_active() != 0 && ability.partner_ability_id() == kBlowingAbility)
    return;
  if (player.action_state() == kActionCarriedByWhirl) {
    const NpcRecord npc =
        call::npc_nearest_flagged_in_radius(rdram, wind.pos().x(), wind.pos().y(), wind.pos().z(), kWhirlwindReach);
    if (npc && (npc.flags() & kNpcMarked) != 0)
      data::partner_whirl_entity(rdram) = wind.address();
  }
  if (call::item_pickup_busy(rdram) != 0 || menu_open || player.action_state() == kActionCarriedByWhirl ||
      player.blink_timer() != 0)
    return;
  // Height plays no part, so a player above or below the funnel within reach is caught too.
  const float d = call::planar_distance(rdram, wind.pos().x(), wind.pos().z(), player.pos_x(), player.pos_z());
  if (std::fabs(d) > kWhirlwindReach)
    return;
  // The holder's address and the flag are written before the action changes, so code run by that
  // change already finds them.
  data::player_holding_entity(rdram) = wind.address();
  player.flags2() = player.flags2() | PlayerRecord::kFlag2_04;
  call::player_change_action(rdram, kActionCarriedByWhirl);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BBA60, entity_Whirlwind_idle)

// One unit a frame, turning a 32nd of the way to the target; the difference is not
// wrapped, so a turn across north goes the long way round.
void entity_Whirlwind_move(guest::Rdram rdram, Entity wind) {
  const WhirlwindData data = wind_data(wind);
  const float target = call::angle_to_point(rdram, wind.pos().x(), wind.pos().z(), static_cast<float>(data.target_x()),
                                            static_cast<float>(data.target_z()));
  // A gap of 64 degrees turns it by 2. From heading 350 to target 10 the gap counts as -340, so it
  // turns left by 10.625.
  float turn = (target - data.heading()) * 0.03125f;
  if (turn >= 0.0f) {
    if (static_cast<double>(turn) < data::whirlwind_min_right_turn(rdram))
      turn = 0.01f;
  } else if (static_cast<double>(turn) > data::whirlwind_min_left_turn(rdram)) {
    turn = -0.01f;
  }
  data.heading() = call::wrap_angle_360(rdram, data.heading() + turn);
  const float r = degrees_to_radians(data.heading());
  // Heading 0 goes toward -z and 90 toward +x. The height is left alone.
  wind.pos().x() = wind.pos().x() + call::sine_radians(rdram, r);
  wind.pos().z() = wind.pos().z() - call::cosine_radians(rdram, r);
  // The new target steers from the next frame on, as the step for this one is already taken.
  if (call::entity_Whirlwind_near_target(rdram, wind) != 0)
    call::entity_Whirlwind_next_point(rdram, wind);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BB8E4, entity_Whirlwind_move)

// An empty path list (its first entry -1) leaves the path and the target as they are.
void entity_Whirlwind_next_point(guest::Rdram rdram, Entity wind) {
  const WhirlwindData data = wind_data(wind);
  // An index in words into the path, three words to a point; 0 means that a path must be picked
  // first.
  int32_t k = data.point();
  if (k == 0) {
    int32_t n = 0;
    while (guest::load<uint32_t>(rdram, data.paths() + 4u * static_cast<uint32_t>(n)) != 0xFFFFFFFFu)
      ++n;
    if (n == 0)
      return;
    // Three paths give a bound of 29, and r / 10 turns 0-9, 10-19 and 20-29 into entries 0, 1 and
    // 2.
    const int32_t r = call::random_number(rdram, n * 10 - 1);
    data.path() = guest::load<uint32_t>(rdram, data.paths() + 4u * static_cast<uint32_t>(r / 10));
  }
  const auto word = [&](int32_t i) {
    return guest::load<uint32_t>(rdram, data.path() + 4u * static_cast<uint32_t>(i));
  };
  const auto aim_at = [&](int32_t i) {
    data.target_x() = static_cast<int16_t>(word(i));
    data.target_y() = static_cast<int16_t>(word(i + 1));
    data.target_z() = static_cast<int16_t>(word(i + 2));
  };
  const uint32_t w = word(k);
  // Going back to the first point also stores index 0, so the arrival after that picks a path
  // anew. With two points the index runs 0, 3, 6; the marker at 6 aims at point 0 again. At a stop
  // marker the index and target stay, and since moving does not stop, the whirlwind keeps steering
  // around that last point.
  if (w == kPathRestart) {
    aim_at(0);
    k = 0;
  } else if (w != kPathStop) {
    aim_at(k);
    k += 3;
  }
  data.point() = static_cast<int16_t>(k);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BB7E0, entity_Whirlwind_next_point)

int32_t entity_Whirlwind_near_target(guest::Rdram, Entity wind) {
  const WhirlwindData data = wind_data(wind);
  // A square test, not a round one: 10 off on both axes is about 14 units away and still counts.
  // The target's height is ignored.
  return std::fabs(static_cast<float>(data.target_x()) - wind.pos().x()) <= kNearTarget &&
                 std::fabs(static_cast<float>(data.target_z()) - wind.pos().z()) <= kNearTarget
             ? 1
             : 0;
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BB76C, entity_Whirlwind_near_target)

// The table starts over at its end.
void entity_Whirlwind_step_texture_frames(guest::Rdram rdram, Entity wind) {
  const WhirlwindData data = wind_data(wind);
  // The table holds pairs of offset and duration. A duration of 4 lasts four calls: three that
  // count down to 1 and return, and a fourth that reaches 0 and loads the next pair.
  data.table_frames() = static_cast<int8_t>(data.table_frames() - 1);
  if (data.table_frames() > 0)
    return;
  int32_t i = data.table_position();
  const auto table = [&](int32_t j) {
    return guest::load<uint8_t>(rdram, data::kWhirlwindTextureTable + static_cast<uint32_t>(j));
  };
  // The end mark stands where an offset would, so it must be tested before the pair is read.
  if (table(i) == 0xFF)
    i = 0;
  data.texture_offset() = static_cast<int8_t>(table(i));
  data.table_frames() = static_cast<int8_t>(table(i + 1));
  data.table_position() = static_cast<int8_t>(i + 2);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BB704, entity_Whirlwind_step_texture_frames)

void entity_Whirlwind_setup_gfx(guest::Rdram rdram, int32_t slot) {
  const WhirlwindData data = wind_data(call::entity_lookup(rdram, slot));
  // The two parts share the loaded textures and differ in the window of tile 0, so that tile is
  // set anew before each. The pipe sync keeps the second change from touching the inner part while
  // it is still being drawn. The body texture comes last because it must be the state left behind
  // on return.
  gfx_append(rdram, kFunnelTextures);
  gfx_append(rdram, funnel_offset(data.inner_s(), data.inner_t()));
  call::entity_Whirlwind_draw_inner(rdram, slot);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, funnel_offset(data.outer_s(), data.outer_t()));
  call::entity_Whirlwind_draw_outer(rdram, slot);
  call::entity_Whirlwind_setup_body_texture(rdram, slot);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BB3B8, entity_Whirlwind_setup_gfx)

void entity_Whirlwind_draw_inner(guest::Rdram rdram, int32_t slot) {
  const WhirlwindData data = wind_data(call::entity_lookup(rdram, slot));
  // Inner and outer parts keep separate matrices in the data, since the display list refers to
  // both and one shared matrix would give them the same turn.
  draw_funnel_part(rdram, slot, kInnerMatrix, data.inner_angle(), data.inner_matrix(), kInnerList);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BAE00, entity_Whirlwind_draw_inner)

void entity_Whirlwind_draw_outer(guest::Rdram rdram, int32_t slot) {
  const WhirlwindData data = wind_data(call::entity_lookup(rdram, slot));
  draw_funnel_part(rdram, slot, kOuterMatrix, data.outer_angle(), data.outer_matrix(), kOuterList);
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BAF84, entity_Whirlwind_draw_outer)

void entity_Whirlwind_setup_body_texture(guest::Rdram rdram, int32_t slot) {
  const WhirlwindData data = wind_data(call::entity_lookup(rdram, slot));
  gfx_append(rdram, kinds::ci4_texture_setup(kWhirlwindBody));
  gfx_append(rdram, kinds::scrolled_tile(data.texture_offset()));
}
GUEST_FUNCTION(kEntityKindOverlay711, 0x802BB108, entity_Whirlwind_setup_body_texture)

}  // namespace game

// Breakable blocks: the shattering entity and its fragments, and the squash.

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/kind_drawing.h"
#include "entity_kinds/kind_spawning.h"
#include "entity_kinds/shattering_blocks.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Replaces a broken block with an entity whose fragments fly, bounce, come to rest and fade out.
// The block's type picks a blueprint, and the new entity's own type is then looked up in the same
// table for its display lists and starting matrices. Set-up turns those matrices into world
// positions, the update moves them frame by frame, and the drawing converts them back relative to
// the entity. All three share the entity's ShatteringBlockData, so set-up must run before the
// other two. The squash at the end is separate and changes only the entity's own scale and height.
struct ShatterKind {
  int32_t kind;
  guest::addr_t blueprint;           // the shattering entity a block of this kind leaves
  uint32_t display_lists, matrices;  // the fragments' tables in the shattering kind's data
};
// Kinds 24 to 26 use the same tables as 21 to 23 and differ only in blueprint; half_size makes
// them smaller. A new kind needs a row here, or it leaves no shattering entity and gets no
// fragments.
constexpr ShatterKind kShatterKinds[] = {
    {13, 0x802E9D64, 0x3F70, 0x2318}, {21, 0x802E9C8C, 0x31E0, 0x1508}, {22, 0x802E9CB0, 0x31B0, 0x14D8},
    {23, 0x802E9CD4, 0x2F78, 0x1218}, {24, 0x802E9CF8, 0x31E0, 0x1508}, {25, 0x802E9D1C, 0x31B0, 0x14D8},
    {26, 0x802E9D40, 0x2F78, 0x1218},
};
constexpr int32_t kSoundShatter = 0x158;
constexpr uint32_t kWallMask = 0x40000;
constexpr float kFallFloorSpeed = -12.2f, kWallGlance = 8.0f, kFallReach = 200.0f;
constexpr int16_t kFadeDelay = 10, kFadeStep = 8;
// The fading fragments: the texture's colour, its alpha times the primitive alpha.
constexpr gbi::Command kFragmentFadeCombine = gbi::set_combine(0x00FFC3FFFF30FE7Full);

const ShatterKind* shatter_kind(int32_t kind) {
  for (const ShatterKind& k : kShatterKinds)
    if (k.kind == kind)
      return &k;
  // Null for a kind without a row, so callers have to test it.
  return nullptr;
}

bool half_size(int32_t kind) { return kind >= 24 && kind <= 26; }

// The fragment's heading in degrees.
float fragment_heading(guest::Rdram rdram, uint8_t heading) {
  return static_cast<float>(heading * data::fragment_heading_scale(rdram) / 256.0);
}

struct SineCosine {
  float sine, cosine;
};
// The guest routine writes its two results to guest memory, sine first and cosine four bytes on.
// Both are read back before the frame that holds them is released.
SineCosine sincos_of(guest::Rdram rdram, float radians) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8);
  call::sincos_radians(rdram, radians, out, out + 4);
  return {guest::load<float>(rdram, out), guest::load<float>(rdram, out + 4)};
}

}  // namespace

void entity_breakable_block_create_shattering_entity(guest::Rdram rdram, Entity entity) {
  const ShatterKind* k = shatter_kind(call::entity_type_of(rdram, entity.slot()));
  if (k != nullptr)
    create_entity_at(rdram, k->blueprint, entity, 0.0f);
}
GUEST_FUNCTION(guest::kSection5, 0x802E2FD0, entity_breakable_block_create_shattering_entity)

void entity_shattering_block_init(guest::Rdram rdram, Entity entity) {
  // Kept because set-up puts the entity back at this height and the fragments' fall limit is
  // measured from it.
  shattering_data(rdram, entity).base_y() = entity.pos().y();
  const int32_t kind = call::entity_type_of(rdram, entity.slot());
  if (half_size(kind))
    entity.scale().set(0.5f, 0.5f, 0.5f);
  if (kind == 13)
    call::sound_play_positional(rdram, kSoundShatter, 0, entity.pos().x().get(), entity.pos().y().get(),
                                entity.pos().z().get());
  const ShatterKind* k = shatter_kind(kind);
  if (k != nullptr)
    call::entity_shattering_block_setup_fragments(rdram, entity, k->display_lists, k->matrices);
}
GUEST_FUNCTION(guest::kSection5, 0x802E2EB0, entity_shattering_block_init)

void entity_shattering_block_setup_fragments(guest::Rdram rdram, Entity entity, uint32_t table, uint32_t matrices) {
  const ShatteringBlockData data = shattering_data(rdram, entity);
  const guest::addr_t base = entity.kind_data();
  // Only the low 16 bits of the table value count, as an offset into the kind's data.
  data.display_lists() = base + (table & 0xFFFF);
  entity.render_setup() = call::entity_shattering_block_draw_fragments.address;
  entity.alpha() = 255;
  entity.pos().y() = data.base_y();
  guest::Frame frame(rdram);
  const FloatMatrix place = frame.alloc<FloatMatrix>(), part = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, place, entity.pos().x().get(), data.base_y(), entity.pos().z().get());
  // A block resting on the ground throws its fragments more gently: launch 6.4 and spin from 20,
  // against 8.6 and 40 in the air. The mode bit set below also selects the slower travel speed in
  // the update.
  const bool on_ground = call::entity_ground_distance(rdram, entity) == 0;
  const uint16_t mode = on_ground ? 1 : 2;
  const int32_t spin_base = on_ground ? 20 : 40;
  const float launch = on_ground ? 6.4f : 8.6f;
  data.fade_delay() = 0;
  data.opacity() = 255;
  for (int32_t i = 0; i < ShatteringBlockData::kFragments; ++i) {
    // Each fixed-point matrix takes 64 bytes, so for kind 13 fragment 3 starts at 0x2318 + 0xC0 =
    // 0x23D8.
    call::mtx_fixed_to_f(rdram, part,
                         FixedMatrix(rdram, base + ((matrices + 64u * static_cast<uint32_t>(i)) & 0xFFFF)));
    call::mtx_f_multiply(rdram, place, part, part);
    // Entries 12 to 14 are the translation. Only this position is kept; the rest of the matrix is
    // dropped and the drawing builds its rotation anew.
    data.x(i) = part.entry(12).get();
    data.y(i) = part.entry(13).get();
    data.z(i) = part.entry(14).get();
    // A heading is one byte with 256 steps to the turn, so the negated number wraps: 5 is stored
    // as 251.
    data.heading(i) = static_cast<uint8_t>(-call::random_number(rdram, 255));
    data.fragment_flags(i) |= mode;
    const int32_t spin = call::random_number(rdram, 10) + spin_base;
    // Even fragments spin one way and odd ones the other.
    data.spin(i) = static_cast<int8_t>(i % 2 == 0 ? -spin : spin);
    data.vertical_speed(i) =
        static_cast<float>(static_cast<double>(call::random_fraction(rdram)) * data::fragment_launch_spread(rdram)) +
        launch;
    data.state(i) = 0;
    data.rotation_x(i) = 0;
    data.rotation_y(i) = 0;
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E246C, entity_shattering_block_setup_fragments)

namespace {

// One shard's frame: gravity, the move along its heading (glancing off a wall, which
// leaves `speed` at the glance), the landing on a floor, and its spin.
void move_shard(guest::Rdram rdram, ShatteringBlockData data, int32_t i, float& speed, float spin, float bounce) {
  float fall = static_cast<float>(static_cast<double>(data.vertical_speed(i)) - data::fragment_gravity(rdram));
  // Limits the falling speed: once the new speed drops below the threshold it is held at -12.2.
  if (data::fragment_speed_floor(rdram) > fall)
    fall = kFallFloorSpeed;
  data.vertical_speed(i) = fall;
  data.y(i) += fall;

  const float heading = fragment_heading(rdram, data.heading(i));
  const SineCosine travel = sincos_of(rdram, degrees_to_radians(heading));
  data.z(i) += travel.cosine * speed;
  data.x(i) += travel.sine * speed;

  guest::Frame frame(rdram);
  const Vec3f at = frame.alloc<Vec3f>();
  const guest::addr_t length = frame.bytes(4);
  at.set(data.x(i), data.y(i), data.z(i));
  // The test gets the coordinates by address and can correct them, so on a hit the fragment takes
  // its position from there.
  if (call::npc_test_move_wall_twice(rdram, kWallMask, at.x().address(), at.y().address(), at.z().address(), speed,
                                     heading, 8.0f, 8.0f) != 0) {
    data.x(i) = at.x().get();
    data.y(i) = at.y().get();
    data.z(i) = at.z().get();
    // Half a turn, wrapping within the byte: 200 + 128 = 328 becomes 72.
    data.heading(i) = static_cast<uint8_t>(data.heading(i) + 128);
    const float radians = static_cast<float>(data.heading(i) * data::fragment_heading_scale(rdram) / 256.0 *
                                             data::fragment_wall_radians(rdram) / data::fragment_heading_scale(rdram));
    const SineCosine glance = sincos_of(rdram, radians);
    // Pushes the fragment 8 units along its new heading, away from the wall, in the same frame.
    data.x(i) += glance.sine * kWallGlance;
    data.z(i) += glance.cosine * kWallGlance;
    speed = kWallGlance;
  }

  // Loaded again because the glance may have moved the fragment since the wall test.
  at.set(data.x(i), data.y(i), data.z(i));
  // The length of the floor rays is the distance fallen this frame, so a faster fragment looks
  // further down.
  const float drop = std::fabs(data.vertical_speed(i).get());
  guest::store<float>(rdram, length, drop);
  const bool floor =
      call::test_floor_two_rays(rdram, kWallMask, at.x().address(), at.y().address(), at.z().address(), length) != 0;
  // The height limit also ends the fall where there is no floor: with a base of 100, a fragment
  // below -100 counts as landed.
  if (floor || at.y() < data.base_y() - kFallReach) {
    data.state(i) = static_cast<int8_t>(data.state(i) + 1);
    // Sets the fragment above the point found, by 12 units for a drop of 10, and the bounce then
    // sends it up again.
    data.y(i) = at.y() + 1.2f * drop;
    data.vertical_speed(i) = bounce;
  }

  // Rotations wrap within a byte as headings do: with a spin of 30, x goes from 250 to 24 while y
  // goes from 10 to 236.
  data.rotation_x(i) = static_cast<uint8_t>(guest::trunc_w(static_cast<float>(data.rotation_x(i)) + spin));
  data.rotation_y(i) = static_cast<uint8_t>(guest::trunc_w(static_cast<float>(data.rotation_y(i)) - spin));
}

}  // namespace

void entity_shattering_block_update_fragments(guest::Rdram rdram, Entity entity) {
  const ShatteringBlockData data = shattering_data(rdram, entity);
  // A fragment in a state outside 0 to 3 moves on the values the one before it left.
  float speed = 0.0f, spin = 0.0f, bounce = 0.0f;
  for (int32_t i = 0; i < ShatteringBlockData::kFragments; ++i) {
    // The state counts landings. Each landing leads to slower travel and a lower bounce, 6, then
    // 3, then 2, and the spin drops to about a quarter after the first.
    switch (data.state(i)) {
      case 0:
        speed = (data.fragment_flags(i) & 1) != 0 ? 1.5f : 2.4f;
        spin = data.spin(i);
        bounce = 6.0f;
        break;
      case 1:
        speed = 1.2f;
        // The shift rounds downward, so 25 gives 6 but -25 gives -7.
        spin = static_cast<float>(data.spin(i) >> 2);
        bounce = 3.0f;
        break;
      case 2:
        speed = 1.0f;
        spin = static_cast<float>(data.spin(i) >> 2);
        bounce = 2.0f;
        if (data.opacity() == 0)
          data.state(i) = 3;
        break;
      case 3:
        // A fragment at rest only sinks by a fixed step; skipping move_shard spares it gravity,
        // collision and spin.
        data.y(i) = static_cast<float>(static_cast<double>(data.y(i)) - data::fragment_sink_step(rdram));
        continue;
      default:
        break;
    }
    move_shard(rdram, data, i, speed, spin, bounce);
  }

  // The tenth call brings the delay to 10 and already takes the first fade step. From 255 in steps
  // of 8, opacity reaches 7 after 31 steps and is held at 0 on the 32nd, so the list runs on the
  // 41st call.
  if (data.fade_delay() < kFadeDelay)
    data.fade_delay() = static_cast<int16_t>(data.fade_delay() + 1);
  if (data.fade_delay() < kFadeDelay)
    return;
  data.opacity() = static_cast<int16_t>(data.opacity() - kFadeStep);
  if (data.opacity() <= 0) {
    data.opacity() = 0;
    call::run_entity_commandlist(rdram, entity);
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E263C, entity_shattering_block_update_fragments)

void entity_shattering_block_draw_fragments(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  const ShatteringBlockData data = shattering_data(rdram, entity);
  guest::Frame frame(rdram);
  const FloatMatrix unplace = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>(),
                    step = frame.alloc<FloatMatrix>();
  // Fragment positions are world positions, but their matrix is multiplied onto the current one.
  // Taking off the entity's position here keeps it from being counted twice.
  call::mtx_f_translate(rdram, unplace, -entity.pos().x(), -entity.pos().y(), -entity.pos().z());
  guest::addr_t entry = data.display_lists();
  for (int32_t i = 0; i < ShatteringBlockData::kFragments; ++i, entry += 4) {
    if (data.opacity() == 255) {
      gfx_append(rdram, kKindOpaqueMode);
      gfx_append(rdram, kKindOpaqueCombine);
    } else {
      gfx_append(rdram, kFragmentFadeCombine);
      // Opacity fills the lowest byte, the alpha. The colour stays zero, which does not matter
      // because the combine takes its colour from the texture.
      gfx_append(rdram, gbi::set_prim_color(static_cast<uint8_t>(data.opacity())));
    }
    // 0.00390625 is 1/256, so a rotation byte of 64 gives 90 degrees.
    call::mtx_f_rotate_axis(rdram, turn, static_cast<float>(data.rotation_x(i)) * 360.0f * 0.00390625f, 1.0f, 0.0f,
                            0.0f);
    call::mtx_f_rotate_axis(rdram, step, static_cast<float>(data.rotation_y(i)) * 360.0f * 0.00390625f, 0.0f, 1.0f,
                            0.0f);
    // The rotations come first and the translations last, so a fragment tumbles about its own
    // origin and not about the block.
    call::mtx_f_multiply(rdram, turn, step, turn);
    call::mtx_f_multiply(rdram, turn, unplace, turn);
    call::mtx_f_translate(rdram, step, data.x(i).get(), data.y(i).get(), data.z(i).get());
    call::mtx_f_multiply(rdram, turn, step, turn);
    // Table entries are four bytes each; the big-endian low half at entry + 2 is the display
    // list's offset in the kind's data.
    const gbi::Command commands[] = {gbi::matrix(kKindMatrixMultiply, kind_matrix_slot(rdram, turn)),
                                     gbi::call_list(entity.kind_data() + guest::load<uint16_t>(rdram, entry + 2)),
                                     kKindPopMatrix};
    gfx_append(rdram, commands);
  }
}
GUEST_FUNCTION(guest::kSection5, 0x802E2BA4, entity_shattering_block_draw_fragments)

void entity_breakable_block_squash_init(guest::Rdram rdram, Entity entity) {
  if (half_size(call::entity_type_of(rdram, entity.slot())))
    entity.scale().set(1.04f, 0.23f, 1.04f);
  else
    entity.scale().set(2.08f, 0.46f, 2.08f);
  // The update takes 3 off the height per call, so six calls use up this lift.
  entity.pos().y() += 18.0f;
}
GUEST_FUNCTION(guest::kSection5, 0x802E31EC, entity_breakable_block_squash_init)

void entity_breakable_block_squash_update(guest::Rdram rdram, Entity entity) {
  const bool half = half_size(call::entity_type_of(rdram, entity.slot()));
  // Half-size kinds have their own pair of step values, just as their starting scale is half that
  // of the others.
  const double across = guest::load<double>(rdram, half ? 0x802EB1D0 : 0x802EB1E0);
  const double vertical = guest::load<double>(rdram, half ? 0x802EB1D8 : 0x802EB1E8);
  entity.scale().x() = static_cast<float>(static_cast<double>(entity.scale().x()) - across);
  entity.scale().z() = static_cast<float>(static_cast<double>(entity.scale().z()) - across);
  entity.scale().y() = static_cast<float>(static_cast<double>(entity.scale().y()) + vertical);
  entity.pos().y() -= 3.0f;
  call::entity_block_update_sink(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E328C, entity_breakable_block_squash_update)

}  // namespace game

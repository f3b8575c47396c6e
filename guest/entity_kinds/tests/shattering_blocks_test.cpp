// Breakable blocks: which shattering entity each kind leaves, the fragments' set-up from
// the kind's placements (on the collision fixture's floor or above it), their flight,
// bounces, sinking and fade frame by frame, their drawing, and the squash.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entity_kinds.h"
#include "entity_kinds/shattering_blocks.h"
#include "game_data/display_list.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace shattering_blocks_test {
namespace {

// Runs the guest code that breaks a block into 24 fragments and compares entity state, recorded
// calls and display-list words with worked-out values. The fixture fixes the two random sources
// and plants constants the guest reads, so speeds, spins and headings come out as exact numbers.
// The helper shattering() writes the kind data, creates the entity and runs its set-up; most
// fragment tests then drive the update or draw function on that entity. The flight test steps its
// own model of one fragment beside the guest's.
constexpr addr_t kKindData = 0x80500000;
constexpr double kSpread = 2.0, kHeadingScale = 360.0, kSink = 0.5, kGravity = 1.0, kSpeedFloor = -10.0;

void fraction_half(uint8_t*, recomp_context* ctx) { ctx->f0.fl = 0.5f; }

class Shattering : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    recomp::overlays::replace_function(call::random_fraction.address, &fraction_half);
    stand_in_at<call::random_number.address>();
    // A request for 255 is the heading draw and gets 64, which the set-up stores as 256 - 64 =
    // 192; other ranges get 3, the random part of a spin.
    results()[call::random_number.address] = [](const Recorded& r) { return r.ia(0) == 255 ? 64u : 3u; };
    data::fragment_launch_spread(rdram) = kSpread;
    data::fragment_heading_scale(rdram) = kHeadingScale;
    data::fragment_sink_step(rdram) = kSink;
    data::fragment_gravity(rdram) = kGravity;
    data::fragment_speed_floor(rdram) = kSpeedFloor;
    data::fragment_wall_radians(rdram) = 6.28318;
  }
  void TearDown() override {
    recomp::overlays::replace_function(call::random_fraction.address, guest::entry<&random_fraction>);
    recomp::overlays::replace_function(call::random_number.address, guest::entry<&random_number>);
    KindTest::TearDown();
  }
  // The shattering blueprint for a block kind at its cartridge address, with an init
  // that gives the entity its kind data before the fragments' set-up.
  void write_shattering_blueprint(addr_t at, uint8_t type) {
    const EntityKindDescriptor d(rdram, at);
    for (uint32_t i = 0; i < EntityKindDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
    d.type() = type;
    d.data_size() = ShatteringBlockData::kSize;
    d.commands() = list(
        8, {kWait, 0, call::entity_shattering_block_update_fragments.address, kCall, test_function(1), kWait, 0, 0});
  }
  // A shattering entity of `type` at (0, y, 0) whose fragment i sits at (i, 2i, -i)
  // relative to it.
  Entity shattering(uint8_t type, int32_t y, uint32_t table, uint32_t matrices) {
    // The list waits with the fragment update as its step; when that wait ends it calls
    // test_function(1), so the count of that call shows the resume.
    const addr_t commands = list(
        8, {kWait, 0, call::entity_shattering_block_update_fragments.address, kCall, test_function(1), kWait, 0, 0});
    const Entity e =
        create(blueprint(0, {.type = type, .data_size = ShatteringBlockData::kSize, .commands = commands}), 0, y, 0);
    // Has to be set before the set-up call below, which finds the placements and the display-list
    // table through it.
    e.kind_data() = kKindData;
    for (uint32_t i = 0; i < 24; ++i) {
      const FixedMatrix m(rdram, kKindData + matrices + 64 * i);
      for (int w = 0; w < 8; ++w) {
        m.integer_word(w) = 0;
        m.fraction_word(w) = 0;
      }
      // Each word holds two 16-bit integer parts, so these and the low half of word 7 make the
      // unit diagonal. Words 6 and 7 carry the translation: for i = 5 they are 0x0005000A (x 5, y
      // 10) and 0xFFFB0001 (z -5 and the closing 1).
      m.integer_word(0) = 0x00010000;
      m.integer_word(2) = 0x00000001;
      m.integer_word(5) = 0x00010000;
      m.integer_word(6) = (i << 16) | ((2 * i) & 0xFFFF);
      m.integer_word(7) = ((-static_cast<int32_t>(i) & 0xFFFF) << 16) | 1;
      // Entries are 4 bytes apart and the low half holds an offset from the kind data: fragment 3
      // gets 0x118, and the draw test expects its list at kKindData + 0x118.
      guest::store<uint16_t>(rdram, kKindData + table + 4 * i + 2, static_cast<uint16_t>(0x100 + 8 * i));
    }
    call::entity_shattering_block_init(rdram, e);
    return e;
  }
};

// The loop covers kinds on both sides of the breakable ones and the gap between 13 and 21, so
// kinds that leave nothing are checked too. A blueprint's type is 100 plus the block kind, which
// tells which one was used: block 13 has to give 113.
TEST_F(Shattering, EachBreakableKindLeavesItsShatteringEntity) {
  const struct {
    uint8_t block;
    addr_t blueprint;
  } kinds[] = {{13, 0x802E9D64}, {21, 0x802E9C8C}, {22, 0x802E9CB0}, {23, 0x802E9CD4},
               {24, 0x802E9CF8}, {25, 0x802E9D1C}, {26, 0x802E9D40}};
  for (const auto& k : kinds)
    write_shattering_blueprint(k.blueprint, static_cast<uint8_t>(100 + k.block));
  for (uint8_t block = 11; block <= 27; ++block) {
    // Starts from an empty entity list, so the block takes index 0 and a shattering entity, if one
    // is made, index 1.
    entities_init(rdram, 0);
    const Entity e = create(blueprint(0, {.type = block}), 7, 8, 9);
    // The fraction shows that the position passes through whole numbers: 7.9 arrives as 7.0.
    e.pos().x() = 7.9f;
    call::entity_breakable_block_create_shattering_entity(rdram, e);
    const Entity made = call::entity_lookup(rdram, 1);
    const bool breaks = block == 13 || (block >= 21 && block <= 26);
    ASSERT_EQ(made.is_null(), !breaks) << int{block};
    if (breaks) {
      EXPECT_EQ(made.type(), 100 + block);
      EXPECT_EQ(made.pos().x(), 7.0f);
      EXPECT_EQ(made.pos().z(), 9.0f);
    }
  }
}

TEST_F(Shattering, FragmentsStartAtTheirPlacementsWithAlternatingSpin) {
  floor_at(0.0f);
  for (const int32_t y : {40, 0}) {
    entities_init(rdram, 0);
    recorded().clear();
    const Entity e = shattering(22, y, 0x31B0, 0x14D8);
    const ShatteringBlockData d = shattering_data(rdram, e);
    const bool ground = y == 0;
    EXPECT_EQ(e.render_setup(), call::entity_shattering_block_draw_fragments.address);
    EXPECT_EQ(d.display_lists(), kKindData + 0x31B0);
    EXPECT_EQ(d.opacity(), 255);
    EXPECT_EQ(d.base_y(), static_cast<float>(y));
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(d.x(i), static_cast<float>(i)) << i;
      EXPECT_EQ(d.y(i), static_cast<float>(y + 2 * i)) << i;
      EXPECT_EQ(d.z(i), static_cast<float>(-i)) << i;
      EXPECT_EQ(d.fragment_flags(i), ground ? 1 : 2) << i;
      EXPECT_EQ(d.heading(i), 256 - 64) << i;
      // The fixed draw of 3 gives a spin of 23 on the ground and 43 above it, negative for even
      // fragments. The launch speeds below come to 7.4 and 9.6.
      const int spin = 3 + (ground ? 20 : 40);
      EXPECT_EQ(d.spin(i), i % 2 == 0 ? -spin : spin) << i;
      EXPECT_EQ(d.vertical_speed(i), 0.5f * 2.0f + (ground ? 6.4f : 8.6f)) << i;
      EXPECT_EQ(d.state(i), 0) << i;
    }
  }
  entities_init(rdram, 0);
  const Entity small = shattering(25, 40, 0x31B0, 0x14D8);
  EXPECT_EQ(small.scale().x(), 0.5f);
  EXPECT_EQ(count(kSoundPositional), 0u);
  entities_init(rdram, 0);
  const Entity shatters = shattering(13, 40, 0x3F70, 0x2318);
  EXPECT_EQ(shattering_data(rdram, shatters).display_lists(), kKindData + 0x3F70);
  ASSERT_EQ(count(kSoundPositional), 1u);
  EXPECT_EQ(calls_to(kSoundPositional)[0].ia(0), 0x158);
}

// One fragment heading +x (a quarter turn) from above the floor: it rises and falls,
// bounces with the state's speed, and after the third floor it sinks; the whole entity
// fades from the tenth frame and its list resumes on the 41st.
TEST_F(Shattering, FragmentsFallBounceSinkAndFade) {
  floor_at(0.0f);
  const Entity e = shattering(21, 40, 0x31E0, 0x1508);
  const ShatteringBlockData d = shattering_data(rdram, e);
  start(e);
  ASSERT_EQ(e.update_function(), call::entity_shattering_block_update_fragments.address);
  d.heading(0) = 64;
  float model_y = d.y(0), model_speed = d.vertical_speed(0), model_x = d.x(0);
  for (int frame = 1; frame <= 41; ++frame) {
    // Read before the update, because a fragment moves by the state it began the frame in, and a
    // landing is recognised below by the change.
    const int8_t state = d.state(0);
    guest::call_pointer<void(Entity)>(rdram, e.update_function(), e);
    if (state == 3) {
      model_y -= static_cast<float>(kSink);
    } else {
      model_speed -= static_cast<float>(kGravity);
      // The limit and the replacement differ. From a launch speed of 9.6 the speed reaches -10.4
      // on frame 20, which is below -10, and becomes -12.2.
      if (kSpeedFloor > model_speed)
        model_speed = -12.2f;
      model_y += model_speed;
      model_x += (state == 0 ? 2.4f : state == 1 ? 1.2f : 1.0f);
    }
    if (state != 3 && d.state(0) == state + 1) {  // it found the floor
      // Uses the impact speed, so it must come before the speed is replaced on the next line: an
      // impact at -12.2 puts the fragment 14.64 above the floor.
      model_y = 0.0f + 1.2f * std::fabs(model_speed);
      model_speed = state == 0 ? 6.0f : state == 1 ? 3.0f : 2.0f;
    }
    EXPECT_NEAR(d.y(0), model_y, 1e-3) << frame;
    EXPECT_NEAR(d.x(0), model_x, 2e-2) << frame;
    // Frame 10 gives 247 and frame 40 gives 7; frame 41 would give -1 and is held at 0, on the
    // same frame as the list resumes.
    EXPECT_EQ(d.opacity(), frame < 10 ? 255 : 255 - 8 * (frame - 9) > 0 ? 255 - 8 * (frame - 9) : 0) << frame;
    EXPECT_EQ(count(test_function(1)), frame < 41 ? 0u : 1u) << frame;
  }
  EXPECT_GE(d.state(0), 2);
}

TEST_F(Shattering, AFragmentFarBelowItsBaseCountsAsLanded) {
  floor_at(0.0f);  // far above the fragment
  const Entity e = shattering(21, 40, 0x31E0, 0x1508);
  const ShatteringBlockData d = shattering_data(rdram, e);
  d.y(0) = 40.0f - 199.0f;
  d.vertical_speed(0) = -5.0f;
  call::entity_shattering_block_update_fragments(rdram, e);
  EXPECT_EQ(d.state(0), 1);
  // The landing height comes from the fragment itself, not from the floor at 0: gravity makes the
  // speed -6, the step ends at -165, and 1.2 * 6 lifts it to -157.8.
  EXPECT_EQ(d.y(0), 40.0f - 199.0f - 6.0f + 1.2f * 6.0f);
  EXPECT_EQ(d.vertical_speed(0), 6.0f);
  // Fragment 1 stays in flight and shows the turn: its spin of +43 is added to the x rotation and
  // taken from the y rotation, which wraps to 213.
  EXPECT_EQ(d.state(1), 0);
  EXPECT_EQ(d.rotation_x(1), 43) << "spin 43 in state 0";
  EXPECT_EQ(d.rotation_y(1), 256 - 43);
  EXPECT_EQ(d.rotation_x(0), 256 - 43) << "spin -43, kept in 8 bits";
  EXPECT_EQ(d.rotation_y(0), 43);
  d.vertical_speed(1) = -30.0f;
  call::entity_shattering_block_update_fragments(rdram, e);
  EXPECT_EQ(d.vertical_speed(1), -12.2f) << "below the speed floor";
}

TEST_F(Shattering, FragmentsDrawOpaqueUntilTheFadeStarts) {
  const Entity e = shattering(21, 40, 0x31E0, 0x1508);
  const ShatteringBlockData d = shattering_data(rdram, e);
  const addr_t head = 0x80466000, pool = 0x80470000;
  data::display_list_pool(rdram) = pool;
  for (const int16_t opacity : {int16_t{255}, int16_t{247}}) {
    d.opacity() = opacity;
    data::display_list_head(rdram) = head;
    data::matrix_slot_count(rdram) = 0;
    call::entity_shattering_block_draw_fragments(rdram, e.slot());
    ASSERT_EQ(data::display_list_head(rdram), head + 24 * 5 * 8);
    for (uint32_t i = 0; i < 24; ++i) {
      const addr_t at = head + i * 40;
      std::vector<uint32_t> words;
      for (addr_t a = at; a < at + 40; a += 4)
        words.push_back(guest::load<uint32_t>(rdram, a));
      // The first two commands depend on the opacity, and the last word of the faded look is the
      // opacity itself. The other three are the same in both looks.
      const std::vector<uint32_t> look = opacity == 255
                                             ? std::vector<uint32_t>{0xE200001C, 0x00552078, 0xFC121824, 0xFF33FFFF}
                                             : std::vector<uint32_t>{0xFCFFC3FF, 0xFF30FE7F, 0xFA000000, 247};
      EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 4), look) << i;
      EXPECT_EQ(words[4], 0xDA380000u);
      EXPECT_EQ(words[5], pool + 0x11630 + 64 * i);
      EXPECT_EQ(words[6], 0xDE000000u);
      EXPECT_EQ(words[7], kKindData + 0x100 + 8 * i);
      EXPECT_EQ(words[8], 0xD8380002u);
    }
    // Unturned, the fragment's matrix places it where it is, less the entity's position.
    EXPECT_EQ(guest::load<uint32_t>(rdram, pool + 0x11630 + 64 * 5 + 0x18), (5u << 16) | (10u & 0xFFFF));
  }
}

TEST_F(Shattering, BreakableBlocksSquash) {
  floor_at(0.0f);
  // The first pair of steps belongs to kind 24 and the second to kind 21; within a pair the first
  // value narrows the block across and the second raises its vertical scale.
  guest::store<double>(rdram, 0x802EB1D0, 0.02);
  guest::store<double>(rdram, 0x802EB1D8, 0.01);
  guest::store<double>(rdram, 0x802EB1E0, 0.04);
  guest::store<double>(rdram, 0x802EB1E8, 0.03);
  for (const uint8_t kind : {uint8_t{24}, uint8_t{21}}) {
    entities_init(rdram, 0);
    const Entity e = create(blueprint(0, {.type = kind, .init = call::entity_block_init_common.address}), 0, 30, 0);
    call::entity_breakable_block_squash_init(rdram, e);
    const bool half = kind == 24;
    EXPECT_EQ(e.scale().x(), half ? 1.04f : 2.08f);
    EXPECT_EQ(e.scale().y(), half ? 0.23f : 0.46f);
    // Both kinds go up by 18 from 30 and come down by 3 in the update, although their scales
    // differ by half.
    EXPECT_EQ(e.pos().y(), 48.0f);
    call::entity_breakable_block_squash_update(rdram, e);
    EXPECT_EQ(e.scale().x(), static_cast<float>((half ? 1.04f : 2.08f) - (half ? 0.02 : 0.04)));
    EXPECT_EQ(e.scale().z(), e.scale().x());
    EXPECT_EQ(e.scale().y(), static_cast<float>((half ? 0.23f : 0.46f) + (half ? 0.01 : 0.03)));
    EXPECT_EQ(e.pos().y(), 45.0f);
  }
}

}  // namespace
}  // namespace shattering_blocks_test
}  // namespace game::kind_testing

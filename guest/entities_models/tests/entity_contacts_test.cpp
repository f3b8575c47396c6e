// Entity transforms against a host matrix model, and the player's contacts with an
// entity over a table of player collision halfwords.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "entities_models/entity_contacts.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "entity_fixture.h"
#include "game_data/player_record.h"

namespace game::entity_testing {
namespace entity_contacts_test {
namespace {

using testing::host_multiply;
using testing::HostMatrix;

constexpr addr_t kPlayerCopy = 0x80470000;

// Row-vector rotation about one unit axis by degrees (the guest's sines come from its
// quarter-wave table, good to about 0.002).
HostMatrix host_rotation(int axis, double degrees) {
  // Matrices are sixteen numbers row by row, with the translation in elements 12 to 14. For row
  // vectors, 90 degrees about y turns the x axis into (0, 0, -1).
  const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
  switch (axis) {
    case 0:
      return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    case 1:
      return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    default:
      return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  }
}

// Puts one entity of type 3 in slot 0 and a player who touches nothing and presses nothing. Each
// test then changes only the fields its case is about.
class EntityContactsTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    entity = entity_lookup(rdram, create(write_blueprint(rdram, kBlueprints, {.type = 3})));
    // The guest code may reach the player through this pointer, so it must lead to the same record
    // the tests write.
    player_record_ptr.pointer(rdram) = player_record.address;
    const PlayerContactRecord contact = player_contact(rdram);
    // The record is 0x18 bytes of halfwords, and -1 in one of them means no contact.
    for (addr_t off = 0; off < 0x18; off += 2)
      contact.id_at(off) = -1;
    player_record(rdram).buttons_pressed() = 0;
  }
  Entity entity{nullptr, 0};
};

TEST_F(EntityContactsTest, TheTransformScalesThenRotatesAboutZXYThenMovesLikeTheHostModel) {
  // The fixed seed gives the same forty transforms on every run, so a failure can be repeated from
  // its printed number.
  std::mt19937 random(46);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f), scale(0.25f, 3.0f), place(-500.0f, 500.0f);
  for (int n = 0; n < 40; ++n) {
    const float rx = angle(random), ry = angle(random), rz = angle(random);
    const float sx = scale(random), sy = scale(random), sz = scale(random);
    const float px = place(random), py = place(random), pz = place(random);
    entity.rotation().set(rx, ry, rz);
    entity.scale().set(sx, sy, sz);
    entity.pos().set(px, py, pz);
    entity_build_transform(rdram, entity);
    const HostMatrix s{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    const HostMatrix t{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, px, py, pz, 1};
    // With row vectors the leftmost matrix acts first: scale, then z, x and y, then the move.
    // Scaling before turning keeps the stretch on the entity's own axes, and moving last keeps the
    // position unscaled and unrotated.
    const HostMatrix expected = host_multiply(
        host_multiply(s,
                      host_multiply(host_multiply(host_rotation(2, rz), host_rotation(0, rx)), host_rotation(1, ry))),
        t);
    const HostMatrix got = testing::host_load_fixed(rdram, entity.transform().address());
    // Elements from 12 on hold positions up to 500 and get the wider margin. The others carry the
    // sine table's error multiplied by a scale of up to 3.
    for (int i = 0; i < 16; ++i)
      ASSERT_NEAR(got[i], expected[i], i >= 12 ? 0.05 : 0.015) << n << " element " << i;
  }

  // Scale (2, 1, 1) turned 90 degrees about y stretches along world z.
  entity.rotation().set(0.0f, 90.0f, 0.0f);
  entity.scale().set(2.0f, 1.0f, 1.0f);
  entity.pos().set(0.0f, 0.0f, 0.0f);
  entity_build_transform(rdram, entity);
  // The x row becomes (0, 0, -2), so its length shows up in column 2; the absolute value leaves
  // the direction of the turn to the comparison above.
  EXPECT_NEAR(std::fabs(entity.transform().element(0, 2)), 2.0f, 0.001f);
  EXPECT_NEAR(entity.transform().element(0, 0), 0.0f, 0.001f);

  // A transform function replaces the build and keeps what it writes.
  entity.transform_function() = test_function(5);
  // The recorded function writes nothing, so this marker survives only if the build leaves the
  // matrix alone both before and after the call.
  entity.transform().integer_word(0) = 0x12345678;
  calls().clear();
  entity_build_transform(rdram, entity);
  EXPECT_EQ(one_argument_calls(), (std::vector<Call>{{test_function(5), entity.address(), 0, 0, 0}}));
  EXPECT_EQ(entity.transform().integer_word(0), 0x12345678u);
}

TEST_F(EntityContactsTest, TheCounterRotationUndoesYThenZThenXAndTheRadiusSpansTheBox) {
  entity.rotation().set(30.0f, -50.0f, 70.0f);
  entity.box_size_x() = 20;
  entity.box_height() = 10;
  entity.box_size_z() = 20;
  entity_calc_unrotate_radius(rdram, entity);
  // Each angle is negated and the order is y, z, x. Turning on all three axes at once makes any
  // other order give a different matrix.
  const HostMatrix expected =
      host_multiply(host_multiply(host_rotation(1, 50.0), host_rotation(2, -70.0)), host_rotation(0, -30.0));
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(entity.inverse_rotation().entry(i), expected[i], 4e-3) << i;
  // The radius uses half of x and z but the full height: 10 * 10 + 10 * 10 + 10 * 10 = 300. It
  // therefore reaches from the centre of the foot to a top corner.
  EXPECT_NEAR(entity.bounding_radius(), std::sqrt(300.0f), 1e-4f);
}

// Each halfword of the player's collision record gives its own bit when it names the
// entity: not -1, with the entity bit 0x4000, and the entity's slot in the low 8 bits.
TEST_F(EntityContactsTest, ContactBitsComeFromTheHalfwordsThatNameTheEntity) {
  // The fixture's entity holds slot 0, so these five take slots 1 to 5 and the target's id becomes
  // 0x4005.
  for (int i = 1; i <= 5; ++i)
    create(write_blueprint(rdram, kBlueprints, {.type = 3}));
  const Entity target = entity_lookup(rdram, 5);
  ASSERT_EQ(target.slot(), 5);
  struct Case {
    uint32_t offset;
    int16_t id;
    bool button;
    uint32_t bits;
  };
  // 0x4105 still counts because bit 0x100 belongs neither to the slot nor to the entity bit. -1
  // has bit 0x4000 set as well, so it needs its own exclusion. The halfword at 0x12 counts only
  // while A is pressed.
  const Case cases[] = {
      {0x02, 0x4005, false, kEntityContactFloor},
      {0x08, 0x4005, false, kEntityContactShellToss},
      {0x00, 0x4005, false, kEntityContactWallAhead},
      {0x14, 0x4005, false, kEntityContactHammer},
      {0x04, 0x4005, false, kEntityContactTakeoff},
      {0x12, 0x4005, true, kEntityContactInteract},
      {0x12, 0x4005, false, 0},
      {0x02, 0x0005, false, 0},
      {0x02, 0x4006, false, 0},
      {0x02, 0x4105, false, kEntityContactFloor},
      {0x02, -1, false, 0},
      {0x06, 0x4005, false, 0},
      {0x0A, 0x4005, false, 0},
      {0x16, 0x4005, false, 0},
  };
  const PlayerContactRecord contact = player_contact(rdram);
  for (const Case& c : cases) {
    // Clearing the whole record first keeps the previous case's id from adding its bit.
    for (addr_t off = 0; off < 0x18; off += 2)
      contact.id_at(off) = -1;
    contact.id_at(c.offset) = c.id;
    player_record(rdram).buttons_pressed() = c.button ? kButtonA : 0;
    EXPECT_EQ(entity_collect_contacts(rdram, target), c.bits) << std::hex << c.offset << " " << c.id;
  }

  // All at once, and a hit request taken once.
  for (const uint32_t off : {0x00u, 0x02u, 0x04u, 0x08u, 0x12u, 0x14u})
    contact.id_at(off) = 0x4005;
  player_record(rdram).buttons_pressed() = kButtonA;
  target.flags() |= kEntityHitRequest;
  // The two totals differ by 0x80, the bit of the hit request. Collecting clears the request flag,
  // so the second call reports only the six contacts, which last as long as their halfwords do.
  EXPECT_EQ(entity_collect_contacts(rdram, target), 0x1DDu);
  EXPECT_EQ(target.flags() & kEntityHitRequest, 0u);
  EXPECT_EQ(entity_collect_contacts(rdram, target), 0x15Du);
}

TEST_F(EntityContactsTest, TheBoxOverlapIgnoresRotationAndCountsTheTopAsInside) {
  const PlayerRecord player = player_record(rdram);
  player.collision_height() = 30;
  player.collision_width() = 20;
  entity.box_size_x() = 40;
  entity.box_height() = 20;
  entity.box_size_z() = 60;
  entity.pos().set(100.0f, 50.0f, -100.0f);
  // The half-widths add up to 20 + 10 = 30 in x and 30 + 10 = 40 in z whatever this angle is.
  // Vertically the player's foot may lie from 50 - 30 = 20 up to 50 + 20 = 70, both ends included.
  entity.rotation().set(0.0f, 45.0f, 0.0f);
  struct Case {
    float x, y, z;
    int32_t overlap;
  };
  const Case cases[] = {
      {100.0f, 70.0f, -100.0f, 1},                               // standing on the top
      {100.0f, 70.01f, -100.0f, 0},                              // just above it
      {100.0f, 20.0f, -100.0f, 1},                               // the player's top at the entity's foot
      {100.0f, 19.9f, -100.0f, 0},                               // below it
      {130.0f, 50.0f, -100.0f, 1},                               // x half-width 30
      {130.1f, 50.0f, -100.0f, 0},  {100.0f, 50.0f, -60.0f, 1},  // z half-width 40
      {100.0f, 50.0f, -140.1f, 0},
  };
  for (const Case& c : cases) {
    player.pos_x() = c.x;
    player.pos_y() = c.y;
    player.pos_z() = c.z;
    EXPECT_EQ(entity_player_box_overlap(rdram, entity), c.overlap) << c.x << " " << c.y << " " << c.z;
  }
}

TEST_F(EntityContactsTest, TheActionTestComparesTheLowByteAsSigned) {
  player_record(rdram).action_state() = 5;
  // Only the low byte of the argument counts, so 0x105 matches action 5.
  EXPECT_EQ(entity_player_action_is(rdram, 0x105), 1);
  EXPECT_EQ(entity_player_action_is(rdram, 6), 0);
  player_record(rdram).action_state() = -1;
  // 0xFF read as a signed byte is -1, which is why both spellings match the same state.
  EXPECT_EQ(entity_player_action_is(rdram, 0xFF), 1);
  EXPECT_EQ(entity_player_action_is(rdram, -1), 1);
}

}  // namespace
}  // namespace entity_contacts_test
}  // namespace game::entity_testing

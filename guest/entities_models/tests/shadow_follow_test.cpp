// Shadows: the kinds of create_shadow_type, an entity's shadow placed under it over a
// small world of colliders, the shadow step, and the shadow's draw set-up words.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "data/entities_models.h"
#include "data/game_data.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entity_fixture.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"

namespace game::entity_testing {
namespace shadow_follow_test {
namespace {

using collision_testing::CollisionFixture;

// Plants three shadow blueprints, a flat floor and one entity with its shadow, then checks shadow
// records against values worked out by hand. Creation picks a blueprint and size rule by kind.
// entity_shadow_follow then searches for the ground below the entity and writes the shadow's
// place, scale, alpha and hiding flags, and shadows_step_all afterwards rebuilds its matrix and
// advances its model. The tests share the entity and shadow views bound in SetUp, so each starts
// with shadow slot 0 already taken.
constexpr addr_t kWorld = 0x80500000, kShadowModelLists = 0x80434000, kList = 0x80190000;
constexpr double kOffset = 1.25, kScale = 0.8;  // the distance rule's two constants, planted

class ShadowTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // The three blueprints: an entity model each, told apart by a flag bit and the list.
    const addr_t blueprints[] = {data::kShadowBlueprintRound, data::kShadowBlueprintSquare,
                                 data::kShadowBlueprintThird};
    // Each blueprint can be recognised in two ways: the flag bits are 0x10, 0x20 and 0x40, and the
    // matching command lists lie 0x10 bytes apart. A shadow therefore shows by its flags, and its
    // model by its command position, which blueprint it came from.
    for (int i = 0; i < 3; ++i) {
      const ShadowBlueprint b(rdram, blueprints[i]);
      b.flags() = static_cast<uint16_t>(0x10 << i);
      b.model_commands() = kShadowModelLists + 0x10 * static_cast<addr_t>(i);
      b.animator_data() = 0;
      b.init() = 0;
    }
    data::entity_shadow_distance_offset(rdram) = kOffset;
    data::entity_shadow_distance_scale(rdram) = kScale;
    world = std::make_unique<CollisionFixture>(rdram, kWorld);
    // The floor spans -100 to 100 at height 0, so an entity at x = 500 has no ground below it.
    world->add_floor(-100, -100, 100, 100, 0.0f);
    world->install();
    entities_init(rdram, 0);  // the fixture's table gives way to the field's
    entity = entity_lookup(rdram, create(write_blueprint(rdram, kBlueprints, {.type = 3, .size_x = 30, .size_z = 45})));
    entity.flags() |= kEntityShadowFollows;
    entity.shadow_index() = static_cast<int16_t>(create_shadow_type(rdram, 1, 0.0f, 0.0f, 0.0f));
    shadow = shadow_lookup(rdram, entity.shadow_index());
    // With kShadowPlaceOnce the next follow places the shadow even if the entity does not track
    // it; kShadowDark selects the stronger alpha.
    shadow.flags() |= kShadowPlaceOnce | kShadowDark;
    // Creating the entity and shadow may log calls; clearing them lets a test assert on its own
    // calls alone.
    calls().clear();
  }
  void TearDown() override {
    // GroundAboveTheEntity swaps the ground search for a stub. Restoring it here rather than in
    // the test body puts it back even if an assertion ends the test early.
    recomp::overlays::replace_function(call::shadow_find_ground.address, &guest::entry<&shadow_find_ground>);
    EntityTest::TearDown();
  }

  std::unique_ptr<CollisionFixture> world;
  // Null views until SetUp binds them to records in game memory.
  Entity entity{nullptr, 0};
  Shadow shadow{nullptr, 0};
};

TEST_F(ShadowTest, EachKindHasItsBlueprintAndTheFixedKindsTheirFlag) {
  struct Case {
    int32_t kind;
    uint32_t blueprint_bit;
    bool fixed;
  };
  // Kinds 0, 1 and 4 take the three blueprints with a scaled size, and 2, 3 and 5 take the same
  // three with a fixed size. The values tried outside that range, 6, 7 and -1, fall back to the
  // first blueprint, scaled.
  const Case cases[] = {{0, 0x10, false}, {1, 0x20, false}, {2, 0x10, true},  {3, 0x20, true},  {4, 0x40, false},
                        {5, 0x40, true},  {6, 0x10, false}, {7, 0x10, false}, {-1, 0x10, false}};
  for (const Case& c : cases) {
    const Shadow s = shadow_lookup(rdram, create_shadow_type(rdram, c.kind, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ(s.flags() & 0x70, c.blueprint_bit) << c.kind;
    EXPECT_EQ((s.flags() & kShadowFixedSize) != 0, c.fixed) << c.kind;
    // Turns the flag bit back into the blueprint's index: 0x40 has six trailing zeros, and 6 - 4 =
    // 2, the third list.
    const int bit = std::countr_zero(c.blueprint_bit) - 4;
    EXPECT_EQ(entity_model_lookup(rdram, s.model()).command_position(),
              kShadowModelLists + 0x10 * static_cast<addr_t>(bit))
        << c.kind;
    EXPECT_EQ(s.pos().y(), 2.0f);
  }
}

TEST_F(ShadowTest, AnEntitysShadowLiesOnTheGroundBelowItScaledByTheDistance) {
  entity.pos().set(10.0f, 60.0f, -20.0f);
  entity.rotation().y() = 35.0f;
  entity.scale().set(2.0f, 1.0f, 0.5f);
  entity_shadow_follow(rdram, entity);
  EXPECT_EQ(shadow.pos().x(), 10.0f);
  EXPECT_EQ(shadow.pos().y(), 0.0f);
  EXPECT_EQ(shadow.pos().z(), -20.0f);
  EXPECT_EQ(entity.ground_height(), 0.0f);
  EXPECT_EQ(entity.pos().y(), 60.0f);
  EXPECT_EQ(shadow.rotation().y(), 35.0f);
  // Compares sines because a flat floor may give a tilt of 0 or of half a turn, and both lay the
  // shadow flat.
  EXPECT_NEAR(std::sin(shadow.rotation().x() * 3.14159265 / 180.0), 0.0, 1e-3);
  EXPECT_NEAR(std::sin(shadow.rotation().z() * 3.14159265 / 180.0), 0.0, 1e-3);
  // The distance rule, written out: single-precision quotient, double sum and product.
  const auto f = static_cast<float>((static_cast<double>(60.0f / 150.0f) + kOffset) * kScale);
  // Here f = (60 / 150 + 1.25) * 0.8 = 1.32, so x is 30 / 1.32 * 2, about 45.5, and z is 45 / 1.32
  // * 0.5, about 17.0. The comparison is exact, so the order of division and multiplication
  // matters as well as the precision.
  EXPECT_EQ(shadow.scale().x(), 30.0f / f * 2.0f);
  EXPECT_EQ(shadow.scale().z(), 45.0f / f * 0.5f);
  EXPECT_EQ(shadow.alpha(), 160);
  EXPECT_EQ(shadow.flags() & (kShadowHidden | kShadowSuspended), 0u);
  EXPECT_EQ(entity_ground_distance(rdram, entity), 60);

  // A fixed-size shadow takes the box alone.
  shadow.flags() |= kShadowFixedSize;
  entity_shadow_follow(rdram, entity);
  // Neither the height nor the entity's scale of 2 and 0.5 enters: 30 / 212.5 is about 0.141.
  EXPECT_EQ(shadow.scale().x(), 30.0f / 212.5f);
  EXPECT_EQ(shadow.scale().z(), 45.0f / 212.5f);

  // Nothing below: distance 0, so hidden unless the entity keeps it on the ground.
  entity.pos().set(500.0f, 60.0f, 0.0f);
  entity_shadow_follow(rdram, entity);
  EXPECT_NE(shadow.flags() & kShadowHidden, 0u);
  EXPECT_EQ(shadow.pos().y(), 60.0f);
  EXPECT_EQ(entity_ground_distance(rdram, entity), 0);
  entity.flags() |= kEntityShadowOnGround;
  entity_shadow_follow(rdram, entity);
  EXPECT_EQ(shadow.flags() & kShadowHidden, 0u);
  // A hidden entity hides its shadow.
  entity.pos().set(0.0f, 60.0f, 0.0f);
  // The entity is back over the floor and still has kEntityShadowOnGround, so only its own hidden
  // flag can hide the shadow now.
  entity.flags() |= kEntityHidden;
  entity_shadow_follow(rdram, entity);
  EXPECT_NE(shadow.flags() & kShadowHidden, 0u);
}

TEST_F(ShadowTest, TheAlphaFollowsTheEntityEveryFrameButTheShadowMovesOnceWithoutFlag4) {
  entity.flags() &= ~kEntityShadowFollows;
  entity.pos().set(0.0f, 30.0f, 0.0f);
  entity_shadow_follow(rdram, entity);  // placed once
  EXPECT_EQ(shadow.pos().y(), 0.0f);
  // The first follow uses up the flag, which is why the later move to x = 50 leaves the shadow at
  // x = 0.
  EXPECT_EQ(shadow.flags() & kShadowPlaceOnce, 0u);
  entity.pos().set(50.0f, 30.0f, 0.0f);
  entity.alpha() = 200;
  entity_shadow_follow(rdram, entity);
  EXPECT_EQ(shadow.pos().x(), 0.0f);
  // An alpha of 200 is halved to 100, although the test has not yet cleared kShadowDark; the full
  // 255 without that flag gives 128.
  EXPECT_EQ(shadow.alpha(), 100);
  entity.alpha() = 255;
  shadow.flags() &= ~kShadowDark;
  entity_shadow_follow(rdram, entity);
  EXPECT_EQ(shadow.alpha(), 128);

  // No shadow at all: the ground height is 0.
  entity.ground_height() = 9.0f;
  // Slot 7 holds no shadow, and the stale height of 9 has to be overwritten, not kept.
  entity.shadow_index() = 7;
  entity_shadow_follow(rdram, entity);
  EXPECT_EQ(entity.ground_height(), 0.0f);
}

// Ground found above the entity lifts it 10 units above that ground and suspends the
// shadow; the next placement below clears it.
TEST_F(ShadowTest, GroundAboveTheEntityLiftsItAndSuspendsTheShadow) {
  // The stub reads its arguments as the game's calling convention passes them: pointers to x, y, z
  // and the first rotation in r4 to r7, the second rotation and the distance on the stack at sp +
  // 16 and sp + 20, and the found flag returned in r2.
  recomp::overlays::replace_function(call::shadow_find_ground.address, [](uint8_t* mem, recomp_context* ctx) {
    guest::store<float>(mem, static_cast<addr_t>(ctx->r5), 80.0f);  // y
    guest::store<float>(mem, static_cast<addr_t>(ctx->r7), 0.0f);
    const addr_t sp = static_cast<addr_t>(ctx->r29);
    guest::store<float>(mem, guest::load<uint32_t>(mem, sp + 16), 0.0f);
    guest::store<float>(mem, guest::load<uint32_t>(mem, sp + 20), 5.0f);
    ctx->r2 = 1;
  });
  entity.pos().set(0.0f, 60.0f, 0.0f);
  entity_shadow_follow(rdram, entity);
  EXPECT_EQ(entity.pos().y(), 90.0f);
  EXPECT_EQ(entity.ground_height(), 80.0f);
  EXPECT_NE(shadow.flags() & kShadowSuspended, 0u);
  // A suspended shadow is counted by the step but not stepped.
  shadow.transform().integer_word(0) = 0xDEADBEEF;
  shadows_step_all(rdram);
  EXPECT_EQ(data::shadow_step_count(rdram), 1);
  EXPECT_EQ(shadow.transform().integer_word(0), 0xDEADBEEFu);
  EXPECT_TRUE(calls().empty());
}

TEST_F(ShadowTest, TheStepTurnsTicksRebuildsAndFreesShadows) {
  const Shadow second = shadow_lookup(rdram, create_shadow_type(rdram, 4, 5.0f, 6.0f, 7.0f));
  second.flags() |= kShadowFacesCamera;
  data::current_camera_id(rdram) = 2;
  cameras(rdram, 2).yaw() = 30.0f;
  // Drops what creating the second shadow logged, so the list below holds the step's calls only.
  calls().clear();
  shadows_step_all(rdram);
  EXPECT_EQ(data::shadow_step_count(rdram), 2);
  // The shadow takes the negated yaw of the current camera, 30 becoming -30.
  EXPECT_EQ(second.rotation().y(), -30.0f);
  // Row 3 of the matrix holds the translation, so the position given at creation shows up there.
  EXPECT_NEAR(second.transform().element(3, 0), 5.0f, 1e-4);
  EXPECT_NEAR(second.transform().element(3, 2), 7.0f, 1e-4);
  // Each model advanced one frame (its list stepped once).
  EXPECT_EQ(one_argument_calls(), (std::vector<Call>{{call::step_entity_model_commandlist.address,
                                                      entity_model_lookup(rdram, shadow.model()).address(), 0, 0, 0},
                                                     {call::step_entity_model_commandlist.address,
                                                      entity_model_lookup(rdram, second.model()).address(), 0, 0, 0}}));
  // Flag 0x20000000: freed with its model at the end of its step.
  const int32_t models = data::entity_model_count(rdram);
  second.flags() |= kShadowFree;
  shadows_step_all(rdram);
  // SetUp's shadow has slot 0, so the second one had slot 1.
  EXPECT_TRUE(shadow_lookup(rdram, 1).is_null());
  EXPECT_EQ(data::entity_model_count(rdram), models - 1);
  shadows_step_all(rdram);
  // The count starts afresh with each step: it was 2 with both shadows and is 1 with the survivor.
  EXPECT_EQ(data::shadow_step_count(rdram), 1);
}

TEST_F(ShadowTest, TheDrawSetUpIsABlackPrimitiveAtTheLowByteOfTheAlpha) {
  data::display_list_head(rdram) = kList;
  shadow_gfx_setup(rdram, 0x1FF);
  EXPECT_EQ(data::display_list_head(rdram), kList + 16);
  // Two commands of two words each, hence the 16 bytes. The last word is the colour: red, green
  // and blue are 0, and 0x1FF is cut to 0xFF.
  const uint32_t expected[] = {0xFCFFB3FF, 0xFF2FFFFF, 0xFA000000, 0x000000FF};
  for (addr_t i = 0; i < 4; ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * i), expected[i]) << i;
}

TEST_F(ShadowTest, TheSixtyFirstShadowStopsTheThread) {
  // Starts at 1 because SetUp's shadow already fills one slot; the loop takes the rest, and the
  // next creation finds none free.
  for (int32_t i = 1; i < kShadowSlots; ++i)
    create_shadow_type(rdram, 0, 0.0f, 0.0f, 0.0f);
  test_data::expect_parks(ctx, [&] { create_shadow_type(rdram, 0, 0.0f, 0.0f, 0.0f); });
}

}  // namespace
}  // namespace shadow_follow_test
}  // namespace game::entity_testing

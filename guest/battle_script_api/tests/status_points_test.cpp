// The status point and status-icon corrections from battle scripts: points placed from
// the home or the current position with the blueprint's offsets, shifts and the hanging
// actor's case, and the HP bar's fill, against values worked out by hand.

#include "battle_script_api/status_points.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace status_points_test {
namespace {

class StatusPointsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    actor = add_actor(kOwner);
    const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
    // The blueprint is zeroed first so that the fields not set here have a known value.
    clear(blueprint.address(), ActorBlueprint::kSize);
    blueprint.status_point_x() = -4;
    blueprint.status_point_y() = 30;
    actor.blueprint_ptr() = blueprint.address();
    // The two positions differ in every coordinate, so a placer that used the wrong one would miss
    // on all three axes. Their fractions test the truncation toward zero, as in -5.5 to -5.
    actor.home().set(100.0f, 0.0f, -5.5f);
    actor.position().set(-20.5f, 12.75f, 7.9f);
    actor.size_y() = 24;
    actor.hp() = 7;
    actor.max_hp() = 10;
  }
  std::array<int16_t, 3> point() { return {actor.status_point(0), actor.status_point(1), actor.status_point(2)}; }
  BattleActor actor{nullptr, 0};
};

TEST_F(StatusPointsTest, PlacersUseTheirPositionAndTheBlueprintOffsets) {
  const struct {
    const char* name;
    addr_t native;
    uint32_t flags;
    std::array<int16_t, 3> point;
  } cases[] = {
      {"home", call::PlaceStatusPointAtStation.address, 0, {96, 30, -5}},
      {"home, hanging", call::PlaceStatusPointAtStation.address, BattleActor::kUpsideDown, {96, -54, -5}},
      // -20.5 - 4 = -24.5; 12.75 + 30 = 42.75; hanging: 12.75 - 24 - 30 = -41.25.
      {"current", call::PlaceStatusPointAtLocation.address, 0, {-24, 42, 7}},
      {"current, hanging", call::PlaceStatusPointAtLocation.address, BattleActor::kUpsideDown, {-24, -41, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    actor.flags() = c.flags;
    // -1 is not a fill these cases can produce, so the 17 checked below must come from this call.
    actor.hp_bar_fill() = -1;
    run(c.native, {-127});
    EXPECT_EQ(point(), c.point);
    EXPECT_EQ(actor.hp_bar_fill(), 17);  // 7 * 25 / 10 truncated
  }
}

TEST_F(StatusPointsTest, TheHpBarFillIsTheTruncatedShareOfTwentyFive) {
  const struct {
    int8_t hp, max_hp, fill;
  } cases[] = {{7, 10, 17}, {0, 10, 0}, {10, 10, 25}, {1, 3, 8}, {127, 127, 25}, {-3, 10, -7}, {5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.hp} << "/" << int{c.max_hp});
    actor.hp() = c.hp;
    actor.max_hp() = c.max_hp;
    run(call::PlaceStatusPointAtStation.address, {-127});
    EXPECT_EQ(actor.hp_bar_fill(), c.fill);
  }
}

TEST_F(StatusPointsTest, AShiftIsKeptAsBytesAndAddedToTheHomePlacement) {
  actor.hp_bar_fill() = 3;
  // 300 kept as a byte is 300 - 256 = 44, and the point uses that byte: x = 100 - 4 + 44 = 140, y
  // = 0 + 30 - 2 = 28. The fill keeps its 3, so setting a shift places the point without working
  // out the bar again.
  run(call::PutStatusPointShift.address, {-127, 300, -2});
  EXPECT_EQ(actor.status_point_shift(0), 44);
  EXPECT_EQ(actor.status_point_shift(1), -2);
  EXPECT_EQ(point(), (std::array<int16_t, 3>{140, 28, -5}));
  EXPECT_EQ(actor.hp_bar_fill(), 3);
  // Hanging: the home height less the size, without the offset or the shift.
  actor.flags() = BattleActor::kUpsideDown;
  // The x shift still counts when hanging, 100 - 4 - 1 = 95, but y is just 0 - 24 = -24 and the
  // shift of 100 has no effect.
  run(call::PutStatusPointShift.address, {-127, -1, 100});
  EXPECT_EQ(point(), (std::array<int16_t, 3>{95, -24, -5}));
}

TEST_F(StatusPointsTest, IconCorrectionsAreStoredAsBytes) {
  // 0x183 keeps its low byte, 0x83, which is -125 signed. The corrections have their own fields,
  // so the point's shift stays 0.
  run(call::PutStatusDisplayShifts.address, {-127, 1, -2, 0x183, 4});
  EXPECT_EQ(actor.status_icon_correction(0), 1);
  EXPECT_EQ(actor.status_icon_correction(1), -2);
  EXPECT_EQ(actor.status_icon_correction(2), -125);
  EXPECT_EQ(actor.status_icon_correction(3), 4);
  EXPECT_EQ(actor.status_point_shift(0), 0);
}

}  // namespace
}  // namespace status_points_test
}  // namespace game::battle_testing

// Rotation, pivot and scale from battle scripts: the actor's keep marker on the resolved
// value (parts have none), whole-degree angles, pivots truncated to sixteen bits, float
// outputs into the variables named, and the two actor scales apart.

#include "battle_script_api/rotation_scale.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace rotation_scale_test {
namespace {

using testing::FX;
using testing::LW;

using Floats = std::array<float, 3>;
// Copying the components into an array lets one EXPECT_EQ compare all three. The comparison is
// exact, with no tolerance, so the tests choose values that a float holds exactly.
Floats of(Vec3f v) { return {v.x(), v.y(), v.z()}; }

class RotationScaleTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    actor = add_actor(kOwner, {1, 2});
    // part() takes an index, while the scripts below name the same part by its id, 2, the second
    // id given to add_actor.
    p = part(actor, 1);
  }
  BattleActor actor{nullptr, 0};
  ActorPartRecord p{nullptr, 0};
};

TEST_F(RotationScaleTest, ActorAnglesKeepMarkedComponentsAndPartsTakeEveryValue) {
  actor.rotation().set(1.0f, 2.0f, 3.0f);
  // The marker leaves x at 1 and z at 3 from the set above, and 90.7 loses its fraction to become
  // 90.
  run(call::PutActorOrientation.address, {-127, kKeepAngle, FX(90.7), kKeepAngle});
  EXPECT_EQ(of(actor.rotation()), (Floats{1.0f, 90.0f, 3.0f}));
  // Truncation goes toward zero, so -45.9 gives -45 and not -46. The plain integer 720 is stored
  // as it is, with no wrap into one turn.
  run(call::PutActorOrientation.address, {-127, FX(-45.9), 0, 720});
  EXPECT_EQ(of(actor.rotation()), (Floats{-45.0f, 0.0f, 720.0f}));
  // For a part the marker is an ordinary number: it lands in the rotation as -250000000 degrees,
  // where an actor would have kept its old angle.
  run(call::PutPartOrientation.address, {-127, 2, kKeepAngle, FX(0.9), FX(-1.5)});
  EXPECT_EQ(of(p.rotation()), (Floats{-250000000.0f, 0.0f, -1.0f}));
  // The two fetches differ in form. The actor's angles come back as plain integers, such as -45,
  // and the part's as fixed-point values that keep the fraction, such as FX(2.5).
  const ScriptInstance fetched = run(call::FetchActorOrientation.address, {-127, LW(1), LW(2), LW(3)});
  EXPECT_EQ(fetched.localWords(1), -45);
  EXPECT_EQ(fetched.localWords(3), 720);
  p.rotation().set(2.5f, -0.25f, 180.0f);
  const ScriptInstance part_fetched = run(call::FetchPartOrientation.address, {-127, 2, LW(1), LW(2), LW(3)});
  EXPECT_EQ(part_fetched.localWords(1), FX(2.5));
  EXPECT_EQ(part_fetched.localWords(2), FX(-0.25));
  EXPECT_EQ(part_fetched.localWords(3), FX(180.0));
}

TEST_F(RotationScaleTest, PivotsTruncateToSixteenBits) {
  run(call::PutActorPivot.address, {-127, FX(3.9), FX(-3.9), 0});
  EXPECT_EQ((std::array<int16_t, 3>{actor.pivot(0), actor.pivot(1), actor.pivot(2)}),
            (std::array<int16_t, 3>{3, -3, 0}));
  // 40000 does not fit a signed sixteen-bit field and wraps to 40000 - 65536 = -25536, while -0.5
  // truncates to 0.
  run(call::PutPartPivot.address, {-127, 2, 40000, FX(-0.5), 12});
  EXPECT_EQ((std::array<int16_t, 3>{p.pivot(0), p.pivot(1), p.pivot(2)}), (std::array<int16_t, 3>{-25536, 0, 12}));
  EXPECT_EQ(part(actor, 0).pivot(0), 0);
}

TEST_F(RotationScaleTest, ScalesAreSetApartAndReadIntoTheVariablesNamed) {
  actor.scale().set(1.0f, 1.0f, 1.0f);
  // This call must change only second_scale(). The first scale is set to ones beforehand so that a
  // write to the wrong one would show.
  run(call::PutActorStretchFactor.address, {-127, FX(0.5), FX(2.0), FX(1.25)});
  EXPECT_EQ(of(actor.scale()), (Floats{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(of(actor.second_scale()), (Floats{0.5f, 2.0f, 1.25f}));
  run(call::PutActorStretch.address, {-127, FX(1.5), 2, FX(-0.75)});
  EXPECT_EQ(of(actor.scale()), (Floats{1.5f, 2.0f, -0.75f}));
  EXPECT_EQ(of(actor.second_scale()), (Floats{0.5f, 2.0f, 1.25f}));
  // The variables are out of order and have a gap. Word 8 staying 0 shows that each output goes to
  // the variable named and not to consecutive words.
  const ScriptInstance script = run(call::FetchActorStretch.address, {-127, LW(7), LW(2), LW(9)});
  EXPECT_EQ(script.localWords(7), FX(1.5));
  EXPECT_EQ(script.localWords(2), FX(2.0));
  EXPECT_EQ(script.localWords(9), FX(-0.75));
  EXPECT_EQ(script.localWords(8), 0);
  run(call::PutPartStretch.address, {-127, 2, FX(3.0), FX(0.125), 1});
  EXPECT_EQ(of(p.scale()), (Floats{3.0f, 0.125f, 1.0f}));
  // Part 0 was never given a scale, so zeros here show that the call reached only the part it
  // named.
  EXPECT_EQ(of(part(actor, 0).scale()), (Floats{0.0f, 0.0f, 0.0f}));
  const ScriptInstance part_script = run(call::FetchPartStretch.address, {-127, 2, LW(0), LW(1), LW(3)});
  EXPECT_EQ(part_script.localWords(0), FX(3.0));
  EXPECT_EQ(part_script.localWords(1), FX(0.125));
  EXPECT_EQ(part_script.localWords(3), FX(1.0));
}

}  // namespace
}  // namespace rotation_scale_test
}  // namespace game::battle_testing

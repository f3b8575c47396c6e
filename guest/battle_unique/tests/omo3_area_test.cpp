// Battle area omo3's functions with its section resident: the dimming's two overlay
// calls seen by stand-ins, the stepping's table worked from its rule (at most 4 a call,
// the target once within reach), both gone from the lookup once another area is loaded
// in their place, and the lantern light's overlay calls and written fields worked out by
// hand for a laid-out sprite.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/omo3_area.h"
#include "calls/battle_unique.h"
#include "calls/messages_items.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/sprites.h"
#include "script_interpreter/native.h"

namespace game {
namespace omo3_area_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kRecord = 0x80381000;
constexpr size_t kOtherArea = 199;

// Filled by back and opacity. SetUp doesn't clear it, so a test that reads it does so itself.
std::vector<std::string> calls;
// std::to_string prints a float with six decimals, so 220 is recorded as "220.000000" and the
// expected strings need the same form.
void back(guest::Rdram, int32_t type, float amount) {
  calls.push_back("back " + std::to_string(type) + " " + std::to_string(amount));
}
void opacity(guest::Rdram, int32_t which, float value) {
  calls.push_back("opacity " + std::to_string(which) + " " + std::to_string(value));
}

// The area's functions are called by guest address, so its section has to be resident before a
// test body runs. A failed assertion in SetUp keeps googletest from running the body.
class Omo3Area : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kOmo3AreaSection.value));
  }
};

// The function is run as a first call and as a later one, and must do the same both times: set the
// back overlay, then its opacity, and finish at once. Two runs of two calls give the four lines
// expected.
TEST_F(Omo3Area, DimScreenSetsTheBackOverlayThenItsOpacity) {
  using recomp::overlays::replace_function;
  replace_function(call::screen_overlay_set_back.address, &guest::entry<&back>);
  replace_function(call::screen_overlay_set_opacity.address, &guest::entry<&opacity>);
  calls.clear();
  for (const bool initial : {true, false}) {
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::b_area_omo3_DimScreen.address,
                                                                 ScriptInstance(rdram, kScript), initial),
              kScriptDoneGoOn);
  }
  const std::vector<std::string> want = {"back 13 220.000000", "opacity 1 200.000000", "back 13 220.000000",
                                         "opacity 1 200.000000"};
  EXPECT_EQ(calls, want);
}

// The cases sit on both sides of the limit in both directions: 10 toward 14 arrives, 10 toward 15
// stops at 14, -7 toward -11 arrives and -7 toward -12 stops at -11. A target already reached
// stays put.
TEST_F(Omo3Area, StepTowardMovesAtMostFourAndThenHoldsTheTarget) {
  struct Case {
    int32_t current, target, want;
  };
  const Case cases[] = {
      {10, 14, 14}, {10, 15, 14}, {10, 5, 6},    {10, 6, 6},     {10, 10, 10},
      {10, 13, 13}, {0, 100, 4},  {0, -100, -4}, {-7, -11, -11}, {-7, -12, -11},
  };
  const SteppedRecord record(rdram, kRecord);
  for (const Case& c : cases) {
    // The call writes its result back into the record, so the start value is set again for each
    // case.
    record.value() = c.current;
    EXPECT_EQ(guest::call_pointer<int32_t(SteppedRecord, int32_t)>(rdram, call::b_area_omo3_step_toward.address, record,
                                                                   c.target),
              c.want)
        << c.current << " toward " << c.target;
    // The new value is both returned and stored, and callers may use either, so the two are
    // checked separately.
    EXPECT_EQ(record.value(), c.want) << c.current << " toward " << c.target;
  }
}

// The first check shows the function was there to begin with; without it the later ones could pass
// for a function that was never registered.
TEST_F(Omo3Area, ItsFunctionsLeaveTheLookupWhenAnotherAreaTakesItsPlace) {
  EXPECT_NE(recomp::overlays::find_function(call::b_area_omo3_step_toward.address), nullptr);
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kOtherArea));
  // Compared with omo3's own function and not with null, because the other area may have a
  // function of its own at the same address.
  EXPECT_NE(recomp::overlays::find_function(call::b_area_omo3_step_toward.address),
            &guest::entry<&b_area_omo3_step_toward>);
  EXPECT_NE(recomp::overlays::find_function(call::b_area_omo3_DimScreen.address),
            &guest::entry<&b_area_omo3_DimScreen>);
}

}  // namespace
}  // namespace omo3_area_test
}  // namespace game

namespace game::battle_testing {
namespace omo3_area_test {
namespace {

using testing::ADDR;

// The lantern's sprite: instance 3 with two components at whole-unit positions and an
// animation without tracks, so that a component's position is its own.
constexpr int32_t kLanternSprite = 3;
// With this animation the light follows component 0; with the other one used below it follows
// component 1.
constexpr int32_t kHeldLanternAnim = 0x6D000C;
struct Point {
  int32_t x, y, z;
};
// All six coordinates differ, so reading the wrong component or the wrong axis changes the result.
constexpr Point kHeldComponent{2, 4, 6}, kSwungComponent{10, 30, 7};

std::vector<std::string> overlay;
void opacity_of(guest::Rdram, int32_t which, float value) {
  overlay.push_back("opacity " + std::to_string(which) + " " + std::to_string(value));
}
void point_of(guest::Rdram, int32_t which, int32_t point, int32_t x, int32_t y, int32_t z) {
  overlay.push_back("point " + std::to_string(which) + " " + std::to_string(point) + " " + std::to_string(x) + " " +
                    std::to_string(y) + " " + std::to_string(z));
}

// The owner has two parts: part 0 carries the lantern's sprite and animation, and part 1 gets the
// light's offset from the actor. The position set in SetUp is the base to which each expected
// offset is added.
class Omo3Lantern : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    bring_in(kOmo3AreaSection.value);
    stand_in(call::screen_overlay_set_opacity.address, guest::entry<&opacity_of>);
    stand_in(call::screen_overlay_set_point_from_world.address, guest::entry<&point_of>);
    overlay.clear();
    // Scale 0.5, tilt 90: with the actor upright v is (cy + 20) / 2 and u is cx / 2.
    data::omo3_lantern_scale(rdram) = 0.5;
    data::omo3_lantern_tilt(rdram) = 90.0;
    lay_out_sprite();
    owner = add_actor(kOwner, {1, 2});
    part(owner, 0).sprite_instance() = kLanternSprite;
    owner.position().set(100.0f, 50.0f, 20.0f);
  }

  // Builds the sprite as linked guest structures: an instance pointing to a list of component
  // addresses and to sprite data, whose animation 0 is a track list holding only the end mark. The
  // component list takes 12 bytes: two addresses and its own end mark.
  void lay_out_sprite() {
    const addr_t components = alloc(12), tracks = alloc(4);
    const SpriteData sprite(rdram, alloc(SpriteData::kSize + 4));
    guest::store<uint32_t>(rdram, tracks, kSpriteListEnd);
    sprite.animation(0) = tracks;
    const Point points[] = {kHeldComponent, kSwungComponent};
    for (uint32_t i = 0; i < 2; ++i) {
      const SpriteAnimComponent c(rdram, alloc(SpriteAnimComponent::kSize));
      // Cleared before the position is written; the other way round would wipe it.
      clear(c.address(), SpriteAnimComponent::kSize);
      c.position(0) = static_cast<float>(points[i].x);
      c.position(1) = static_cast<float>(points[i].y);
      c.position(2) = static_cast<float>(points[i].z);
      guest::store<uint32_t>(rdram, components + 4 * i, c.address());
    }
    // The end mark goes in the third word, straight after the two components; a reader of the list
    // depends on it to stop.
    guest::store<uint32_t>(rdram, components + 8, kSpriteListEnd);
    const NpcSpriteInstance instance = npc_sprite_instances(rdram, kLanternSprite);
    instance.sprite_id() = 1;
    instance.components() = components;
    instance.data() = sprite.address();
    instance.animation() = 0;
  }

  // Runs the function for the owner with the effect's guest address as its one argument. The
  // brightness test passes 0, for no effect.
  ScriptInstance update(int32_t instance) {
    return run(call::b_area_omo3_big_lantern_ghost_update_effect.address, {ADDR(instance)});
  }

  // An empty view until SetUp assigns the actor it adds; it must not be read before that.
  BattleActor owner{nullptr, 0};
};

// In the first case u = 5 and v = 25, so the light is at (100 + 5, 50 + 25, 20 + 7) = (105, 75,
// 27). The same point has to reach the overlay, the actor's three variables, part 1's offset and
// the effect's data, some with a fixed shift.
TEST_F(Omo3Lantern, LightPointFollowsTheLanternThroughTheActorsAngles) {
  struct Case {
    bool held;
    float yaw, rot_x, rot_y, rot_z;
    int32_t offset_x, offset_y;  // X and Y worked out by hand
  };
  const Case cases[] = {
      {false, 0, 0, 0, 0, 5, 25},    // u = 10 / 2, v = (30 + 20) / 2
      {true, 0, 0, 0, 0, 1, 12},     // the held lantern: component 0, u = 1, v = 12
      {false, 0, 0, 0, 90, 25, -5},  // rolled a quarter turn: X = v, Y = -u
      {false, 60, 0, 30, 0, 0, 25},  // yaw + y rotation 90: u = 0
      {false, 0, -90, 0, 0, 5, 0},   // tilt 0: v = 0
  };
  for (const Case& c : cases) {
    part(owner, 0).anim() = c.held ? kHeldLanternAnim : 0x6D000B;
    owner.yaw() = c.yaw;
    owner.rotation().set(c.rot_x, c.rot_y, c.rot_z);
    // Stage 12 is dark: opacity 0 and no random draw. That keeps flicker out of a test about
    // positions.
    owner.variables(kOmo3LightStageVar) = 12;
    overlay.clear();
    // A new effect for each case, so the fields read back were written by this call.
    const addr_t instance = make_effect(rdram);
    update(static_cast<int32_t>(instance));
    // The angles leave Z alone: in each case it is the actor's Z plus that of the component in
    // use.
    const int32_t z = c.held ? kHeldComponent.z : kSwungComponent.z;
    const Point light{100 + c.offset_x, 50 + c.offset_y, 20 + z};
    const std::vector<std::string> want = {
        "opacity 1 0.000000",
        "point 1 0 " + std::to_string(light.x) + " " + std::to_string(light.y) + " " + std::to_string(light.z)};
    EXPECT_EQ(overlay, want);
    EXPECT_EQ(owner.variables(kOmo3LightPointVar), light.x);
    EXPECT_EQ(owner.variables(kOmo3LightPointVar + 1), light.y);
    EXPECT_EQ(owner.variables(kOmo3LightPointVar + 2), light.z);
    // Part 1 sits 5 left of the light and 5 above it. For the first case the offsets are 5 - 5 = 0
    // and 25 + 5 = 30.
    EXPECT_EQ(part(owner, 1).offset(0), c.offset_x - 5);
    EXPECT_EQ(part(owner, 1).offset(1), c.offset_y + 5);
    EXPECT_EQ(data_float(instance, 0x04), static_cast<float>(light.x));
    EXPECT_EQ(data_float(instance, 0x08), static_cast<float>(light.y));
    // The effect is placed 25 further along Z than the overlay's point: 27 becomes 52 in the first
    // case.
    EXPECT_EQ(data_float(instance, 0x0C), static_cast<float>(light.z + 25));
  }
}

// Brightness moves at most 4 a call, or three such steps at stage 11: 100, 96, 92, 88. Stages 1, 5
// and 10 add a draw modulo 5 to the opacity only: stage 5 goes from 208 to 210 and shows 210 + 3 =
// 213, while the stored value stays 210. So the flicker doesn't build up from call to call.
TEST_F(Omo3Lantern, BrightnessStepsTowardItsStagesTargetWithAFlicker) {
  struct Case {
    int32_t stage, brightness, draw;
    int32_t want_brightness, want_opacity;
    bool draws;
  };
  const Case cases[] = {
      {0, 280, 0, 284, 284, false},                                  // target 290, no flicker
      {5, 208, 16383, 210, 213, true},                               // target 210 reached; 16383 mod 5 = 3
      {10, 30, 7, 34, 36, true},                                     // target 40; 7 mod 5 = 2
      {1, 250, 4, 250, 254, true},                                   // held at its target
      {11, 100, 0, 88, 88, false},                                   // three steps toward 20
      {11, 22, 0, 20, 20, false},      {12, 150, 0, 150, 0, false},  // dark: the word untouched
      {-1, 150, 0, 150, 0, false},                                   // read unsigned: dark too
  };
  for (const Case& c : cases) {
    owner.variables(kOmo3LightStageVar) = c.stage;
    owner.variables(kOmo3BrightnessVar) = c.brightness;
    // Assigned and not appended: a case that makes no draw leaves its value in the queue, and the
    // next case must not pick it up.
    queued_draws() = {c.draw};
    recorded().clear();
    overlay.clear();
    update(0);
    EXPECT_EQ(owner.variables(kOmo3BrightnessVar), c.want_brightness) << "stage " << c.stage;
    ASSERT_FALSE(overlay.empty());
    // Only the opacity line is compared here; the point line after it belongs to the test above.
    EXPECT_EQ(overlay[0], "opacity 1 " + std::to_string(static_cast<float>(c.want_opacity))) << "stage " << c.stage;
    const std::vector<Recorded> draws = calls_to(call::random_number.address);
    EXPECT_EQ(draws.size(), c.draws ? 1u : 0u) << "stage " << c.stage;
    if (c.draws && !draws.empty()) {
      // The draw is asked for with 0x4000 and cut down to 0 to 4 afterwards, which is why the
      // queued draws can be as large as 16383.
      EXPECT_EQ(draws[0].arg(0), 0x4000);
    }
  }
}

// Enemy slot 5 is empty at first. Each frame the function sets the opacity to 0 and stays blocked,
// so two frames give two lines, and the word that the script writes after the call is still 0.
TEST_F(Omo3Lantern, WithoutItsActorTheOverlayGoesDarkAndTheCallWaits) {
  const ScriptInstance script =
      call_script(call::b_area_omo3_big_lantern_ghost_update_effect.address, {0}, actor_id::enemy(5));
  frames(2);
  EXPECT_EQ(script.localWords(kAfterCall), 0);
  EXPECT_EQ(overlay, (std::vector<std::string>{"opacity 1 0.000000", "opacity 1 0.000000"}));
  // The owner already laid out is entered in the slot as well, so its sprite and parts are ready
  // when the function finds it on the next frame.
  battle().enemy_actors(5) = owner.address();  // the actor appears: the call finishes
  owner.variables(kOmo3LightStageVar) = 12;
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
}

}  // namespace
}  // namespace omo3_area_test
}  // namespace game::battle_testing

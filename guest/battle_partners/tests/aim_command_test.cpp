// The fourth partner overlay's aiming command driven frame by frame with the stick word:
// its HUD elements (kept by a small model of the HUD services), the limits the screen
// closes, the lead-in, the sweep and the result, against a model of the command written
// from its rules with the host's trigonometry and a projection of the test's own.

#include <cmath>
#include <map>

#include "battle_actors/action_command.h"
#include "battle_partners/aim_command.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "data/battle_core.h"
#include "data/battle_partners.h"
#include "game_data/camera.h"
#include "partner_fixture.h"
#include "scripted_random.h"

namespace game::battle_testing {
namespace aim_command_test {
namespace {

// Multiplying by this turns degrees into radians, dividing by it turns radians back.
constexpr double kDegrees = 3.14159265358979 / 180.0;

// The HUD elements the command made, by id.
struct Element {
  addr_t script = 0;
  // An order of -1 means that none was set; the indicator's real order is 0, so 0 could not mark
  // that.
  int32_t x = 0, y = 0, order = -1;
  bool transform = false, destroyed = false;
  float zoom = 0, turn_z = -1;
};
struct HudModel {
  std::map<int32_t, Element> elements;
  std::vector<int32_t> order;  // ids in the order they were made
  // Ids start far from 0, so an id kept in guest data cannot be mistaken for a creation index.
  int32_t next = 0x800;
};
HudModel& hud() {
  static HudModel model;
  return model;
}
Element& element(uint8_t* rdram, recomp_context* ctx) {
  const int32_t id = static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 0));
  EXPECT_TRUE(hud().elements.contains(id)) << id;
  Element& e = hud().elements[id];
  EXPECT_FALSE(e.destroyed) << id;
  return e;
}
// The argument word holds the float's bits, so it is reinterpreted; a numeric conversion would
// give a different value.
float float_arg(uint8_t* rdram, recomp_context* ctx, int i) {
  return std::bit_cast<float>(guest::abi::read_word(rdram, ctx, i));
}
// Stores the script, notes the creation order and returns the new id in r2, the register for a
// function's result.
void hud_alloc(uint8_t* rdram, recomp_context* ctx) {
  const int32_t id = hud().next++;
  hud().elements[id].script = guest::abi::read_word(rdram, ctx, 0);
  hud().order.push_back(id);
  ctx->r2 = id;
}
void hud_order(uint8_t* rdram, recomp_context* ctx) {
  element(rdram, ctx).order = static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 1));
}
void hud_pos(uint8_t* rdram, recomp_context* ctx) {
  Element& e = element(rdram, ctx);
  e.x = static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 1));
  e.y = static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 2));
}
void hud_transform(uint8_t* rdram, recomp_context* ctx) { element(rdram, ctx).transform = true; }
void hud_zoom(uint8_t* rdram, recomp_context* ctx) { element(rdram, ctx).zoom = float_arg(rdram, ctx, 1); }
// Replaces the script given at creation, so the model shows just the latest one.
void hud_script(uint8_t* rdram, recomp_context* ctx) {
  element(rdram, ctx).script = guest::abi::read_word(rdram, ctx, 1);
}
// An element must have been given a transform before it is turned, and the turn may be about the
// third axis alone.
void hud_turn(uint8_t* rdram, recomp_context* ctx) {
  Element& e = element(rdram, ctx);
  EXPECT_TRUE(e.transform);
  EXPECT_EQ(float_arg(rdram, ctx, 1), 0.0f);
  EXPECT_EQ(float_arg(rdram, ctx, 2), 0.0f);
  e.turn_z = float_arg(rdram, ctx, 3);
}
void hud_destroy(uint8_t* rdram, recomp_context* ctx) { element(rdram, ctx).destroyed = true; }

// The test's camera: 3 screen rows a unit of height, so that the field's top and bottom
// close the limits before their 30 degrees.
constexpr int32_t kCamera = 2;
// Read by both the projection and the model, so changing it moves the limits in both. A value set
// by one test would last into the next without the reset in SetUp.
double& rows_per_unit() {
  static double rows = 3.0;
  return rows;
}
int32_t screen_x(double x) { return static_cast<int32_t>(160.0 + x); }
// Rows grow downward while heights grow upward: at 3 rows a unit, height 12 lands on row 120 - 36
// = 84.
int32_t screen_y(double y) { return static_cast<int32_t>(120.0 - rows_per_unit() * y); }
// Stands in for the projection: the camera comes in r4, the coordinates as float bits, and words 4
// to 6 are the guest addresses that receive column, row and depth. Depth is always 0 here.
void project(uint8_t* rdram, recomp_context* ctx) {
  EXPECT_EQ(static_cast<int32_t>(ctx->r4), kCamera);
  const float x = float_arg(rdram, ctx, 1), y = float_arg(rdram, ctx, 2);
  guest::store<int32_t>(rdram, guest::abi::read_word(rdram, ctx, 4), screen_x(x));
  guest::store<int32_t>(rdram, guest::abi::read_word(rdram, ctx, 5), screen_y(y));
  guest::store<int32_t>(rdram, guest::abi::read_word(rdram, ctx, 6), 0);
}
// The aiming point the battle code gives the chosen part.
std::array<float, 3>& aim_point() {
  static std::array<float, 3> at{8.0f, 16.0f, 0.0f};
  return at;
}
// Writes the part's plain aiming point into the motion's goal. The command then has to add the
// part's own offset, so (8, 16) must end up as (14, 12).
void aim_at_part(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::aim_movement_at_part.address);
  const ActorMotion m(rdram, static_cast<addr_t>(ctx->r4));
  m.goal().set(aim_point()[0], aim_point()[1], aim_point()[2]);
}

// Listed in creation order, which is also the order along the line from its origin outward. The
// second list holds the layer drawn beneath.
constexpr addr_t kDots[] = {0x80293014, 0x80292F7C, 0x80292EE4, 0x80292E4C, 0x80292DB4, 0x80292D1C};
constexpr addr_t kUnderDots[] = {0x802934D4, 0x8029343C, 0x802933A4, 0x8029330C, 0x80293274, 0x802931DC};
constexpr uint32_t kStickLeft = 0x40000;

// The command as its rules have it, in degrees: the limits, the lead-in, the sweep.
struct AimModel {
  // Angles start at straight down and grow toward positive x, so 90 is level to the right. A
  // positive speed moves toward the upper limit.
  double origin_x, origin_y, target, lower, upper, heading, speed = 3.0;
  double factor, scale;
  // Scales the miss angle before it is compared with a threshold. With factor 37/24 and scale 2,
  // the hit threshold of 7.0 stands for about 5.4 degrees and the 3.0 of the automatic shot for
  // about 2.3.
  double off() const { return std::fabs(target - heading) / factor * scale; }
  // One frame of movement: step first, then stop on a limit and turn round. A line that starts on
  // the lower limit leaves it before the check, so its speed is not reversed at once.
  void sweep() {
    heading += speed;
    if (heading <= lower) {
      heading = lower;
      speed = -speed;
    }
    if (heading >= upper) {
      heading = upper;
      speed = -speed;
    }
  }
};

class AimCommandTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    const PartnerOverlay& o = kPartnerOverlays[3];
    // The overlay's code has to be in guest memory at its load address before the command can be
    // called.
    call::rom_read(rdram, o.rom_start, kPartnerOverlayAddress, o.rom_end - o.rom_start);
    partner = add_actor(actor_id::kPartner);
    partner.position().set(-100.0f, 0.0f, 0.0f);
    // The aimed part is the second one, number 4, which is also the partner's target_part below,
    // so taking the first part would give wrong sizes and offsets.
    target = add_actor(actor_id::enemy(1), {3, 4});
    target.size_factor() = 2.0f;
    const ActorPartRecord aimed = part(target, 1);
    aimed.size_x() = 30;
    aimed.size_y() = 45;  // (30 + 45) / 2 = 37 in whole units: 37 / 24
    aimed.extra(0) = 3;   // 3 to the right and 2 down, in the target's scale
    // Stored as the byte 0xFE, which the command must read as signed to get -2 and not 254.
    aimed.extra(1) = static_cast<uint8_t>(-2);
    partner.target_actor() = static_cast<int16_t>(actor_id::enemy(1));
    partner.target_part() = 4;
    data::current_camera_id(rdram) = kCamera;
    rows_per_unit() = 3.0;
    aim_point() = {8.0f, 16.0f, 0.0f};
    hud() = HudModel{};
    // Answers left over from an earlier test would otherwise be handed to this one's first draw.
    random_answers().clear();
    stand_in(call::random_number.address, stand_in_random);
    stand_in(call::hud_element_alloc.address, hud_alloc);
    stand_in(call::hud_element_set_byte_44.address, hud_order);
    stand_in(call::hud_element_set_screen_pos.address, hud_pos);
    stand_in(call::hud_element_add_transform.address, hud_transform);
    stand_in(call::hud_element_set_zoom.address, hud_zoom);
    stand_in(call::hud_element_change_script.address, hud_script);
    stand_in(call::hud_element_turn.address, hud_turn);
    stand_in(call::hud_element_destroy.address, hud_destroy);
    stand_in(call::project_to_screen.address, project);
    stand_in(call::aim_movement_at_part.address, aim_at_part);
    stand_in(call::btl_message_popup_set_time.address, record_only<call::btl_message_popup_set_time.address>);
    stand_in(call::record_action_command_attempt.address, record_only<call::record_action_command_attempt.address>);
    stand_in(call::record_action_command_success.address, record_only<call::record_action_command_success.address>);
  }

  // The model's set-up: the aiming point moved by the part's offsets, and the limits
  // opened a degree at a time until the line's end leaves the test camera's screen.
  AimModel model() const {
    // The heading stays 0 here because it depends on the random draw; each test that needs it sets
    // it.
    AimModel m{};
    m.origin_x = partner.position().x() + 8.0;
    m.origin_y = partner.position().y() + 16.0;
    const double ax = aim_point()[0] + 3.0 * 2.0, ay = aim_point()[1] - 2.0 * 2.0;
    // The sideways distance goes first and the height is negated because angles are measured from
    // straight down: atan2(106, 4) is about 87.8 degrees.
    m.target = std::atan2(ax - m.origin_x, -(ay - m.origin_y)) / kDegrees;
    // atan2 gives -180 to 180, while the command keeps its angles from 0 to 360.
    if (m.target < 0)
      m.target += 360.0;
    const auto end_row = [&](double angle) { return screen_y(m.origin_y - 116.0 * std::cos(angle * kDegrees)); };
    m.lower = m.target;
    // The angle changes inside the condition, so the first degree that fails is itself the limit.
    // From 87.8 with 3 rows a unit, the row reaches 181 after 17 steps, at 70.8. Without a failure
    // the limit ends 30 degrees away.
    for (int i = 0; i < 30; ++i)
      if (end_row(m.lower -= 1.0) >= 181)
        break;
    m.upper = m.target;
    // Raising the angle lifts the line's end, so this side stops at the top: row 30 is passed
    // after 10 steps, at 97.8.
    for (int i = 0; i < 30; ++i)
      if (end_row(m.upper += 1.0) < 30)
        break;
    m.factor = 37.0 / 24.0;
    m.scale = 2.0;
    return m;
  }

  // Runs one frame. The buttons are written before the call because the command reads them during
  // it; first is true just for the call that sets the command up.
  int32_t step(ScriptInstance script, bool first, bool held) {
    battle().buttons_held() = held ? kStickLeft : 0u;
    return call::battle_partner4_AimCommandStep(rdram, script, first);
  }

  // Index 0 to 5 are the dots, 6 the arrowhead, 7 to 12 the dots beneath, 13 the reticle and 14
  // the indicator. at() throws when fewer elements were made.
  Element& made(size_t k) { return hud().elements[hud().order.at(k)]; }
  // Counts starts of sound 785 since the record was last cleared; other sounds are ignored.
  int32_t sweep_sounds() {
    int32_t n = 0;
    for (const Recorded& r : calls_to(call::sound_start.address))
      n += r.arg(0) == 785;
    return n;
  }

  // The fifteen are two layers of six dots, the arrowhead, the reticle and the indicator. The last
  // popup time must be 0, ending the popup that the sweep kept alive. A failed ASSERT leaves this
  // helper but not the calling test.
  void expect_all_destroyed() {
    ASSERT_EQ(hud().order.size(), 15u);
    for (const int32_t id : hud().order)
      EXPECT_TRUE(hud().elements[id].destroyed) << id;
    const auto popups = calls_to(call::btl_message_popup_set_time.address);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().arg(0), 0);
  }

  // Empty until SetUp assigns real actors, since guest memory is not ready when the members are
  // built.
  BattleActor partner{nullptr, 0}, target{nullptr, 0};
};

TEST_F(AimCommandTest, TheSetUpMakesTheLineTheReticleAndTheIndicatorAndOpensTheLimits) {
  const AimModel expected = model();
  // The limits stop short of 30 degrees on both sides with this camera.
  EXPECT_GT(expected.lower, expected.target - 30.0);
  EXPECT_LT(expected.upper, expected.target + 30.0);
  // The draw is added to the lower limit, so the line starts 7 degrees above it.
  random_answers() = {7};
  const ScriptInstance script = script_with({});
  EXPECT_EQ(step(script, true, false), kScriptBlocked);

  ASSERT_EQ(hud().order.size(), 15u);
  // The layer beneath starts at index 7 because the arrowhead is made between the two.
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(made(k).script, kDots[k]);
    EXPECT_EQ(made(k).order, 10);
    EXPECT_EQ(made(7 + k).script, kUnderDots[k]);
    EXPECT_EQ(made(7 + k).order, 9);
  }
  EXPECT_EQ(made(6).script, data::kAimArrowheadScript);
  EXPECT_EQ(made(6).order, 10);
  EXPECT_EQ(made(13).script, data::kAimReticleScript);
  EXPECT_TRUE(made(13).transform);
  EXPECT_NEAR(made(13).zoom, 37.0 / 24.0 * 2.0, 1e-5);
  EXPECT_EQ(made(14).order, 0);
  // Before the sweep the line waits off the screen.
  for (size_t k = 0; k < 13; ++k) {
    EXPECT_EQ(made(k).x, -100);
    EXPECT_EQ(made(k).y, -100);
  }
  // The ids kept in guest data are checked at the ends of the lines: entry 5 of the lower layer is
  // 7 + 5 = 12 in creation order.
  EXPECT_EQ(data::partner4_aim_line(rdram, 0), hud().order[0]);
  EXPECT_EQ(data::partner4_aim_line(rdram, 6), hud().order[6]);
  EXPECT_EQ(data::partner4_aim_line_under(rdram, 5), hud().order[12]);
  EXPECT_EQ(data::partner4_aim_reticle(rdram), hud().order[13]);
  EXPECT_EQ(data::partner4_aim_indicator(rdram), hud().order[14]);

  const ActorMotion m = partner.motion();
  EXPECT_FLOAT_EQ(m.position().x(), -92.0f);
  EXPECT_FLOAT_EQ(m.position().y(), 16.0f);
  EXPECT_FLOAT_EQ(m.goal().x(), 14.0f);
  EXPECT_FLOAT_EQ(m.goal().y(), 12.0f);
  // These fields hold angles here: command_value the direction of the target, goal_copy's x and y
  // the lower and upper limit. The 0.1 allows for the guest's trigonometry differing from the
  // host's.
  EXPECT_NEAR(m.command_value(), expected.target, 0.1);
  EXPECT_NEAR(m.goal_copy().x(), expected.lower, 0.1);
  EXPECT_NEAR(m.goal_copy().y(), expected.upper, 0.1);
  EXPECT_FLOAT_EQ(m.distance(), 116.0f);
  EXPECT_EQ(m.move_time(), 120);
  const auto draws = calls_to(call::random_number.address);
  ASSERT_EQ(draws.size(), 1u);
  // The draw's range leaves 2 degrees out: limits 27 degrees apart ask for 25.
  EXPECT_EQ(draws[0].arg(0), static_cast<int32_t>(expected.upper - expected.lower - 2.0));
  EXPECT_NEAR(m.heading(), expected.lower + 7.0, 0.1);
  EXPECT_FLOAT_EQ(m.vertical_velocity(), 3.0f);
  EXPECT_EQ(battle().action_rating(), 0);
  EXPECT_EQ(calls_to(call::record_action_command_attempt.address).size(), 1u);
  const auto aims = calls_to(call::aim_movement_at_part.address);
  ASSERT_EQ(aims.size(), 1u);
  EXPECT_EQ(aims[0].word[0], m.address());
  EXPECT_EQ(aims[0].arg(1), actor_id::enemy(1));
  EXPECT_EQ(aims[0].arg(2), 4);
}

TEST_F(AimCommandTest, TheLimitsOpenThirtyDegreesAtMostAndANarrowRangeStartsAtTheLowerOne) {
  // In the first case no row check is met, so the limits stay 60 degrees apart and the range is
  // 58. In the second the origin and the aim are both at height 0, so the target lies at 90; one
  // degree either way leaves the screen, and 91 - 89 - 2 gives 0.
  const struct {
    double rows;      // screen rows a unit of height
    float partner_y;  // the line's origin 16 above
    float aim_y;      // before the part's offset of 4 down
    int32_t range;    // what the random draw is asked for
  } cases[] = {{1.0, 0.0f, 16.0f, 58}, {100.0, -16.0f, 4.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // Calls and elements of the case before would break the single-draw count.
    recorded().clear();
    hud() = HudModel{};
    rows_per_unit() = c.rows;
    // The rows, the partner's height and the aiming point must all be set before model() reads
    // them.
    partner.position().y() = c.partner_y;
    aim_point()[1] = c.aim_y;
    const AimModel expected = model();
    const ActorMotion m = partner.motion();
    random_answers() = {0};
    EXPECT_EQ(step(script_with({}), true, false), kScriptBlocked);
    EXPECT_NEAR(m.goal_copy().x(), expected.lower, 0.1);
    EXPECT_NEAR(m.goal_copy().y(), expected.upper, 0.1);
    if (c.range > 0) {
      // Both sides of this comparison come from the command itself, so the tolerance can be
      // tighter than against the model.
      EXPECT_NEAR(m.goal_copy().x(), m.command_value() - 30.0f, 1e-3);
      EXPECT_NEAR(m.goal_copy().y(), m.command_value() + 30.0f, 1e-3);
    }
    const auto draws = calls_to(call::random_number.address);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].arg(0), c.range);
    EXPECT_FLOAT_EQ(m.heading(), m.goal_copy().x());
  }
}

TEST_F(AimCommandTest, WithoutInputTheLineJumpsToALimitAfterTheLeadInAndMisses) {
  // At the lower limit the target is still ahead, which gives -1 for both level and rating; at the
  // upper one it has been passed, which gives 0.
  const struct {
    int32_t coin;  // below 50: the lower limit
    int8_t level, rating;
  } cases[] = {{30, -1, -1}, {50, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coin);
    hud() = HudModel{};
    recorded().clear();
    const AimModel expected = model();
    // The first answer sets the starting angle, the second picks the limit for the jump.
    random_answers() = {5, c.coin};
    const ScriptInstance script = script_with({});
    int call = 1;
    // Through call 89 the line must stay at its starting angle without a sound.
    for (; call <= 89; ++call)
      ASSERT_EQ(step(script, call == 1, false), kScriptBlocked) << call;
    EXPECT_EQ(sweep_sounds(), 0);
    EXPECT_NEAR(partner.motion().heading(), expected.lower + 5.0, 0.1);
    EXPECT_EQ(step(script, false, false), kScriptBlocked);  // the 90th: the jump
    EXPECT_EQ(sweep_sounds(), 1);
    EXPECT_NEAR(partner.motion().heading(), c.coin < 50 ? expected.lower : expected.upper, 0.1);
    EXPECT_EQ(step(script, false, false), kScriptBlocked);  // not held: the shot fires
    // The result comes one call after the shot, so the level, rating and clean-up are checked from
    // here on.
    EXPECT_EQ(step(script, false, false), kScriptDoneGoOn);
    EXPECT_EQ(battle().action_level(), c.level);
    EXPECT_EQ(battle().action_rating(), c.rating);
    EXPECT_TRUE(calls_to(call::record_action_command_success.address).empty());
    expect_all_destroyed();
  }
}

TEST_F(AimCommandTest, HoldingTheStickSweepsTheLineAndLettingGoOnTheTargetHits) {
  // The model runs beside the command, one sweep for each held call after the first.
  AimModel expected = model();
  random_answers() = {0};  // the sweep starts at the lower limit, below the target
  const ScriptInstance script = script_with({});
  // Held from the start: no lead-in, the sweep sound at once.
  EXPECT_EQ(step(script, true, true), kScriptBlocked);
  EXPECT_EQ(sweep_sounds(), 1);
  // The first call sets up without moving the line, so the model starts on the lower limit too.
  expected.heading = expected.lower;
  int call = 2;
  // The indicator slides in by 20 a call and stops at 50, where a full step from 32 would give 52.
  const int32_t indicator_x[] = {-28, -8, 12, 32, 50, 50};
  EXPECT_EQ(made(14).x, indicator_x[0]);
  for (; call < 200; ++call) {
    SCOPED_TRACE(call);
    // Checked before stepping, so the stick is let go on the first frame in range. The line starts
    // 17 degrees short; four sweeps of 3 leave 5, which scales to about 6.5, and the loop ends at
    // call 6.
    if (expected.off() < 7.0)
      break;
    ASSERT_EQ(step(script, false, true), kScriptBlocked);
    expected.sweep();
    const ActorMotion m = partner.motion();
    ASSERT_NEAR(m.heading(), expected.heading, 0.1);
    if (call <= 6) {
      EXPECT_EQ(made(14).x, indicator_x[call - 1]);
    }
    EXPECT_EQ(made(14).y, 80);
    // The prompt shows just while letting go would hit, judged at the angle the line has after
    // this frame's sweep.
    EXPECT_EQ(made(14).script, expected.off() < 7.0 ? data::kStickPromptScript : data::kIndicatorOffScript);
    // The dots run along the line to its end, the second layer beneath them.
    const double ex = -92.0 + 116.0 * std::sin(expected.heading * kDegrees);
    const double ey = 16.0 - 116.0 * std::cos(expected.heading * kDegrees);
    for (size_t k = 0; k < 6; ++k) {
      // The fractions run from 1/6 to 1, so the last dot shares the arrowhead's point.
      const double f = (k + 1) / 6.0;
      EXPECT_NEAR(made(k).x, screen_x(-92.0 + (ex + 92.0) * f), 1.0);
      EXPECT_NEAR(made(k).y, screen_y(16.0 + (ey - 16.0) * f), 1.0);
      // Both layers must share the same rounded position, so no tolerance is allowed between them.
      EXPECT_EQ(made(7 + k).x, made(k).x);
      EXPECT_EQ(made(7 + k).y, made(k).y);
    }
    EXPECT_NEAR(made(6).x, screen_x(ex), 1.0);
    EXPECT_NEAR(made(6).y, screen_y(ey), 1.0);
    // The reticle sits on the aiming point and turns back 10 degrees a frame.
    EXPECT_EQ(made(13).x, screen_x(14.0));
    EXPECT_EQ(made(13).y, screen_y(12.0));
    // Call 2 gives 350. The outer remainder turns 360 into 0 when a full turn is done, at call 37.
    EXPECT_FLOAT_EQ(made(13).turn_z, static_cast<float>((360 - 10 * (call - 1) % 360) % 360));
    EXPECT_EQ(calls_to(call::btl_message_popup_set_time.address).back().arg(0), 99);
  }
  ASSERT_LT(call, 200);
  EXPECT_EQ(step(script, false, false), kScriptBlocked);  // let go
  EXPECT_EQ(step(script, false, false), kScriptDoneGoOn);
  EXPECT_EQ(battle().action_level(), 1);
  EXPECT_EQ(battle().action_rating(), 1);
  EXPECT_EQ(calls_to(call::record_action_command_success.address).size(), 1u);
  expect_all_destroyed();
}

TEST_F(AimCommandTest, ACommandThatSucceedsByItselfSweepsSixtyFramesThenFiresOnTheTarget) {
  battle().flags1() = kBattleCommandsSucceed;
  AimModel expected = model();
  random_answers() = {0};
  const ScriptInstance script = script_with({});
  EXPECT_EQ(step(script, true, false), kScriptBlocked);
  EXPECT_EQ(action_command_state(rdram).auto_succeed(), 1);
  EXPECT_EQ(sweep_sounds(), 1);
  expected.heading = expected.lower;
  // For these 60 calls the line keeps sweeping even when it crosses the target.
  for (int call = 2; call <= 61; ++call) {
    ASSERT_EQ(step(script, false, false), kScriptBlocked) << call;
    expected.sweep();
  }
  ASSERT_NEAR(partner.motion().heading(), expected.heading, 0.1);
  int fired = 0;
  for (int call = 62; call < 300 && fired == 0; ++call) {
    // The range is tested before the sweep, so the firing frame leaves the line where it is. The
    // window is about 4.6 degrees wide, so steps of 3 cannot jump over it.
    if (expected.off() < 3.0)
      fired = call;
    else
      expected.sweep();
    ASSERT_EQ(step(script, false, false), kScriptBlocked) << call;
    ASSERT_NEAR(partner.motion().heading(), expected.heading, 0.1) << call;
  }
  ASSERT_GT(fired, 0);
  EXPECT_EQ(step(script, false, false), kScriptDoneGoOn);
  EXPECT_EQ(battle().action_level(), 1);
  EXPECT_EQ(battle().action_rating(), 1);
  EXPECT_TRUE(calls_to(call::record_action_command_attempt.address).size() == 1u);
  expect_all_destroyed();
}

TEST_F(AimCommandTest, AMissIsRatedEarlyWhileTheLineStillSweepsTowardTheTarget) {
  int early = 0, late = 0;
  // The counts cover both directions: after 1 sweep the line is rising toward the target, after 10
  // it is coming back down toward it, and after 15 to 17 it has passed below and moves away.
  for (const int sweeps : {1, 9, 10, 15, 16, 17}) {
    SCOPED_TRACE(sweeps);
    hud() = HudModel{};
    AimModel expected = model();
    expected.heading = expected.lower;
    random_answers() = {0};
    const ScriptInstance script = script_with({});
    EXPECT_EQ(step(script, true, true), kScriptBlocked);
    for (int i = 0; i < sweeps; ++i) {
      ASSERT_EQ(step(script, false, true), kScriptBlocked);
      expected.sweep();
    }
    ASSERT_GE(expected.off(), 7.0);  // every case is a miss
    EXPECT_EQ(step(script, false, false), kScriptBlocked);
    EXPECT_EQ(step(script, false, false), kScriptDoneGoOn);
    const double d = expected.target - expected.heading;
    // The rating depends on the direction of travel, the level just on the side. After 15 sweeps
    // the line is about 8 degrees below the target and falling: level -1, rating 0.
    const bool closing = (expected.speed >= 0 && d >= 0) || (expected.speed < 0 && d < 0);
    EXPECT_EQ(battle().action_rating(), closing ? -1 : 0);
    EXPECT_EQ(battle().action_level(), d > 0 ? -1 : 0);
    (closing ? early : late) += 1;
  }
  // Both ways of missing occur among the cases.
  EXPECT_GT(early, 1);
  EXPECT_GT(late, 1);
}

TEST_F(AimCommandTest, AMovesScriptWaitsOnTheCommandUntilTheShotIsDecided) {
  // The line starts on the lower limit, and a second answer below 50 sends it there again.
  random_answers() = {0, 0};
  const ScriptInstance script = call_script(call::battle_partner4_AimCommandStep.address, {});
  // Never held: 90 frames of lead-in, the frame that fires, and the result.
  battle().buttons_held() = 0;
  int frames_run = 0;
  // The interpreter repeats the blocked call each frame and moves on when it is done, which sets
  // this local to 1. The cap of 200 ends the loop if that never happens.
  while (script.localWords(kAfterCall) != 1 && frames_run < 200) {
    frames(1);
    ++frames_run;
  }
  EXPECT_EQ(frames_run, 92);
  EXPECT_EQ(battle().action_level(), -1);  // the lower limit lies below the target
  expect_all_destroyed();
}

TEST_F(AimCommandTest, WithoutATargetTheShotMissesAtOnce) {
  partner.target_actor() = static_cast<int16_t>(actor_id::enemy(9));
  // Starting from 5 shows that the 0 was written and not left over.
  battle().action_level() = 5;
  const ScriptInstance script = script_with({});
  EXPECT_EQ(step(script, true, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().action_level(), 0);
  EXPECT_TRUE(hud().order.empty());
}

}  // namespace
}  // namespace aim_command_test
}  // namespace game::battle_testing

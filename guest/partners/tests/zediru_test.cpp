// Zediru's ride over a small pool: the stick read, the smoothed steering and the speed
// ramp against a model of the swimming rules, coasting to a stop, the dive down to its
// depth goal and the rise back with the capped rising speed, the start's refusals and
// the ride entered from a map, and a battle during the ride.

#include <cmath>

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/collision_probes.h"
#include "game_data/game_status.h"
#include "partner_fixture.h"
#include "partners/zediru.h"

namespace game::partner_testing {
namespace zediru_test {
namespace {

constexpr addr_t kReadStick = 0x802BD20C, kSwimStep = 0x802BD414, kUseAbility = 0x802BE3A4, kInit = 0x802BF520,
                 kPreBattle = 0x802BF9B8, kPostBattle = 0x802BFA58;
constexpr addr_t kWhirlRecord = 0x80650000;
// Written into the overlay's data by SetUp and used again by the models below, so the two sides
// share one set of numbers.
constexpr double kCoastLoss = 0.05, kRiseGain = 0.3, kRiseCap = 1.5;
constexpr float kSurface = 0.0f;

// A function of the room replaced by the fixture's recording stand-in while it lives.
template <uint32_t Address>
class StandIn {
 public:
  // The old entry is read before it is overwritten, since the destructor needs it. Several of
  // these in one scope are undone in reverse order.
  StandIn() : original_(recomp::overlays::find_function(Address)) {
    recomp::overlays::replace_function(Address, &stand_in<Address>);
  }
  ~StandIn() { recomp::overlays::replace_function(Address, original_); }
  // A copy would put the original back when it died, while the first object still counted on the
  // replacement.
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

 private:
  recomp_func_t* original_;
};

class Zediru : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kZediruSection);
    guest::store<uint32_t>(rdram, data::zediru_whirl_record.address, kWhirlRecord);
    // The tuning values are doubles in guest memory, and the models do the same steps in double
    // before narrowing to float.
    guest::store<double>(rdram, data::zediru_whirl_step_increment.address, 0.5);
    guest::store<double>(rdram, data::zediru_coast_loss.address, kCoastLoss);
    guest::store<double>(rdram, data::zediru_rise_gain.address, kRiseGain);
    guest::store<double>(rdram, data::zediru_rise_cap.address, kRiseCap);
    guest::store<double>(rdram, data::zediru_landing_scale.address, 1.0);
    // The steering keeps these words from one call to the next, so a leftover value would bend the
    // first frame of the next test.
    for (const auto word :
         {data::zediru_stick_x, data::zediru_stick_y, data::zediru_smoothed_x, data::zediru_smoothed_y})
      word(rdram) = 0.0f;
    run_npc_function(kInit);
    // Later numbers rest on these sizes: the dive goal is 2 * 38 = 76 below the surface, and the
    // jump out goes 24 / 2 = 12 past the landing point.
    player().collision_height() = 38;
    player().collision_width() = 24;
    data::last_collider_hit(rdram) = -1;
    game_status(rdram).step_counter() = 1;
  }
  // A pool: its surface at y 0 over the middle, land around it at y 10.
  void pool() {
    world->add_floor(-300.0f, -300.0f, 300.0f, 300.0f, kSurface);
    world->install();
  }
  // One call is one frame. Stick and buttons are all written anew, so a press lasts a single frame
  // unless it is passed again.
  void swim(int16_t sx, int16_t sy, uint32_t pressed = 0, uint32_t held = 0) {
    partner_action(rdram).stick_x() = sx;
    partner_action(rdram).stick_y() = sy;
    partner_action(rdram).pressed_buttons() = pressed;
    partner_action(rdram).held_buttons() = held;
    run_npc_function(kSwimStep);
  }
  // The stick's yaw and speed.
  std::pair<float, float> read_stick(int16_t sx, int16_t sy) {
    partner_action(rdram).stick_x() = sx;
    partner_action(rdram).stick_y() = sy;
    constexpr addr_t kOut = 0x80660000;
    // The routine returns its two results through pointers in r4 and r5. Guest registers are 64
    // bits wide and hold 32-bit addresses sign-extended.
    ctx.r4 = recomp::sign_extend32(kOut);
    ctx.r5 = recomp::sign_extend32(kOut + 4);
    run(kReadStick);
    return {guest::load<float>(rdram, kOut), guest::load<float>(rdram, kOut + 4)};
  }
};

TEST_F(Zediru, TheStickGivesACameraRelativeYawAndAStepSpeed) {
  struct Case {
    int16_t sx, sy;
    int32_t dive;
    float speed, yaw;
  };
  // Speed goes by the stick's length: 55 gives 2 and 56 gives 4. A stick at 40,40 has length about
  // 56.6, so it is fast on the surface but held to 2 in dive mode 2. Yaw runs from 0 with the
  // stick up, through 90 at the right, to 270 at the left.
  for (const Case c : {Case{0, 0, 0, 0.0f, -1.0f}, Case{30, 0, 0, 2.0f, 90.0f}, Case{55, 0, 0, 2.0f, 90.0f},
                       Case{56, 0, 0, 4.0f, 90.0f}, Case{40, 40, 0, 4.0f, 45.0f}, Case{40, 40, 2, 2.0f, 45.0f},
                       Case{0, 60, 0, 4.0f, 0.0f}, Case{-60, 0, 0, 4.0f, 270.0f}}) {
    data::zediru_dive_mode(rdram) = c.dive;
    const auto [yaw, speed] = read_stick(c.sx, c.sy);
    EXPECT_EQ(speed, c.speed) << c.sx << "," << c.sy << " dive " << c.dive;
    // A centred stick has no direction, so its case carries -1 and the yaw is not compared.
    if (c.yaw >= 0.0f) {
      EXPECT_NEAR(yaw, c.yaw, 0.5f) << c.sx << "," << c.sy;
    }
    EXPECT_EQ(data::zediru_stick_x(rdram), static_cast<float>(c.sx));
    // The vertical axis is stored with its sign turned, unlike the horizontal one.
    EXPECT_EQ(data::zediru_stick_y(rdram), -static_cast<float>(c.sy));
  }
  // The camera's yaw turns the stick.
  data::zediru_dive_mode(rdram) = 0;
  // The camera's 45 is added to the 90 of a stick held right, giving 135.
  cameras(rdram, 0).yaw() = 45.0f;
  EXPECT_NEAR(read_stick(30, 0).first, 135.0f, 0.5f);
}

// The swimming speed and smoothed stick worked out from the rules, frame by frame.
struct SwimModel {
  float smoothed_x = 0.0f, speed = 0.0f;
  void steer(float stick, float target, float ramp) {
    // Starting or reversing moves an eighth of the stick a frame, going on the same way a
    // thirty-second. For a stick of 30 the value goes 0, 3.75, then 4.6875.
    smoothed_x += stick * smoothed_x > 0.0f ? stick / 32.0f : stick / 8.0f;
    if (stick > 0.0f && smoothed_x > stick)
      smoothed_x = stick;
    // The step is a fraction of the gap, so it shrinks as the target nears. Toward 2 with ramp 32
    // the speed goes 0, 0.0625, then about 0.123.
    float next = speed + (target - speed) / ramp;
    if (target >= speed && next > target)
      next = target;
    speed = next;
  }
  void coast() {
    // The subtraction is done in double, because the loss is a double in guest memory, and it is
    // narrowed only when stored.
    const double next = static_cast<double>(speed) - kCoastLoss;
    speed = next < 0.0 ? 0.0f : static_cast<float>(next);
    // The smoothed stick is dropped once the speed would pass below zero. Until then it is kept
    // through the coast.
    if (next < 0.0)
      smoothed_x = 0.0f;
  }
};

TEST_F(Zediru, TheSwimRampsTowardTheStickAndCoastsToAStop) {
  pool();
  npc().pos().set(0.0f, kSurface - 12.0f, 0.0f);
  SwimModel model;
  float x = 0.0f;
  for (int i = 0; i < 80; ++i) {
    swim(30, 0);
    model.steer(30.0f, 2.0f, 32.0f);
    x += model.speed;
    EXPECT_FLOAT_EQ(data::zediru_smoothed_x(rdram), model.smoothed_x) << i;
    EXPECT_FLOAT_EQ(data::zediru_swim_speed(rdram), model.speed) << i;
    EXPECT_NEAR(data::zediru_swim_yaw(rdram), 90.0f, 0.01f);
    // The allowance widens with the frame number because small position errors add up over the
    // swim.
    EXPECT_NEAR(npc().pos().x(), x, 0.05f + 0.002f * static_cast<float>(i)) << i;
    // On the surface: floating half its height below the water, at speed 3.
    EXPECT_EQ(npc().target().y(), kSurface - 12.0f);
    EXPECT_EQ(npc().move_speed(), 3.0f);
  }
  EXPECT_LT(model.speed, 2.0f) << "an r-th of the gap a frame never quite gets there";
  // Centred: the speed falls by the constant each frame, along the stored yaw, to 0.
  int coasting = 0;
  // After 80 frames the speed is about 1.84, so losing 0.05 a frame takes some 37 frames to reach
  // 0. The bound of 100 ends the loop if it does not.
  while (data::zediru_swim_speed(rdram) != 0.0f && coasting < 100) {
    swim(0, 0);
    model.coast();
    x += model.speed;
    ++coasting;
    EXPECT_FLOAT_EQ(data::zediru_swim_speed(rdram), model.speed) << coasting;
  }
  EXPECT_GT(coasting, 30) << "a slow coast, not a stop";
  EXPECT_EQ(data::zediru_smoothed_x(rdram), 0.0f);
  EXPECT_EQ(data::zediru_smoothed_y(rdram), 0.0f);
  EXPECT_NEAR(npc().pos().x(), x, 0.5f);
  EXPECT_EQ(data::zediru_dive_mode(rdram), kDiveSurface);
}

TEST_F(Zediru, TheSwimSlidesAlongAWallAndCountsTheWatersEdge) {
  // The same wall is tried as the water's edge (kind 4) and as a plain wall (kind 0). Both must
  // stop the swim, but just the first may raise the edge counter.
  for (const uint32_t kind : {4u, 0u}) {
    SetUp();
    world->add_floor(-300.0f, -300.0f, 300.0f, 300.0f, kSurface);
    world->add_wall_x(40.0f, -100.0f, 100.0f, -60.0f, 60.0f, true, kind);
    world->install();
    npc().pos().set(0.0f, -12.0f, 0.0f);
    // Starting at full speed skips the ramp. At 2 a frame the wall is reached after about 11 of
    // the 60 calls, which leaves well over 30 spent against it.
    data::zediru_swim_speed(rdram) = 2.0f;
    for (int i = 0; i < 60; ++i)
      swim(30, 0);
    // Together the two bounds keep the partner between x 20 and 23, so it neither enters the wall
    // nor stops well short of it.
    EXPECT_LT(npc().pos().x(), 40.0f - 17.0f) << "kept out of the wall by its radius";
    EXPECT_GT(npc().pos().x(), 40.0f - 20.0f) << "but pressed against it";
    if (kind == 4) {
      EXPECT_GE(data::zediru_edge_frames(rdram), 30) << "a frame a call against the water's edge";
    } else {
      EXPECT_EQ(data::zediru_edge_frames(rdram), 0);
    }
    // The wall being pushed is reported for both kinds, whether or not it counts as water's edge.
    EXPECT_GE(player_contact(rdram).pushing_wall(), 0);
    TearDown();
  }
}

TEST_F(Zediru, ADiveGoesDownTowardTwoPlayerHeightsAndRisesBackCapped) {
  pool();
  StandIn<call::test_ceiling_four_rays.address> open_above;
  npc().pos().set(0.0f, -12.0f, 0.0f);
  player().pos_y() = 4.0f;
  // The press that is also held dives in the same call.
  swim(0, 0, 0x4, 0x4);
  EXPECT_EQ(data::zediru_dive_mode(rdram), kDiving);
  EXPECT_EQ(data::zediru_dive_frames(rdram), 1);
  float base = -12.0f;
  // The goal is -76, and a dive frame covers a tenth of the way left: -12, then -18.4, then
  // -24.16. The descent slows as it goes deeper.
  const float goal = kSurface - 2.0f * 38.0f;
  base += (goal - base) * 0.1f;
  EXPECT_FLOAT_EQ(npc().target().y(), base);
  EXPECT_EQ(npc().animation(), 0x7000Au);
  EXPECT_EQ(count_calls(call::player_set_anim_held.address), 1u);
  // Held: down for 30 dive frames at most.
  int frames = 1;
  while (data::zediru_dive_mode(rdram) == kDiving && frames < 100) {
    npc().pos().y() = npc().target().y();  // the ability puts the partner at its base
    swim(0, 0, 0, 0x4);
    ++frames;
    base += (goal - base) * 0.1f;
    // The call that ends the dive has already begun to rise, so its height no longer follows the
    // descent and is left out.
    if (data::zediru_dive_mode(rdram) == kDiving) {
      EXPECT_FLOAT_EQ(npc().target().y(), base) << frames;
    }
  }
  // The count starts at 1 for the press itself, so the button was held in 29 further calls.
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(data::zediru_dive_mode(rdram), kDiveRising);
  EXPECT_EQ(data::zediru_under_water(rdram), 0) << "the player's middle stays above the surface";
  // Rising: the speed grows by the constant, and once past the cap it is 1.8. The
  // frame that ended the dive already rose once.
  float rise = static_cast<float>(0.0 + kRiseGain);
  // The model's speed starts at 0.3 for the rise already made, then goes 0.6, 0.9, 1.2, 1.5. The
  // next sum is past 1.5 and becomes 1.8, as does every later one.
  int rising = 0;
  while (data::zediru_dive_mode(rdram) == kDiveRising && rising < 100) {
    // The step is measured on the target height, because this test leaves the partner's position
    // alone while it rises.
    const float before = npc().target().y();
    swim(0, 0, 0, 0);
    ++rising;
    rise = static_cast<float>(static_cast<double>(rise) + kRiseGain);
    if (static_cast<double>(rise) > kRiseCap)
      rise = 1.8f;
    // The last frame sets the height to the floating level instead of adding a full step, so it is
    // not compared.
    if (data::zediru_dive_mode(rdram) == kDiveRising) {
      EXPECT_NEAR(npc().target().y() - before, rise, 1e-4f) << rising;
    }
  }
  EXPECT_EQ(data::zediru_dive_mode(rdram), kDiveSurface);
  EXPECT_EQ(npc().target().y(), kSurface - 12.0f);
  EXPECT_FLOAT_EQ(zediru_rise_speed(rdram), 1.8f) << "kept for the next dive";
}

TEST_F(Zediru, AShortPressStillDivesTenFramesAndDrawsThePlayerUnderWater) {
  pool();
  StandIn<call::test_ceiling_four_rays.address> open_above;
  StandIn<call::player_sprite_apply_imgfx_simple.address> player_effect;
  StandIn<call::npc_set_imgfx_params.address> partner_effect;
  npc().pos().set(0.0f, -12.0f, 0.0f);
  // The middle is at -30 + 38 / 2 = -11, below the surface at 0. In the dive test above, a player
  // at 4 has its middle at 23 and stays out of the water.
  player().pos_y() = -30.0f;  // the player's middle below the surface
  swim(0, 0, 0x4, 0x4);
  EXPECT_EQ(data::zediru_under_water(rdram), 1);
  EXPECT_EQ(player().render_mode(), 13);
  // Both the player's and the partner's effects are gathered from the recorded calls, so their
  // order among the others does not matter.
  std::vector<Call> effects_set;
  for (const Call& c : calls())
    if (c.address == call::player_sprite_apply_imgfx_simple.address || c.address == call::npc_set_imgfx_params.address)
      effects_set.push_back(c);
  ASSERT_EQ(effects_set.size(), 2u);
  for (const Call& c : effects_set) {
    EXPECT_EQ(c.a1, 4u) << "drawn under water";
    EXPECT_EQ(c.a2, 2u);
  }
  int frames = 1;
  // No button is held after the first call, so it is the minimum length that keeps the dive going:
  // that call and nine more.
  while (data::zediru_dive_mode(rdram) == kDiving && frames < 100) {
    swim(0, 0, 0, 0);  // released at once
    ++frames;
  }
  EXPECT_EQ(frames, 10);
}

TEST_F(Zediru, TheCeilingPushesTheDiverDown) {
  pool();
  StandIn<call::test_ceiling_four_rays.address> ceiling;
  // Something 20 units above the probe's start, reached within 30.
  results()[call::test_ceiling_four_rays.address] = [this](recomp_context* c) {
    // The hit's height goes out through the fourth argument, in r6's pointer. The next one is
    // passed on the stack at r29 + 16, as the MIPS calling convention places the fifth argument,
    // and points to the length.
    guest::store<float>(rdram, static_cast<addr_t>(c->r6), -40.0f);
    const addr_t length = guest::load<uint32_t>(rdram, static_cast<addr_t>(c->r29) + 16);
    guest::store<float>(rdram, length, 30.0f);
    return 1u;
  };
  npc().pos().set(0.0f, -50.0f, 0.0f);
  // Setting the mode and frame count by hand starts the test in the middle of a rise, the phase in
  // which a ceiling would be met from below.
  data::zediru_dive_mode(rdram) = kDiveRising;
  data::zediru_dive_frames(rdram) = 20;
  npc().target().y() = -50.0f;
  swim(0, 0);
  // base + (reach' + (base - y') - (H + h/2)) * 0.2 = -50 + (30 - 10 - 50) * 0.2.
  EXPECT_FLOAT_EQ(npc().target().y(), -56.0f);
  // Being pushed down from -50 to -56 does not end the rise, so the diver goes on trying to
  // surface in later calls.
  EXPECT_EQ(data::zediru_dive_mode(rdram), kDiveRising);
}

TEST_F(Zediru, TheRideStartsOnlyAtTheWatersEdgeOrWhenEnteredRiding) {
  struct Case {
    const char* name;
    int16_t contact;
    uint32_t kind;
    int32_t result, state;
  };
  // Contact -1 is no collider, 0x4001 is an entity, and 0 is the wall added below, whose kind then
  // decides. The three refusals return 1 and leave the state at 0; the water's edge returns 0 and
  // moves on to the search for water.
  for (const Case c : {Case{"nothing touched", -1, 4, 1, 0}, Case{"an entity", 0x4001, 4, 1, 0},
                       Case{"not water", 0, 0, 1, 0}, Case{"the water's edge", 0, 4, 0, kRideFindWater}}) {
    SetUp();
    world->add_wall_x(40.0f, -100.0f, 100.0f, -60.0f, 60.0f, true, c.kind);
    world->install();
    player_contact(rdram).facing_wall() = c.contact;
    calls().clear();
    EXPECT_EQ(run_script_function(kUseAbility, true), c.result) << c.name;
    EXPECT_EQ(static_cast<int32_t>(script().scratch(0).get()), c.state) << c.name;
    // The counter for this partner goes up even when the ride is refused.
    EXPECT_EQ(player_stats(rdram).partner_field_frames(7), 1) << c.name;
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0) << c.name;
    TearDown();
  }
  // A map entered riding goes straight to the ride.
  SetUp();
  pool();
  StandIn<call::player_hide_shadow.address> player_shadow;
  StandIn<call::npc_disable_shadow.address> partner_shadow;
  StandIn<call::npc_set_imgfx_params.address> partner_effect;
  // This request from the map skips the search and both jumps. It is used up by the call and reads
  // 0 afterwards, so the next use starts normally.
  game_status(rdram).steed_state() = 1;
  npc().pos().set(5.0f, -12.0f, 5.0f);
  // The partner takes over the player's running speed at this entry, which the check of 2.5 below
  // shows.
  player().run_speed() = 2.5f;
  player().flags2() = 0x400000;
  EXPECT_EQ(run_script_function(kUseAbility, true), 0);
  EXPECT_EQ(static_cast<int32_t>(script().scratch(0).get()), kRiding);
  EXPECT_EQ(data::zediru_riding(rdram), 1);
  // The player sits 16 above the partner's base: -12 + 16 = 4.
  EXPECT_EQ(player().pos_y(), 4.0f);
  EXPECT_EQ(npc().move_speed(), 2.5f);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 7);
  EXPECT_EQ(game_status(rdram).steed_state(), 0);
  EXPECT_EQ(player().flags2() & 0x400000u, 0u) << "cleared by every call";
  // Riding: the flag is set, and the partner bobs over its base height.
  std::vector<float> heights;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(run_script_function(kUseAbility, false), 0);
    EXPECT_EQ(player().flags2() & 0x400000u, 0x400000u);
    heights.push_back(npc().pos().y() - npc().target().y());
  }
  for (size_t i = 0; i < heights.size(); ++i) {
    // The bob is a triangle wave of 40 calls. The counter climbs from 1 to 20, then jumps to -19
    // and runs up to 0, and its absolute value gives the height: at most 20 * 0.125 = 2.5, and 0
    // at the fortieth call.
    int32_t bob = static_cast<int32_t>(i) + 1;
    if (bob > 20)
      bob -= 40;
    EXPECT_FLOAT_EQ(heights[i], 0.125f * static_cast<float>(std::abs(bob))) << i;
  }
}

// The player's fall onto the land past x 100 (floor at y 10), nothing below elsewhere.
void fall_onto_land(uint8_t* rdram, recomp_context* ctx) {
  // Arguments and results follow the guest's registers: the step comes in f12, the collider number
  // goes out through r5's pointer, and the new height returns in f0. A landing stops exactly at 10
  // instead of going through the floor.
  const PlayerRecord player = player_record(rdram);
  const float next = player.pos_y() + ctx->f12.fl;
  const bool lands = player.pos_x() >= 100.0f && next <= 10.0f;
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r5), lands ? 1 : -1);
  ctx->f0.fl = lands ? 10.0f : next;
}

TEST_F(Zediru, AtTheFarEdgeThePlayerJumpsToLandAndThePartnerFollows) {
  world->add_floor(-300.0f, -300.0f, 100.0f, 300.0f, kSurface);
  // The edge's number is kept to check later that the dismount found this very wall.
  const int32_t edge = world->add_wall_x(100.0f, -100.0f, 100.0f, -20.0f, 60.0f, true, 4);
  world->add_floor(100.0f, -300.0f, 300.0f, 300.0f, 10.0f);
  world->install();
  // With 1.5 the player lands past the edge and not on it: 80 + 1.5 * (100 - 80) = 110, where the
  // land's floor is.
  guest::store<double>(rdram, data::zediru_landing_scale.address, 1.5);
  StandIn<call::player_hide_shadow.address> hide;
  StandIn<call::player_show_shadow.address> show;
  StandIn<call::npc_disable_shadow.address> partner_hide;
  StandIn<call::npc_enable_shadow.address> partner_show;
  StandIn<call::npc_set_imgfx_params.address> partner_effect;
  StandIn<call::player_sprite_apply_imgfx_simple.address> player_effect;
  // The fall needs a function that really moves the player, which the recording class does not
  // provide, so this entry is saved here and put back by hand at the end.
  recomp_func_t* const original_fall = recomp::overlays::find_function(call::player_test_vertical_move.address);
  recomp::overlays::replace_function(call::player_test_vertical_move.address, &fall_onto_land);
  game_status(rdram).steed_state() = 1;
  npc().pos().set(80.0f, kSurface - 12.0f, 0.0f);
  npc().yaw() = 90.0f;
  player().pos_x() = 80.0f;
  player().pos_z() = 0.0f;
  player().input_lock_count() = 1;  // taken when the ride began
  player().action_lock_count() = 1;
  // The remaining steps are meaningful only from the riding state, so a failure here stops the
  // test.
  ASSERT_EQ(run_script_function(kUseAbility, true), 0);
  ASSERT_EQ(static_cast<int32_t>(script().scratch(0).get()), kRiding);
  // The dismount button with the water's edge right ahead.
  partner_action(rdram).pressed_buttons() = 0x4000;
  EXPECT_EQ(run_script_function(kUseAbility, false), 0);
  // The press is taken away after one call, so the jump that follows runs without new input.
  partner_action(rdram).pressed_buttons() = 0;
  EXPECT_EQ(static_cast<int32_t>(script().scratch(0).get()), kRideJumpOff);
  EXPECT_EQ(npc().wall_collider(), edge);
  // The landing point: 1.5 times the way to the edge's middle, on the land's floor.
  EXPECT_NEAR(npc().target().x(), 110.0f, 0.05f);
  EXPECT_NEAR(npc().target().y(), 10.0f, 0.01f);
  EXPECT_EQ(npc().state_timer(), 16);
  const float start_y = player().pos_y();
  // The added term spreads the height difference over the 16 steps. With 0.6 lost after each step,
  // 16 steps from this speed end 8 above the target, at 18, so the player comes down onto the land
  // from above.
  EXPECT_FLOAT_EQ(npc().vertical_speed(), 5.0f + (10.0f - start_y) / 16.0f);
  EXPECT_EQ(player().flags() & 0x400000u, 0x400000u);
  // The jump: 16 steps along +x, the height by the vertical speed until it falls to land.
  float y = start_y, v = npc().vertical_speed(), x = 80.0f;
  int jump = 0;
  while (static_cast<int32_t>(script().scratch(0).get()) != kRideClimbOut && jump < 60) {
    EXPECT_EQ(run_script_function(kUseAbility, false), 0);
    // Falling steps go through the vertical test and may land; rising ones are added freely. The
    // speed is lowered after the move, so a step uses the value from before the loss.
    if (v <= 0.0f)
      y = (x >= 100.0f && y + v <= 10.0f) ? 10.0f : y + v;
    else
      y += v;
    v -= 0.6f;
    // Sideways movement ends after 16 steps of 1.875, which reach x 110. The calls after that only
    // fall.
    if (jump < 16)
      x += 30.0f / 16.0f;
    EXPECT_NEAR(player().pos_y(), y, 1e-3f) << jump;
    EXPECT_NEAR(player().pos_x(), x, 0.1f) << jump;
    ++jump;
  }
  EXPECT_GE(jump, 17) << "16 steps, then falls on until it stands on the land";
  EXPECT_EQ(y, 10.0f);
  EXPECT_EQ(player().pos_y(), 10.0f);
  EXPECT_EQ(player().flags() & 0x400000u, 0u);
  // The partner jumps out over 17 calls, half the player's width past the landing point.
  const float reach = (110.0f - 80.0f + 12.0f) / 16.0f;
  int32_t result = 0;
  int out = 0;
  // The finishing call is counted too, because the increment runs before the result is looked at
  // again.
  for (; out < 40 && result == 0; ++out)
    result = run_script_function(kUseAbility, false);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out, 17);
  // A step is (30 + 12) / 16 = 2.625, and 17 of them end near x 124.6, one step beyond the 16 that
  // the distance was divided by.
  EXPECT_NEAR(npc().pos().x(), 80.0f + 17.0f * reach, 0.2f);
  EXPECT_EQ(data::zediru_riding(rdram), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  // Of the three bits in the mask, 0x200 must be set again and 0x40 and 0x8 cleared when the ride
  // is over.
  EXPECT_EQ(npc().flags() & 0x248u, 0x200u);
  recomp::overlays::replace_function(call::player_test_vertical_move.address, original_fall);
}

TEST_F(Zediru, ThePartnerJumpsInOverTwelveStepsAndThePlayerJumpsOnInSixteen) {
  pool();
  StandIn<call::player_hide_shadow.address> hide;
  StandIn<call::npc_disable_shadow.address> partner_hide;
  StandIn<call::npc_set_imgfx_params.address> partner_effect;
  run_script_function(kUseAbility, true);  // refused: nothing touched; sets the state word up
  // The state is set by hand, so the landing point, yaw and timer that the search for water would
  // have prepared must be supplied as well.
  script().scratch(0) = kRideJumpIn;
  npc().pos().set(-20.0f, 0.0f, 0.0f);
  npc().target().set(28.0f, -12.0f, 0.0f);
  npc().yaw() = 90.0f;
  npc().state_timer() = 12;
  player().pos_x() = -12.0f;
  player().pos_y() = 0.0f;
  float x = -20.0f;
  // Moving the distance left divided by the steps left gives equal steps: 48 / 12 = 4, then 44 /
  // 11 = 4, and so on until the last one lands exactly on 28.
  for (int n = 12; n >= 1; --n) {
    // Clearing the record for each step lets the sound be tied to one particular step.
    calls().clear();
    EXPECT_EQ(run_script_function(kUseAbility, false), 0);
    x += (28.0f - x) / static_cast<float>(n);
    EXPECT_NEAR(npc().pos().x(), x, 1e-3f) << n;
    EXPECT_EQ(count_calls(call::sound_start_at_npc.address), n == 3 ? 1u : 0u) << "the jump sound as 2 steps are left";
  }
  EXPECT_EQ(static_cast<int32_t>(script().scratch(0).get()), 22);
  EXPECT_EQ(npc().state_timer(), 16);
  EXPECT_EQ(npc().collision_mask(), 0x10000u);
  // The player has 40 to cover, from -12 to the partner at 28, in 16 steps of 2.5.
  const float speed = 40.0f / 16.0f;
  EXPECT_FLOAT_EQ(npc().move_speed(), speed);
  // 5 - 12 / 16 = 4.25, less than a level jump would get, because the partner's base is below the
  // player.
  EXPECT_FLOAT_EQ(npc().vertical_speed(), 5.0f + (-12.0f - 0.0f) / 16.0f);
  float y = 0.0f, v = npc().vertical_speed();
  int jumps = 0;
  while (static_cast<int32_t>(script().scratch(0).get()) != kRiding && jumps < 40) {
    EXPECT_EQ(run_script_function(kUseAbility, false), 0);
    y += v;
    v -= 0.6f;
    ++jumps;
    // The landing call puts the player straight on the partner's back, off the arc, so the model
    // no longer applies.
    if (static_cast<int32_t>(script().scratch(0).get()) != kRiding) {
      EXPECT_NEAR(player().pos_y(), y, 1e-3f) << jumps;
      EXPECT_NEAR(player().pos_x(), -12.0f + speed * static_cast<float>(jumps), 0.05f) << jumps;
    }
  }
  EXPECT_EQ(jumps, 17) << "16 steps and the landing";
  EXPECT_EQ(player().pos_x(), npc().pos().x()) << "on the partner's back";
  EXPECT_EQ(data::zediru_riding(rdram), 0) << "set only where the ride began";
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 7);
  EXPECT_EQ(npc().move_speed(), 3.0f);
}

TEST_F(Zediru, BeginRideCarriesThePlayerOnTheBackForTwentyFiveFrames) {
  constexpr addr_t kBeginRide = 0x802BFAB8;
  // The same swim is run twice: once handing over to a lasting ride, once ending with the player
  // free again.
  for (const int32_t keep_riding : {1, 0}) {
    SetUp();
    pool();
    StandIn<call::player_hide_shadow.address> hide;
    StandIn<call::npc_disable_shadow.address> partner_hide;
    results()[call::find_npc_by_id.address] = [](recomp_context*) { return static_cast<uint32_t>(kNpc); };
    player().pos_x() = 10.0f;
    player().pos_y() = 3.0f;
    player().pos_z() = 0.0f;
    player().sprite_rotation() = 0.0f;
    script().localWords(1) = 110;  // the point it swims toward: +x
    script().localWords(3) = 0;
    script().localWords(12) = keep_riding;
    EXPECT_EQ(run_script_function(kBeginRide, true), 0);
    EXPECT_EQ(game_status(rdram).steed_state(), 1);
    EXPECT_EQ(player().input_lock_count(), 1);
    EXPECT_EQ(player().action_lock_count(), 1);
    EXPECT_EQ(npc().pos().y(), kSurface - 12.0f) << "floating half its height under the surface found";
    EXPECT_NEAR(npc().yaw(), 90.0f, 0.01f);
    // A swim that does not lead into a ride first stops the partner's ability; one that does
    // leaves it alone.
    EXPECT_EQ(count_calls(call::partner_stop_ability.address), keep_riding != 0 ? 0u : 1u);
    if (keep_riding != 0) {
      EXPECT_EQ(npc().facing_target(), 90);
      EXPECT_EQ(npc().facing_side(), 1);
    }
    int32_t result = 0;
    int frames = 0;
    // The starting call above is not counted, so the result 2 comes on the twenty-fifth call after
    // it.
    for (; frames < 40 && result == 0; ++frames)
      result = run_script_function(kBeginRide, false);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(frames, 25);
    // 25 frames at speed 3 carry the partner from 10 to 85. It stops by time and not by arrival,
    // since the point it heads for is at 110.
    EXPECT_NEAR(npc().pos().x(), 10.0f + 25.0f * 3.0f, 0.5f);
    EXPECT_EQ(player().pos_x(), npc().pos().x()) << "on the partner's back";
    EXPECT_EQ(player().pos_y(), npc().pos().y() + 16.0f);
    // To keep riding, the partner's ability is asked for again at the end, and the lock stays on
    // so that the player is not free in between.
    EXPECT_EQ(count_calls(call::partner_try_use_ability.address), keep_riding == 1 ? 1u : 0u);
    EXPECT_EQ(player().input_lock_count(), keep_riding == 1 ? 1 : 0) << "kept for the ride, or given back";
    TearDown();
  }
}

TEST_F(Zediru, ABattleDuringTheRideSavesThePartnerAndAsksForTheRideAgain) {
  // Without a ride, the pair of battle calls records the partner's number, 7, and does nothing
  // else: the sub flag stays 0, so there is nothing to resume.
  run_npc_function(kPreBattle);
  EXPECT_TRUE(calls().empty()) << "not riding";
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 7);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
  run_npc_function(kPostBattle);
  EXPECT_TRUE(calls().empty());
  data::zediru_riding(rdram) = 1;
  npc().pos().set(1.0f, 2.0f, 3.0f);
  npc().animation() = 0x7000A;
  player().input_lock_count() = 1;
  // The ride holds both locks. They have to be back at 0 for the battle, since the ride requested
  // afterwards starts anew.
  player().action_lock_count() = 1;
  run_npc_function(kPreBattle);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 1);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  // Position and animation are overwritten as a battle might, so the values checked below can only
  // come from what was saved before it.
  npc().pos().set(9.0f, 9.0f, 9.0f);
  npc().animation() = 0;
  // The calls made before the battle are dropped, so the last check sees those of the return
  // alone: one request to use the ability.
  calls().clear();
  run_npc_function(kPostBattle);
  EXPECT_EQ(npc().pos().x(), 1.0f);
  EXPECT_EQ(npc().pos().z(), 3.0f);
  EXPECT_EQ(npc().animation(), 0x7000Au);
  EXPECT_EQ(called_addresses(), (std::vector<uint32_t>{call::partner_try_use_ability.address}));
}

}  // namespace
}  // namespace zediru_test
}  // namespace game::partner_testing

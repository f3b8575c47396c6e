// The gathering hearts (effect 0x66) spawned through the effect system from its overlay on
// a test cartridge: the 25 pictures placed round the circle with their heights and tilts,
// each waiting its turn, growing in, gathering and (kind 0) waiting for the last, swirling
// and bursting, then vanishing into a rising pulse (effect 0x69) in dark red; the pulse of
// the scales, the end request's 64 frames, and the draw of the pictures still shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/gathering_hearts.h"
#include "effect_overlays/rising_pulse.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace gathering_hearts_test {
namespace {

// The overlay's data on this cartridge.
const std::vector<uint8_t> kPulse = {100, 110, 120, 130, 120, 110, 100};
const std::vector<uint8_t> kGrow = {10, 20, 30, 40, 60, 80, 90, 100};
constexpr double kUnit = 0.01, kDamping = 0.5, kPull = -1.0, kTiltDecay = 0.5;
constexpr float kOx = 100.0f, kOy = 0.0f, kOz = -50.0f;
constexpr guest::addr_t kFacing = 0x80410000;

std::vector<uint8_t> ramp(size_t n, uint8_t step) {
  std::vector<uint8_t> out;
  for (size_t k = 0; k + 1 < n; ++k)
    out.push_back(static_cast<uint8_t>(k * step));
  out.push_back(100);
  return out;
}
const std::vector<uint8_t> kGather = ramp(15, 7), kGatherFast = ramp(20, 5);
std::vector<uint8_t> swirl() {
  std::vector<uint8_t> out;
  for (int k = 0; k < 70; ++k)
    out.push_back(static_cast<uint8_t>(100 - k));
  return out;
}
int8_t height(int32_t i) { return static_cast<int8_t>(i - 12); }
// Picture i's place round the circle: 1080 i / 25 whole degrees.
float angle(int32_t i) { return static_cast<float>((1080 * i) / 25); }

class GatheringHearts : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kGatheringHeartsEffectId, kGatheringHeartsSection.value, 0xE00CC000,
                  call::brute_heart_attack_main.address);
    overlay_bytes(data::brute_heart_attack_pulse.address, kPulse);
    overlay_bytes(data::brute_heart_attack_grow.address, kGrow);
    overlay_bytes(data::brute_heart_attack_gather.address, kGather);
    overlay_bytes(data::brute_heart_attack_gather_fast.address, kGatherFast);
    overlay_bytes(data::brute_heart_attack_swirl.address, swirl());
    std::vector<uint8_t> heights;
    for (int32_t i = 0; i < kGatheringHearts; ++i)
      heights.push_back(static_cast<uint8_t>(height(i)));
    overlay_bytes(data::brute_heart_attack_heights.address, heights);
    overlay_double(data::brute_heart_attack_unit.address, kUnit);
    overlay_double(data::brute_heart_attack_damping.address, kDamping);
    overlay_double(data::brute_heart_attack_pull.address, kPull);
    overlay_double(data::brute_heart_attack_tilt_decay.address, kTiltDecay);
    // The rising pulse the pictures leave, standing still at size 0.
    place_started_overlay(kRisingPulseEffectId, kRisingPulseSection.value, 0xE00D2000, call::effect_69_main.address);
    started_overlay_word(data::effect_69_rise.address, 0);
    started_overlay_word(data::effect_69_rise.address + 4, 0);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t kind, int32_t duration) {
    return EffectObject(rdram, effects::spawn_brute_heart_attack(rdram, kind, kOx, kOy, kOz, 2.0f, duration));
  }
  BruteHeartAttackPart part(EffectObject effect) const { return effect_part<BruteHeartAttackPart>(rdram, effect, 0); }
  float pulse(int32_t age) const { return static_cast<float>(kPulse[static_cast<size_t>(age % 7)]) * 0.01f; }
  float table(uint8_t entry) const { return static_cast<float>(entry * kUnit); }
};

TEST_F(GatheringHearts, TheEntryPlacesThePicturesRoundTheCircle) {
  const EffectObject effect = spawn(0, 0);
  ASSERT_EQ(effect.address(), spawned().address());
  EXPECT_EQ(effect.effect_id(), kGatheringHeartsEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  const BruteHeartAttackPart h = part(effect);
  EXPECT_EQ(h.kind(), 0);
  EXPECT_EQ(h.x(), kOx);
  EXPECT_EQ(h.y(), kOy);
  EXPECT_EQ(h.z(), kOz);
  EXPECT_EQ(h.time_left(), 1000);
  EXPECT_EQ(h.age(), 0);
  EXPECT_EQ(h.prim_rgb(0), 70);
  EXPECT_EQ(h.prim_rgb(1), 180);
  EXPECT_EQ(h.prim_rgb(2), 120);
  EXPECT_EQ(h.alpha(), 255);
  EXPECT_EQ(h.scale(), 2.0f);
  EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(25, 359));
  // Pictures 1 and 24 lie at 43 and 1036 degrees (the quotients truncate).
  EXPECT_EQ(angle(1), 43.0f);
  EXPECT_EQ(angle(24), 1036.0f);
  for (int32_t n : {0, 1, 5, 24}) {
    SCOPED_TRACE(n);
    const auto i = static_cast<uint32_t>(n);
    const float sn = sin_deg(angle(n)), cs = cos_deg(angle(n));
    EXPECT_EQ(h.start_x(i), 120.0f * sn);
    EXPECT_EQ(h.start_y(i), static_cast<float>(8 * height(n) + 40));
    EXPECT_EQ(h.start_z(i), 120.0f * cs);
    EXPECT_EQ(h.gather_x(i), 15.0f * sn);
    EXPECT_EQ(h.gather_y(i), static_cast<float>(height(n) + 10));
    EXPECT_EQ(h.gather_z(i), 15.0f * cs);
    EXPECT_EQ(h.tilt(i), static_cast<float>(n - 1)) << "the scripted 179 + n, less 180";
    EXPECT_EQ(h.turn(i), 0.0f);
    EXPECT_EQ(h.burst_y(i), 0.0f);
    EXPECT_EQ(h.delay(i), 2 * n + 1);
    EXPECT_EQ(h.state(i), kHeartWaiting);
    EXPECT_EQ(h.counter(i), 0);
  }
  EXPECT_EQ(h.start_y(0), -56.0f);
  EXPECT_EQ(h.gather_y(24), 22.0f);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::brute_heart_attack_update.address);
  EXPECT_EQ(slot.render_world(), call::brute_heart_attack_render.address);
}

TEST_F(GatheringHearts, KindZeroGrowsGathersWaitsSwirlsBurstsAndLeavesPulses) {
  const EffectObject effect = spawn(0, 0);
  const BruteHeartAttackPart h = part(effect);
  step();
  EXPECT_EQ(h.state(0), kHeartWaiting);
  EXPECT_EQ(h.delay(0), 0);
  EXPECT_EQ(h.pos_x(0), h.start_x(0));
  EXPECT_EQ(h.pos_y(0), h.start_y(0));
  EXPECT_EQ(h.scale_y(0), pulse(1)) << "1.1 while waiting";
  EXPECT_EQ(h.scale_x(0), 2.0f - pulse(1));
  EXPECT_EQ(h.delay(1), 2);
  step();  // update 2: picture 0 grows in
  EXPECT_EQ(h.state(0), kHeartGrowing);
  EXPECT_EQ(h.counter(0), 1);
  EXPECT_EQ(h.scale_x(0), table(kGrow[0]));
  EXPECT_EQ(h.scale_y(0), table(kGrow[0]));
  EXPECT_EQ(h.state(1), kHeartWaiting);
  step(2);  // update 4: picture 1 enters in its (2 i + 2)-th update
  EXPECT_EQ(h.state(1), kHeartGrowing);
  EXPECT_EQ(h.scale_x(0), table(kGrow[2]));
  step(5);  // update 9: picture 0 has grown in
  EXPECT_EQ(h.state(0), kHeartGathering);
  EXPECT_EQ(h.counter(0), 0);
  EXPECT_EQ(h.scale_x(0), 1.0f);
  step(8);  // update 17: the eighth pull, 0.49 of the way
  EXPECT_EQ(h.counter(0), 8);
  const float t = table(kGather[7]);
  EXPECT_EQ(h.pos_x(5), h.start_x(5));
  EXPECT_EQ(h.pos_x(0), h.start_x(0) + (h.gather_x(0) - h.start_x(0)) * t);
  EXPECT_EQ(h.pos_y(0), h.start_y(0) + (h.gather_y(0) - h.start_y(0)) * t);
  EXPECT_EQ(h.pos_z(0), h.start_z(0) + (h.gather_z(0) - h.start_z(0)) * t);
  step(7);  // update 24: at the gather point, waiting
  EXPECT_EQ(h.state(0), kHeartWaitingForAll);
  EXPECT_NEAR(h.pos_z(0), 15.0f, 1e-4f);
  EXPECT_NEAR(h.pos_y(0), -2.0f, 1e-4f);
  step(6);  // update 30: waiting pictures pulse
  EXPECT_EQ(h.scale_y(0), pulse(30));
  EXPECT_EQ(h.scale_x(0), 2.0f - pulse(30));
  step(42);  // update 72: the last has gathered, nobody swirls yet
  EXPECT_EQ(h.state(24), kHeartWaitingForAll);
  for (uint32_t i = 0; i < 24; ++i)
    ASSERT_EQ(h.state(i), kHeartWaitingForAll) << i;
  step();  // update 73: the last sets all swirling
  for (uint32_t i = 0; i < kGatheringHearts; ++i)
    ASSERT_EQ(h.state(i), kHeartSwirling) << i;
  EXPECT_EQ(h.counter(0), 0);
  step();  // update 74: the swirl's first entry 1.0 leaves each at radius 15 on its angle
  EXPECT_NEAR(h.pos_x(5), 15.0f * sin_deg(216.0f), 1e-4f);
  EXPECT_NEAR(h.pos_z(5), 15.0f * cos_deg(216.0f), 1e-4f);
  EXPECT_EQ(h.pos_y(5), 3.0f) << "its height -7, plus 10";
  step();  // update 75: entry 0.99 winds picture 5 on by 0.01 x 540 x cos 36
  {
    const float s = table(99);
    const auto phi = static_cast<float>(216.0 + (1.0 - s) * 540.0 * cos_deg(36.0f));
    const float r = (15.0f / s) / s;
    EXPECT_EQ(h.pos_x(5), r * sin_deg(phi));
    EXPECT_EQ(h.pos_z(5), cos_deg(phi) * r);
    EXPECT_NEAR(phi, 220.37f, 1e-2f);
  }
  step(68);  // update 143: the burst starts at half the gather point
  EXPECT_EQ(h.state(3), kHeartBursting);
  EXPECT_EQ(h.burst_x(3), static_cast<float>(0.5 * h.gather_x(3)));
  EXPECT_EQ(h.burst_y(3), static_cast<float>(0.5 * h.gather_y(3)));
  const float x = h.pos_x(3), y = h.pos_y(3), vx = h.burst_x(3), vy = h.burst_y(3), tilt = h.tilt(3);
  step();  // update 144
  EXPECT_EQ(h.pos_x(3), x + vx);
  EXPECT_EQ(h.pos_y(3), y + vy);
  EXPECT_EQ(h.burst_x(3), vx * 0.5f);
  EXPECT_EQ(h.burst_y(3), vy * 0.5f - 1.0f);
  EXPECT_EQ(h.tilt(3), tilt * 0.5f);
  step(16);  // update 160
  EXPECT_EQ(h.state(3), kHeartVanishing);
  EXPECT_TRUE(instances_of(kRisingPulseEffectId).empty());
  const float px = h.pos_x(7), py = h.pos_y(7), pz = h.pos_z(7);
  step();  // update 161: every picture leaves a pulse where it was
  for (uint32_t i = 0; i < kGatheringHearts; ++i)
    ASSERT_EQ(h.state(i), kHeartGone) << i;
  const std::vector<EffectObject> pulses = instances_of(kRisingPulseEffectId);
  ASSERT_EQ(pulses.size(), 25u);
  const Effect69Part seventh = effect_part<Effect69Part>(rdram, pulses[7], 0);
  EXPECT_EQ(seventh.kind(), 0);
  EXPECT_EQ(seventh.x(), kOx + px);
  EXPECT_EQ(seventh.y(), kOy + py);
  EXPECT_EQ(seventh.z(), kOz + pz);
  EXPECT_EQ(seventh.scale(), 1.0f);
  EXPECT_LE(seventh.time_left(), 16);
  EXPECT_GE(seventh.time_left(), 15);
  EXPECT_EQ(seventh.env_rgb(0), 100);
  EXPECT_EQ(seventh.env_rgb(1), 0);
  EXPECT_EQ(seventh.env_rgb(2), 0);
  EXPECT_EQ(seventh.prim_rgb(0), 255);
  step();
  EXPECT_EQ(instances_of(kRisingPulseEffectId).size(), 25u) << "gone pictures stay gone";
  EXPECT_TRUE(live(effect));
}

TEST_F(GatheringHearts, OtherKindsGatherOverTwentyFramesAndBurstAtOnce) {
  const EffectObject effect = spawn(1, 0);
  const BruteHeartAttackPart h = part(effect);
  step(9);
  EXPECT_EQ(h.state(0), kHeartGatheringFast);
  step(10);  // update 19: the tenth pull, 0.45 of the way
  const float t = table(kGatherFast[9]);
  EXPECT_EQ(h.pos_x(0), h.start_x(0) + (h.gather_x(0) - h.start_x(0)) * t);
  EXPECT_EQ(h.scale_x(0), 1.0f);
  step(10);  // update 29
  EXPECT_EQ(h.state(0), kHeartBursting);
  EXPECT_EQ(h.counter(0), 0);
  EXPECT_EQ(h.burst_z(0), static_cast<float>(0.5 * h.gather_z(0)));
  EXPECT_EQ(h.state(1), kHeartGatheringFast) << "no waiting for the others";
  step(17);  // update 46
  EXPECT_EQ(h.state(0), kHeartVanishing);
  EXPECT_TRUE(instances_of(kRisingPulseEffectId).empty());
  step();
  EXPECT_EQ(instances_of(kRisingPulseEffectId).size(), 1u);
  EXPECT_EQ(h.state(0), kHeartGone);
}

TEST_F(GatheringHearts, ItLivesItsDurationOrSixtyFourFramesAfterTheEndRequest) {
  const EffectObject timed = spawn(0, 30);
  step(30);
  EXPECT_TRUE(live(timed));
  step();
  EXPECT_FALSE(live(timed));

  const EffectObject held = spawn(0, 0);
  step(20);
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(part(held).time_left(), 63);
  step(63);
  EXPECT_TRUE(live(held));
  step();
  EXPECT_FALSE(live(held));
}

TEST_F(GatheringHearts, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(0, 0);
  const DrawQueueEntry entry = call::brute_heart_attack_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::brute_heart_attack_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// Pictures waiting (state 0) and gone (state 7) are not drawn; the others each get their
// matrix, the camera's facing matrix and the picture.
TEST_F(GatheringHearts, TheDrawShowsThePicturesThatAreNeitherWaitingNorGone) {
  const EffectObject effect = spawn(0, 0);
  const BruteHeartAttackPart h = part(effect);
  for (uint32_t i = 0; i < kGatheringHearts; ++i)
    h.state(i) = i == 2 ? kHeartGrowing : i == 9 ? kHeartBursting : i == 11 ? kHeartGone : kHeartWaiting;
  h.alpha() = 0x1F0;
  h.pos_x(2) = 1.0f;
  h.pos_y(2) = 2.0f;
  h.pos_z(2) = 3.0f;
  h.tilt(2) = 90.0f;
  h.scale_x(2) = 2.0f;
  h.scale_y(2) = 0.5f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::brute_heart_attack_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0x46B478F0});
  expected.push_back({0xFB000000, 0});
  expected.push_back({0xDE000000, 0x09000400});
  for (uint32_t k = 1; k <= 2; ++k) {
    expected.push_back({0xDA380000, matrix_slot(k)});
    expected.push_back({0xDA380001, kFacing});
    expected.push_back({0xDE000000, 0x09000518});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  // The effect: scaled by 2 about the origin.
  const FixedMatrix whole(rdram, matrix_slot(0));
  EXPECT_NEAR(whole.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(whole.element(1, 1), 2.0f, 1e-3f);
  EXPECT_EQ(whole.element(3, 0), kOx);
  EXPECT_EQ(whole.element(3, 2), kOz);
  // Picture 2: squashed (2 across, 0.5 up), a quarter turn about z, at its place.
  const FixedMatrix m(rdram, matrix_slot(1));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 0), -0.5f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), 3.0f, 1e-3f);
}

TEST_F(GatheringHearts, TheWorldPassShowsEachPictureOnceItHasEntered) {
  spawn(0, 0);
  step(4);  // pictures 0 and 1 have entered
  size_t pictures = 0;
  for (const gbi::Command& c : draw_frame())
    pictures += c == gbi::Command{0xDE000000, 0x09000518} ? 1 : 0;
  EXPECT_EQ(pictures, 2u);
}

}  // namespace
}  // namespace gathering_hearts_test
}  // namespace game

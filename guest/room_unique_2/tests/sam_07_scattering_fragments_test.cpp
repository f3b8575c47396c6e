// Room sam_07 with its section resident: the 55 fragments set up from scripted random
// numbers, their flight and spin frame by frame against the player's height, the frame
// the last one falls in, and the wait on the player's colliders. The host's trigonometry
// stands in for the game's tables; stand-ins give the block, the models and the numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "data/system_library.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/sam_07_scattering_fragments.h"

namespace game {
namespace sam_07_scattering_fragments_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kBlock = 0x80330000, kModels = 0x80340000;
constexpr double kRadians = 3.14159265358979323846 / 180.0;

std::vector<int32_t> asked;  // the bounds of the random numbers, in order
std::vector<addr_t> freed;
addr_t alloc(guest::Rdram, uint32_t size) {
  EXPECT_EQ(size, 7040u);
  return kBlock;
}
int32_t release(guest::Rdram, addr_t block) {
  freed.push_back(block);
  return 0;
}
// Fragment 0 draws speeds 0, 5, -10, a throw of 5, speed 4 and heading 90; every other
// one no spin, a throw of 10, speed 1 and heading 0.
int32_t random(guest::Rdram, int32_t n) {
  asked.push_back(n);
  if (asked.size() <= 6) {
    constexpr int32_t kFirst[] = {10, 15, 0, 0, 3, 90};
    return kFirst[asked.size() - 1];
  }
  return n == 20 ? 10 : n == 5 ? 5 : 0;
}
int32_t index_for_id(guest::Rdram, int32_t id) { return id - 100; }
Model lookup(guest::Rdram rdram, int32_t index) { return Model(rdram, kModels + Model::kSize * index); }
void move_point(guest::Rdram rdram, addr_t x, addr_t z, float d, float h) {
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + d * static_cast<float>(std::sin(h * kRadians)));
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) - d * static_cast<float>(std::cos(h * kRadians)));
}
float sine(guest::Rdram, float r) { return static_cast<float>(std::sin(static_cast<double>(r))); }
float cosine(guest::Rdram, float r) { return static_cast<float>(std::cos(static_cast<double>(r))); }

class Sam07Fragments : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kSam07Section.value));
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::random_number.address, &guest::entry<&random>);
    replace_function(call::model_index_for_id.address, &guest::entry<&index_for_id>);
    replace_function(call::model_lookup.address, &guest::entry<&lookup>);
    replace_function(call::move_point_by_heading.address, &guest::entry<&move_point>);
    replace_function(call::sine_radians.address, &guest::entry<&sine>);
    replace_function(call::cosine_radians.address, &guest::entry<&cosine>);
    asked.clear();
    freed.clear();
    for (int k = 0; k < 55; ++k) {
      data::sam_07_fragment_models(rdram, k) = 100 + k;
      const Model m = lookup(rdram, k);
      m.flags() = 0x0001;
      m.center().x() = static_cast<float>(k);
      m.center().y() = 10.0f;
      m.center().z() = static_cast<float>(-k);
      for (int i = 0; i < 16; ++i)
        m.transform().entry(i) = i % 5 == 0 ? 1.0f : 0.0f;
    }
  }
  int32_t call(addr_t native, bool initial, std::vector<int32_t> words = {}) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(Sam07Fragments, TheFragmentsFlySpinAndFallUntilTheLastHasDropped) {
  player_record(rdram).pos_y() = 0.0f;
  EXPECT_EQ(call(call::sam_07_ScatterFragments.address, true), 0);
  EXPECT_EQ(script.scratch(0), kBlock);
  EXPECT_EQ((std::vector<int32_t>(asked.begin(), asked.begin() + 6)), (std::vector<int32_t>{20, 20, 20, 5, 3, 360}));
  EXPECT_EQ(asked.size(), 55u * 6u);
  // The first frame already moved: x + 4 along heading 90, the throw of 5 rising 4.
  const ScatterFragmentRecord f0(rdram, kBlock);
  EXPECT_NEAR(f0.pos().x(), 4.0f, 1e-5);
  EXPECT_EQ(f0.pos().y(), 14.0f);
  EXPECT_EQ(f0.vertical_speed(), 4.0f);
  EXPECT_EQ(f0.rotation().y(), 5.0f);
  EXPECT_EQ(f0.rotation().z(), 350.0f);  // -10 wrapped
  EXPECT_EQ(f0.start().x(), 0.0f);
  const Model m0 = lookup(rdram, 0);
  EXPECT_EQ(m0.flags(), 0x1401);
  // Translation last: the moved distance; the spin in the 3x3 part.
  EXPECT_NEAR(m0.transform().m(3, 0), 4.0f, 1e-5);
  EXPECT_NEAR(m0.transform().m(3, 1), 4.0f, 1e-5);
  EXPECT_NEAR(m0.transform().m(3, 2), 0.0f, 1e-5);
  // Rz(350) x Ry(5) x-row: (cos 350 cos 5, sin 350, -cos 350 sin 5) as rows turn points.
  EXPECT_NEAR(std::fabs(m0.transform().m(0, 0)), std::cos(350 * kRadians) * std::cos(5 * kRadians), 1e-5);
  EXPECT_NEAR(std::fabs(m0.transform().m(0, 1)), std::fabs(std::sin(350 * kRadians)), 1e-5);
  // Fragment 7 does not spin: its matrix is the saved one moved by (0, 9, -1 * 0).
  const Model m7 = lookup(rdram, 7);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m7.transform().m(r, c), r == c ? 1.0f : 0.0f, 1e-6);
  EXPECT_NEAR(m7.transform().m(3, 1), 9.0f, 1e-6);
  EXPECT_NEAR(m7.transform().m(3, 2), -1.0f, 1e-6);  // heading 0: z - 1

  // Fragment 0 falls below -150 in frame 23 (10 + 5n - n(n + 1) / 2 = -151), the others in
  // frame 30 (10 + 10n - n(n + 1) / 2 = -155); the burst ends in that frame.
  for (int frame = 2; frame <= 29; ++frame) {
    ASSERT_EQ(call(call::sam_07_ScatterFragments.address, false), 0) << frame;
    EXPECT_EQ(script.scratch(1), frame >= 23 ? 1u : 0u) << frame;
  }
  EXPECT_EQ(f0.state(), 101);
  EXPECT_NEAR(f0.pos().x(), 92.0f, 1e-3);  // stopped at 23 steps of 4
  EXPECT_EQ(f0.rotation().y(), 145.0f);    // but still spinning
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(call(call::sam_07_ScatterFragments.address, false), 2);
  EXPECT_EQ(script.scratch(1), 55u);
  EXPECT_EQ(freed, std::vector<addr_t>{kBlock});
  EXPECT_EQ(f0.rotation().y(), 150.0f);
}

TEST_F(Sam07Fragments, TheWaitHoldsOnEitherColliderInStates14And16) {
  struct Case {
    int16_t under;
    int32_t a, b;
    int8_t state;
    int32_t result;
  };
  const Case cases[] = {{5, 5, 9, 14, 0}, {9, 5, 9, 16, 0}, {5, 5, 9, 15, 2},
                        {7, 5, 9, 14, 2}, {5, 5, 5, 16, 0}, {-1, 5, 9, 14, 2}};
  for (const Case& c : cases) {
    player_contact(rdram).floor_collider() = c.under;
    player_record(rdram).action_state() = c.state;
    EXPECT_EQ(call(call::sam_07_HoldWhileOnColliders.address, true, {c.a, c.b}), c.result)
        << c.under << " " << int{c.state};
  }
}

}  // namespace
}  // namespace sam_07_scattering_fragments_test
}  // namespace game

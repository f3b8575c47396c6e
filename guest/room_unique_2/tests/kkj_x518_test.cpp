// Room kkj_x518's orbits, hooks and animated model, and room x519's flag hook, through
// the lookup with the room resident: the NPC lookup, the hook registration and the
// animator queue are stand-ins; the positions are worked out with the host's
// trigonometry from the orbits' rules (to the game table's precision).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/player_reflections.h"

namespace game {
namespace kkj_x518_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArray = 0x80320400, kNpc0 = 0x80330000, kPartner = 0x80331000;

bool present = true;
std::vector<std::string> log;
std::string text(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  if (!present)
    return NpcRecord(rdram, 0);
  EXPECT_TRUE(id == 0 || id == -4) << id;
  return NpcRecord(rdram, id == 0 ? kNpc0 : kPartner);
}
int32_t add_world(guest::Rdram, addr_t update, addr_t draw) {
  log.push_back(text("hook %08X %08X", update, draw));
  return 7;
}
void queue_animator(guest::Rdram rdram, int32_t id, addr_t transform) {
  log.push_back(text("animator %d", id));
  for (uint32_t i = 0; i < 16; ++i)
    log.push_back(text("%08X", guest::load<uint32_t>(rdram, transform + 4 * i)));
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

class KkjX518 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kKkjX518Section.value));
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_npc>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_world>);
    replace_function(call::animators_queue_render.address, &guest::entry<&queue_animator>);
    log.clear();
    present = true;
    script.arrayAddress() = kArray;
  }
  int32_t run_native(addr_t native) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc0{rdram, kNpc0}, partner{rdram, kPartner};
};

// NPC 0 at (100, -100): 100 out along +x from (0, -100); one step turns it to
// (100 cos 1, -100 - 100 sin 1).
TEST_F(KkjX518, NpcZeroStepsOneDegreeAboutItsCentreOnlyOnFloorFive) {
  for (const int16_t floor : {5, 4, -1}) {
    npc0.pos().x() = 100.0f;
    npc0.pos().y() = 3.0f;
    npc0.pos().z() = -100.0f;
    npc0.floor_collider() = floor;
    EXPECT_EQ(run_native(call::kkj_x518_OrbitNpc0Step.address), 2);
    EXPECT_NEAR(npc0.pos().x(), floor == 5 ? 100.0 * std::cos(radians(1)) : 100.0, 0.1) << floor;
    EXPECT_NEAR(npc0.pos().z(), floor == 5 ? -100.0 - 100.0 * std::sin(radians(1)) : -100.0, 0.1) << floor;
    EXPECT_EQ(npc0.pos().y(), 3.0f);
  }
  present = false;
  EXPECT_EQ(run_native(call::kkj_x518_OrbitNpc0Step.address), 2);
}

// The point at d degrees of the circle of radius r about (-250, -100):
// (-250 + r cos d, -100 - r sin d).
TEST_F(KkjX518, ThePartnerIsCarriedFromTheLastDegreesPointToTheNext) {
  struct Case {
    double r;
    int32_t v;
  };
  for (const Case c : {Case{100.0, 30}, Case{60.0, 0}, Case{40.0, 200}, Case{0.0, 45}}) {
    partner.pos().x() = static_cast<float>(-250.0 + c.r * std::cos(radians(c.v - 1)));
    partner.pos().z() = static_cast<float>(-100.0 - c.r * std::sin(radians(c.v - 1)));
    script.localWords(0) = c.v;
    EXPECT_EQ(run_native(call::kkj_x518_OrbitNpcToAngle.address), 2);
    EXPECT_NEAR(partner.pos().x(), -250.0 + c.r * std::cos(radians(c.v)), 0.1) << c.v;
    EXPECT_NEAR(partner.pos().z(), -100.0 - c.r * std::sin(radians(c.v)), 0.1) << c.v;
  }
  present = false;
  EXPECT_EQ(run_native(call::kkj_x518_OrbitNpcToAngle.address), 2);
}

TEST_F(KkjX518, TheFlagHookKeepsThePartnersFlags) {
  partner.flags() = 0x1;
  EXPECT_EQ(run_native(call::kkj_x518_AddNpcFlagHook.address), 2);
  EXPECT_EQ(log, std::vector<std::string>{text("hook %08X 00000000", call::kkj_x518_set_npc_flags.address)});
  EXPECT_EQ(guest::load<int32_t>(rdram, kArray + 4), 7);
  EXPECT_EQ(partner.flags(), 0xA0001u);
  partner.flags() = 0x1;
  guest::call_pointer<void()>(rdram, call::kkj_x518_set_npc_flags.address);
  EXPECT_EQ(partner.flags(), 0xA0001u);
  present = false;
  guest::call_pointer<void()>(rdram, call::kkj_x518_set_npc_flags.address);
  EXPECT_EQ(run_native(call::kkj_x518_AddNpcFlagHook.address), 2);
}

// The animator hook: the room's copy of the shared animator update, and the draw of the
// animator at (-484, 25, -40): a fixed-point translation, integer halfwords
// (-484 = 0xFE1C, 25, -40 = 0xFFD8, 1) in its fourth row, no fractions.
TEST_F(KkjX518, TheAnimatorIsDrawnAtItsFixedPlace) {
  EXPECT_EQ(run_native(call::kkj_x518_AddAnimatorHook.address), 2);
  EXPECT_EQ(log, std::vector<std::string>{text("hook 802405B0 %08X", call::kkj_x518_draw_animator.address)});
  EXPECT_NE(recomp::overlays::find_function(0x802405B0), nullptr);
  log.clear();
  data::kkj_x518_animator_id(rdram) = 3;
  guest::call_pointer<void()>(rdram, call::kkj_x518_draw_animator.address);
  const std::vector<std::string> want = {"animator 3", "00010000", "00000000", "00000001", "00000000", "00000000",
                                         "00010000", "FE1C0019", "FFD80001", "00000000", "00000000", "00000000",
                                         "00000000", "00000000", "00000000", "00000000", "00000000"};
  EXPECT_EQ(log, want);
}

TEST_F(KkjX518, X519sFlagHookUsesItsRoomsCopyOfTheSharedUpdate) {
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kX519Section.value));
  partner.flags() = 0x4;
  EXPECT_EQ(run_native(call::x519_AddNpcFlagHook.address), 2);
  EXPECT_EQ(log, std::vector<std::string>{"hook 80240730 00000000"});
  EXPECT_NE(recomp::overlays::find_function(0x80240730), nullptr);
  EXPECT_EQ(guest::load<int32_t>(rdram, kArray + 4), 7);
  EXPECT_EQ(partner.flags(), 0xA0004u);
}

}  // namespace
}  // namespace kkj_x518_test
}  // namespace game

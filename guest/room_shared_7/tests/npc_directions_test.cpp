// The direction functions of the watch rooms: every copy registered at its address in its
// section and called through the lookup with its section resident; the point toward the
// NPC at the room's distance (100 or 50), the flag on that bound, the untouched variables
// when no NPC answers, and the yaws between integer points, truncated.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/npc_directions.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/bytecode.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace npc_directions_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kScript = 0x80420000, kArgs = 0x80420400, kNpc = 0x80421000;
constexpr int8_t kNpcId = 9, kOwnNpcId = 4;

class NpcDirectionCopies : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    data::active_npc_list(rdram) = data::field_npc_slots.address;
    data::field_npc_slots(rdram, 6) = kNpc;
    npc().flags() = 1;
    npc().npc_id() = kNpcId;
    script().argPointer() = kArgs;
    script().ownerNpcId() = kOwnNpcId;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  NpcRecord npc() { return NpcRecord(rdram, kNpc); }
  template <class Values, size_t N>
  void bring_in(const guest::CopyRow<Values> (&rows)[N], recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  template <class Values>
  void call(const guest::CopyRow<Values>& row, const std::vector<int32_t>& words) {
    guest::testing::make_section_resident(
        row.section,
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(&row, 1)).at(row.section));
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), true), kScriptDoneGoOn);
  }
  void untouched() {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = -7;
  }
  static std::string where(size_t section) { return "section " + std::to_string(section); }
};

TEST_F(NpcDirectionCopies, ThePointTowardTheNpcLiesTheRoomsDistanceFromThePlayer) {
  EXPECT_CHILD_OK([&] {
    bring_in(kGetPointFromPlayerTowardNpcCopies, &guest::copy_entry<&GetPointFromPlayerTowardNpc>);
    for (const auto& row : kGetPointFromPlayerTowardNpcCopies) {
      // The rooms of sections 501 to 503 keep 100, those of 507 and 512 keep 50.
      const float r = row.section <= 503 ? 100.0f : 50.0f;
      EXPECT_EQ(std::bit_cast<float>(row.values.distance_bits), r) << where(row.section);
      struct Case {
        const char* what;
        float npc_x, npc_z;
        int32_t flag, x, z;
      };
      // The player at (10, 20).
      const Case cases[] = {
          {"exactly the distance toward -z", 10, 20 - r, 1, 10, static_cast<int32_t>(20 - r)},
          {"a tenth nearer", 10, 20 - (r - 0.1f), 0, 10, static_cast<int32_t>(20 - r)},
          {"far off toward +z", 10, 20 + 4 * r, 1, 10, static_cast<int32_t>(20 + r)},
          {"near toward -x", 10 - r / 2, 20, 0, static_cast<int32_t>(10 - r), 20},
      };
      for (const Case& c : cases) {
        player_record(rdram).pos_x() = 10.0f;
        player_record(rdram).pos_z() = 20.0f;
        npc().pos().set(c.npc_x, 999.0f, c.npc_z);
        untouched();
        call(row, {kNpcId, LW(1), LW(2), LW(3)});
        EXPECT_EQ(script().localWords(1), c.flag) << c.what << ", " << where(row.section);
        EXPECT_NEAR(script().localWords(2), c.x, 1) << c.what << ", " << where(row.section);
        EXPECT_NEAR(script().localWords(3), c.z, 1) << c.what << ", " << where(row.section);
        EXPECT_EQ(script().localWords(0), -7);
        EXPECT_EQ(script().localWords(4), -7);
      }
      // A diagonal: the point R along the yaw from the player, truncated toward zero.
      player_record(rdram).pos_x() = 0.0f;
      player_record(rdram).pos_z() = 0.0f;
      npc().pos().set(300.0f, 0.0f, -400.0f);
      call(row, {kNpcId, LW(1), LW(2), LW(3)});
      EXPECT_NEAR(script().localWords(2), std::trunc(r * 0.6f), 1) << where(row.section);
      EXPECT_NEAR(script().localWords(3), std::trunc(-r * 0.8f), 1) << where(row.section);
      // The script's own NPC by -1; an id no NPC has leaves every variable as it was.
      npc().npc_id() = kOwnNpcId;
      npc().pos().set(0.0f, 0.0f, 2 * r);
      untouched();
      call(row, {-1, LW(1), LW(2), LW(3)});
      EXPECT_EQ(script().localWords(1), 1) << where(row.section);
      EXPECT_EQ(script().localWords(3), static_cast<int32_t>(r)) << where(row.section);
      untouched();
      call(row, {kNpcId, LW(1), LW(2), LW(3)});
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(script().localWords(i), -7) << "no NPC " << int{kNpcId} << ", " << where(row.section);
      npc().npc_id() = kNpcId;
    }
  });
}

TEST_F(NpcDirectionCopies, AnglesBetweenIntegerPointsAreTruncatedDegrees) {
  EXPECT_CHILD_OK([&] {
    bring_in(kGetAngleBetweenIntPointsCopies, &guest::copy_entry<&GetAngleBetweenIntPoints>);
    struct Case {
      int32_t x1, z1, x2, z2;
    };
    // The axes, then yaws of 359.7 and 0.9 degrees (truncated, never rounded), then points
    // from variables and from fixed-point words, which decode to their integer part.
    const Case cases[] = {{0, 0, 0, -10},   {0, 0, 10, 0},  {0, 0, 0, 10},   {5, 5, -10, 5},
                          {0, 0, -1, -191}, {0, 0, 1, -64}, {40, -3, 7, 90}, {-6, 2, 33, -70}};
    for (const auto& row : kGetAngleBetweenIntPointsCopies) {
      for (const Case& c : cases) {
        const double yaw = std::fmod(std::atan2(c.x2 - c.x1, -(c.z2 - c.z1)) * 180.0 / std::numbers::pi + 360.0, 360.0);
        script().localWords(4) = -1;
        call(row, {LW(4), c.x1, c.z1, c.x2, c.z2});
        EXPECT_EQ(script().localWords(4), static_cast<int32_t>(yaw))
            << where(row.section) << " from " << c.x1 << ", " << c.z1 << " to " << c.x2 << ", " << c.z2;
      }
      script().localWords(6) = 30;
      script().localWords(7) = -30;
      call(row, {LW(4), LW(6), FX(2.75), LW(7), FX(2.5)});
      EXPECT_EQ(script().localWords(4), 270) << where(row.section);
    }
  });
}

}  // namespace
}  // namespace npc_directions_test
}  // namespace game

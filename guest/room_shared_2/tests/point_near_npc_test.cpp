// The point near an NPC: every copy registered at its address in its section and
// reached through the lookup with its section resident; the points worked out by hand
// from the rule: angle = (NPC angle + camera 0 yaw) + 180, x = d sin + x0, y = y0 + h,
// z = z0 - d cos, each truncated toward zero.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "boot_core_testing/game_data.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_2/point_near_npc.h"
#include "script_interpreter/native.h"

namespace game {
namespace point_near_npc_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<PointNearNpcCopy>>;

constexpr addr_t kScript = 0x80380000, kNpcList = 0x80381000, kDecoy = 0x80382000, kNpc = 0x80382400;

class PointNearNpc : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Slot 0 holds an NPC of another id, slot 1 the copy's NPC; both in use.
  NpcRecord place(int32_t id, float angle, float x, float y, float z) {
    data::active_npc_list(rdram) = kNpcList;
    for (int slot = 0; slot < 64; ++slot)
      guest::store<uint32_t>(rdram, kNpcList + 4 * slot, 0);
    guest::store<uint32_t>(rdram, kNpcList, kDecoy);
    guest::store<uint32_t>(rdram, kNpcList + 4, kNpc);
    const NpcRecord decoy(rdram, kDecoy), npc(rdram, kNpc);
    decoy.flags() = 1;
    decoy.npc_id() = static_cast<int8_t>(id + 1);
    decoy.yaw() = 45.0f;
    decoy.pos().set(-500.0f, -500.0f, -500.0f);
    npc.flags() = 1;
    npc.npc_id() = static_cast<int8_t>(id);
    npc.yaw() = angle;
    npc.pos().set(x, y, z);
    return npc;
  }
  int32_t run(addr_t address, bool initial) {
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = 0x700 + i;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

TEST_F(PointNearNpc, EveryCopyPlacesThePointBesideItsNpc) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kGetPointNearNpcCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    test_data::install_trigonometry_tables(rdram);
    struct Case {
      const char* what;
      float npc_angle, camera_yaw, x, y, z;
      // By (distance, height): 40/8 or 20/18.
      int32_t near40[3], near20[3];
    };
    const Case cases[] = {
        // 0 + 0 + 180: sin 0, cos -1; d toward +z, x unchanged.
        {"angle 180", 0.0f, 0.0f, 100.5f, 30.25f, -50.5f, {100, 38, -10}, {100, 48, -30}},
        // 60 + 30 + 180 = 270: sin -1, cos 0; d toward -x.
        {"angle 270", 60.0f, 30.0f, 100.5f, 30.25f, -50.5f, {60, 38, -50}, {80, 48, -50}},
        // 200 + 340 + 180 = 720, not wrapped: sin 0, cos 1. Truncated toward zero:
        // x -12.9 -> -12; y -20.9 + 8 = -12.9 -> -12, -20.9 + 18 = -2.9 -> -2;
        // z 12.9 - 40 = -27.1 -> -27, 12.9 - 20 = -7.1 -> -7.
        {"truncation", 200.0f, 340.0f, -12.9f, -20.9f, 12.9f, {-12, -12, -27}, {-12, -2, -7}},
    };
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetPointNearNpc>(row, addresses));
      guest::testing::make_section_resident(row.section, addresses.at(row.section));
      const bool near40 = row.values.distance_bits == 0x42200000;
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          const std::string where = "section " + std::to_string(row.section) + ", " + c.what;
          place(static_cast<int32_t>(row.values.npc_id), c.npc_angle, c.x, c.y, c.z);
          cameras(rdram, 0).yaw() = c.camera_yaw;
          cameras(rdram, 1).yaw() = 123.0f;  // never consulted
          data::active_camera_index(rdram) = 1;
          EXPECT_EQ(run(row.address, initial), kScriptDoneGoOn) << where;
          const int32_t* expected = near40 ? c.near40 : c.near20;
          for (int i = 0; i < 3; ++i)
            EXPECT_EQ(script().localWords(i).get(), expected[i]) << where << ", local " << i;
          for (int i = 3; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script().localWords(i).get(), 0x700 + i) << where << ", local " << i;
        }
      }
    }
  });
}

}  // namespace
}  // namespace point_near_npc_test
}  // namespace game

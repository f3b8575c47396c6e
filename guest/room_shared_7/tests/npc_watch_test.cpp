// The watch tests of one area's NPCs: every copy registered at its address in its section
// and called through the lookup with its section resident, the NPC found by the game's
// lookup, the player placed on the bounds of the circles and the box, the wall probe
// recorded (its answer scripted), the light slot and the circle model read back; the
// expected values are worked out from a yaw of 0, which puts "ahead" at smaller z.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/player_movement.h"
#include "data/game_data.h"
#include "game_data/encounter_records.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "hud_sprites/sprite_shading.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/npc_watch.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/bytecode.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace npc_watch_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80420000, kArgs = 0x80420400, kEnemy = 0x80420800, kNpc = 0x80421000;
constexpr addr_t kProfile = 0x80422000, kModelList = 0x80423000, kIdMap = 0x80423400, kModel = 0x80424000;
constexpr int8_t kNpcId = 7;
constexpr int32_t kModelId = 42, kModelSlot = 5;
constexpr int32_t kResult = testing::LW(3);
constexpr float kNpcX = 100.0f, kNpcY = 5.0f, kNpcZ = 200.0f;

struct Probe {
  uint32_t mask;
  float x, y, z, length, yaw, height, width;
};
std::vector<Probe> probes;
bool wall_blocks = false;
int32_t probe_stand_in(guest::Rdram rdram, uint32_t mask, addr_t x, addr_t y, addr_t z, float length, float yaw,
                       float height, float width) {
  probes.push_back({mask, guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z),
                    length, yaw, height, width});
  return wall_blocks ? 1 : 0;
}

class NpcWatchCopies : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    probes.clear();
    wall_blocks = false;
    recomp::overlays::replace_function(call::npc_test_move_wall_twice.address, guest::entry<&probe_stand_in>);
    // The watching NPC in slot 3 of the field's list, facing -z, 24 across and 36 tall.
    data::active_npc_list(rdram) = data::field_npc_slots.address;
    data::field_npc_slots(rdram, 3) = kNpc;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = 1;
    npc.npc_id() = kNpcId;
    npc.pos().set(kNpcX, kNpcY, kNpcZ);
    npc.yaw() = 0.0f;
    npc.collision_diameter() = 24;
    npc.collision_height() = 36;
    EnemyRecord(rdram, kEnemy).npc_id() = kNpcId;
    script().ownerActorId() = static_cast<int32_t>(kEnemy);
    script().argPointer() = kArgs;
    shading_profile_current.pointer(rdram) = kProfile;
    // The circle model, found through the id map.
    data::current_model_list(rdram) = kModelList;
    data::current_model_id_map(rdram) = kIdMap;
    for (int32_t i = 0; i < kModelSlots; ++i)
      guest::store<uint32_t>(rdram, kIdMap + 4 * i, 0xFFFFFFFF);
    guest::store<uint32_t>(rdram, kModelList + 4 * kModelSlot, kModel);
    guest::store<uint8_t>(rdram, kIdMap + 4 * kModelId, kModelSlot);
    Model(rdram, kModel).id() = kModelId;
    Model(rdram, kModel).flags() = 0x0001;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  void player_at(float x, float z) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_y() = -50.0f;
    player_record(rdram).pos_z() = z;
  }
  int32_t call(addr_t address, const std::vector<int32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script().localWords(3) = -1;
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), true), kScriptDoneGoOn);
    EXPECT_EQ(script().argPointer(), kArgs) << "the read position stays";
    return script().localWords(3);
  }
  template <class Values, size_t N>
  void bring_in(const guest::CopyRow<Values> (&rows)[N], recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  void make_resident(size_t section) {
    guest::testing::make_section_resident(
        section,
        guest::testing::bind_copy_sections(std::span<const guest::CopyRow<NpcLightWatchCopy>>(kNpcLightWatchCopies))
            .at(section));
  }
  static std::string where(size_t section, addr_t address) {
    return "section " + std::to_string(section) + " at " + std::to_string(address);
  }
};

TEST_F(NpcWatchCopies, EveryCopyIsItsFamilysBodyAtItsAddress) {
  EXPECT_CHILD_OK([&] {
    bring_in(kNpcBoxWatchCopies, &guest::copy_entry<&NpcBoxWatch>);
    bring_in(kNpcLightWatchCopies, &guest::copy_entry<&NpcLightWatch>);
    bring_in(kPlaceModelScaledXzCopies, &guest::copy_entry<&place_model_scaled_xz>);
    // Each light watch calls a copy of the model placing in its own section.
    for (const auto& row : kNpcLightWatchCopies) {
      const bool own = std::any_of(std::begin(kPlaceModelScaledXzCopies), std::end(kPlaceModelScaledXzCopies),
                                   [&](const auto& placing) {
                                     return placing.section == row.section && placing.address == row.values.place_model;
                                   });
      EXPECT_TRUE(own) << where(row.section, row.address);
    }
  });
}

// The circles 40 and 100 ahead (radii 50 and 30) of the NPC at (100, 200): centres (100,
// 160) and (100, 100).
TEST_F(NpcWatchCopies, TheLightWatchTestsTwoCirclesAndProbesOnlyTheFirst) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* what;
      float x, z;
      bool wall;
      int32_t result;
      int probes;
    };
    const Case cases[] = {
        {"on the first circle's edge", 100, 210, false, 0x01, 1},
        {"just past it", 100, 210.01f, false, 0x00, 0},
        {"on the edge beside it", 150, 160, false, 0x01, 1},
        {"in both", 100, 120, false, 0x11, 1},
        {"in both behind a wall", 100, 120, true, 0x00, 1},
        {"in the first behind a wall", 100, 205, true, 0x00, 1},
        {"in the second only, behind a wall", 100, 80, true, 0x10, 0},
        {"in neither", 300, 140, false, 0x00, 0},
    };
    for (const auto& row : kNpcLightWatchCopies) {
      make_resident(row.section);
      guest::store<double>(rdram, row.values.scale_offset, 0.25);
      for (const Case& c : cases) {
        player_at(c.x, c.z);
        wall_blocks = c.wall;
        probes.clear();
        EXPECT_EQ(call(row.address, {kResult, 40, 50, 100, 30, kModelId, 2}), c.result)
            << c.what << ", " << where(row.section, row.address);
        ASSERT_EQ(static_cast<int>(probes.size()), c.probes) << c.what;
        if (c.probes == 1) {
          // From the NPC's feet toward the player, its diameter as the height.
          const Probe& p = probes[0];
          EXPECT_EQ(p.mask, 0u);
          EXPECT_EQ(p.x, kNpcX);
          EXPECT_EQ(p.y, kNpcY);
          EXPECT_EQ(p.z, kNpcZ);
          EXPECT_NEAR(p.length, std::hypot(c.x - kNpcX, c.z - kNpcZ), 1e-3) << c.what;
          EXPECT_EQ(p.height, 24.0f);
          EXPECT_EQ(p.width, 36.0f);
        }
      }
    }
  });
}

TEST_F(NpcWatchCopies, TheLightAndTheCircleModelFollowTheNpc) {
  EXPECT_CHILD_OK([&] {
    const Model model(rdram, kModel);
    for (const auto& row : kNpcLightWatchCopies) {
      make_resident(row.section);
      guest::store<double>(rdram, row.values.scale_offset, 0.25);
      player_at(900, 900);  // nowhere near: the light and the model move all the same
      // Light slot 4, 24 bytes from +0x04 up: flags, colour, position, falloff.
      const addr_t slot = kProfile + 0x04 + 24 * 4;
      guest::store<uint32_t>(rdram, slot, 0x05FFFFFF);
      guest::store<float>(rdram, slot + 0x10, 7.0f);
      model.flags() = 0x0001;
      EXPECT_EQ(call(row.address, {kResult, 40, 50, 100, 30, kModelId, 4}), 0);
      // The light 30 ahead and 20 above the feet; the rest of its slot kept.
      EXPECT_EQ(guest::load<float>(rdram, slot + 0x04), kNpcX) << where(row.section, row.address);
      EXPECT_EQ(guest::load<float>(rdram, slot + 0x08), kNpcY + 20.0f);
      EXPECT_EQ(guest::load<float>(rdram, slot + 0x0C), kNpcZ - 30.0f);
      EXPECT_EQ(guest::load<uint32_t>(rdram, slot), 0x05FFFFFFu);
      EXPECT_EQ(guest::load<float>(rdram, slot + 0x10), 7.0f);
      EXPECT_EQ(guest::load<uint32_t>(rdram, slot - 24 + 0x0C), 0u) << "the slot before is not touched";
      EXPECT_EQ(guest::load<uint32_t>(rdram, slot + 24 + 0x04), 0u) << "the slot after is not touched";
      // The model scaled by 2 * 50 / 100 + 0.25 on x and z, then moved to the first
      // circle's centre at the NPC's height.
      const std::array<float, 16> want{1.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.25f, 0, kNpcX, kNpcY, kNpcZ - 40.0f, 1};
      for (int i = 0; i < 16; ++i)
        EXPECT_EQ(model.transform().entry(i), want[i]) << "element " << i << ", " << where(row.section, row.address);
      EXPECT_EQ(model.flags(), 0x1401);
    }
    // The room's own constant is added: a copy reads its row's address.
    const auto& row = kNpcLightWatchCopies[0];
    make_resident(row.section);
    guest::store<double>(rdram, row.values.scale_offset, -0.5);
    call(row.address, {kResult, 40, 25, 100, 30, kModelId, 0});
    EXPECT_EQ(model.transform().entry(0), 0.0f);
    EXPECT_EQ(model.transform().entry(5), 1.0f);
    // A variable word is taken as the number it is: local word 5 as -29,999,995 ahead.
    guest::store<double>(rdram, row.values.scale_offset, 0.0);
    call(row.address, {kResult, testing::LW(5), 50, 100, 30, kModelId, 0});
    EXPECT_EQ(model.transform().entry(14), kNpcZ - static_cast<float>(-29999995));
  });
}

// The box 50 ahead of the NPC (centre (100, 150)) with A = 20 and B = 10; the room's two
// yaws are 90 and 270 unless a case says otherwise.
TEST_F(NpcWatchCopies, TheBoxWatchSwapsItsAxesAtTheRoomsYawsOnly) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* what;
      double h1, h2;
      float x, z;
      bool wall;
      int32_t result;
      int probes;
    };
    const double tiny = 1e-300;
    const Case cases[] = {
        {"A along z: on the corner", 90, 270, 110, 170, false, 1, 1},
        {"A along z: past x", 90, 270, 111, 150, false, 0, 0},
        {"A along z: 20 along x is out", 90, 270, 120, 150, false, 0, 0},
        {"in the box behind a wall", 90, 270, 100, 150, true, 0, 1},
        {"A along x at H1: on the corner", 0, 270, 120, 160, false, 1, 1},
        {"A along x at H2", 90, 0, 120, 160, false, 1, 1},
        {"A along x: 20 along z is out", 0, 270, 100, 170, false, 0, 0},
        {"a yaw a hair from H1 keeps A along z", tiny, 270, 120, 160, false, 0, 0},
    };
    for (const auto& row : kNpcBoxWatchCopies) {
      make_resident(row.section);
      for (const Case& c : cases) {
        guest::store<double>(rdram, row.values.swap_yaws, c.h1);
        guest::store<double>(rdram, row.values.swap_yaws + 8, c.h2);
        player_at(c.x, c.z);
        wall_blocks = c.wall;
        probes.clear();
        EXPECT_EQ(call(row.address, {kResult, 20, 50, 10}), c.result)
            << c.what << ", " << where(row.section, row.address);
        ASSERT_EQ(static_cast<int>(probes.size()), c.probes) << c.what;
        if (c.probes == 1) {
          EXPECT_EQ(probes[0].mask, 0x78000u);
          EXPECT_EQ(probes[0].height, 24.0f);
          EXPECT_EQ(probes[0].width, 36.0f);
        }
      }
    }
  });
}

}  // namespace
}  // namespace npc_watch_test
}  // namespace game

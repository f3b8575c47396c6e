// The effect 0x0F spawns: every copy registered at its address in its section, its
// section brought in (and the room's side angle planted) just before it is called
// through the lookup, the draws it asks for and the spawn it makes seen by stand-ins,
// and the spawn's arguments, read from the guest registers and stack words, compared
// with hand-worked values and with a model of the placement written from the rules.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/effect_0f_spawns.h"
#include "script_interpreter/native.h"

namespace game {
namespace effect_0f_spawns_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
constexpr int32_t kUntouched = 0x5A5A5A5A;
constexpr float kGamePi = 3.141592f;

// What a spawn was given: the variant, the start, the end and the speed.
struct Spawn {
  int32_t variant;
  std::array<float, 7> floats;
  bool operator==(const Spawn&) const = default;
};
std::vector<Spawn> spawns;
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  Spawn s{static_cast<int32_t>(ctx->r4), {}};
  for (size_t i = 0; i < 3; ++i)
    s.floats[i] = std::bit_cast<float>(static_cast<uint32_t>((&ctx->r5)[i]));
  for (size_t i = 0; i < 4; ++i)
    s.floats[3 + i] = guest::load<float>(rdram, static_cast<addr_t>(ctx->r29) + 0x10 + 4 * static_cast<addr_t>(i));
  spawns.push_back(s);
}

std::vector<int32_t> ranges, draws;  // the ranges asked for, the results given in turn
void random_stand_in(uint8_t*, recomp_context* ctx) {
  ranges.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = draws.at(ranges.size() - 1);
}
void sine_stand_in(uint8_t*, recomp_context* ctx) { ctx->f0.fl = std::sin(ctx->f12.fl); }
void cosine_stand_in(uint8_t*, recomp_context* ctx) { ctx->f0.fl = std::cos(ctx->f12.fl); }

class Effect0FSpawns : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(effects::spawn_effect_0f.address, spawn_stand_in);
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    recomp::overlays::replace_function(call::sine_radians.address, sine_stand_in);
    recomp::overlays::replace_function(call::cosine_radians.address, cosine_stand_in);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  int32_t call(addr_t address, bool initial) {
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

// One falling effect as the rules give it: its variant, the ranges of its draws, where
// the base point lies, its gate and whether the start goes to the script's locals.
struct Member {
  const char* name;
  std::span<const guest::CopyRow<FallingEffectCopy>> rows;
  recomp_func_t* entry;
  int32_t variant;
  int32_t side_range, side_offset, along_offset, speed_range;
  bool beyond;  // the base point lies beyond the player, not toward the camera
  bool (*spawns)(float py, float pz);
  bool to_locals;
};

// The placement, written from the rules apart from the code.
Spawn model(const Member& m, float yaw, double side, std::array<int32_t, 4> drawn, float px, float py, float pz) {
  const float a = yaw / 180.0f * kGamePi;
  const auto ap = static_cast<float>(static_cast<double>(a) + side);
  const auto am = static_cast<float>(static_cast<double>(a) - side);
  const auto r1 = static_cast<float>(drawn[0] + m.side_offset), r2 = static_cast<float>(drawn[1] + m.side_offset);
  const auto r3 = static_cast<float>(drawn[2] + m.along_offset);
  float bx = 0, bz = 0;
  if (m.beyond) {
    bx = r3 * std::sin(a) + px;
    bz = pz - r3 * std::cos(a);
  } else {
    bx = px - r3 * std::sin(a);
    bz = pz + r3 * std::cos(a);
  }
  return {m.variant,
          {bx + r1 * std::sin(ap), py + 200.0f, bz - r1 * std::cos(ap), bx + r2 * std::sin(am), py,
           bz - r2 * std::cos(am), static_cast<float>(drawn[3] + 10)}};
}

TEST_F(Effect0FSpawns, EachFallingCopyPlacesItsEffectByCameraZeroAndItsRoomsSideAngleBehindItsGate) {
  EXPECT_CHILD_OK([&] {
    const Member members[] = {
        {"Far", kSpawnFallingEffectFarCopies, &guest::copy_entry<&SpawnFallingEffectFar>, 0, 500, -250, 600, 10, true,
         [](float, float) { return true; }, false},
        {"Near", kSpawnFallingEffectNearCopies, &guest::copy_entry<&SpawnFallingEffectNear>, 1, 300, -150, 50, 10,
         false, [](float py, float) { return py < 250.0f; }, false},
        {"AtPlayer", kSpawnFallingEffectAtPlayerCopies, &guest::copy_entry<&SpawnFallingEffectAtPlayer>, 2, 150, 0, -50,
         4, false, [](float, float pz) { return pz >= 200.0f; }, true},
    };
    struct Case {
      const char* name;
      float yaw;
      std::array<int32_t, 4> drawn;  // what random_number gives, in turn
      float px, py, pz;
    };
    const Case cases[] = {
        {"yaw 0", 0.0f, {3, 7, 40, 2}, 10.0f, 20.0f, 300.0f},
        {"yaw 30", 30.0f, {500, 0, 100, 10}, -55.5f, 0.0f, 420.0f},
        {"yaw 271", 271.0f, {123, 456, 0, 0}, 1000.25f, -80.0f, 250.0f},
        {"y 250", 90.0f, {10, 20, 30, 4}, 0.0f, 250.0f, 500.0f},
        {"y 249.9", 90.0f, {10, 20, 30, 4}, 0.0f, 249.9f, 500.0f},
        {"z 199.9", 180.0f, {1, 2, 3, 4}, 5.0f, 0.0f, 199.9f},
        {"z 200", 180.0f, {1, 2, 3, 4}, 5.0f, 0.0f, 200.0f},
    };
    for (const Member& m : members) {
      const auto sections = guest::testing::bind_copy_sections(m.rows);
      for (const auto& row : m.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(m.entry, row, sections));
        const double side = 0.25 + 0.001 * static_cast<double>(row.section);  // this room's angle
        for (const Case& c : cases) {
          for (const bool initial : {true, false}) {
            const std::string where = std::string(m.name) + " section " + std::to_string(row.section) + " " + c.name;
            guest::testing::make_section_resident(row.section, sections.at(row.section));
            guest::store<double>(rdram, row.values.side_angle, side);
            cameras(rdram, 0).yaw() = c.yaw;
            cameras(rdram, 1).yaw() = c.yaw + 45.0f;  // only camera 0 counts
            data::current_camera_id(rdram) = 1;
            player_record(rdram).pos_x() = c.px;
            player_record(rdram).pos_y() = c.py;
            player_record(rdram).pos_z() = c.pz;
            for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
              script().localWords(i) = kUntouched;
            spawns.clear();
            ranges.clear();
            draws.assign(c.drawn.begin(), c.drawn.end());
            EXPECT_EQ(call(row.address, initial), kScriptDoneGoOn) << where;
            const bool spawned = m.spawns(c.py, c.pz);
            const std::vector<int32_t> want_ranges =
                spawned ? std::vector<int32_t>{m.side_range, m.side_range, 100, m.speed_range}
                        : std::vector<int32_t>{m.side_range, m.side_range, 100};
            EXPECT_EQ(ranges, want_ranges) << where;
            const Spawn want = model(m, c.yaw, side, c.drawn, c.px, c.py, c.pz);
            EXPECT_EQ(spawns, spawned ? std::vector<Spawn>{want} : std::vector<Spawn>{}) << where;
            for (int i = 0; i < ScriptInstance::kLocalWords; ++i) {
              int32_t local = kUntouched;
              if (spawned && m.to_locals && i >= 1 && i <= 3)
                local = static_cast<int32_t>(std::trunc(want.floats[static_cast<size_t>(i - 1)]));
              EXPECT_EQ(script().localWords(i), local) << where << " local " << i;
            }
          }
        }
      }
    }
  });
}

// Worked by hand: camera 0 at yaw 0 and a side angle of 0 leave every sine 0 and every
// cosine 1, so the points lie on the z axis through the player.
TEST_F(Effect0FSpawns, AtYawZeroThePointsLieOnTheLineOfViewAndTheStartIsTruncatedIntoTheLocals) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      const guest::CopyRow<FallingEffectCopy>& row;
      recomp_func_t* entry;
      std::array<int32_t, 4> drawn;
      Spawn want;
      std::array<int32_t, 3> locals;  // 1 to 3
    };
    const Case cases[] = {
        // r1 = 10, r2 = -50, r3 = 650: the base point 650 beyond along -z.
        {"Far",
         kSpawnFallingEffectFarCopies[0],
         &guest::copy_entry<&SpawnFallingEffectFar>,
         {260, 200, 50, 3},
         {0, {-12.7f, 205.5f, -310.0f, -12.7f, 5.5f, -250.0f, 13.0f}},
         {kUntouched, kUntouched, kUntouched}},
        // r1 = -150, r2 = 150, r3 = 150: the base point 150 toward the camera.
        {"Near",
         kSpawnFallingEffectNearCopies[1],
         &guest::copy_entry<&SpawnFallingEffectNear>,
         {0, 300, 100, 0},
         {1, {-12.7f, 205.5f, 650.0f, -12.7f, 5.5f, 350.0f, 10.0f}},
         {kUntouched, kUntouched, kUntouched}},
        // r1 = 100, r2 = 0, r3 = -50.
        {"AtPlayer",
         kSpawnFallingEffectAtPlayerCopies[0],
         &guest::copy_entry<&SpawnFallingEffectAtPlayer>,
         {100, 0, 0, 4},
         {2, {-12.7f, 205.5f, 200.0f, -12.7f, 5.5f, 300.0f, 14.0f}},
         {-12, 205, 200}},
    };
    for (const Case& c : cases) {
      const auto sections =
          guest::testing::bind_copy_sections(std::span<const guest::CopyRow<FallingEffectCopy>>(&c.row, 1));
      ASSERT_TRUE(guest::testing::expect_copy_entry(c.entry, c.row, sections)) << c.name;
      guest::store<double>(rdram, c.row.values.side_angle, 0.0);
      cameras(rdram, 0).yaw() = 0.0f;
      player_record(rdram).pos_x() = -12.7f;
      player_record(rdram).pos_y() = 5.5f;
      player_record(rdram).pos_z() = 350.0f;
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        script().localWords(i) = kUntouched;
      spawns.clear();
      ranges.clear();
      draws.assign(c.drawn.begin(), c.drawn.end());
      EXPECT_EQ(call(c.row.address, true), kScriptDoneGoOn) << c.name;
      EXPECT_EQ(spawns, std::vector<Spawn>{c.want}) << c.name;
      for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(script().localWords(i), c.locals[static_cast<size_t>(i - 1)]) << c.name << " local " << i;
    }
  });
}

TEST_F(Effect0FSpawns, EachCopyFromArgsSpawnsWithItsEightArgumentsAndTruncatesTheVariant) {
  EXPECT_CHILD_OK([&] {
    // An argument word of the fixed-point value x / 1024.
    const auto fixed = [](int32_t x) { return -230000000 + x; };
    struct Case {
      const char* name;
      std::array<int32_t, 8> args;
      Spawn want;
    };
    const Case cases[] = {
        {"2.75",
         {fixed(2816), fixed(1024), fixed(-2048), fixed(512), 4, 5, 6, 12},
         {2, {1.0f, -2.0f, 0.5f, 4.0f, 5.0f, 6.0f, 12.0f}}},
        {"-1.5",
         {fixed(-1536), 0, 0, 0, fixed(256), fixed(-256), 100, fixed(10240)},
         {-1, {0.0f, 0.0f, 0.0f, 0.25f, -0.25f, 100.0f, 10.0f}}},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnEffect0FFromArgsCopies);
    for (const auto& row : kSpawnEffect0FFromArgsCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEffect0FFromArgs>(row, sections));
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          for (size_t i = 0; i < c.args.size(); ++i)
            guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), c.args[i]);
          spawns.clear();
          ranges.clear();
          EXPECT_EQ(call(row.address, initial), kScriptDoneGoOn) << where;
          EXPECT_EQ(spawns, std::vector<Spawn>{c.want}) << where;
          EXPECT_TRUE(ranges.empty()) << where;
          EXPECT_EQ(script().argPointer(), kArgs) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace effect_0f_spawns_test
}  // namespace game

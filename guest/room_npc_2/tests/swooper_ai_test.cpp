// The swooper's routine, every room's copy called through the lookup with its section
// resident, its two blend factors sentinels at the copy's own addresses; the services are
// stand-ins at their addresses (a floor at a height the test sets, simple geometry).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_2/swooper.h"
#include "script_interpreter/native.h"

namespace game {
namespace swooper_ai_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80330000;
constexpr addr_t kEnemy = 0x80330400;
constexpr addr_t kAnimations = 0x80330500;
constexpr addr_t kTerritory = 0x80330600;
constexpr addr_t kNpc = 0x80330800;
constexpr addr_t kSettings = 0x80330C00;
constexpr addr_t kArgs = 0x80330D00;

struct Surroundings {
  bool floor = true, wall = false, sees = false;
  float floor_height = -12.7f;
  int sounds = 0, walls = 0, sight_tests = 0, moves = 0;
};
Surroundings around;

NpcRecord find_swooper(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 8);
  return NpcRecord(rdram, kNpc);
}
int32_t floor_probe(guest::Rdram rdram, uint32_t, addr_t, addr_t y, addr_t, addr_t length) {
  const float from = guest::load<float>(rdram, y);
  if (!around.floor || from < around.floor_height || from - around.floor_height > guest::load<float>(rdram, length))
    return 0;
  guest::store<float>(rdram, y, around.floor_height);
  guest::store<float>(rdram, length, from - around.floor_height);
  return 1;
}
int32_t wall_probe(guest::Rdram, uint32_t, addr_t, addr_t, addr_t, float, float, float, float) {
  ++around.walls;
  return around.wall ? 1 : 0;
}
int32_t sees(guest::Rdram, AiTerritoryView view, EnemyRecord, float radius, float ahead, uint8_t along_yaw) {
  ++around.sight_tests;
  EXPECT_EQ(view.height_band(), 500.0f);
  EXPECT_EQ(radius, 150.0f);
  EXPECT_EQ(ahead, 20.0f);
  EXPECT_EQ(along_yaw, 0);
  return around.sees ? 1 : 0;
}
void sound(guest::Rdram, NpcRecord, int32_t id, uint32_t flags) {
  ++around.sounds;
  EXPECT_EQ(id, 0x2F4);
  EXPECT_EQ(flags, 0x200000u);
}
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
float distance(guest::Rdram, float x1, float z1, float x2, float z2) { return std::hypot(x1 - x2, z1 - z2); }
void move(guest::Rdram, NpcRecord npc, float d, float) {
  ++around.moves;
  npc.pos().x() = npc.pos().x() + d;
}
float difference(guest::Rdram, float a, float b) {
  float d = b - a;
  if (std::fabs(d) >= 180.0f)
    d += b < a ? 360.0f : -360.0f;
  return d;
}
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

class Swooper : public guest::testing::GuestTest {
 protected:
  void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_swooper>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor_probe>);
    replace_function(call::npc_test_move_wall.address, &guest::entry<&wall_probe>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&sees>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::planar_distance.address, &guest::entry<&distance>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&difference>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
  }
  void lay_out(int32_t state) {
    for (addr_t a = kScript; a < kArgs + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = state;
    enemy.npc_id() = 8;
    enemy.animations() = kAnimations;
    enemy.territory() = kTerritory;
    for (int i = 0; i < 10; ++i)
      enemy.animation(i) = 0x00F00000 + i;
    npc.flags() = 0x1;
    npc.pos().x() = 0.0f, npc.pos().y() = 80.0f, npc.pos().z() = 0.0f;
    npc.yaw() = 45.0f;
    npc.collision_height() = 0x0123;
    npc.collision_diameter() = 20;
    settings.roam_speed() = 3.0f;  // the dive's speed
    settings.roam_radius() = 150.0f;
    settings.roam_look_ahead() = 20.0f;
    settings.detect_interval() = 30;
    settings.pursue_speed() = 2.0f;  // the swoop's
    settings.pursue_turn() = 10;
    settings.pursue_frames() = 1;
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 30.0f;
    player_record(rdram).pos_y() = 0.0f;
    player_record(rdram).pos_z() = 0.0f;
  }
  void call_routine(addr_t address, bool initial) {
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial), kScriptBlocked);
  }
  std::map<size_t, addr_t> bind() {
    return guest::testing::bind_copy_sections(std::span<const guest::CopyRow<SwooperCopy>>(kSwooperAIMainCopies));
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
  const NpcAiSettings settings{rdram, kSettings};
};

// The first call in every room: the set-up, then states 0 and 1; and the dive's lowest
// height from that room's own blend factor, over the floor found or over the player.
TEST_F(Swooper, EveryCopySetsUpHangsAndBlendsItsDive) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = bind();
    ASSERT_EQ(std::size(kSwooperAIMainCopies), 4u);
    double blend = 0.25;
    for (const auto& row : kSwooperAIMainCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SwooperAI_Main>(row, sections, kSwooperAIMainSize));
      lay_out(7);
      enemy.ai_flags() = 0x1;
      around = Surroundings{};
      call_routine(row.address, true);
      EXPECT_EQ(ai_state(script), 1) << where;
      EXPECT_EQ(ai_counter(script), 29) << where;
      EXPECT_EQ(npc.flags(), 0x81u) << where;
      EXPECT_EQ(npc.draw_offset_y(), 0x23) << where;
      EXPECT_EQ(npc.animation(), 0x00F00000u) << where;
      EXPECT_EQ(npc.state_timer(), 0) << where;
      EXPECT_EQ(enemy.vars(kSwooperFloor), -12) << where;
      EXPECT_EQ(enemy.ai_flags(), 0x11u) << where;
      EXPECT_EQ(around.sight_tests, 1) << where;
      for (const auto& other : kSwooperAIMainCopies) {
        guest::store<double>(rdram, other.values.floor_blend, 100.0);
        guest::store<double>(rdram, other.values.player_blend, 100.0);
      }
      guest::store<double>(rdram, row.values.floor_blend, blend);
      guest::store<double>(rdram, row.values.player_blend, blend + 0.25);
      for (const bool floor : {true, false}) {
        lay_out(10);
        enemy.vars(kSwooperFloor) = -12;
        around = Surroundings{};
        around.floor = floor;
        npc.pos().y() = 88.0f;
        call_routine(row.address, false);
        const float below = floor ? -12.0f : 0.0f;
        const double k = floor ? blend : blend + 0.25;
        EXPECT_EQ(npc.target().y(), static_cast<float>(below + static_cast<double>(88.0f - below) * k)) << where;
        EXPECT_EQ(npc.target().z(), 88.0f) << where;      // the perch
        EXPECT_EQ(ai_state(script), 11) << where;         // the dive began in that call
        EXPECT_EQ(npc.vertical_speed(), -1.3f) << where;  // its first frame
        EXPECT_EQ(npc.animation(), 0x00F00003u) << where;
        EXPECT_EQ(npc.yaw(), 30.0f) << where;  // aimed at the player before its first step
      }
      blend += 0.125;
    }
  });
}

// A whole swoop on one copy: noticed, the dive to its lowest height, the planned arc back
// up, the clamp at the perch, and the 15 frames of re-hanging.
TEST_F(Swooper, ACycleFromNoticeToRehang) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = bind();
    const auto& row = kSwooperAIMainCopies[2];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    guest::store<double>(rdram, row.values.floor_blend, 0.5);
    lay_out(1);
    enemy.vars(kSwooperFloor) = -12;
    around = Surroundings{};
    around.sees = true;
    call_routine(row.address, false);
    EXPECT_EQ(around.sounds, 1);
    EXPECT_EQ(ai_state(script), 11);
    const float lowest = npc.target().y();
    EXPECT_EQ(lowest, static_cast<float>(-12.0 + static_cast<double>(80.0f + 12.0f) * 0.5));  // 34
    around.sees = false;
    // The dive: v drops by 1.3 a frame until the next step would pass the lowest height.
    int frames = 1;
    float v = -1.3f, y = 80.0f - 1.3f;
    while (ai_state(script) == 11 && frames < 100) {
      call_routine(row.address, false);
      ++frames;
      v -= 1.3f;
      if (ai_state(script) == 11) {
        y += v;
        EXPECT_EQ(npc.pos().y(), y) << frames;
      }
    }
    ASSERT_EQ(ai_state(script), 13) << "the swoop began in the frame the dive ended";
    EXPECT_EQ(npc.flags() & 0x80u, 0u);
    EXPECT_EQ(npc.draw_offset_y(), 0);
    EXPECT_EQ(enemy.vars(kSwooperCycle), 4);
    EXPECT_LT(npc.jump_scale(), 0.0f);  // an upward acceleration
    EXPECT_EQ(npc.move_speed(), 2.0f);
    // The climb until past the perch; the cycle word runs 3, 2, 1, 5, 4, ...
    int climb = 0;
    int32_t cycle = 4;
    while (ai_state(script) == 13 && climb < 500) {
      call_routine(row.address, false);
      ++climb;
      cycle = cycle - 1 <= 0 ? 5 : cycle - 1;
      EXPECT_EQ(enemy.vars(kSwooperCycle), cycle) << climb;
    }
    ASSERT_EQ(ai_state(script), 15);
    EXPECT_EQ(npc.pos().y(), 80.0f);  // clamped to the perch
    EXPECT_EQ(npc.state_timer(), 14);
    EXPECT_EQ(npc.animation(), 0x00F00008u);
    EXPECT_EQ(npc.flags() & 0x80u, 0x80u);
    int wait = 0;
    while (ai_state(script) == 15 && wait < 100) {
      call_routine(row.address, false);
      ++wait;
    }
    EXPECT_EQ(wait, 14);
    EXPECT_EQ(ai_state(script), 0);
  });
}

// The swoop's plan: within 60 of the player with swoop speed 2, 30 frames, and the
// gravity that closes the height difference in them; other states run nothing.
TEST_F(Swooper, TheSwoopPlanAndTheStatesWithoutCode) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto sections = bind();
    const auto& row = kSwooperAIMainCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    lay_out(12);
    enemy.vars(kSwooperFloor) = -12;
    npc.pos().y() = 40.0f;
    npc.target().z() = 1000.0f;  // a perch far above: the climb goes on
    npc.vertical_speed() = -6.5f;
    around = Surroundings{};
    around.floor = false;
    call_routine(row.address, false);
    EXPECT_EQ(npc.jump_distance(), 60.0f);
    const float rise = static_cast<float>((-12.0 + 10.0) - 40.0);
    const float q = (6.5f * 30.0f + rise) * 2.0f;
    const float g = -std::fabs(q / 900.0f);
    EXPECT_EQ(npc.jump_scale(), g);
    EXPECT_EQ(npc.vertical_speed(), -6.5f - g);  // state 13 ran in that call
    EXPECT_EQ(ai_state(script), 13);
    // A dive step that lands exactly on the lowest height goes on diving; below it, the swoop begins.
    for (const float below : {0.0f, 0.25f}) {
      lay_out(11);
      settings.roam_speed() = 0.0f;
      npc.move_speed() = 0.0f;
      npc.pos().y() = 50.0f;
      npc.vertical_speed() = 0.0f;
      npc.jump_scale() = 1.3f;
      npc.target().y() = (50.0f - 1.3f) + below;
      npc.target().z() = 1000.0f;
      around = Surroundings{};
      call_routine(row.address, false);
      EXPECT_EQ(ai_state(script), below == 0.0f ? 11 : 13) << below;
      EXPECT_EQ(npc.yaw(), 45.0f) << below;  // no speed: no turn either
    }
    for (const int32_t idle : {2, 5, 9, 16, -1}) {
      lay_out(idle);
      around = Surroundings{};
      call_routine(row.address, false);
      EXPECT_EQ(ai_state(script), idle);
      EXPECT_EQ(npc.pos().y(), 80.0f);
      EXPECT_EQ(around.sight_tests + around.walls + around.moves, 0);
    }
    // Held: the set-up still runs on a first call, no state does.
    lay_out(1);
    enemy.ai_flags() = kEnemyAiRestartWaiting;
    enemy.suspend_countdown() = 2;
    around = Surroundings{};
    call_routine(row.address, true);
    EXPECT_EQ(ai_state(script), 0);
    EXPECT_EQ(around.sight_tests, 0);
    EXPECT_EQ(enemy.ai_flags(), 0x10u | kEnemyAiRestartWaiting);
  });
}

}  // namespace
}  // namespace swooper_ai_test
}  // namespace game

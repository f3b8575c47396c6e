// The ground spell caster's vanish, relocation and reappearance, every room's copy called
// through the lookup with its section resident; each room's vanish table and appear
// scales are planted at the copy's own addresses (the other rooms' addresses hold other
// values). Stand-ins find the NPC, draw the random numbers, answer the floor probe and
// record the moves, the shadow and the image effect.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_6/zizozorad_cycle.h"

namespace game {
namespace zizozorad_cycle_states_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

constexpr addr_t kScript = 0x80310000;
constexpr addr_t kEnemy = 0x80310400;
constexpr addr_t kAnimations = 0x80310600;
constexpr addr_t kNpc = 0x80310800;
constexpr addr_t kSettings = 0x80310C00;

NpcRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 21);
  return NpcRecord(rdram, kNpc);
}

// Replaced by lay_out for each case. The lists are compared whole, so an extra call or a changed
// order fails as well as a missing one.
struct World {
  int32_t draw = 0;
  bool floor_hit = false;
  float floor = 0.0f;
  std::vector<std::string> events;  // shadow on/off, image effect
  std::vector<std::array<float, 2>> moves;
  std::vector<std::array<float, 3>> probes;  // y, length, mask
};
World world;

int32_t draw(guest::Rdram, int32_t n) {
  EXPECT_EQ(n, 100);
  return world.draw;
}
// A call on another NPC is recorded as a different word instead of being reported here, so it
// surfaces when the events are compared.
void shadow_off(guest::Rdram, NpcRecord npc) { world.events.push_back(npc.address() == kNpc ? "off" : "off?"); }
void shadow_on(guest::Rdram, NpcRecord npc) { world.events.push_back(npc.address() == kNpc ? "on" : "on?"); }
// Recorded as "reset" only for sprite instance 5, which lay_out gives the caster, with the kind,
// the parameters and the flags at 0.
void image_effect(guest::Rdram, int32_t instance, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                  int32_t flags) {
  world.events.push_back(
      instance == 5 && kind == 0 && p1 == 0 && p2 == 0 && p3 == 0 && p4 == 0 && flags == 0 ? "reset" : "effect?");
}
void move(guest::Rdram, NpcRecord npc, float distance, float heading) {
  EXPECT_EQ(npc.address(), kNpc);
  world.moves.push_back({distance, heading});
}
// Not an angle but a number that depends on all four coordinates. The weight 2 on z and the order
// of the points make swapped axes or swapped ends show: taken from the player to the caster, the 7
// expected below would be -7.
float bearing(guest::Rdram, float x1, float z1, float x2, float z2) { return (x2 - x1) + 2.0f * (z2 - z1); }
// y and length are guest addresses. y is read as the height the probe starts from and, on a hit,
// overwritten with the floor's height; on a miss it is left as it was. The start is recorded
// before that write. The mask 0x40000 is a power of two, so it survives the conversion to float
// exactly.
int32_t probe_floor(guest::Rdram rdram, uint32_t mask, addr_t, addr_t y, addr_t, addr_t length) {
  world.probes.push_back({guest::load<float>(rdram, y), guest::load<float>(rdram, length), static_cast<float>(mask)});
  if (!world.floor_hit)
    return 0;
  guest::store<float>(rdram, y, world.floor);
  return 1;
}

// Needed for deduction: a template cannot deduce the value type of a std::span parameter from a
// plain array passed directly.
template <class Values, size_t N>
std::span<const guest::CopyRow<Values>> rows_of(const guest::CopyRow<Values> (&rows)[N]) {
  return rows;
}

class ZizozoradCycle : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    own_enemy(rdram, script, enemy, 21, kSettings + 0x40);
    set_animations(enemy, kAnimations, 0x00A40000);
    player_record_ptr.pointer(rdram) = player_record.address;
    player_record(rdram).pos_x() = 20.0f;
    player_record(rdram).pos_z() = -4.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_caster>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::npc_disable_shadow.address, &guest::entry<&shadow_off>);
    replace_function(call::npc_enable_shadow.address, &guest::entry<&shadow_on>);
    replace_function(call::npc_sprite_apply_imgfx_simple.address, &guest::entry<&image_effect>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&move>);
    replace_function(call::angle_to_point.address, &guest::entry<&bearing>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&probe_floor>);
  }
  // Fills the caster with values that the states do not write, such as scale 2, 3, 4 and opacity
  // 77, so an untouched field can be told from a changed one. The position uses fractions exact in
  // binary, so results such as 20 - 12.75 can be compared for equality. world is replaced here, so
  // the draw and the floor are set after this call.
  void lay_out(int32_t state, int16_t timer) {
    ai_state(script) = state;
    npc.flags() = 0x00200000;
    npc.state_timer() = timer;
    npc.animation() = 0x00E00003;
    npc.sprite_instance() = 5;
    npc.base_alpha() = 77;
    npc.scale().x() = 2.0f, npc.scale().y() = 3.0f, npc.scale().z() = 4.0f;
    npc.pos().x() = 12.75f, npc.pos().y() = -40.5f, npc.pos().z() = -3.875f;
    npc.yaw() = 33.0f;
    npc.move_speed() = 2.5f;
    npc.collision_mask() = 0x40000;
    enemy.flags() = 0x00200000;
    enemy.vars(0) = 0;
    world = World{};
  }
  template <auto Body, class Values>
  void call_it(const guest::CopyRow<Values>& row) {
    guest::call_copy<Body>(rdram, row.address, script, NpcAiSettings(rdram, kSettings), AiTerritoryView(rdram, 0));
  }
  // An empty table is refused, since the loop would otherwise pass without checking anything. The
  // sections are bound before the first call, and a row's entry is checked before the row is run.
  template <auto Body, class Values, class Check>
  void for_every_copy(std::span<const guest::CopyRow<Values>> rows, Check check) {
    ASSERT_FALSE(rows.empty());
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
      check(row, "section " + std::to_string(row.section));
    }
  }
  // Writes a vanish table of (scale x, scale y, opacity) rows.
  void plant_table(addr_t at, const std::vector<std::array<float, 3>>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const ZizozoradVanishRow row(rdram, at + static_cast<addr_t>(i) * ZizozoradVanishRow::kSize);
      row.scale_x() = rows[i][0];
      row.scale_y() = rows[i][1];
      // The cast drops fractions, so the opacities planted are whole numbers from 0 to 255.
      row.opacity() = static_cast<uint8_t>(rows[i][2]);
    }
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// A timer of 1 or less ends the wait and is left at exactly 0, even from -4. That matters to state
// 1, which follows: there the timer is the index into the vanish table.
TEST_F(ZizozoradCycle, WaitEndsByDrawingTheCasterAgainForTheVanish) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zizozorad_ai_vanish_wait>(rows_of(kZizozoradAiVanishWaitCopies),
                                              [&](const auto& row, const std::string& where) {
                                                for (const int16_t timer : {3, 1, 0, -4}) {
                                                  lay_out(0, timer);
                                                  npc.flags() |= kNpcNotDrawn;
                                                  call_it<&zizozorad_ai_vanish_wait>(row);
                                                  const bool ends = timer <= 1;
                                                  EXPECT_EQ(npc.state_timer(), ends ? 0 : timer - 1) << where;
                                                  EXPECT_EQ(ai_state(script), ends ? 1 : 0) << where;
                                                  EXPECT_EQ((npc.flags() & kNpcNotDrawn) != 0, !ends) << where;
                                                  EXPECT_EQ(npc.animation(), ends ? 0x00A40000u : 0x00E00003u) << where;
                                                }
                                              });
  });
}

// The vanish plays the room's table a row a frame; the row before the end row is replaced
// at once by the hidden, opaque, normal-sized caster.
TEST_F(ZizozoradCycle, VanishPlaysTheRoomsTableUntilItsEndRow) {
  EXPECT_CHILD_OK([&] {
    const std::vector<std::array<float, 3>> table = {{0.875f, 0.75f, 0.0f},  // row 0's own 0 is not tested
                                                     {0.625f, 0.5f, 150.0f}, {0.5f, 0.375f, 100.0f},
                                                     {0.375f, 0.25f, 50.0f}, {0.25f, 0.125f, 25.0f},
                                                     {9.0f, 9.0f, 0.0f}};
    for_every_copy<&zizozorad_ai_vanish_step>(
        rows_of(kZizozoradAiVanishStepCopies), [&](const auto& row, const std::string& where) {
          // This loop also covers the row under test, so its real table has to be planted
          // afterwards. A copy reading another room's address would show the 7s.
          for (const auto& other : kZizozoradAiVanishStepCopies)
            plant_table(other.values.vanish_table, {{7.0f, 7.0f, 7.0f}, {7.0f, 7.0f, 0.0f}});
          plant_table(row.values.vanish_table, table);
          lay_out(1, 0);
          for (int call = 0; call < 5; ++call) {
            const std::string at = where + " call " + std::to_string(call);
            call_it<&zizozorad_ai_vanish_step>(row);
            EXPECT_EQ(npc.state_timer(), call + 1) << at;
            EXPECT_EQ(npc.scale().z(), call < 4 ? 4.0f : 1.0f) << at;
            if (call < 4) {
              EXPECT_EQ(npc.scale().x(), table[call][0]) << at;
              EXPECT_EQ(npc.scale().y(), table[call][1]) << at;
              EXPECT_EQ(npc.base_alpha(), table[call][2]) << at;
              EXPECT_EQ(ai_state(script), 1) << at;
              EXPECT_EQ(npc.flags() & kNpcNotDrawn, 0u) << at;
            }
            // The fourth row's frame turns the shadow off and marks the caster away.
            EXPECT_EQ(world.events, call < 3 ? std::vector<std::string>{} : std::vector<std::string>{"off"}) << at;
            // 0x1F300000 is the laid-out 0x00200000 with the bits 0x1F100000 added; the appear
            // step takes them off again.
            EXPECT_EQ(enemy.flags(), call < 3 ? 0x00200000u : 0x1F300000u) << at;
          }
          EXPECT_EQ(npc.scale().x(), 1.0f) << where;
          EXPECT_EQ(npc.scale().y(), 1.0f) << where;
          EXPECT_EQ(npc.base_alpha(), 255) << where;
          EXPECT_NE(npc.flags() & kNpcNotDrawn, 0u) << where;
          EXPECT_EQ(ai_state(script), 5) << where;
          // An end row at index 1: the vanish ends on its first frame, nothing of it seen.
          plant_table(row.values.vanish_table, {{0.5f, 0.5f, 90.0f}, {0.0f, 0.0f, 0.0f}});
          // The end depends on the table, but the shadow and the flags depend on the frame count:
          // with a vanish of one frame the fourth is never reached, so no event is recorded.
          lay_out(1, 0);
          call_it<&zizozorad_ai_vanish_step>(row);
          EXPECT_EQ(ai_state(script), 5) << where;
          EXPECT_EQ(npc.state_timer(), 1) << where;
          EXPECT_EQ(npc.base_alpha(), 255) << where;
          EXPECT_TRUE(world.events.empty()) << where;
        });
  });
}

// Fifteen moves of 0.8 make the twelve units. The draw picks the direction, 7 giving heading 270
// and 64 giving 90. The start and step tables are walked by one index, so their sections must
// match row by row.
TEST_F(ZizozoradCycle, RelocationSlidesTwelveUnitsAlongX) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(rows_of(kZizozoradAiRelocateStartCopies));
    for (size_t i = 0; i < std::size(kZizozoradAiRelocateStartCopies); ++i) {
      const auto& start = kZizozoradAiRelocateStartCopies[i];
      const auto& step = kZizozoradAiRelocateStepCopies[i];
      ASSERT_EQ(start.section, step.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zizozorad_ai_relocate_start>(start, sections));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&zizozorad_ai_relocate_step>(step, sections));
      for (const auto& [drawn, yaw] : {std::pair{7, 270.0f}, std::pair{64, 90.0f}}) {
        const std::string where = "section " + std::to_string(start.section) + " draw " + std::to_string(drawn);
        lay_out(5, -30);  // whatever the timer held
        world.draw = drawn;
        call_it<&zizozorad_ai_relocate_start>(start);
        EXPECT_EQ(npc.yaw(), yaw) << where;
        EXPECT_EQ(npc.move_speed(), 0.8f) << where;
        EXPECT_EQ(npc.state_timer(), 15) << where;
        EXPECT_EQ(ai_state(script), 6) << where;
        int calls = 0;
        // The limit of 100 ends the loop should the state never change, and the count of 15 then
        // fails. The call that leaves state 6 still makes its move, so calls and moves are both
        // 15.
        while (ai_state(script) == 6 && calls < 100) {
          call_it<&zizozorad_ai_relocate_step>(step);
          ++calls;
        }
        EXPECT_EQ(calls, 15) << where;
        EXPECT_EQ(ai_state(script), 10) << where;
        EXPECT_EQ(world.moves, (std::vector<std::array<float, 2>>(15, {0.8f, yaw}))) << where;
      }
    }
  });
}

// Three cases for the height: on a hit the caster goes from -40.5 to the floor at -52.25, on a
// miss it stays, and with kNpcNoDropToFloor it stays without a probe, although the floor would
// have answered.
TEST_F(ZizozoradCycle, AppearStartFacesThePlayerOnTheFloorBelow) {
  struct Start {
    uint32_t flags;
    bool hit;
    float y_after;
    size_t probes;
  };
  const Start starts[] = {{0, true, -52.25f, 1}, {0, false, -40.5f, 1}, {kNpcNoDropToFloor, true, -40.5f, 0}};
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zizozorad_ai_appear_start>(
        rows_of(kZizozoradAiAppearStartCopies), [&](const auto& row, const std::string& where) {
          for (const Start& s : starts) {
            lay_out(10, 9);
            npc.flags() |= kNpcNotDrawn | s.flags;
            world.floor_hit = s.hit;
            world.floor = -52.25f;
            call_it<&zizozorad_ai_appear_start>(row);
            // This word picks the short appearance: the appear step takes 10 frames when it is 1
            // and 20 when it is 0.
            EXPECT_EQ(enemy.vars(0), 1) << where;
            EXPECT_EQ(npc.animation(), 0x00A40008u) << where;
            EXPECT_EQ(npc.yaw(), 7.0f) << where;  // (20 - 12.75) + 2 (-4 + 3.875)
            EXPECT_EQ(npc.flags() & kNpcNotDrawn, 0u) << where;
            EXPECT_EQ(npc.scale().x(), 0.1f) << where;
            EXPECT_EQ(npc.scale().y(), 0.1f) << where;
            EXPECT_EQ(npc.scale().z(), 0.1f) << where;
            ASSERT_EQ(world.probes.size(), s.probes) << where;
            if (s.probes != 0) {
              // The probe starts 100 above the caster, -40.5 + 100 = 59.5, and is 200 long, so it
              // reaches down to -140.5 and the floor at -52.25 lies within it.
              EXPECT_EQ(world.probes[0], (std::array<float, 3>{59.5f, 200.0f, static_cast<float>(0x40000)})) << where;
            }
            EXPECT_EQ(npc.pos().y(), s.y_after) << where;
            // The appear step uses the timer as its frame number, so the 9 laid out must become 0.
            EXPECT_EQ(npc.state_timer(), 0) << where;
            EXPECT_EQ(ai_state(script), 11) << where;
          }
        });
  });
}

// The appear frame by frame, with the room's two scales at the copy's own addresses,
// chosen so that every scale is exact.
TEST_F(ZizozoradCycle, AppearGrowsAndFadesInThenCasts) {
  EXPECT_CHILD_OK([&] {
    for_every_copy<&zizozorad_ai_appear_step>(
        rows_of(kZizozoradAiAppearStepCopies), [&](const auto& row, const std::string& where) {
          for (const auto& other : kZizozoradAiAppearStepCopies) {
            guest::store<double>(rdram, other.values.scale_step, 5.0);
            guest::store<double>(rdram, other.values.first_scale, 5.0);
          }
          // Written after the loop, which also put 5.0 at this copy's own addresses; a copy
          // reading another room's scales would be far too large.
          guest::store<double>(rdram, row.values.scale_step, 0.0625);
          guest::store<double>(rdram, row.values.first_scale, 0.125);
          for (const int32_t mode : {1, 0}) {
            const int frames = mode != 0 ? 10 : 20;
            lay_out(11, 0);
            // The flags as the vanish leaves them, so that their removal can be seen.
            enemy.flags() = 0x1F300000;
            enemy.vars(0) = mode;
            for (int t = 0; t < frames; ++t) {
              const std::string at = where + " mode " + std::to_string(mode) + " frame " + std::to_string(t);
              call_it<&zizozorad_ai_appear_step>(row);
              EXPECT_EQ(npc.state_timer(), t + 1) << at;
              const bool last = t == frames - 1;
              const int opacity = 15 * t + (mode != 0 ? 30 : 130);
              EXPECT_EQ(npc.base_alpha(), last ? 255 : std::min(opacity, 255)) << at;
              const float scale = last ? 1.0f : std::min(1.0f, 0.0625f * static_cast<float>(t) + 0.125f);
              EXPECT_EQ(npc.scale().x(), scale) << at;
              EXPECT_EQ(npc.scale().y(), scale) << at;
              EXPECT_EQ(npc.scale().z(), scale) << at;
              EXPECT_EQ(ai_state(script), last ? 20 : 11) << at;
              // The fifth frame, t = 4, undoes what the vanish did on its fourth: the added bits
              // go and the shadow comes back on.
              EXPECT_EQ(enemy.flags(), t < 4 ? 0x1F300000u : 0x00200000u) << at;
              // Built anew for each frame but holding what is expected since the mode began,
              // because world is not replaced between frames. A shadow turned on twice would
              // therefore fail, and so would an image reset in mode 1.
              std::vector<std::string> events;
              if (t >= 4)
                events.push_back("on");
              if (last && mode == 0)
                events.push_back("reset");
              EXPECT_EQ(world.events, events) << at;
            }
          }
        });
  });
}

}  // namespace
}  // namespace zizozorad_cycle_states_test
}  // namespace game

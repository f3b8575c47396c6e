#pragma once

// Test aids for a behaviour root: recording stand-ins for its state handlers, the NPC
// lookup's stand-in, the check of the territory view a handler is given, and a fixture
// that calls every room's copy of the root through the lookup with its section resident.
//
// A test names its root by a family struct:
//   using Copy = ...RootCopy;                       the copy's values
//   static constexpr auto kRoot = &...AI_Main;      the root's body
//   static std::span<const guest::CopyRow<Copy>> copies();
//   static constexpr int kCallees;                  the stand-ins, one per handler index
//   static constexpr RootFrame kFrame;              where the test lays out the frame
//   static void check_arguments(int handler, uint8_t*, const recomp_context*, std::vector<std::string>&);
//   static void stand_in_at(const Copy&);           puts the stand-ins at the copy's callees
//   static constexpr size_t kCopyCount;             optional: the number of rooms' copies

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game_states/enemy_ai.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "script_interpreter/native.h"

namespace game::testing {

// What the stand-ins saw (the handlers in the order they ran, the faults in what they
// were given), and the state each is to set when it runs.
struct HandlerCalls {
  std::vector<int> order;
  std::map<int, int32_t> sets;
  std::vector<std::string> faults;
};

// How much further on than the wander layout's (+0x1C) the patrol layout of a territory
// has its detection block (+0x80); the fields of the two blocks lie in the same order.
inline constexpr guest::addr_t kPatrolLayoutShift = 0x80 - 0x1C;

// Where a root's test lays out the script, its settings, its enemy with the territory and
// the script's arguments, and the height band of the view the root hands its handlers;
// for a root of the patrol layout, kPatrolLayoutShift.
struct RootFrame {
  guest::addr_t script;
  guest::addr_t settings;
  guest::addr_t territory;
  float height_band;
  guest::addr_t enemy;
  guest::addr_t args;
  guest::addr_t layout_shift = 0;
};

// The territory's detection block of the frame's layout, read through the wander
// layout's names (its flag word is `airborne`).
inline EnemyTerritoryRecord detection_block(uint8_t* rdram, const RootFrame& frame) {
  return EnemyTerritoryRecord(rdram, frame.territory + frame.layout_shift);
}

// The territory's detection area a test lays out.
struct DetectionArea {
  int32_t centre_x, centre_z;
  int32_t size_x, size_z;
  int32_t shape;
};

// Notes a fault unless the view at `at` is the territory's detection area with the
// frame's height band, no chance and no flags.
inline void check_territory_view(uint8_t* rdram, guest::addr_t at, const RootFrame& frame, const std::string& who,
                                 std::vector<std::string>& faults) {
  const AiTerritoryView view(rdram, at);
  const EnemyTerritoryRecord territory = detection_block(rdram, frame);
  if (view.chance() != 0 || view.shape() != territory.detect_shape() || view.centre_x() != territory.detect_centre(0) ||
      view.centre_z() != territory.detect_centre(2) || view.size_x() != territory.detect_size_x() ||
      view.size_z() != territory.detect_size_z() || view.height_band() != frame.height_band || view.flags() != 0)
    faults.push_back(who + ": the view differs");
}

// A handler's usual arguments: the script, then (unless it takes the script alone) the
// settings and the territory view.
inline void check_handler_arguments(int handler, uint8_t* rdram, const recomp_context* ctx, const RootFrame& frame,
                                    std::vector<std::string>& faults, bool script_alone = false) {
  const std::string who = "handler " + std::to_string(handler);
  if (static_cast<guest::addr_t>(ctx->r4) != frame.script)
    faults.push_back(who + ": not the script");
  if (script_alone)
    return;
  if (static_cast<guest::addr_t>(ctx->r5) != frame.settings)
    faults.push_back(who + ": not the settings");
  check_territory_view(rdram, static_cast<guest::addr_t>(ctx->r6), frame, who, faults);
}

// The calls the stand-ins of `Family` record.
template <class Family>
inline HandlerCalls handler_calls;

// The stand-in of handler `I`: records itself, checks its arguments, and sets the state
// the case asks of it.
template <class Family, int I>
void recording_stand_in(uint8_t* rdram, recomp_context* ctx) {
  HandlerCalls& calls = handler_calls<Family>;
  calls.order.push_back(I);
  Family::check_arguments(I, rdram, ctx, calls.faults);
  if (const auto set = calls.sets.find(I); set != calls.sets.end())
    ai_state(ScriptInstance(rdram, Family::kFrame.script)) = set->second;
}

template <class Family, size_t... I>
constexpr std::array<recomp_func_t*, sizeof...(I)> recording_stand_ins(std::index_sequence<I...>) {
  return {&recording_stand_in<Family, static_cast<int>(I)>...};
}

// One stand-in for each handler index of `Family`.
template <class Family>
constexpr auto recording_stand_ins() {
  return recording_stand_ins<Family>(std::make_index_sequence<static_cast<size_t>(Family::kCallees)>());
}

// The NPC lookup: expects the enemy's NPC id and answers with the NPC at `kAt`.
template <int32_t kId, guest::addr_t kAt>
NpcRecord find_npc_stand_in(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kId);
  return NpcRecord(rdram, kAt);
}

// The floor probe's stand-in: the floor below the start point it answers (none unless
// `hit`), and what the probe was given.
struct Floor {
  bool hit = false;
  float height = 0.0f;
  std::vector<std::array<float, 4>> probes;  // x, y, z, length
  std::vector<uint32_t> masks;
};
inline Floor floor_answer;
inline int32_t probe_floor(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t length) {
  floor_answer.masks.push_back(mask);
  floor_answer.probes.push_back({guest::load<float>(rdram, x), guest::load<float>(rdram, y),
                                 guest::load<float>(rdram, z), guest::load<float>(rdram, length)});
  if (!floor_answer.hit)
    return 0;
  guest::store<float>(rdram, y, floor_answer.height);
  return 1;
}

template <class Family>
class BehaviourRootTest : public guest::testing::GuestTest {
 protected:
  using Copy = typename Family::Copy;
  using Row = guest::CopyRow<Copy>;
  using FamilyEntry = std::pair<guest::addr_t Copy::*, recomp_func_t*>;

  int32_t call_root(guest::addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address,
                                                              ScriptInstance(rdram, Family::kFrame.script), initial);
  }

  static void stand_in_at(const Copy& copy) { Family::stand_in_at(copy); }

  // Clears the frame from the script to the end of its arguments, points the script at
  // the enemy and the settings in state `state`, and gives the enemy NPC `npc_id` and the
  // territory with its detection `area`.
  void lay_out_frame(int32_t state, int32_t npc_id, const DetectionArea& area) {
    constexpr RootFrame frame = Family::kFrame;
    for (guest::addr_t a = frame.script; a < frame.args + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const ScriptInstance script(rdram, frame.script);
    script.ownerActorId() = static_cast<int32_t>(frame.enemy);
    script.argPointer() = frame.args;
    guest::store<uint32_t>(rdram, frame.args, frame.settings);
    ai_state(script) = state;
    const EnemyRecord enemy(rdram, frame.enemy);
    enemy.npc_id() = npc_id;
    enemy.territory() = frame.territory;
    const EnemyTerritoryRecord territory = detection_block(rdram, frame);
    territory.detect_centre(0) = area.centre_x;
    territory.detect_centre(2) = area.centre_z;
    territory.detect_size_x() = area.size_x;
    territory.detect_size_z() = area.size_z;
    territory.detect_shape() = area.shape;
  }

  // lay_out_frame, then the ground roamers' scene: the script's counter, the enemy's
  // animation table at `animations` and its flags, and the NPC at `npc` standing at its
  // place with its collision, the floor probe answering no floor.
  void lay_out_ground_scene(int32_t state, guest::addr_t animations, guest::addr_t npc_address) {
    lay_out_frame(state, 4, {-75, 310, 90, 40, 1});
    ai_counter(ScriptInstance(rdram, Family::kFrame.script)) = 77;
    const EnemyRecord enemy(rdram, Family::kFrame.enemy);
    enemy.animations() = animations;
    for (int i = 0; i < 16; ++i)
      enemy.animation(i) = 0x00C30000 + i;
    enemy.ai_flags() = 0x2001;
    enemy.flags() = 0x00000100;
    const NpcRecord npc(rdram, npc_address);
    npc.flags() = 0x00000A01;
    npc.state_timer() = 12;
    npc.animation() = 0x00C40009;
    npc.pos().x() = 14.5f, npc.pos().y() = -20.0f, npc.pos().z() = 3.0f;
    npc.collision_height() = 26;
    npc.collision_mask() = 0x40000;
    floor_answer = Floor{};
  }

  // Runs `check` in a child for every room's copy, its section resident and its callees
  // stand-ins (one child a room: a stand-in stays at its address for the process, and one
  // room's root may lie where another room's handler does).
  template <class Check>
  void for_every_copy(Check check) {
    if constexpr (requires { Family::kCopyCount; }) {
      ASSERT_EQ(std::size(Family::copies()), Family::kCopyCount);
    }
    for (const Row& row : Family::copies()) {
      EXPECT_CHILD_OK([&] {
        const auto sections = guest::testing::bind_copy_sections(Family::copies());
        ASSERT_TRUE(guest::testing::expect_copy_entry<Family::kRoot>(row, sections));
        Family::stand_in_at(row.values);
        check(row);
      });
    }
  }

  // Through the lookup, every address of `families` a room's root names is that family's
  // copy, registered in the root's own section.
  static void expect_callees_in_root_section(std::span<const FamilyEntry> families) {
    EXPECT_CHILD_OK([&] {
      const auto sections = guest::testing::bind_copy_sections(Family::copies());
      for (const Row& row : Family::copies()) {
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        for (const auto& [callee, entry] : families) {
          const guest::addr_t address = row.values.*callee;
          EXPECT_EQ(recomp::overlays::find_function(address), entry) << "section " << row.section << " at " << address;
        }
      }
    });
  }

  static void expect_calls(const std::vector<int>& runs, const std::string& where) {
    const HandlerCalls& calls = handler_calls<Family>;
    EXPECT_EQ(calls.order, runs) << where;
    EXPECT_TRUE(calls.faults.empty()) << where << ": " << (calls.faults.empty() ? "" : calls.faults.front());
  }

  // One later frame of the root in `state`: the state each handler sets (none unless
  // given) and the handlers that run, in order.
  struct StateDispatch {
    int32_t state;
    std::map<int, int32_t> sets;
    std::vector<int> runs;
  };

  // Runs every case on every room's copy: `lay_out(state)` lays the frame out, the root
  // runs one frame after its first and blocks, the handlers run as the case says with
  // their arguments, then `after(where)` checks what the root itself leaves.
  template <class LayOut, class After>
  void expect_dispatch(std::span<const StateDispatch> cases, LayOut lay_out, After after) {
    for_every_copy([&](const Row& row) {
      for (const StateDispatch& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " state " + std::to_string(c.state) +
                                  " sets " + std::to_string(c.sets.size());
        lay_out(c.state);
        handler_calls<Family> = HandlerCalls{};
        handler_calls<Family>.sets = c.sets;
        EXPECT_EQ(call_root(row.address, false), kScriptBlocked) << where;
        expect_calls(c.runs, where);
        after(where);
      }
    });
  }
};

}  // namespace game::testing

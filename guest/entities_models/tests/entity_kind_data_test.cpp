// The kinds' data from a cartridge laid out by the tests: loaded once per kind into the
// kind-data area and found again, the split kinds and their fixed slots, the limits that
// stop the thread, the area's kind overlay, the tables selected again after a menu, and
// the script functions that bind variables to an entity's data.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "calls/script_interpreter.h"
#include "data/audio_engine.h"
#include "data/entities_models.h"
#include "data/game_data.h"
#include "entities_models/animators.h"
#include "entities_models/entity_kind_data.h"
#include "entities_models/entity_update.h"
#include "entity_frame_fixture.h"
#include "guest/frame.h"
#include "guest/section_table.h"
#include "platform/testing/child_process.h"

namespace game::testing {
namespace entity_kind_data_test {
namespace {

using guest::addr_t;
using namespace std::chrono_literals;

// Cartridge bytes numbered from a seed, so that every range reads apart.
void put_range(uint32_t start, uint32_t size, uint8_t seed) {
  for (uint32_t i = 0; i < size; ++i)
    test_cartridge()[start + i] = static_cast<uint8_t>(seed + i);
}
bool holds_range(guest::Rdram rdram, addr_t at, uint32_t size, uint8_t seed) {
  for (uint32_t i = 0; i < size; ++i)
    if (guest::load<uint8_t>(rdram, at + i) != static_cast<uint8_t>(seed + i))
      return false;
  return true;
}

class EntityKindData : public EntityTest {
 protected:
  static constexpr addr_t kLocations = 0x80680000;

  void TearDown() override {
    recomp::overlays::replace_function(call::animator_create_with_base.address,
                                       guest::entry<&animator_create_with_base>);
    recomp::overlays::replace_function(call::animator_load_tree.address, guest::entry<&animator_load_tree>);
    recomp::overlays::replace_function(call::update_model_animator.address, guest::entry<&update_model_animator>);
    EntityTest::TearDown();
  }

  // An ordinary kind whose data is the cartridge range [start, start + size).
  EntityKindDescriptor kind(int index, uint32_t start, uint32_t size, uint8_t seed) {
    const EntityKindDescriptor b = blueprint(index, 5);
    b.data_start() = start;
    b.data_end() = start + size;
    put_range(start, size, seed);
    return b;
  }
  // A split kind of the type with ranges A and B.
  EntityKindDescriptor split_kind(int index, uint8_t type, uint32_t start, uint32_t size_a, uint32_t size_b) {
    const EntityKindDescriptor b = blueprint(index, type, kBlueprintSplitData);
    const SplitKindLocation l(rdram, kLocations + 0x10u * static_cast<addr_t>(index));
    l.start_a() = start;
    l.end_a() = start + size_a;
    l.start_b() = start + 0x1000;
    l.end_b() = start + 0x1000 + size_b;
    put_range(start, size_a, 0x11);
    put_range(start + 0x1000, size_b, 0x77);
    b.data_start() = l.address();
    b.model_commands() = 0x80690000;
    b.split_parts() = 0x20;
    return b;
  }
  Entity load(int32_t slot, EntityKindDescriptor b) {
    const Entity e = place_entity(slot, b);
    entity_load_kind_data(rdram, e, b);
    return e;
  }

  // The scenario must print one line that begins with `start` and then stay parked.
  void expect_parked(const std::function<void()>& scenario, const std::string& start) {
    const platform::testing::ChildResult child = platform::testing::run_in_child(
        [&] {
          scenario();
          std::fprintf(stderr, "the scenario returned\n");
        },
        30000ms, [](const platform::testing::ChildResult& r) { return r.err.find('\n') != std::string::npos; });
    EXPECT_TRUE(child.timed_out) << child.err;
    EXPECT_EQ(child.err.compare(0, start.size(), start), 0) << child.err;
    EXPECT_NE(child.err.find("; the thread stops here\n"), std::string::npos) << child.err;
  }
};

TEST_F(EntityKindData, EachKindLoadsOnceBelowTheKindsBeforeIt) {
  const EntityKindDescriptor first = kind(0, 0x00A00000, 0x40, 0x30);
  const EntityKindDescriptor second = kind(1, 0x00A10000, 0x22, 0x90);  // not whole words
  const Entity a = load(0, first);
  EXPECT_EQ(a.data_segment(), 10);
  EXPECT_EQ(a.kind_data(), data::kFieldKindDataTop - 0x40);
  EXPECT_TRUE(holds_range(rdram, a.kind_data(), 0x40, 0x30));
  EXPECT_EQ(data::field_kind_words_used(rdram), 0x10);

  // A second entity of the kind finds the data where it is: the cartridge is not read.
  put_range(0x00A00000, 0x40, 0x55);
  const Entity b = load(1, first);
  EXPECT_EQ(b.kind_data(), a.kind_data());
  EXPECT_TRUE(holds_range(rdram, a.kind_data(), 0x40, 0x30));
  EXPECT_EQ(data::field_kind_words_used(rdram), 0x10);

  // The next kind lies below the first (its size cut to whole words), and is found there.
  const Entity c = load(2, second);
  EXPECT_EQ(c.kind_data(), data::kFieldKindDataTop - 0x40 - 0x20);
  EXPECT_TRUE(holds_range(rdram, c.kind_data(), 0x22, 0x90));
  EXPECT_EQ(data::field_kind_words_used(rdram), 0x18);
  EXPECT_EQ(load(3, second).kind_data(), c.kind_data());
  EXPECT_EQ(data::field_kind_blueprints(rdram, 0), first.address());
  EXPECT_EQ(data::field_kind_blueprints(rdram, 1), second.address());
  EXPECT_EQ(data::field_kind_blueprints(rdram, 2), 0u);

  // In battle the battle's list and counter take the kinds.
  select_mode(true);
  const Entity d = load(0, second);
  EXPECT_EQ(d.kind_data(), data::kAudioHeapBase - 0x20);
  EXPECT_EQ(data::battle_kind_blueprints(rdram, 0), second.address());
  EXPECT_EQ(data::battle_kind_words_used(rdram), 8);
}

TEST_F(EntityKindData, SplitKindsLoadBothRangesAndMakeAnAnimatorOverTheSecond) {
  static constexpr uint32_t kAnimatorCalls[] = {call::animator_create_with_base.address,
                                                call::animator_load_tree.address, call::update_model_animator.address};
  stand_in_at<kAnimatorCalls>();
  stand_in_results()[call::animator_create_with_base.address] = [](const StandInCall&) { return 6u; };
  const auto check_model = [&](const Entity& e, EntityKindDescriptor b, addr_t range_b) {
    EXPECT_EQ(e.model_id(), 6);
    EXPECT_NE(e.flags() & kEntityAnimatorModel, 0u);
    const StandInCall created = calls_to(call::animator_create_with_base.address).back();
    EXPECT_EQ(created.a0, b.model_commands());
    EXPECT_EQ(created.a1, range_b);
    EXPECT_EQ(calls_to(call::animator_load_tree.address).back().a1, range_b + 0x20);
    EXPECT_EQ(calls_to(call::update_model_animator.address).back().a0, 6u);
  };

  // A fixed-slot kind: A at its slot of the split area, B right after it.
  const EntityKindDescriptor fixed = split_kind(0, 0x44, 0x00B00000, 0x102, 0x40);
  const Entity f = place_entity(0, fixed);
  load_split_entity_data(rdram, f, fixed);
  EXPECT_EQ(f.kind_data(), data::kFieldSplitArea + 0x6F00);
  EXPECT_TRUE(holds_range(rdram, data::kFieldSplitArea + 0x6F00, 0x100, 0x11));
  EXPECT_TRUE(holds_range(rdram, data::kFieldSplitArea + 0x6F00 + 0x100, 0x40, 0x77));
  check_model(f, fixed, data::kFieldSplitArea + 0x6F00 + 0x100);
  const StandInCall relocated = calls_to(call::entity_split_data_relocate.address).back();
  EXPECT_EQ(relocated.a0, fixed.address());
  EXPECT_EQ(relocated.a1, data::kFieldSplitArea + 0x6F00 + 0x100);
  EXPECT_EQ(relocated.a2, data::kFieldSplitArea + 0x6F00);
  EXPECT_EQ(data::field_kind_blueprints(rdram, 0), 0u);  // only type 0x43 is listed
  EXPECT_EQ(data::field_kind_words_used(rdram), 0);

  // Another split kind goes to the kind-data area: A from the top, B right below it; a
  // second entity of the kind finds both and relocates nothing.
  const EntityKindDescriptor listed = split_kind(1, 0x50, 0x00B20000, 0x80, 0x30);
  const Entity g = place_entity(1, listed);
  load_split_entity_data(rdram, g, listed);
  const addr_t a = data::kFieldKindDataTop - 0x80, b = a - 0x30;
  EXPECT_EQ(g.kind_data(), a);
  EXPECT_TRUE(holds_range(rdram, a, 0x80, 0x11));
  EXPECT_TRUE(holds_range(rdram, b, 0x30, 0x77));
  check_model(g, listed, b);
  EXPECT_EQ(data::field_kind_words_used(rdram), 0x20 + 0xC);
  const size_t relocations = calls_to(call::entity_split_data_relocate.address).size();
  const Entity h = place_entity(2, listed);
  load_split_entity_data(rdram, h, listed);
  EXPECT_EQ(h.kind_data(), a);
  check_model(h, listed, b);
  EXPECT_EQ(calls_to(call::entity_split_data_relocate.address).size(), relocations);
}

// The first fixed-slot kind is listed, but its data is not in the kind-data area: the
// kinds listed after it are found again where they were loaded.
TEST_F(EntityKindData, AKindListedAfterAFixedSlotKindIsFoundWhereItWasLoaded) {
  static constexpr uint32_t kAnimatorCalls[] = {call::animator_create_with_base.address,
                                                call::animator_load_tree.address, call::update_model_animator.address};
  stand_in_at<kAnimatorCalls>();
  const EntityKindDescriptor fixed = split_kind(0, 0x43, 0x00B00000, 0x100, 0x40);
  load_split_entity_data(rdram, place_entity(0, fixed), fixed);
  EXPECT_EQ(data::field_kind_blueprints(rdram, 0), fixed.address());
  const EntityKindDescriptor ordinary = kind(1, 0x00A00000, 0x40, 0x30);
  const Entity first = load(1, ordinary);
  EXPECT_EQ(first.kind_data(), data::kFieldKindDataTop - 0x40);
  EXPECT_EQ(load(2, ordinary).kind_data(), first.kind_data());
}

TEST_F(EntityKindData, KindDataPastTheAreaAndKindsPastTheListStopTheThread) {
  // 24572 words in use fit; 24573 stop.
  data::field_kind_words_used(rdram) = kKindDataWords - 1 - 0x10;
  const EntityKindDescriptor fits = kind(0, 0x00A00000, 0x40, 0x30);
  EXPECT_EQ(load(0, fits).kind_data(), data::kFieldKindDataTop - 4u * (kKindDataWords - 1 - 0x10) - 0x40);
  EXPECT_EQ(data::field_kind_words_used(rdram), kKindDataWords - 1);
  expect_parked(
      [&] {
        data::field_kind_words_used(rdram) = kKindDataWords - 0x10;
        load(1, kind(1, 0x00A10000, 0x40, 0x30));
      },
      "[entities] the kind data of blueprint ");

  // A 31st kind in the field.
  expect_parked(
      [&] {
        data::field_kind_words_used(rdram) = 0;
        for (int i = 0; i < 31; ++i)
          load(i % kEntitySlots, kind(i, 0x00A00000 + 0x100u * static_cast<uint32_t>(i), 4, 0));
      },
      "[entities] the field kind-data list holds 30 kinds already");
  // The 30th kind keeps the list without an end marker, so that the battle's list is
  // left alone.
  data::field_kind_words_used(rdram) = 0;
  data::battle_kind_blueprints(rdram, 0) = 0x80123450;
  for (int i = 1; i < 30; ++i)
    load(i % kEntitySlots, kind(i, 0x00A00000 + 0x100u * static_cast<uint32_t>(i), 4, 0));
  EXPECT_EQ(data::field_kind_blueprints(rdram, 29), kBlueprints + 0x40u * 29);
  EXPECT_EQ(data::battle_kind_blueprints(rdram, 0), 0x80123450u);
}

TEST_F(EntityKindData, TheAreaChoosesItsKindOverlayWhichLoadsOnce) {
  const std::vector<guest::CodeSectionRow>& rows = {guest::code_section_rows().begin(),
                                                    guest::code_section_rows().end()};
  // The three overlays' ranges, each marked at its first and last word.
  const uint32_t ranges[][2] = {{0xE2B530, 0xE2D730}, {0xE2D730, 0xE2F750}, {0xE2F750, 0xE31530}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[709 + i].rom, ranges[i][0]);
    EXPECT_EQ(rows[709 + i].rom + rows[709 + i].size, ranges[i][1]);
    put_cartridge_word(ranges[i][0], 0x70900000 + i);
    put_cartridge_word(ranges[i][1] - 4, 0x70910000 + i);
  }
  const struct {
    int16_t area;
    uint32_t overlay;
  } cases[] = {{0, 0}, {8, 1}, {17, 1}, {10, 2}, {16, 2}, {9, 0}, {11, 0}};
  for (const auto& c : cases) {
    entities_init(rdram, 0);
    status.area() = c.area;
    entity_variant_overlay_load(rdram);
    const uint32_t size = ranges[c.overlay][1] - ranges[c.overlay][0];
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEntityKindCode), 0x70900000 + c.overlay) << c.area;
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEntityKindCode + size - 4), 0x70910000 + c.overlay) << c.area;
    EXPECT_EQ(data::entity_kind_code_loaded(rdram), 1);
    // Loaded once: another area's creation in the same room loads nothing.
    status.area() = static_cast<int16_t>(c.area == 8 ? 10 : 8);
    guest::store<uint32_t>(rdram, kEntityKindCode, 0);
    entity_variant_overlay_load(rdram);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEntityKindCode), 0u) << c.area;
  }
}

TEST_F(EntityKindData, TheTablesSelectedAgainFollowTheMode) {
  const Entity field = place_entity(4, blueprint(0, 5));
  data::battle_kind_blueprints(rdram, 2) = 0x80111111;
  select_mode(true);
  EXPECT_TRUE(entity_lookup(rdram, 4).is_null());  // the battle's own table
  const Entity battle = place_entity(4, blueprint(1, 5));
  data::battle_kind_blueprints(rdram, 2) = 0x80111111;
  data::current_entity_table(rdram) = 0;
  data::entity_step_count(rdram) = 3;
  data::shadow_step_count(rdram) = 4;
  entity_tables_select(rdram);
  EXPECT_EQ(data::current_entity_table(rdram), data::kBattleEntityTable);
  EXPECT_EQ(data::current_shadow_table(rdram), data::kBattleShadowTable);
  EXPECT_EQ(data::battle_kind_blueprints(rdram, 2), 0u);
  EXPECT_EQ(data::entity_data_area_start(rdram), data::kBattleSplitArea);
  EXPECT_EQ(data::entity_data_area_end(rdram), data::kAudioHeapBase);
  EXPECT_EQ(data::entity_step_count(rdram), 0);
  EXPECT_EQ(data::shadow_step_count(rdram), 0);
  EXPECT_TRUE(calls_to(call::entity_data_reload_all.address).empty());
  EXPECT_EQ(entity_lookup(rdram, 0x4004).address(), battle.address());  // a collider id names its slot

  status.in_battle() = 0;
  entity_tables_select(rdram);
  EXPECT_EQ(data::current_entity_table(rdram), data::kFieldEntityTable);
  EXPECT_EQ(data::current_shadow_table(rdram), data::kFieldShadowTable);
  EXPECT_EQ(data::entity_data_area_start(rdram), data::kFieldSplitArea);
  EXPECT_EQ(data::entity_data_area_end(rdram), data::kFieldKindDataTop);
  EXPECT_EQ(calls_to(call::entity_data_reload_all.address).size(), 1u);
  EXPECT_EQ(entity_lookup(rdram, 4).address(), field.address());
}

// Only other entities of the kind's data keep it in use.
TEST_F(EntityKindData, KindDataIsInUseWhileAnotherEntityOfItRemains) {
  const EntityKindDescriptor a = kind(0, 0x00A00000, 0x40, 0), twin = kind(1, 0x00A00000, 0x40, 0);
  const EntityKindDescriptor other = kind(2, 0x00A10000, 0x40, 0);
  EXPECT_EQ(entity_kind_data_in_use(rdram, a), 0);
  place_entity(4, other);
  EXPECT_EQ(entity_kind_data_in_use(rdram, a), 0);
  place_entity(5, twin);
  EXPECT_EQ(entity_kind_data_in_use(rdram, a), 1);
}

TEST_F(EntityKindData, TheScriptFunctionsStoreVariableIndicesInTheEntityData) {
  const Entity e = place_entity(3, blueprint(0, 5));
  e.data_buffer() = game_alloc(rdram, 16);
  for (uint32_t i = 0; i < 16; i += 4)
    guest::store<uint32_t>(rdram, e.data_buffer() + i, 0xFFFFFFFF);
  data::current_script_entity(rdram) = 3;
  const Bytecode code = bytecode()
                            .op(op::ASSIGN, LW(5), 77)
                            .op(op::CALL_NATIVE, ADDR(call::AssignEntityVarIndex0.address), LW(5))
                            .op(op::CALL_NATIVE, ADDR(call::AssignEntityVarIndex4.address), LW(12))
                            .op(op::CALL_NATIVE, ADDR(call::AssignEntityVarIndex6.address), LW(0))
                            .op(op::FINISH)
                            .end();
  start(code);
  frames(1);
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 0), 5);  // the index, not the value
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 4), 12);
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 6), 0);
  EXPECT_EQ(guest::load<uint16_t>(rdram, e.data_buffer() + 2), 0xFFFF);
}

}  // namespace
}  // namespace entity_kind_data_test
}  // namespace game::testing

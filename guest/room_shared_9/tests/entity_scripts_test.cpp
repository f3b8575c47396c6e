// Entity script functions: every placement called through the lookup with its section
// resident, as the interpreter calls it, over an entity table laid out by the test; the
// animator script's start seen by a stand-in at its address.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "entities_models/render_hooks.h"
#include "game_data/entities.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/entity_scripts.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace entity_scripts_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kTable = 0x80480000, kEntities = 0x80481000, kData = 0x80488000, kArgs = 0x8048F000;

std::vector<std::pair<int32_t, uint32_t>> animator_starts;  // (animator id, script offset)
// Takes the first two guest arguments from r4 and r5 and leaves r2 alone, so nothing can be
// concluded here from a return value.
void animator_stand_in(uint8_t*, recomp_context* ctx) {
  animator_starts.push_back({static_cast<int32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
}

class EntityScripts : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    render_hook_list_init(rdram);  // the script tables' reset adds a hook each time
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::animator_start_script.address, &animator_stand_in);
    data::current_entity_table(rdram) = kTable;
    // A zero word is an absent entity, the state the starters must wait on.
    for (addr_t i = 0; i < kEntitySlots; ++i)
      guest::store<uint32_t>(rdram, kTable + 4 * i, 0);
  }
  // Entity `index` in the table, its record filled with a sentinel.
  Entity make_entity(int32_t index) {
    // Records lie Entity::kSize apart, so a slot's record address follows from its index and
    // making the same index again reuses the same memory.
    const Entity entity(rdram, kEntities + Entity::kSize * static_cast<addr_t>(index));
    // The fill wipes what an earlier copy wrote and makes stray stores visible, so tests set their
    // own fields only after this.
    for (addr_t a = 0; a < Entity::kSize; a += 4)
      guest::store<uint32_t>(rdram, entity.address() + a, 0x11111111);
    guest::store<uint32_t>(rdram, kTable + 4 * static_cast<addr_t>(index), entity.address());
    return entity;
  }
  template <class Values>
  void place(std::span<const guest::CopyRow<Values>> rows, recomp_func_t* entry) {
    // The entry check needs the section map, so binding comes first.
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  // Copies from different rooms may occupy the same guest address; the section brought in last
  // decides which code a call to that address reaches.
  template <class Values>
  void resident(const guest::CopyRow<Values>& row) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(row.section));
    guest::testing::make_section_resident(row.section, range.guest_address);
  }
  ScriptInstance new_script() { return start(bytecode().op(op::PAUSE_FRAMES, 100).end()); }
  // One call as the interpreter makes it, with the script's argument words.
  template <class Values>
  int32_t call(const guest::CopyRow<Values>& row, ScriptInstance script, bool initial,
               const std::vector<int32_t>& args = {}) {
    // Repeated on every call, so the order in which a test walks the copies does not matter.
    resident(row);
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    // Set anew each time, so a second call on the same script reads its arguments from the first
    // word again.
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
};

// A local word holding an index is used as it stands: 0x2003 names slot 3 (the lookup
// keeps the low 12 bits).
TEST_F(EntityScripts, SettersActOnTheEntityTheScriptNames) {
  EXPECT_CHILD_OK([&] {
    place(Rows(kSetEntityFlag100000Copies), &guest::copy_entry<&SetEntityFlag100000>);
    place(Rows(kMarkEntityForRemovalCopies), &guest::copy_entry<&MarkEntityForRemoval>);
    place(Rows(kSetEntityPositionIntCopies), &guest::copy_entry<&SetEntityPositionInt>);
    place(Rows(kSetEntityPositionFromLocalsCopies), &guest::copy_entry<&SetEntityPositionFromLocals>);
    place(Rows(kSetEntityDataByte30Copies), &guest::copy_entry<&SetEntityDataByte30>);
    for (const auto& row : kSetEntityFlag100000Copies) {
      const Entity entity = make_entity(3);
      // Bits already set show that the function adds its flag and keeps the rest: 0x9 with
      // 0x100000 gives 0x100009.
      entity.flags() = 0x00000009;
      const ScriptInstance script = new_script();
      script.localWords(0) = 0x2003;
      EXPECT_EQ(call(row, script, true), kScriptDoneGoOn) << row.section;
      EXPECT_EQ(entity.flags(), 0x00100009u) << row.section;
    }
    for (const auto& row : kMarkEntityForRemovalCopies) {
      const Entity entity = make_entity(4);
      entity.flags() = 0x1;
      const ScriptInstance script = new_script();
      // A decoy: the entity index is taken from local word 10, so slot 4 must change although word
      // 0 says 5.
      script.localWords(0) = 5;
      script.localWords(10) = 4;
      EXPECT_EQ(call(row, script, true), kScriptDoneGoOn);
      EXPECT_EQ(entity.flags(), 0x20000001u);
    }
    for (const auto& row : kSetEntityPositionIntCopies) {
      const Entity entity = make_entity(1);
      const ScriptInstance script = new_script();
      script.localWords(2) = 35;
      // The first word is the entity index, then x, y and z; z is given as a variable, so it must
      // resolve to the 35 in local word 2.
      EXPECT_EQ(call(row, script, true, {1, -20, 0, LW(2)}), kScriptDoneGoOn) << row.section;
      EXPECT_EQ(entity.pos().x(), -20.0f) << row.section;
      EXPECT_EQ(entity.pos().y(), 0.0f) << row.section;
      EXPECT_EQ(entity.pos().z(), 35.0f) << row.section;
      // Still the fill value, which shows that the three coordinate stores did not reach the word
      // at 0x54.
      EXPECT_EQ(guest::load<uint32_t>(rdram, entity.address() + 0x54), 0x11111111u) << row.section;
    }
    for (const auto& row : kSetEntityPositionFromLocalsCopies) {
      const Entity entity = make_entity(2);
      const ScriptInstance script = new_script();
      script.localWords(10) = 2;
      // 2^24 + 1 has no single-precision value; converting it rounds to the even neighbour,
      // 16777216.
      script.localWords(0) = 16777217;
      script.localWords(1) = -3;
      script.localWords(2) = 0;
      EXPECT_EQ(call(row, script, true), kScriptDoneGoOn) << row.section;
      EXPECT_EQ(entity.pos().x(), 16777216.0f) << row.section;
      EXPECT_EQ(entity.pos().y(), -3.0f) << row.section;
      EXPECT_EQ(entity.pos().z(), 0.0f) << row.section;
    }
    for (const auto& row : kSetEntityDataByte30Copies) {
      const Entity entity = make_entity(6);
      entity.data_buffer() = kData;
      for (addr_t a = 0; a < 0x40; a += 4)
        guest::store<uint32_t>(rdram, kData + a, 0xFFFFFFFF);
      const ScriptInstance script = new_script();
      script.localWords(0) = 6;
      EXPECT_EQ(call(row, script, true), kScriptDoneGoOn) << row.section;
      // Every byte but 0x30 must stay 0xFF, so a store wider than one byte would fail here.
      for (addr_t a = 0; a < 0x40; ++a)
        EXPECT_EQ(guest::load<uint8_t>(rdram, kData + a), a == 0x30 ? 1 : 0xFF) << row.section << " byte " << a;
    }
  });
}

// Each starter waits while its entity is absent, then starts the script at 0x1E4 of the
// entity's model animator once and finishes.
TEST_F(EntityScripts, AnimatorStartersWaitForTheirEntity) {
  EXPECT_CHILD_OK([&] {
    struct Starter {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
    };
    const Starter starters[] = {
        {"StartEntityAnimatorScript", kStartEntityAnimatorScriptCopies, &guest::copy_entry<&StartEntityAnimatorScript>},
        {"StartGlobalWordEntityAnimatorScript", kStartGlobalWordEntityAnimatorScriptCopies,
         &guest::copy_entry<&StartGlobalWordEntityAnimatorScript>},
        {"StartEntity0AnimatorScript", kStartEntity0AnimatorScriptCopies,
         &guest::copy_entry<&StartEntity0AnimatorScript>},
    };
    for (const Starter& s : starters) {
      place(s.rows, s.entry);
      // The last starter takes no index and acts on slot 0; the other two are given 7, which a
      // function that ignored its input would miss.
      const int32_t index = s.entry == starters[2].entry ? 0 : 7;
      for (const auto& row : s.rows) {
        const std::string where = std::string(s.name) + " in section " + std::to_string(row.section);
        // The entity made for the previous copy is still in the slot and would end the wait at
        // once.
        guest::store<uint32_t>(rdram, kTable + 4 * static_cast<addr_t>(index), 0);
        // The index goes into CW(0) as well as local word 2, so one loop serves starters that read
        // it from different places.
        evt_store_int(rdram, ScriptInstance(rdram, 0), CW(0), index);
        const ScriptInstance script = new_script();
        script.localWords(2) = index;
        animator_starts.clear();
        EXPECT_EQ(call(row, script, true, {LW(2)}), kScriptBlocked) << where;
        EXPECT_TRUE(animator_starts.empty()) << where;
        make_entity(index).model_id() = -3;
        // Same script, no longer the initial call: the function must look the entity up again when
        // resumed.
        EXPECT_EQ(call(row, script, false, {LW(2)}), kScriptDoneGoOn) << where;
        // Comparing the whole list also catches a second start; the id -3 must arrive with its
        // sign.
        EXPECT_EQ(animator_starts, (std::vector<std::pair<int32_t, uint32_t>>{{-3, 0x1E4}})) << where;
      }
    }
  });
}

// 61 calls: scale (60 - r) / 60 and the turn F x ((1 - cos(t x 3.141592)) x K) in double
// precision, each copy with its own room's K; done on the 61st call only.
TEST_F(EntityScripts, GrowSpinTurnsBySeparateFactorsAndConstants) {
  EXPECT_CHILD_OK([&] {
    using Grow = std::span<const guest::CopyRow<GrowSpinCopy>>;
    for (const auto& [rows, entry, factor] :
         {std::tuple{Grow(kGrowSpinEntityCopies), &guest::copy_entry<&GrowSpinEntity>, 0.5},
          std::tuple{Grow(kGrowSpinEntityQuarterCopies), &guest::copy_entry<&GrowSpinEntityQuarter>, 0.25}}) {
      place(rows, entry);
      for (const auto& row : rows) {
        const std::string where = "section " + std::to_string(row.section);
        constexpr double kK = 90.1;  // no single-precision value
        // Written at the address the copy's row names, so a copy that read another room's constant
        // would give a different turn.
        guest::store<double>(rdram, row.values.k, kK);
        const Entity entity = make_entity(9);
        const ScriptInstance script = new_script();
        script.localWords(10) = 9;
        // A stale count, which the initial call must replace for the run to last exactly 61 calls.
        script.scratch(0) = 77;
        for (int32_t n = 1; n <= 61; ++n) {
          EXPECT_EQ(call(row, script, n == 1), n == 61 ? kScriptDoneGoOn : kScriptBlocked) << where << " call " << n;
          // Call 1 gives 0, call 31 gives 0.5 and call 61 gives 1.
          const float t = static_cast<float>(n - 1) / 60.0f;
          EXPECT_EQ(entity.scale().x(), t) << where << " call " << n;
          EXPECT_EQ(entity.scale().y(), t) << where;
          EXPECT_EQ(entity.scale().z(), t) << where;
          const float c = call::cosine_radians(rdram, t * 3.141592f);
          // Exact equality depends on the order of rounding: 1 - c in single precision, both
          // products in double, then one rounding to float.
          EXPECT_EQ(entity.rotation().y(), static_cast<float>(factor * (static_cast<double>(1.0f - c) * kK)))
              << where << " call " << n;
          EXPECT_EQ(entity.rotation().x(), std::bit_cast<float>(0x11111111u)) << where;
        }
        EXPECT_EQ(script.scratch(0), 0u) << where;
        EXPECT_EQ(entity.scale().x(), 1.0f) << where;
        // Checks the end of the turn without the cosine: 0.5 x 2 x 90.1 is 90.1, and the quarter
        // form gives 45.05. The tolerance covers 3.141592 falling short of pi.
        EXPECT_NEAR(entity.rotation().y(), factor * 2.0 * kK, 0.01) << where;
      }
    }
  });
}

}  // namespace
}  // namespace entity_scripts_test
}  // namespace game

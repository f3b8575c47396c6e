// Effect-spawning script functions: every placement run by a script through the lookup
// with its section resident, the spawn entry point it calls seen by a stand-in that
// reads the arguments where the guest's calling convention puts them (a0-a3, f12/f14,
// the caller's stack words from sp+0x10), and the script going on in the same frame.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/script_api.h"
#include "entities_models/render_hooks.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/effect_spawners.h"
#include "script_api/builtin_scripts.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace effect_spawners_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;
using Args = std::array<int32_t, 8>;  // a script's argument words; a function reads what it needs

constexpr addr_t kMadeEffect = 0x80490000, kMadeEffectData = 0x80490100;

// One call of a spawn entry point as the callee sees it.
struct Seen {
  addr_t entry;
  std::array<uint32_t, 4> a;
  float f12, f14;
  std::array<uint32_t, 5> stack;  // sp+0x10 to sp+0x20
};
std::vector<Seen> seen;

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Logs the call; like effect 0x3D, a spawn that names a word at sp+0x20 gets the new
// effect there, and every spawn hands it back in v0.
template <int32_t Id>
void stand_in(uint8_t* rdram, recomp_context* ctx) {
  Seen s{effect_spawn_address(Id), {}, ctx->f12.fl, ctx->f14.fl, {}};
  for (size_t i = 0; i < 4; ++i)
    s.a[i] = static_cast<uint32_t>((&ctx->r4)[i]);
  for (size_t i = 0; i < 5; ++i)
    s.stack[i] = guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 0x10 + 4 * static_cast<addr_t>(i));
  if (Id == 0x3D)
    guest::store<uint32_t>(rdram, s.stack[4], kMadeEffect);
  seen.push_back(s);
  ctx->r2 = static_cast<int32_t>(kMadeEffect);
}

template <int32_t... Ids>
void replace_spawn_entries() {
  (recomp::overlays::replace_function(effect_spawn_address(Ids), &stand_in<Ids>), ...);
}

class EffectSpawners : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The script tables' reset adds a render hook each time; the tests of one program
    // share guest memory, so the table is emptied again.
    render_hook_list_init(rdram);
    replace_spawn_entries<0x01, 0x11, 0x19, 0x1A, 0x23, 0x3D, 0x3F, 0x45, 0x82>();
    // The built-in script waits, so that the test finds it and its local words.
    bytecode(data::kBuiltinScript3i - kBytecode).op(op::PAUSE_FRAMES, 100).end();
  }
  void place(Rows rows, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const Row& row : rows) {
      EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections)) << row.section;
      loaded_at[&row] = sections.at(row.section);
    }
  }
  // Runs the copy from a script that sets local word 2 to 44 before the call and local
  // word 8 after it; checks that the script went on in the same frame.
  ScriptInstance run(const Row& row, const Args& a) {
    guest::testing::make_section_resident(row.section, loaded_at.at(&row));
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(0), -5).op(op::ASSIGN, LW(2), 44).op(op::ASSIGN, LW(8), 0);
    code.op(op::CALL_NATIVE, ADDR(row.address), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    const ScriptInstance script = start(code.op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
    seen.clear();
    frames(1);
    EXPECT_EQ(script.localWords(8), 7) << where(row) << ": went on at once";
    return script;
  }
  static std::string where(const Row& row) {
    return "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
  }
  // The live scripts started from the first built-in script.
  std::vector<ScriptInstance> builtin_scripts() {
    std::vector<ScriptInstance> out;
    for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
      const ScriptInstance s = script_in_slot(rdram, i);
      if (s && s.firstCommand() == data::kBuiltinScript3i)
        out.push_back(s);
    }
    return out;
  }

  std::map<const Row*, addr_t> loaded_at;
};

// The one spawn a copy makes: its entry, the words in a0 on, and the stack words from
// sp+0x10 on.
struct Spawn {
  int32_t id;
  std::vector<uint32_t> registers;
  std::vector<uint32_t> stack;
};

void expect_spawn(const Spawn& e, const std::string& where) {
  ASSERT_EQ(seen.size(), 1u) << where;
  const Seen& s = seen[0];
  EXPECT_EQ(s.entry, effect_spawn_address(e.id)) << where;
  for (size_t i = 0; i < e.registers.size(); ++i)
    EXPECT_EQ(s.a[i], e.registers[i]) << where << ": a" << i;
  for (size_t i = 0; i < e.stack.size(); ++i)
    EXPECT_EQ(s.stack[i], e.stack[i]) << where << ": stack word " << i;
}

TEST_F(EffectSpawners, EachCopyMakesItsOneSpawnWithTheEffectsArguments) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      Args args;
      Spawn spawn;
    };
    const Case cases[] = {
        // Duration 0 after the kept word 0: the effect then lasts until it is freed.
        {"SpawnPersistentEffect82Kind1",
         kSpawnPersistentEffect82Kind1Copies,
         &guest::copy_entry<&SpawnPersistentEffect82Kind1>,
         {},
         {0x82, {1, 0, 0, 0}, {0, 0}}},
        {"SpawnPersistentEffect82Kind0",
         kSpawnPersistentEffect82Kind0Copies,
         &guest::copy_entry<&SpawnPersistentEffect82Kind0>,
         {9, 9, 9},
         {0x82, {0, 0, 0, 0}, {0, 0}}},
        {"SpawnEffect45Particles",
         kSpawnEffect45ParticlesCopies,
         &guest::copy_entry<&SpawnEffect45Particles>,
         {3, 3},
         {0x45, {0, 16}, {}}},
        // A variable argument is resolved; kind 5 passes its size all the same.
        {"SpawnSparklesKindAt",
         kSpawnSparklesKindAtCopies,
         &guest::copy_entry<&SpawnSparklesKindAt>,
         {5, -30, 12, LW(2), 3},
         {0x11, {5, bits(-30.0f), bits(12.0f), bits(44.0f)}, {bits(3.0f)}}},
        {"SpawnEffect1AAt",
         kSpawnEffect1AAtCopies,
         &guest::copy_entry<&SpawnEffect1AAt>,
         {FX(1.5), FX(-2.25), FX(300.0), 40},
         {0x1A, {0, bits(1.5f), bits(-2.25f), bits(300.0f)}, {40}}},
        {"SpawnEffect23At",
         kSpawnEffect23AtCopies,
         &guest::copy_entry<&SpawnEffect23At>,
         {7, -8, 9},
         {0x23, {0, bits(7.0f), bits(-8.0f), bits(9.0f)}, {bits(0.0f)}}},
        {"SpawnFireFlowerAt",
         kSpawnFireFlowerAtCopies,
         &guest::copy_entry<&SpawnFireFlowerAt>,
         {-100, 0, 2000},
         {0x3F, {0, bits(-100.0f), bits(0.0f), bits(2000.0f)}, {bits(0.0f)}}},
        // Its first two floats travel in f12 and f14 (checked below), the third in a2.
        {"SpawnEffect01AtPoint",
         kSpawnEffect01AtPointCopies,
         &guest::copy_entry<&SpawnEffect01AtPoint>,
         {-16777217, 25, 6},
         {0x01, {}, {}}},
    };
    for (const Case& c : cases) {
      place(c.rows, c.entry);
      for (const Row& row : c.rows) {
        const std::string where = std::string(c.name) + " in " + EffectSpawners::where(row);
        run(row, c.args);
        expect_spawn(c.spawn, where);
        if (c.spawn.id == 0x01 && !seen.empty()) {
          EXPECT_EQ(seen[0].f12, -16777216.0f) << where << ": the integer rounded to a float";
          EXPECT_EQ(seen[0].f14, 25.0f) << where;
          EXPECT_EQ(seen[0].a[2], bits(6.0f)) << where;
        }
        EXPECT_TRUE(builtin_scripts().empty()) << where;
      }
    }
  });
}

// Effect 0x19 rises 15 units over the point (y = -15 gives height 0), and the built-in
// script starts with 0, 0, 20 in its local words.
TEST_F(EffectSpawners, Effect19RisesOverThePointAndStartsTheBuiltinScript) {
  EXPECT_CHILD_OK([&] {
    place(kSpawnEffect19WithBuiltinScriptCopies, &guest::copy_entry<&SpawnEffect19WithBuiltinScript>);
    for (const Row& row : kSpawnEffect19WithBuiltinScriptCopies) {
      for (const auto& [y, height] : {std::pair{-15, 0.0f}, std::pair{100, 115.0f}, std::pair{-1000, -985.0f}}) {
        const std::string where = EffectSpawners::where(row) + " y " + std::to_string(y);
        run(row, {30, y, -40});
        expect_spawn({0x19, {0, bits(30.0f), bits(height), bits(-40.0f)}, {}}, where);
        const auto started = builtin_scripts();
        ASSERT_EQ(started.size(), 1u) << where;
        EXPECT_EQ(started[0].localWords(0), 0) << where;
        EXPECT_EQ(started[0].localWords(1), 0) << where;
        EXPECT_EQ(started[0].localWords(2), 20) << where;
        terminate_all_scripts(rdram);
      }
    }
  });
}

// The kept effect lands in local word 0 through the word the spawn is given; the stop
// sets word +0x04 of that effect's data and nothing beside it.
TEST_F(EffectSpawners, TheKeptEffectIsTheOneWhoseRespawnStops) {
  EXPECT_CHILD_OK([&] {
    place(kSpawnEffect3DKeepHandleCopies, &guest::copy_entry<&SpawnEffect3DKeepHandle>);
    place(kStopEffectRespawnCopies, &guest::copy_entry<&StopEffectRespawn>);
    ASSERT_EQ(std::size(kSpawnEffect3DKeepHandleCopies), std::size(kStopEffectRespawnCopies));
    const EffectObject effect(rdram, kMadeEffect);
    effect.data() = kMadeEffectData;
    for (size_t i = 0; i < std::size(kStopEffectRespawnCopies); ++i) {
      const Row& keep = kSpawnEffect3DKeepHandleCopies[i];
      const Row& stop = kStopEffectRespawnCopies[i];
      ASSERT_EQ(keep.section, stop.section);  // each stop beside its overlay's keeper
      const std::string where = EffectSpawners::where(keep);
      const ScriptInstance script = run(keep, {4, FX(1.0), FX(2.0), FX(-3.0), FX(0.5), FX(0.0), FX(-0.25), 1});
      ASSERT_EQ(seen.size(), 1u) << where;
      expect_spawn({0x3D, {4, bits(1.0f), bits(2.0f), bits(-3.0f)}, {bits(0.5f), bits(0.0f), bits(-0.25f), 1}}, where);
      const addr_t handle = seen[0].stack[4];
      EXPECT_NE(handle, 0u) << where;
      EXPECT_EQ(script.localWords(0), static_cast<int32_t>(kMadeEffect)) << where;
      for (addr_t a = 0; a < 0x10; a += 4)
        guest::store<uint32_t>(rdram, kMadeEffectData + a, 0xDEADBEEF);
      run(stop, {static_cast<int32_t>(kMadeEffect)});
      EXPECT_TRUE(seen.empty()) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kMadeEffectData + 4), 1u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kMadeEffectData), 0xDEADBEEFu) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kMadeEffectData + 8), 0xDEADBEEFu) << where;
    }
  });
}

}  // namespace
}  // namespace effect_spawners_test
}  // namespace game

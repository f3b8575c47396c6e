// The one-line functions: every copy of each registered at its address in its section
// with the size of its code, its section brought in just before it is called through the
// lookup, and what the one line does seen in guest memory or by a stand-in for its one
// callee (which reads the arguments where the guest's calling convention puts them).

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "calls/game_states.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/one_line_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace one_line_functions_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kPartnerNpc = 0x80381000;
constexpr uint32_t kUnrelatedNpcFlags = 0x01000044;
constexpr int32_t kUntouched = 0x5A5A5A5A;
constexpr uint32_t kStackFill = 0xA5A5A5A5;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

// The partner lookups the hooks made, and whether the partner's NPC exists.
std::vector<int32_t> npc_ids;
bool partner_exists = true;
void find_npc_or_null_stand_in(uint8_t*, recomp_context* ctx) {
  npc_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = partner_exists ? static_cast<int32_t>(kPartnerNpc) : 0;
}

// The spawns of effect 0x82 as the callee sees them: a0 to a3, then sp+0x10 and sp+0x14.
std::vector<std::array<uint32_t, 6>> spawns;
void spawn_82_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  spawns.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                    static_cast<uint32_t>(ctx->r7), guest::load<uint32_t>(rdram, sp + 0x10),
                    guest::load<uint32_t>(rdram, sp + 0x14)});
  ctx->r2 = 0x80490000;
}

class OneLineFunctions : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }

  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, find_npc_or_null_stand_in);
    recomp::overlays::replace_function(effect_spawn_address(0x82), spawn_82_stand_in);
  }

  // Checks every row's entry (with its size) and returns the section addresses.
  std::map<size_t, addr_t> place(Rows rows, recomp_func_t* entry, uint32_t size) {
    const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(rows);
    for (const Row& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections, size)) << row.section;
    return sections;
  }

  // Runs a script function copy on the test's script with the given argument words, its
  // section brought in first; the local words are reset to kUntouched.
  int32_t run_native(const Row& row, const std::map<size_t, addr_t>& sections, std::array<int32_t, 2> args,
                     bool initial) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = kUntouched;
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script().argPointer() = kArgs;
    // Whatever the stack held before shows where a call leaves a word unwritten.
    for (addr_t a = kStackTop - 0x800; a < kStackTop; a += 4)
      guest::store<uint32_t>(rdram, a, kStackFill);
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), initial);
  }

  static std::string where(const char* name, const Row& row) {
    return std::string(name) + " section " + std::to_string(row.section) + " at " + std::to_string(row.address);
  }
};

TEST_F(OneLineFunctions, EachMirrorHookCopyOrsItsBitsIntoThePartnersFlagsWhenThereIsAPartner) {
  EXPECT_CHILD_OK([&] {
    struct Hook {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      uint32_t size;
      uint32_t mask;
    };
    const Hook hooks[] = {
        {"both", kMirrorPartnerBothHookCopies, &guest::copy_entry<&mirror_partner_both_hook>,
         kMirrorPartnerBothHookSize, 0xA0000},
        {"floor", kMirrorPartnerFloorHookCopies, &guest::copy_entry<&mirror_partner_floor_hook>,
         kMirrorPartnerFloorHookSize, 0x80000},
        {"wall", kMirrorPartnerWallHookCopies, &guest::copy_entry<&mirror_partner_wall_hook>,
         kMirrorPartnerWallHookSize, 0x20000},
    };
    const NpcRecord partner(rdram, kPartnerNpc);
    for (const Hook& hook : hooks) {
      const auto sections = place(hook.rows, hook.entry, hook.size);
      for (const Row& row : hook.rows) {
        // (partner exists, flags before, flags after): bits already set stay set.
        const std::array<std::tuple<bool, uint32_t, uint32_t>, 3> cases = {{
            {true, kUnrelatedNpcFlags, kUnrelatedNpcFlags | hook.mask},
            {true, 0xA0000 | 1, 0xA0000 | 1},
            {false, kUnrelatedNpcFlags, kUnrelatedNpcFlags},
        }};
        for (const auto& [exists, before, after] : cases) {
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          partner_exists = exists;
          partner.flags() = before;
          npc_ids.clear();
          guest::call_pointer<void()>(rdram, row.address);
          EXPECT_EQ(partner.flags(), after) << where(hook.name, row);
          EXPECT_EQ(npc_ids, std::vector<int32_t>{-4}) << where(hook.name, row);
        }
      }
    }
  });
}

TEST_F(OneLineFunctions, EachEffect82CopyStartsOneInstanceOfItsKindAtTheOriginForGood) {
  EXPECT_CHILD_OK([&] {
    struct Starter {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      uint32_t size;
      uint32_t kind;
    };
    const Starter starters[] = {
        {"kind 0", kSpawnEffect82Kind0Copies, &guest::copy_entry<&SpawnEffect82Kind0>, kSpawnEffect82Kind0Size, 0},
        {"kind 1", kSpawnEffect82Kind1Copies, &guest::copy_entry<&SpawnEffect82Kind1>, kSpawnEffect82Kind1Size, 1},
    };
    for (const Starter& s : starters) {
      const auto sections = place(s.rows, s.entry, s.size);
      for (const Row& row : s.rows) {
        for (const bool initial : {true, false}) {
          spawns.clear();
          EXPECT_EQ(run_native(row, sections, {local(3), local(4)}, initial), kScriptDoneGoOn) << where(s.name, row);
          // kind, x = y = z = 0.0, then 0.0 and the lifetime 0 on the stack.
          const std::vector<std::array<uint32_t, 6>> want = {{s.kind, 0, 0, 0, 0, 0}};
          EXPECT_EQ(spawns, want) << where(s.name, row);
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script().localWords(i), kUntouched) << where(s.name, row);
        }
      }
    }
  });
}

TEST_F(OneLineFunctions, EachReaderCopyStoresItsGlobalSignExtendedIntoTheNamedVariable) {
  EXPECT_CHILD_OK([&] {
    struct Reader {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      uint32_t size;
      void (*plant)(guest::Rdram, int32_t);  // writes the global's raw value
      int32_t raw, want;
    };
    const Reader readers[] = {
        {"selected move", kReadSelectedMoveCopies, &guest::copy_entry<&ReadSelectedMove>, kReadSelectedMoveSize,
         [](guest::Rdram r, int32_t v) { guest::store<uint16_t>(r, 0x800DC1EC, static_cast<uint16_t>(v)); }, 0x8001,
         -32767},
        {"floor collider", kReadPlayerFloorColliderCopies, &guest::copy_entry<&ReadPlayerFloorCollider>,
         kReadPlayerFloorColliderSize,
         [](guest::Rdram r, int32_t v) { guest::store<uint16_t>(r, 0x8015A552, static_cast<uint16_t>(v)); }, 0xFFFF,
         -1},
        {"wall collider", kReadPlayerWallColliderCopies, &guest::copy_entry<&ReadPlayerWallCollider>,
         kReadPlayerWallColliderSize,
         [](guest::Rdram r, int32_t v) { guest::store<uint16_t>(r, 0x8015A556, static_cast<uint16_t>(v)); }, 0x1234,
         0x1234},
        {"proxy NPC kind", kReadPlayerProxyNpcKindCopies, &guest::copy_entry<&ReadPlayerProxyNpcKind>,
         kReadPlayerProxyNpcKindSize,
         [](guest::Rdram r, int32_t v) { guest::store<uint8_t>(r, 0x8010EFD4, static_cast<uint8_t>(v)); }, 0xFE, -2},
        {"partner ability", kReadPartnerAbilityKindCopies, &guest::copy_entry<&ReadPartnerAbilityKind>,
         kReadPartnerAbilityKindSize,
         [](guest::Rdram r, int32_t v) { guest::store<uint8_t>(r, 0x8010EBB3, static_cast<uint8_t>(v)); }, 0x80, -128},
    };
    for (const Reader& reader : readers) {
      const auto sections = place(reader.rows, reader.entry, reader.size);
      for (const Row& row : reader.rows) {
        for (const bool initial : {true, false}) {
          // The neighbours of the global hold other values that must not show.
          for (addr_t a : {0x800DC1E8u, 0x8015A550u, 0x8010EFD0u, 0x8010EBB0u})
            guest::store<uint32_t>(rdram, a, 0x11111111), guest::store<uint32_t>(rdram, a + 4, 0x22222222);
          reader.plant(rdram, reader.raw);
          EXPECT_EQ(run_native(row, sections, {local(5), local(6)}, initial), kScriptDoneGoOn)
              << where(reader.name, row);
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script().localWords(i), i == 5 ? reader.want : kUntouched) << where(reader.name, row) << " " << i;
        }
      }
      // The argument names the variable and is not resolved: local word 5 holding the word
      // of local 6 still receives the value itself.
      const Row& row = reader.rows.front();
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      reader.plant(rdram, reader.raw);
      for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
        script().localWords(i) = kUntouched;
      script().localWords(5) = local(6);
      guest::store<int32_t>(rdram, kArgs, local(5));
      script().argPointer() = kArgs;
      guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), true);
      EXPECT_EQ(script().localWords(5), reader.want) << reader.name;
      EXPECT_EQ(script().localWords(6), kUntouched) << reader.name;
    }
  });
}

TEST_F(OneLineFunctions, EachOwnerTestCopyTellsWhetherTheOwnerIsTheEncounterEventsEnemy) {
  EXPECT_CHILD_OK([&] {
    const auto sections = place(kTestOwnerIsEncounterEnemyCopies, &guest::copy_entry<&TestOwnerIsEncounterEnemy>,
                                kTestOwnerIsEncounterEnemySize);
    // (owner word, the encounter event's enemy, local word 0 after).
    const std::array<std::tuple<uint32_t, uint32_t, int32_t>, 4> cases = {{
        {0x8009A000, 0x8009A000, 1},
        {0x8009A000, 0x8009A0C0, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 1},
        {0, 0x8009A000, 0},
    }};
    for (const Row& row : kTestOwnerIsEncounterEnemyCopies) {
      for (const auto& [owner, enemy, want] : cases) {
        for (const bool initial : {true, false}) {
          guest::store<uint32_t>(rdram, 0x800B0F9C, enemy);
          guest::store<uint32_t>(rdram, kScript + 0x148, owner);
          EXPECT_EQ(run_native(row, sections, {local(7), local(8)}, initial), kScriptDoneGoOn)
              << where("owner test", row);
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script().localWords(i), i == 0 ? want : kUntouched) << where("owner test", row) << " " << i;
        }
      }
    }
  });
}

}  // namespace
}  // namespace one_line_functions_test
}  // namespace game

// The battle areas' small flag functions: every copy registered at its address in its
// area's section and called through the lookup with the section brought in; the save
// byte read through the game's own argument decoding, the actor found by a stand-in, and
// what each writes compared with the values the rules give.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle_shared_2/area_flag_functions.h"
#include "calls/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace area_flag_functions_test {
namespace {

using guest::addr_t;

// Calls each registered copy of the small area functions on memory laid out by the test and checks
// what it leaves there. for_each_copy binds a table's sections, checks each row's entry and hands
// the row to the test's own check. That check sets the inputs, runs the copy through call() and
// compares the results. call() first refills the local words with a marker, which lets
// expect_locals tell a stray write from the wanted one. The test bodies run in child processes.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000, kBlueprint = 0x80382000,
                 kGameStatus = 0x80383000;
constexpr int32_t kOwnActorId = 0x206;
// Differs from every value the tests expect a function to write, so a word still holding it was
// left alone.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Takes the id from r4 and answers in r2, the MIPS argument and result registers. Only kOwnActorId
// finds an actor; other ids give 0. The cast to int32_t makes the address sign-extend, as 32-bit
// values do in the 64-bit registers.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(static_cast<int32_t>(ctx->r4) == kOwnActorId ? kActor : 0);
}

// The coded word by which a script names local variable n, for functions that take the place of
// their result as an argument.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class AreaFlagFunctions : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the variable store
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
    game_status.pointer(rdram) = kGameStatus;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Lays the arguments out as consecutive 32-bit words, resets the local words and points the
  // script at the first argument. Game state such as save bytes or flags is not reset here, so
  // each check must set its own before calling.
  int32_t call(addr_t address, const std::vector<int32_t>& args, bool initial = true) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script().localWords(i) = kUntouched;
    script().argPointer() = kArgs;
    script().ownerActorId() = kOwnActorId;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
  // The local words but `n` are untouched; local `n` holds `want`.
  void expect_locals(int n, int32_t want, const std::string& where) {
    // An n of -1 matches no index, which makes the check demand that every local word is
    // untouched.
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      EXPECT_EQ(script().localWords(i), i == n ? want : kUntouched) << where << " local " << i;
  }
  template <class Values, size_t N>
  void for_each_copy(const guest::CopyRow<Values> (&rows)[N], recomp_func_t* entry, auto&& check) {
    const auto sections = guest::testing::bind_copy_sections<Values>(rows);
    for (const auto& row : rows) {
      // A failed ASSERT returns from this helper only: the remaining rows are skipped, but the
      // calling test goes on after for_each_copy.
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
      check(row, "section " + std::to_string(row.section) + " at " + std::to_string(row.address));
    }
  }
};

TEST_F(AreaFlagFunctions, EveryCopyTellsWhetherSaveByte123IsAtLeastEight) {
  EXPECT_CHILD_OK([&] {
    // The word the game's code passes names save byte 123.
    EXPECT_EQ(ScriptArgWord::variable(VarSpace::SaveBytes, 123).word, -169999877);
    for_each_copy(kIsSaveByte123AtLeast8Copies, &guest::copy_entry<&IsSaveByte123AtLeast8>,
                  [&](const auto& row, const std::string& where) {
                    // 7 and 8 sit on either side of the limit. -3 proves the byte is read as
                    // signed, since unsigned it would be 253 and pass.
                    for (const auto& [byte, want] : {std::pair{7, 0}, {8, 1}, {100, 1}, {-3, 0}, {0, 0}}) {
                      game_save(rdram).save_bytes(123) = static_cast<int8_t>(byte);
                      game_save(rdram).save_bytes(122) = 50;  // its neighbours do not count
                      game_save(rdram).save_bytes(124) = 50;
                      EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn) << where;
                      expect_locals(0, want, where + " byte " + std::to_string(byte));
                    }
                  });
  });
}

TEST_F(AreaFlagFunctions, EveryCopySetsTheOwnBlueprintsByteToZeroOrFour) {
  EXPECT_CHILD_OK([&] {
    BattleActor(rdram, kActor).blueprint_ptr() = kBlueprint;
    const ActorBlueprint blueprint(rdram, kBlueprint);
    for_each_copy(kSetOwnBlueprintByte1DCopies, &guest::copy_entry<&SetOwnBlueprintByte1D>,
                  [&](const auto& row, const std::string& where) {
                    // Only an argument of 0 gives 4; 1, 2 and -1 give 0.
                    for (const auto& [argument, want] : {std::pair{2, 0}, {-1, 0}, {0, 4}, {1, 0}}) {
                      // 0x77 is neither of the two results, so a copy that writes nothing fails.
                      blueprint.remap_hammer_level() = 0x77;
                      // The bytes on either side, +0x1C and +0x1E, would show a write wider than
                      // one byte.
                      guest::store<uint8_t>(rdram, kBlueprint + 0x1C, 0x11);
                      guest::store<uint8_t>(rdram, kBlueprint + 0x1E, 0x22);
                      EXPECT_EQ(call(row.address, {argument}), kScriptDoneGoOn) << where;
                      EXPECT_EQ(blueprint.remap_hammer_level(), want) << where << " argument " << argument;
                      EXPECT_EQ(guest::load<uint8_t>(rdram, kBlueprint + 0x1C), 0x11) << where;
                      EXPECT_EQ(guest::load<uint8_t>(rdram, kBlueprint + 0x1E), 0x22) << where;
                    }
                  });
    // Without a blueprint nothing is written (the game would write into low memory).
    BattleActor(rdram, kActor).blueprint_ptr() = 0;
    ::testing::internal::CaptureStderr();
    // The argument is 0 because that is the case that writes 4. With another argument the value
    // would be 0, and the check of low memory below could not tell it from no write.
    EXPECT_EQ(call(std::end(kSetOwnBlueprintByte1DCopies)[-1].address, {0}), kScriptDoneGoOn);  // still resident
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[WARN] Actor 0x206 has no blueprint: its byte +0x1D is not set\n");
    // Where byte +0x1D would land if the null blueprint pointer were used as offset 0 of guest
    // memory.
    EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8000001D), 0);
  });
}

TEST_F(AreaFlagFunctions, EveryCopyGivesMinusOneOnlyWhenAllThreeSlotsAreTaken) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int8_t slots[3];
      int32_t want;
    };
    // A slot is free only at -1: the cases put the free slot in the middle, first and last place,
    // and -2 and 0 count as taken.
    const Case cases[] = {{{4, -1, 6}, 0}, {{4, 5, 6}, -1}, {{-1, -1, -1}, 0},
                          {{-1, 5, 6}, 0}, {{4, 5, -1}, 0}, {{-2, 0, 99}, -1}};
    for_each_copy(kGetThreeSlotsTakenCopies, &guest::copy_entry<&GetThreeSlotsTaken>,
                  [&](const auto& row, const std::string& where) {
                    for (const Case& c : cases) {
                      for (int i = 0; i < 3; ++i)
                        battle_record(rdram).script_countdowns(i) = c.slots[i];
                      // The result's place is passed as local 6, not 0, which shows that the
                      // function follows its argument.
                      EXPECT_EQ(call(row.address, {local(6)}), kScriptDoneGoOn) << where;
                      expect_locals(6, c.want, where);
                    }
                  });
  });
}

TEST_F(AreaFlagFunctions, EveryCopyOfTheEmptyFunctionChangesNothing) {
  EXPECT_CHILD_OK([&] {
    for_each_copy(kIgnoreArgumentsCopies, &guest::copy_entry<&IgnoreArguments>,
                  [&](const auto& row, const std::string& where) {
                    EXPECT_EQ(call(row.address, {local(0), 5}), kScriptDoneGoOn) << where;
                    // Local 0 was named in the arguments, yet it too must keep its marker.
                    expect_locals(-1, 0, where);
                  });
  });
}

TEST_F(AreaFlagFunctions, EveryCopyReadsBitZeroOfTheGameStatusBattleFlags) {
  EXPECT_CHILD_OK([&] {
    for_each_copy(kGetStatusByteAABit0Copies, &guest::copy_entry<&GetStatusByteAABit0>,
                  [&](const auto& row, const std::string& where) {
                    // 0x02 and 0xFE have other bits set but bit 0 clear, so a test for a nonzero
                    // byte would fail on them.
                    for (const auto& [flags, want] : {std::pair{0x02, 0}, {0x03, 1}, {0x01, 1}, {0xFE, 0}}) {
                      game_status(rdram).battle_flags() = static_cast<uint8_t>(flags);
                      EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn) << where;
                      expect_locals(0, want, where + " flags " + std::to_string(flags));
                    }
                  });
  });
}

TEST_F(AreaFlagFunctions, EveryCopyRegistersTheOwnActorInItsAreasRecord) {
  EXPECT_CHILD_OK([&] {
    for_each_copy(
        kRegisterOwnActorInAreaRecordCopies, &guest::copy_entry<&RegisterOwnActorInAreaRecord>,
        [&](const auto& row, const std::string& where) {
          // Every area's record is refilled before each call, as the row before has left its
          // values in its own record.
          for (const auto& other : kRegisterOwnActorInAreaRecordCopies)
            for (addr_t a = other.values.area_record; a < other.values.area_record + 0x18; a += 4)
              guest::store<int32_t>(rdram, a, kUntouched);
          EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn) << where;
          for (const auto& other : kRegisterOwnActorInAreaRecordCopies) {
            const addr_t record = other.values.area_record;
            // Compares addresses, so the row must reach this check by reference; a copied row
            // would never match. Each row also needs a record of its own, or the same words would
            // be expected both changed and untouched.
            const bool own = &other == &row;
            for (addr_t offset = 0; offset < 0x18; offset += 4) {
              // Of the record's six words, only +0xC (set to 1) and +0x10 (the actor's id) may
              // change.
              const int32_t want = !own ? kUntouched : offset == 0xC ? 1 : offset == 0x10 ? kOwnActorId : kUntouched;
              EXPECT_EQ(guest::load<int32_t>(rdram, record + offset), want) << where << " +" << offset;
            }
          }
        });
  });
}

}  // namespace
}  // namespace area_flag_functions_test
}  // namespace game

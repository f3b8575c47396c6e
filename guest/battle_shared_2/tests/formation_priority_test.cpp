// The formation priority hand-over: every copy registered at its address in its battle
// area's section and called through the lookup with the section brought in, the actor
// found by a stand-in, and each form's entry of the copy's area compared with the
// priority the rule gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_shared_2/formation_priority.h"
#include "calls/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace formation_priority_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000;
constexpr int32_t kOwnActorId = 0x207;
// Fill for words a copy must leave alone. It equals none of the priorities used below (12, -16, 5
// and 9), so a stray write cannot pass for it.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Answers for the owner's id alone and gives 0 for another, so a copy that looked up a different
// actor would find none. The cast to int32_t keeps the address sign-extended, as a MIPS register
// holds it.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(static_cast<int32_t>(ctx->r4) == kOwnActorId ? kActor : 0);
}

class FormationPriority : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the argument decoding
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Hands over the form as the single argument word. script() builds a fresh handle each time, but
  // they share one guest address, so what one sets the next one sees.
  int32_t call(addr_t address, int32_t form) {
    guest::store<int32_t>(rdram, kArgs, form);
    script().argPointer() = kArgs;
    script().ownerActorId() = kOwnActorId;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), true);
  }
  // Fills the whole of each entry, word by word, so a write to any field of any form's entry shows
  // up afterwards.
  void clear_entries(const AdjustFormationPriorityCopy& copy) {
    for (const addr_t entry : copy.form_entries)
      for (addr_t a = entry; a < entry + FormationEntry::kSize; a += 4)
        guest::store<int32_t>(rdram, a, kUntouched);
  }
};

TEST_F(FormationPriority, EveryCopyHandsThePriorityToTheEntryOfTheFormOnly) {
  EXPECT_CHILD_OK([&] {
    // Form 5 has no entry, so from there on the index lags by two: form 4 is entry 3 and form 6 is
    // entry 4.
    const int forms[] = {1, 2, 3, 4, 6, 7, 8, 9};  // the entries of the copy's record, in order
    const auto sections =
        guest::testing::bind_copy_sections<AdjustFormationPriorityCopy>(kAdjustFormationPriorityCopies);
    for (const auto& row : kAdjustFormationPriorityCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AdjustFormationPriority>(row, sections));
      for (size_t e = 0; e < 8; ++e) {
        // 0xF0 is -16 as int8_t and must arrive in the word sign-extended; a zero-extending copy
        // would leave 240. 12 reads the same either way.
        for (const auto& [priority, word] : {std::pair<int8_t, int32_t>{12, 12}, {static_cast<int8_t>(0xF0), -16}}) {
          const std::string where = "section " + std::to_string(row.section) + " form " + std::to_string(forms[e]);
          // Needed before every call, since the previous one left its priority in the entry.
          clear_entries(row.values);
          BattleActor(rdram, kActor).turn_priority() = priority;
          EXPECT_EQ(call(row.address, forms[e]), kScriptDoneGoOn) << where;
          for (size_t other = 0; other < 8; ++other) {
            const FormationEntry entry(rdram, row.values.form_entries[other]);
            EXPECT_EQ(entry.priority_word(), other == e ? word : kUntouched) << where << " entry " << other;
            EXPECT_EQ(entry.blueprint(), static_cast<uint32_t>(kUntouched)) << where;
            EXPECT_EQ(entry.home(), kUntouched) << where;
            EXPECT_EQ(entry.variables(0), kUntouched) << where;
          }
          // The narrow read must give back the int8_t the actor held, besides the full word
          // checked above.
          EXPECT_EQ(FormationEntry(rdram, row.values.form_entries[e]).priority(), priority) << where;
        }
      }
    }
  });
}

TEST_F(FormationPriority, TwoFormsInTurnKeepBothAndAFormWithoutAnEntryChangesNothing) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kAdjustFormationPriorityCopies[0];
    const auto sections =
        guest::testing::bind_copy_sections<AdjustFormationPriorityCopy>(kAdjustFormationPriorityCopies);
    // The copy is called here without the entry check of the first test, so the test brings the
    // section in itself.
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    clear_entries(row.values);
    BattleActor(rdram, kActor).turn_priority() = 5;
    call(row.address, 3);
    BattleActor(rdram, kActor).turn_priority() = 9;
    // The entries are not cleared between the two calls, so the 5 written for form 3 (entry 2)
    // must outlive the 9 written for form 8 (entry 6).
    call(row.address, 8);
    EXPECT_EQ(FormationEntry(rdram, row.values.form_entries[2]).priority_word(), 5);
    EXPECT_EQ(FormationEntry(rdram, row.values.form_entries[6]).priority_word(), 9);
    // The gap in the forms, the values just outside both ends, and a negative one. The actor still
    // holds priority 9, so a wrong write would replace the fill.
    for (const int32_t form : {5, 0, 10, -1}) {
      clear_entries(row.values);
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(call(row.address, form), kScriptDoneGoOn) << form;
      EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                "[WARN] No formation priority to hand over for form " + std::to_string(form) + " of actor 0x207\n");
      for (const addr_t entry : row.values.form_entries)
        EXPECT_EQ(FormationEntry(rdram, entry).priority_word(), kUntouched) << form;
    }
  });
}

}  // namespace
}  // namespace formation_priority_test
}  // namespace game

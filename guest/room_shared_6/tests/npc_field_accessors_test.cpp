// The NPC field accessors: every copy registered at its address in its section, its
// section brought in just before it is called through the lookup, the NPC that a stand-in
// lookup finds (or does not find) for the id, and each pair keeping the replaced
// animation in its own word, apart from the other pair of its room.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/npc_field_accessors.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace npc_field_accessors_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kNpcA = 0x80381000, kNpcB = 0x80382000;
// One id is negative, so a copy that loses the sign of the id finds no NPC.
constexpr int32_t kIdA = 3, kIdB = -1;
// No case stores this value, so a word still holding it was not written.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Builds the argument word that names local word n, as opposed to a literal value.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<int32_t> ids;
// Takes the id from r4 and answers in r2, the MIPS registers for the first argument and the
// result. An id other than the two known ones gets 0, meaning no NPC.
void find_stand_in(uint8_t*, recomp_context* ctx) {
  const auto id = static_cast<int32_t>(ctx->r4);
  ids.push_back(id);
  ctx->r2 = static_cast<int32_t>(id == kIdA ? kNpcA : id == kIdB ? kNpcB : 0);
}

class NpcFieldAccessors : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, find_stand_in);
  }
  // Brings the row's section in before every call, so the sections map must come from binding the
  // table that the row belongs to. The initial flag tells the copy whether this is the first call
  // or a repeat.
  template <class Values>
  int32_t run(const guest::CopyRow<Values>& row, const std::map<size_t, addr_t>& sections, bool initial = true) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(NpcFieldAccessors, EachHeightCopyStoresTheFoundNpcsHeightAndNothingForAnUnknownId) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t id;
      int16_t height;
      int32_t want;
    };
    // The height is sign-extended into the 32-bit word: 0xFFF0 must arrive as -16, not 65520. Id
    // 200 finds nothing, so the word must keep its marker although both NPCs hold 64.
    const Case cases[] = {{kIdA, 64, 64}, {kIdB, static_cast<int16_t>(0xFFF0), -16}, {200, 64, kUntouched}};
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kStoreNpcCollisionHeightCopies);
    for (const auto& row : kStoreNpcCollisionHeightCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&StoreNpcCollisionHeight>(row, sections));
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          const std::string where = "id " + std::to_string(c.id) + " section " + std::to_string(row.section);
          NpcRecord(rdram, kNpcA).collision_height() = c.height;
          NpcRecord(rdram, kNpcB).collision_height() = c.height;
          script.localWords(6) = kUntouched;
          guest::store<int32_t>(rdram, kArgs, c.id);
          guest::store<int32_t>(rdram, kArgs + 4, local(6));
          ids.clear();
          EXPECT_EQ(run(row, sections, initial), kScriptDoneGoOn) << where;
          EXPECT_EQ(ids, std::vector<int32_t>{c.id}) << where;
          EXPECT_EQ(script.localWords(6), c.want) << where;
        }
      }
    }
  });
}

TEST_F(NpcFieldAccessors, EachPairSavesTheReplacedAnimationInItsOwnWordAndGivesItBack) {
  EXPECT_CHILD_OK([&] {
    const auto set = guest::testing::bind_copy_sections<SavedAnimationCopy>(kSetNpcAnimationSavingOldCopies);
    const auto restore = guest::testing::bind_copy_sections<SavedAnimationCopy>(kRestoreSavedNpcAnimationCopies);
    const NpcRecord a(rdram, kNpcA), b(rdram, kNpcB);
    // The two tables are walked by one index, so entry i of each must belong to the same pair; the
    // assertions on section and saved word stop the test if the orders part.
    for (size_t i = 0; i < std::size(kSetNpcAnimationSavingOldCopies); ++i) {
      const auto& s = kSetNpcAnimationSavingOldCopies[i];
      const auto& r = kRestoreSavedNpcAnimationCopies[i];
      ASSERT_EQ(s.section, r.section);
      ASSERT_EQ(s.values.saved_animation, r.values.saved_animation);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SetNpcAnimationSavingOld>(s, set));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RestoreSavedNpcAnimation>(r, restore));
      const std::string where = "section " + std::to_string(s.section) + " pair " + std::to_string(i);
      // The room's other pair (section 307 holds two) keeps a word that must not change.
      for (const auto& other : kSetNpcAnimationSavingOldCopies)
        guest::store<uint32_t>(rdram, other.values.saved_animation, 0xDEAD0000);
      a.animation() = 0x00A10001;
      b.animation() = 0x00B10001;
      script.localWords(2) = kIdA;
      script.localWords(4) = 0x00A10005;
      ids.clear();
      EXPECT_EQ(run(s, set), kScriptDoneGoOn) << where;
      EXPECT_EQ(a.animation(), 0x00A10005u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, s.values.saved_animation), 0x00A10001u) << where;
      // A second change keeps the animation the first one set.
      script.localWords(4) = 0;
      // The repeat call must save and replace just as the first call does, and 0 is stored like
      // any other animation.
      EXPECT_EQ(run(s, set, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(a.animation(), 0u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, s.values.saved_animation), 0x00A10005u) << where;
      for (const auto& other : kSetNpcAnimationSavingOldCopies) {
        if (other.values.saved_animation != s.values.saved_animation) {
          EXPECT_EQ(guest::load<uint32_t>(rdram, other.values.saved_animation), 0xDEAD0000u) << where;
        }
      }
      // The restore gives whichever NPC local word 2 names the kept animation, twice alike.
      script.localWords(2) = kIdB;
      EXPECT_EQ(run(r, restore), kScriptDoneGoOn) << where;
      EXPECT_EQ(run(r, restore), kScriptDoneGoOn) << where;
      EXPECT_EQ(b.animation(), 0x00A10005u) << where;
      EXPECT_EQ(a.animation(), 0u) << where;
      // One lookup for each of the four calls, in order: two changes for A, then two restores for
      // B.
      EXPECT_EQ(ids, (std::vector<int32_t>{kIdA, kIdA, kIdB, kIdB})) << where;
    }
  });
}

}  // namespace
}  // namespace npc_field_accessors_test
}  // namespace game

// The posted room value: every instance's two functions registered at their addresses in
// their section, the section brought in just before they are called through the lookup,
// and a poster and a waiter driven through the game's sequences, each
// instance apart from the others of its room.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/posted_value.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace posted_value_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<PostedValueCopy>;

constexpr addr_t kPoster = 0x80380000, kWaiter = 0x80381000, kPosterArgs = 0x80382000, kWaiterArgs = 0x80382100;
constexpr int32_t kUntouched = 0x5A5A5A5A;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
// An argument word of the fixed-point value x / 1024.
constexpr int32_t fixed(int32_t x) { return -230000000 + x; }

class PostedValue : public guest::testing::GuestTest {
 protected:
  int32_t post(const Row& row, int32_t word) {
    guest::store<int32_t>(rdram, kPosterArgs, word);
    poster.argPointer() = kPosterArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, poster, true);
  }
  int32_t wait(const Row& row, bool initial, int32_t destination = 0) {
    guest::store<int32_t>(rdram, kWaiterArgs, destination == 0 ? local(5) : destination);
    waiter.argPointer() = kWaiterArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, waiter, initial);
  }
  const ScriptInstance poster{rdram, kPoster}, waiter{rdram, kWaiter};
};

TEST_F(PostedValue, EachInstanceHandsOnlyValuesPostedAfterTheWaitBeganToItsWaiter) {
  EXPECT_CHILD_OK([&] {
    const auto waits = guest::testing::bind_copy_sections<PostedValueCopy>(kWaitForPostedValueCopies);
    const auto posts = guest::testing::bind_copy_sections<PostedValueCopy>(kPostValueCopies);
    ASSERT_EQ(std::size(kWaitForPostedValueCopies), std::size(kPostValueCopies));
    for (size_t i = 0; i < std::size(kPostValueCopies); ++i) {
      const Row& w = kWaitForPostedValueCopies[i];
      const Row& p = kPostValueCopies[i];
      const std::string where = "section " + std::to_string(p.section) + " instance " + std::to_string(i);
      // The waiter lies 0x54 bytes below the poster and shares its words.
      ASSERT_EQ(w.section, p.section);
      EXPECT_EQ(p.address - w.address, 0x54u) << where;
      ASSERT_EQ(w.values.ready, p.values.ready);
      EXPECT_EQ(p.values.value, p.values.ready + 4) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&WaitForPostedValue>(w, waits));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PostValue>(p, posts));
      guest::testing::make_section_resident(p.section, posts.at(p.section));
      // The other instances' flags are raised: none of them may release this waiter,
      // and this instance's posts may not lower them.
      for (const Row& other : kPostValueCopies)
        guest::store<uint32_t>(rdram, other.values.ready, 5);
      waiter.localWords(5) = kUntouched;
      poster.localWords(1) = 12;
      // A value waiting before the wait began is dropped by the first call, which blocks.
      EXPECT_EQ(post(p, 3), kScriptDoneGoOn) << where;
      EXPECT_EQ(wait(w, true), kScriptBlocked) << where;
      EXPECT_EQ(wait(w, false), kScriptBlocked) << where;
      // Two posts: the second value, once.
      EXPECT_EQ(post(p, local(1)), kScriptDoneGoOn) << where;
      poster.localWords(1) = 13;
      EXPECT_EQ(post(p, fixed(-1536)), kScriptDoneGoOn) << where;  // -1.5 posts -1
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.values.ready), 1u) << where;
      EXPECT_EQ(wait(w, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(waiter.localWords(5), -1) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.values.ready), 0u) << where;
      EXPECT_EQ(wait(w, false), kScriptBlocked) << where;
      // A variable posts its value at the time of the post.
      EXPECT_EQ(post(p, local(1)), kScriptDoneGoOn) << where;
      poster.localWords(1) = 99;
      EXPECT_EQ(wait(w, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(waiter.localWords(5), 13) << where;
      // A literal destination stores nothing but the post is still taken.
      EXPECT_EQ(post(p, fixed(1536)), kScriptDoneGoOn) << where;
      EXPECT_EQ(wait(w, false, 7), kScriptDoneGoOn) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.values.ready), 0u) << where;
      EXPECT_EQ(guest::load<int32_t>(rdram, p.values.value), 1) << where;
      for (const Row& other : kPostValueCopies) {
        if (other.values.ready != p.values.ready) {
          EXPECT_EQ(guest::load<uint32_t>(rdram, other.values.ready), 5u) << where;
        }
      }
    }
  });
}

}  // namespace
}  // namespace posted_value_test
}  // namespace game

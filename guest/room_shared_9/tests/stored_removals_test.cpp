// Stored removals: every copy run by a script through the lookup with its section
// resident hands the value in its overlay's word to the hook removal or the effect
// freeing, leaves the word as it was and lets the script go on at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "entities_models/render_hooks.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_9/stored_removals.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace stored_removals_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Row = guest::CopyRow<StoredRemovalCopy>;

constexpr addr_t kDrawCallback = 0x80240128;

std::vector<addr_t> effects_freed;
void free_stand_in(uint8_t*, recomp_context* ctx) { effects_freed.push_back(static_cast<addr_t>(ctx->r4)); }

class StoredRemovals : public ScriptTest {
 protected:
  // Runs the copy from a script that sets local word 1 once the call is done.
  int32_t run(const Row& row) {
    const ScriptInstance script = start(
        bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
    frames(1);
    return script.localWords(1);
  }
};

TEST_F(StoredRemovals, EveryRoomCopyRemovesTheHookItsWordNames) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kRemoveStoredRenderHookCopies));
    for (const Row& row : kRemoveStoredRenderHookCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RemoveStoredRenderHook>(row, sections)) << where;
      render_hook_list_init(rdram);
      const int32_t kept = call::render_hook_add_world(rdram, 0, kDrawCallback);
      const int32_t removed = call::render_hook_add_world(rdram, 0, kDrawCallback);
      guest::store<int32_t>(rdram, row.values.stored_word, removed);
      EXPECT_EQ(run(row), 7) << where << ": returned 2";
      EXPECT_FALSE(render_hook_lookup(rdram, removed)) << where;
      EXPECT_TRUE(render_hook_lookup(rdram, kept)) << where << ": only the stored hook goes";
      EXPECT_EQ(guest::load<int32_t>(rdram, row.values.stored_word), removed) << where << ": the word stays";
    }
  });
}

TEST_F(StoredRemovals, EveryBattleAreaCopyFreesTheEffectItsWordNames) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::free_effect_instance.address, free_stand_in);
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kFreeStoredEffectCopies));
    addr_t effect = 0x80390000;
    for (const Row& row : kFreeStoredEffectCopies) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FreeStoredEffect>(row, sections)) << where;
      // Every word of the area holds an effect; the copy frees only its own.
      for (const Row& other : kFreeStoredEffectCopies)
        if (other.section == row.section)
          guest::store<addr_t>(rdram, other.values.stored_word, other.values.stored_word + 0x100000);
      guest::store<addr_t>(rdram, row.values.stored_word, effect += 0x20);
      effects_freed.clear();
      EXPECT_EQ(run(row), 7) << where << ": returned 2";
      EXPECT_EQ(effects_freed, std::vector<addr_t>{effect}) << where;
      EXPECT_EQ(guest::load<addr_t>(rdram, row.values.stored_word), effect) << where << ": the word stays";
    }
  });
}

}  // namespace
}  // namespace stored_removals_test
}  // namespace game

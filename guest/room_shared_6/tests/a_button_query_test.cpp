// The A-button query: each copy registered at its address in its section, reached
// through the lookup with its section resident, storing 0x8000 or 0 in local word 8 alone.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "boot_core_testing/game_data.h"
#include "game_data/game_status.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/a_button_query.h"
#include "script_interpreter/native.h"

namespace game {
namespace a_button_query_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80420000;

class AButtonQuery : public guest::testing::GuestTest {};

TEST_F(AButtonQuery, EachCopyStoresTheABitOfTheNewPressesInLocalWord8) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kGetAButtonPressedCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    const GameStatusRecord status = test_data::install_game_status(rdram);
    const ScriptInstance script(rdram, kScript);
    // (newly pressed word, what local word 8 holds after): A alone, A with others,
    // others alone, nothing, every bit but A's.
    const std::pair<uint32_t, int32_t> presses[] = {{0x8000, 0x8000}, {0xC000, 0x8000},     {0x8000 | 0x0010, 0x8000},
                                                    {0x4000, 0},      {0x2000 | 0x1000, 0}, {0, 0},
                                                    {0xFFFF7FFF, 0},  {0xFFFFFFFF, 0x8000}};
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetAButtonPressed>(row, addresses));
      for (const auto& [pressed, want] : presses) {
        for (const bool initial : {true, false}) {
          for (int i = 0; i < 16; ++i)
            script.localWords(i) = 0x3F800000 + i;  // anything, a float among them
          status.buttons_pressed(0) = pressed;
          EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial),
                    kScriptDoneGoOn);
          for (int i = 0; i < 16; ++i)
            EXPECT_EQ(script.localWords(i), i == 8 ? want : 0x3F800000 + i)
                << "section " << row.section << " pressed " << pressed << " word " << i;
        }
      }
    }
  });
}

}  // namespace
}  // namespace a_button_query_test
}  // namespace game

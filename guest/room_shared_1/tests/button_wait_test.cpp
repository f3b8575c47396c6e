// The button-press wait: every copy registered at its address in its section, reached
// through the lookup with its section resident, and ended by the buttons of its own
// mask only, as the game gives each room's mask.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "boot_core_testing/game_data.h"
#include "game_data/game_status.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_1/button_wait.h"
#include "script_interpreter/native.h"

namespace game {
namespace button_wait_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<ButtonWaitCopy>>;

constexpr addr_t kScript = 0x80300000;
constexpr uint32_t kA = 0x8000, kB = 0x4000, kZ = 0x2000, kStart = 0x1000;

class ButtonWait : public guest::testing::GuestTest {
 protected:
  int32_t wait(addr_t address, uint32_t pressed, bool initial) {
    test_data::install_game_status(rdram).buttons_pressed(0) = pressed;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
};

// Each copy ends its wait on exactly the presses that hold a button of its room's mask
// (the rooms' masks as the game has them), on the initial call and on repeats.
TEST_F(ButtonWait, EachCopyEndsOnlyOnItsOwnButtons) {
  EXPECT_CHILD_OK([&] {
    const Rows rows = kWaitForButtonPressCopies;
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    const std::map<size_t, uint32_t> room_masks = {
        {313, kB}, {339, kStart}, {350, kA | kStart}, {361, kA | kB}, {682, kA | kStart}};
    ASSERT_EQ(rows.size(), room_masks.size());
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&WaitForButtonPress>(row, addresses, kWaitForButtonPressSize));
      const uint32_t mask = room_masks.at(row.section);
      for (const uint32_t pressed : {0u, kA, kB, kZ, kStart, kA | kZ, kB | kStart, 0xFFFF0FFFu}) {
        const int32_t want = (pressed & mask) != 0 ? kScriptDoneGoOn : kScriptBlocked;
        for (const bool initial : {true, false})
          EXPECT_EQ(wait(row.address, pressed, initial), want) << where << " pressed " << pressed;
      }
    }
  });
}

}  // namespace
}  // namespace button_wait_test
}  // namespace game

// The tests' room overlay writer, read back through the game's own code: the overlay
// copied from the cartridge by the game's loader, its setup record and entry list read
// through the loader's records, and its main script run by the game's interpreter.

#include "guest/testing/room_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "boot_core/rom_loader.h"
#include "game_data/room_loading.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace room_writer_test {
namespace {

using guest::addr_t;
using guest::testing::CartridgeWriter;
using guest::testing::CodeSegment;
using guest::testing::RoomEntryPoint;
using guest::testing::RoomOverlay;

constexpr size_t kImageSize = 0x2000000;
constexpr CodeSegment kSegment{0x1C00000, 0x1C00400, 0x80240000, 0, 0};

class RoomWriterTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    install_test_cartridge(rdram);
  }

  // The overlay written to the cartridge and copied to its load address by the game.
  RoomSetupRecord load(const RoomOverlay& overlay) {
    CartridgeWriter writer(kImageSize);
    writer.put_segment_data(kSegment, overlay.address, guest::testing::room_overlay(overlay));
    for (uint32_t i = kSegment.rom_start; i < kSegment.rom_end; ++i)
      test_cartridge()[i] = writer.image()[i];
    load_rom_range(rdram, kSegment.rom_start, kSegment.rom_end, kSegment.address);
    return RoomSetupRecord(rdram, overlay.address);
  }
};

TEST_F(RoomWriterTest, TheSetupRecordNamesTheEntriesTheBackgroundAndTheMainScript) {
  RoomOverlay overlay;
  overlay.address = kSegment.address;
  overlay.entries = {{10.0f, -2.5f, 300.0f, 90.0f}, {-40.0f, 0.0f, 0.25f, 270.0f}};
  overlay.main_script = {{op::FINISH, {}}, {op::CODE_END_MARK, {}}};
  overlay.background = 0x80250000;
  const RoomSetupRecord setup = load(overlay);
  EXPECT_EQ(setup.entry_count(), 2);
  EXPECT_EQ(setup.background(), 0x80250000u);
  EXPECT_EQ(setup.model_tree(), 0u) << "the shape fills it in";
  for (size_t i = 0; i < overlay.entries.size(); ++i) {
    const addr_t entry = setup.entries() + 16 * static_cast<addr_t>(i);
    const RoomEntryPoint& expected = overlay.entries[i];
    EXPECT_EQ(guest::load<float>(rdram, entry), expected.x) << i;
    EXPECT_EQ(guest::load<float>(rdram, entry + 4), expected.y) << i;
    EXPECT_EQ(guest::load<float>(rdram, entry + 8), expected.z) << i;
    EXPECT_EQ(guest::load<float>(rdram, entry + 12), expected.facing) << i;
  }
  // The script follows the entries; its first command is the finish.
  EXPECT_EQ(setup.main_script(), guest::testing::room_main_script(overlay));
  EXPECT_EQ(guest::load<uint32_t>(rdram, setup.main_script()), uint32_t{op::FINISH});
}

// The interpreter walks the bytecode by each command's argument count: a wait of two
// frames, a store into a save byte, the end. A count written wrong would run the
// argument words as commands.
TEST_F(RoomWriterTest, TheMainScriptRunsThroughTheGamesInterpreter) {
  RoomOverlay overlay;
  overlay.address = kSegment.address;
  overlay.entries = {{}};
  overlay.main_script = {{op::PAUSE_FRAMES, {2}}, {op::ASSIGN, {SB(3), 77}}, {op::FINISH, {}}, {op::CODE_END_MARK, {}}};
  const RoomSetupRecord setup = load(overlay);
  const ScriptInstance script = launch_script(rdram, setup.main_script(), 0, 0);
  const int32_t id = script.scriptId();
  frames(1);
  EXPECT_NE(is_script_id_live(rdram, id), 0) << "the script waits its two frames";
  EXPECT_NE(evt_resolve_int(rdram, ScriptInstance(rdram, 0), SB(3)), 77);
  frames(3);
  EXPECT_EQ(is_script_id_live(rdram, id), 0) << "the script has finished";
  EXPECT_EQ(evt_resolve_int(rdram, ScriptInstance(rdram, 0), SB(3)), 77);
}

TEST(RoomWriter, ARoomWithoutAMainScriptIsRefused) {
  RoomOverlay overlay;
  overlay.entries = {{}};
  EXPECT_THROW(guest::testing::room_overlay(overlay), std::invalid_argument);
}

}  // namespace
}  // namespace room_writer_test
}  // namespace game::testing

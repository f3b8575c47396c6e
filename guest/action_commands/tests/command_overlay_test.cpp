// The overlays share one address: loading one through the loader makes its entries the
// ones the lookup finds there, and the entries of the one it replaced are gone.

#include "command_fixture.h"

namespace game::battle_testing {
namespace command_overlay_test {
namespace {

TEST(CommandOverlayAddresses, EveryCommandsEntriesLieInItsOwnSection) {
  // The init entry is the first word of each overlay; the others lie inside its size.
  const struct {
    CommandOverlay overlay;
    addr_t last_entry;
  } overlays[] = {{kJumpOverlay, call::action_command_jump_free.address},
                  {kHammerOverlay, call::action_command_hammer_free.address},
                  {kBodySlamOverlay, call::action_command_body_slam_free.address}};
  for (const auto& o : overlays)
    EXPECT_LT(o.last_entry, kCommandAddress + o.overlay.size) << o.overlay.id;
  EXPECT_EQ(call::action_command_jump_init.address, kCommandAddress);
  EXPECT_EQ(call::action_command_hammer_init.address, kCommandAddress);
  EXPECT_EQ(call::action_command_body_slam_init.address, kCommandAddress);
}

class CommandOverlayTest : public CommandTest {};

TEST_F(CommandOverlayTest, ALoadedOverlayReplacesThePreviousOne) {
  const struct {
    CommandOverlay overlay;
    int16_t id;
    addr_t update;
    std::vector<addr_t> gone;  // the previous overlay's entries no longer found
  } steps[] = {
      {kJumpOverlay, 1, call::action_command_jump_update.address, {}},
      {kHammerOverlay, 2, call::action_command_hammer_update.address,
       {call::action_command_jump_update.address, call::action_command_jump_draw.address,
        call::action_command_jump_free.address, call::action_command_jump_start.address}},
      {kBodySlamOverlay, 12, call::action_command_body_slam_update.address,
       {call::action_command_hammer_update.address, call::action_command_hammer_draw.address,
        call::action_command_hammer_free.address, call::action_command_hammer_start.address}},
      {kJumpOverlay, 1, call::action_command_jump_update.address,
       {call::action_command_body_slam_update.address, call::action_command_body_slam_draw.address,
        call::action_command_body_slam_free.address, call::action_command_body_slam_start.address}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.id);
    load_command(s.overlay);
    ASSERT_NE(recomp::overlays::find_function(s.update), nullptr);
    for (const addr_t a : s.gone)
      EXPECT_EQ(recomp::overlays::find_function(a), nullptr) << std::hex << a;
    // The init at the shared address is the loaded overlay's: it starts its own command.
    state().command_id() = 0;
    run_native(kCommandAddress);
    EXPECT_EQ(state().command_id(), s.id);
    // And the core's update reaches the loaded overlay's update.
    state().command_state() = kCommandShow;
    call::action_command_update(rdram);
    EXPECT_EQ(state().command_state(), kCommandSlideIn);
  }
  // The loader copied each one from its row.
  const auto copies = calls_to(call::load_rom_range.address);
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(static_cast<uint32_t>(copies[1].arg(0)), 0x422000u);
  EXPECT_EQ(static_cast<uint32_t>(copies[1].arg(1)), 0x422AD0u);
  EXPECT_EQ(static_cast<addr_t>(copies[1].arg(2)), kCommandAddress);
}

}  // namespace
}  // namespace command_overlay_test
}  // namespace game::battle_testing

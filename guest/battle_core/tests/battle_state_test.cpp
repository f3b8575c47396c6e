// The battle state machine stepped over frames with a battle record laid out here, and the
// field state that a battle borrows: kept at the start, given back at the end.

#include <gtest/gtest.h>

#include <cstdint>

#include "battle_actor_fixture.h"
#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "battle_core/battle_record.h"
#include "boot_core/camera.h"
#include "boot_core/display_list.h"
#include "calls/battle_core.h"
#include "player_data/player_stats.h"
#include "player_movement/player_record.h"

namespace game {
namespace {

using battle_testing::BattleActorTest;

class BattleStateTest : public BattleActorTest {};

TEST_F(BattleStateTest, EnteringAStateStartsItsFirstStepAndSpecialModeSwapsTurnsAndMenus) {
  struct Case {
    int32_t state;
    int32_t normal, special;
  };
  const Case cases[] = {{7, 7, 8}, {8, 8, 7}, {13, 13, 15}, {14, 14, 16},
                        {15, 15, 15}, {16, 16, 16}, {1, 1, 1}, {32, 32, 32}, {0, 0, 0}, {-1, -1, -1}};
  for (const bool special : {false, true}) {
    battle().flags2() = special ? BattleRecord::kSpecialMode | 0x4u : 0x4u;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "state " << c.state << (special ? " special" : ""));
      battle_substate(rdram) = 9;
      call::btl_enter_state(rdram, c.state);
      EXPECT_EQ(battle_state(rdram), special ? c.special : c.normal);
      EXPECT_EQ(battle_substate(rdram), 0);
    }
  }
}

// Every word of the four cameras and the player's position come back as they were, the
// player is parked below the scene meanwhile, and the game flag's bit 0x80 returns to its
// saved value while the other bits keep what the battle made of them.
TEST_F(BattleStateTest, FieldStateSavedAndRestoredRoundTrip) {
  for (const bool special : {false, true}) {
    SCOPED_TRACE(special ? "special mode" : "normal");
    for (int32_t i = 0; i < 4; ++i)
      for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
        guest::store<uint32_t>(rdram, cameras(rdram, i).address() + offset, 0x1000u * i + offset + 1);
    PlayerRecord player = player_record(rdram);
    player.pos_x() = 12.5f;
    player.pos_y() = -3.25f;
    player.pos_z() = 400.0f;
    current_camera_id(rdram) = 2;
    player_stats(rdram).current_partner() = 11;
    btl_saved_partner(rdram) = 0x104;  // only the low byte goes back
    btl_saved_global_flags(rdram) = 0x80;
    game_flags(rdram) = 0x11;
    battle().flags2() = special ? BattleRecord::kSpecialMode : 0;

    call::btl_save_field_state(rdram);
    EXPECT_EQ(player.pos_x(), 0.0f);
    EXPECT_EQ(player.pos_y(), -1000.0f);
    EXPECT_EQ(player.pos_z(), 0.0f);
    for (int32_t i = 0; i < 4; ++i)
      for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
        guest::store<uint32_t>(rdram, cameras(rdram, i).address() + offset, 0xDEAD0000u + offset);
    player.pos_x() = 5.0f;

    call::btl_restore_field_state(rdram);
    for (int32_t i = 0; i < 4; ++i)
      for (uint32_t offset = 0; offset < CameraRecord::kSize; offset += 4)
        ASSERT_EQ(guest::load<uint32_t>(rdram, cameras(rdram, i).address() + offset), 0x1000u * i + offset + 1)
            << "camera " << i << " +" << offset;
    EXPECT_EQ(player.pos_x(), 12.5f);
    EXPECT_EQ(player.pos_y(), -3.25f);
    EXPECT_EQ(player.pos_z(), 400.0f);
    EXPECT_EQ(current_camera_id(rdram), 0);
    EXPECT_EQ(game_flags(rdram), 0x91u);
    EXPECT_EQ(player_stats(rdram).current_partner(), special ? 4 : 11);

    btl_saved_global_flags(rdram) = 0x7F;
    game_flags(rdram) = 0x80;
    call::btl_restore_field_state(rdram);
    EXPECT_EQ(game_flags(rdram), 0u);
  }
}

}  // namespace
}  // namespace game

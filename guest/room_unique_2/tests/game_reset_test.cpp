// Room x686's back overlay ramp and game reset with its section resident, through the
// lookup: the ramp's levels and results, and every reset in its order with the game
// status, the flag and the mode switch. Logging stand-ins sit at the services.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "call_log.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/game_reset.h"

namespace game {
namespace game_reset_test {
namespace {

using guest::addr_t;

// Two script functions are called by guest address while their callees are replaced, so the tests
// check which services are called, in what order and with which arguments. The ramp is called
// again and again, its amounts collected in backs and its other calls in the shared call log. The
// reset runs once, and its log is compared with kResetCalls from end to end. Both records outlive
// a test, so SetUp empties them.
constexpr addr_t kScript = 0x80318000;

std::vector<float> backs;
// The amount is a float, so it is collected here, while the log entries the tests compare hold
// integer arguments.
void back(guest::Rdram, int32_t type, float amount) {
  EXPECT_EQ(type, 0);
  backs.push_back(amount);
}

constexpr std::array<uint32_t, 4> kRampCalls = {
    call::stage_fx_set_target_a.address, call::stage_fx_set_b_now.address, call::screen_overlay_set_rgb.address,
    call::screen_overlay_set_opacity.address};
// The resets in their order, then the backdrop and the mode.
constexpr std::array<uint32_t, 28> kResetCalls = {
    call::general_heap_init.address,      call::render_queue_init.address,   call::render_hook_list_init.address,
    call::reset_script_tables.address,    call::init_all_cameras.address,    call::sprites_init.address,
    call::entity_models_init.address,     call::animators_init.address,      call::models_init.address,
    call::sprite_shading_init.address,    call::background_clear.address,    call::hud_elements_init.address,
    call::trigger_list_init.address,      call::msg_system_init.address,     call::entities_init.address,
    call::screen_overlays_init.address,   call::clear_player_record.address, call::reset_npc_list.address,
    call::player_data_reset.address,      call::clear_battle_state.address,  call::reset_encounter_status.address,
    call::reset_effect_system.address,    call::item_entities_init.address,  call::save_vars_clear.address,
    call::reset_collision_heap.address,   call::set_backdrop_level.address,  call::set_backdrop_rgb.address,
    call::switch_game_mode.address};

class GameReset : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kX686Section.value));
    testing::call_log().clear();
    backs.clear();
  }
  // Both room functions take a script and an initial flag and return an int, so the address alone
  // selects which one runs.
  int32_t run(uint32_t function, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function, ScriptInstance(rdram, kScript),
                                                              initial);
  }
};

TEST_F(GameReset, TheBackOverlayRisesToFullIn51Calls) {
  testing::log_calls_to<kRampCalls>();
  recomp::overlays::replace_function(call::screen_overlay_set_back.address, &guest::entry<&back>);
  // Call n sets 5n: 5 on the first, 250 on the 50th and 255 on the 51st, which is the first to
  // return 1.
  for (int call = 1; call <= 51; ++call)
    ASSERT_EQ(run(call::x686_RaiseBackOverlay.address, call == 1), call == 51 ? 1 : 0) << call;
  // A call past the end stays at 255 and returns 1 again, which makes 52 amounts in all.
  EXPECT_EQ(run(call::x686_RaiseBackOverlay.address, false), 1);
  ASSERT_EQ(backs.size(), 52u);
  EXPECT_EQ(backs[0], 5.0f);
  EXPECT_EQ(backs[49], 250.0f);
  EXPECT_EQ(backs[50], 255.0f);
  EXPECT_EQ(backs[51], 255.0f);
  const std::vector<testing::LoggedCall>& log = testing::call_log();
  // Stops the test here if the log is too short for the four entries read below.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].address, call::stage_fx_set_target_a.address);
  EXPECT_EQ(log[1].address, call::stage_fx_set_b_now.address);
  // Overlay 1 grey 208, then its opacity, every call.
  EXPECT_EQ(log[2], (testing::LoggedCall{call::screen_overlay_set_rgb.address, 1, 208}));
  EXPECT_EQ(log[3].address, call::screen_overlay_set_opacity.address);
  // Two calls once at the start and two for each of the 52 calls make 106.
  EXPECT_EQ(log.size(), 2u + 2u * 52u);
}

TEST_F(GameReset, EverySystemIsResetInOrderBeforeGameModeTwo) {
  const GameStatusRecord status = test_data::install_game_status(rdram);
  // All four start at something other than 0, so the zeros checked at the end must have been
  // written by the call.
  status.in_battle() = 1, status.saved_flag_76() = 1, status.freeze_state() = 2, status.steed_state() = 3;
  // 0x19 is 0x10 + 0x08 + 0x01. The result 0x11 shows that only 0x08 is cleared and the other two
  // bits are kept.
  data::game_flags(rdram) = 0x19;
  testing::log_calls_to<kResetCalls>();
  EXPECT_EQ(run(call::x686_ResetGameAndSwitchMode.address, true), 255);
  // Compares the whole list, so a missing, extra or moved call fails. The indices below are
  // positions in kResetCalls and must move with it if an entry is added or removed.
  EXPECT_EQ(testing::logged_addresses(), std::vector<uint32_t>(kResetCalls.begin(), kResetCalls.end()));
  const std::vector<testing::LoggedCall>& log = testing::call_log();
  EXPECT_EQ(log[5].a0, 0u);                 // sprites_init(0)
  EXPECT_EQ(log[14].a0, 0u);                // entities_init(0)
  // Level 255 and grey 208 are also the ramp's last amount and its overlay colour, so the backdrop
  // takes over the same look.
  EXPECT_EQ(log[25].a0, 255u);              // the backdrop level
  EXPECT_EQ(log[26].a0, 208u);              // its grey
  EXPECT_EQ(log[27].a0, 2u);                // game mode 2
  EXPECT_EQ(status.in_battle(), 0);
  EXPECT_EQ(status.saved_flag_76(), 0);
  EXPECT_EQ(status.freeze_state(), 0);
  EXPECT_EQ(status.steed_state(), 0);
  EXPECT_EQ(data::game_flags(rdram), 0x11u);
}

}  // namespace
}  // namespace game_reset_test
}  // namespace game

#pragma once

// The script-API fixture with the room overlay resident as the room loader leaves it:
// its copy brought in from an empty test cartridge (so its data reads as zeros until a
// test writes bytecode there), the real collider services, and recording stand-ins for
// the status-bar and coin-counter services the overlay calls that have no code here.

#include "calls/effects_maps.h"
#include "effects_maps/collision.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/room_loading.h"
#include "script_api_fixture.h"

namespace game::testing {

namespace at {
inline constexpr addr_t coin_counter_open = 0x800E9518, coin_counter_close_now = 0x800E96C8;
inline constexpr addr_t status_bar_force_show_on = 0x800E98EC, status_bar_force_show_off = 0x800E9900;
}  // namespace at

class RoomOverlayTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // Other tests stand in for the collider midpoint; the overlay's doors use the real one.
    recomp::overlays::replace_function(call::get_collider_midpoint.address, &guest::entry<&get_collider_midpoint>);
    recomp::overlays::replace_function(at::coin_counter_open, &recorder<at::coin_counter_open>);
    recomp::overlays::replace_function(at::coin_counter_close_now, &recorder<at::coin_counter_close_now>);
    recomp::overlays::replace_function(at::status_bar_force_show_on, &recorder<at::status_bar_force_show_on>);
    recomp::overlays::replace_function(at::status_bar_force_show_off, &recorder<at::status_bar_force_show_off>);
    install_overlay_cartridge(rdram);
    call::load_map_script_overlay(rdram);
  }
};

}  // namespace game::testing

/*
 * Prepares guest memory so that the player code can run a frame or a single function at a time
 * against a world built by the test. SetUp replaces guest functions, clears the records and plants
 * the bindings and constants. A test then adds colliders, installs the world, calls place_player
 * and steps with frame(), which feeds the controls to update_player. The replaced cartridge copy
 * and sound call append to two static lists, which tests read back and SetUp empties. TearDown
 * puts back what stand_in replaced before the base fixture shuts down.
 */
#pragma once

// The player in a small room: the game status, the trigonometry tables, camera 0 at yaw
// 0, a world of colliders, the action table bound to the action overlays at their
// cartridge ranges, and the game's constants the physics reads, all planted by the test.
// The cartridge copy is a stand-in that records each range and brings in the overlays it
// covers; the systems around the player that are not under test are stand-ins too.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "boot_core/rom_loader.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "effects_maps_testing/collision_fixture.h"
#include "field_actions/action_updates.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/shadows.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_movement/menu_input.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_frame.h"
#include "player_movement/player_physics.h"
#include "recomp/overlays.h"

namespace game::player_testing {

using collision_testing::CollisionFixture;
using guest::addr_t;

// A copy request as the guest made it. The defaulted comparison lets a test match a whole sequence
// of loads, in order, against a literal vector.
struct RomLoad {
  uint32_t start, end;
  addr_t destination;
  bool operator==(const RomLoad&) const = default;
};

// A function-local static because the replacement that fills it captures nothing and so cannot
// reach the fixture. It outlives a test, hence the clearing in SetUp.
inline std::vector<RomLoad>& rom_loads() {
  static std::vector<RomLoad> loads;
  return loads;
}
inline std::vector<int32_t>& sounds() {
  static std::vector<int32_t> played;
  return played;
}

// The overlay ranges of the actions these tests run, as the cartridge holds them.
struct ActionBinding {
  int32_t state;
  // The handler is an address inside the loaded overlay, so states can share a range: walking at
  // 0x802B6000 and running at 0x802B6288 both use the overlay that starts at kWalkingRom.
  uint32_t handler, rom_start, rom_end;
};
// The ranges follow one another, so the end of one is the start of the next: standing runs from
// 0xE23260 to 0xE236E0, 0x480 bytes. Moving a start also resizes the range before it.
inline constexpr uint32_t kStandingRom = 0xE23260, kWalkingRom = 0xE236E0, kJumpingRom = 0xE24040,
                          kSteppingUpRom = 0xE245D0, kLandingRom = 0xE24920, kLandingRomEnd = 0xE24ED0;
inline constexpr ActionBinding kBindings[] = {
    {kActionStanding, 0x802B6000, kStandingRom, kWalkingRom},
    {kActionWalking, 0x802B6000, kWalkingRom, kJumpingRom},
    {kActionRunning, 0x802B6288, kWalkingRom, kJumpingRom},
    {kActionJumping, 0x802B60B4, kJumpingRom, kSteppingUpRom},
    {kActionJumpReleased, 0x802B60B4, kJumpingRom, kSteppingUpRom},
    {kActionFalling, 0x802B6294, kJumpingRom, kSteppingUpRom},
    {kActionSteppingDown, 0x802B6348, kJumpingRom, kSteppingUpRom},
    {kActionLanding, 0x802B6000, kLandingRom, kLandingRomEnd},
    {kActionStepLanding, 0x802B61C0, kLandingRom, kLandingRomEnd},
    {kActionSteppingUp, 0x802B6000, kSteppingUpRom, kLandingRom},
};

// The game's constants as these tests plant them.
inline constexpr float kWalkSpeed = 2.0f, kRunSpeed = 4.0f, kMaxVerticalSpeed = 20.0f;
// In the order v0 to v3. A step adds v3 to v2, v2 to v1 and v1 to v0 before the height moves, so
// the first rise is 10 - 1 = 9, not 10. The fall steps alike: its first drop is -1 - 0.5 = -1.5.
inline constexpr float kJumpCoefficients[4] = {10.0f, -1.0f, 0.0f, 0.0f};
inline constexpr float kFallCoefficients[4] = {-1.0f, -0.5f, 0.0f, 0.0f};
inline constexpr double kSideProbeAngle = 30.0;

class PlayerRoom : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kWorld = 0x80200000;
  static constexpr addr_t kShadow = 0x801F0000;

  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    // The arguments arrive in r4 to r6 and the length goes back in r2: the standing overlay is
    // start 0xE23260, end 0xE236E0, destination 0x802B6000, result 0x480.
    replace_function(call::load_rom_range.address, [](uint8_t*, recomp_context* ctx) {
      const RomLoad load{static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                         static_cast<uint32_t>(ctx->r6)};
      rom_loads().push_back(load);
      recomp::overlays::load_overlays(load.start, static_cast<int32_t>(load.destination), load.end - load.start);
      ctx->r2 = load.end - load.start;
    });
    replace_function(call::sound_play_near_player.address,
                     [](uint8_t*, recomp_context* ctx) { sounds().push_back(static_cast<int32_t>(ctx->r4)); });
    // Answers with one fixed record whatever is asked for, so a test can plant or read shadow
    // fields at kShadow.
    replace_function(call::shadow_lookup.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = kShadow; });
    replace_function(call::player_sprite_animate.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    replace_function(call::player_check_enemy_talk.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    replace_function(call::save_byte_get.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    replace_function(call::item_pickup_busy.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    replace_function(call::entity_type_of.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    for (const uint32_t idle :
         {call::handle_floor_behavior.address, call::check_input_status_bar.address,
          call::check_for_interactables.address, call::update_npc_icon.address, call::update_pulse_icon.address,
          call::update_ispy_icon.address, call::shadow_scale_by_height.address, call::shadow_scale_for_player.address,
          call::partner_try_use_ability.address})
      replace_function(idle, [](uint8_t*, recomp_context*) {});
    rom_loads().clear();
    sounds().clear();
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
    for (uint32_t i = 0; i < 0x78; i += 4)
      guest::store<uint32_t>(rdram, kShadow + i, 0);
    guest::store<uint32_t>(rdram, partner_action.address, 0);
    spin_state(rdram).spin_sound() = 0;
    // Clearing the table first leaves a state outside kBindings with handler 0 and an empty range,
    // so a test that enters another state has to bind it itself.
    for (int32_t i = 0; i < 39; ++i) {
      const ActionTableEntry entry = action_table(rdram, i);
      entry.handler() = 0;
      entry.rom_start() = 0;
      entry.rom_end() = 0;
      entry.alt_enabled() = 0;
    }
    for (const ActionBinding& binding : kBindings) {
      const ActionTableEntry entry = action_table(rdram, binding.state);
      entry.handler() = binding.handler;
      entry.rom_start() = binding.rom_start;
      entry.rom_end() = binding.rom_end;
    }
    data::walk_speed_setting(rdram) = kWalkSpeed;
    data::run_speed_setting(rdram) = kRunSpeed;
    data::max_vertical_speed_setting(rdram) = kMaxVerticalSpeed;
    for (int32_t i = 0; i < 4; ++i) {
      data::jump_coef_table(rdram, i) = kJumpCoefficients[i];
      data::fall_coef_table(rdram, i) = kFallCoefficients[i];
    }
    data::lateral_side_angle(rdram) = kSideProbeAngle;
    data::shadow_tilt_offset(rdram) = 0.0;
    data::current_camera_id(rdram) = 0;
    data::active_camera_index(rdram) = 0;
    // At yaw 0 a stick pushed toward +x gives heading 90, so the walk tests can predict motion
    // along x alone.
    cameras(rdram, 0).yaw() = 0.0f;
    cameras(rdram, 0).mode_control() = 0;
    player_record_ptr.pointer(rdram) = player_record.address;
    menu_input_reset(rdram);
    world = std::make_unique<CollisionFixture>(rdram, kWorld);
  }

  void TearDown() override {
    for (const auto& restore : restores)
      restore();
    restores.clear();
    GuestTest::TearDown();
  }

  // A stand-in for one of the player's own guest functions, for this test only: the
  // function itself is put back when the test ends.
  template <auto Function>
  void stand_in(addr_t address, recomp_func_t* replacement) {
    recomp::overlays::replace_function(address, replacement);
    // The address is captured by value because the closure runs in TearDown, after this call has
    // returned.
    restores.push_back([address] { recomp::overlays::replace_function(address, &guest::entry<Function>); });
  }

  // The player standing at (x, y, z) at the start of a room.
  PlayerRecord place_player(float x, float y, float z) {
    // The position is written after both resets so that they cannot overwrite it. The returned
    // record is a view of guest memory, so a test that keeps it sees the values of later frames.
    clear_player_record(rdram);
    reset_player_state(rdram);
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = x;
    player.pos_y() = y;
    player.pos_z() = z;
    return player;
  }

  // One field frame with the stick and the buttons held (pressed when newly down).
  void frame(int8_t stick_x = 0, uint32_t held = 0, uint32_t pressed = 0) {
    status.stick_x(0) = stick_x;
    status.stick_y(0) = 0;
    status.buttons_held(0) = held;
    status.buttons_pressed(0) = pressed;
    // Advanced by hand since update_player is called on its own here; code that acts on multiples
    // of the counter, such as the footsteps, depends on it moving.
    status.step_counter() += 1;
    update_player(rdram);
  }

  GameStatusRecord status{nullptr, 0};
  std::unique_ptr<CollisionFixture> world;
  std::vector<std::function<void()>> restores;
};

}  // namespace game::player_testing

// The inspect icon overlay run by the interactable check frame by frame: loaded once, its
// function word through init, update and finish, the appear, hold, spin and spin-out
// phases, and the shade of the spinning sign.

#include <gtest/gtest.h>

#include <set>

#include "../../player_movement/tests/player_fixture.h"
#include "calls/script_interpreter.h"
#include "field_actions/inspect_icon.h"
#include "player_data/partner_follow.h"

namespace game::player_testing {
namespace inspect_icon_test {
namespace {

constexpr addr_t kIconRecord = 0x802B7E00;  // the overlay's variables, after its image
constexpr int32_t kTriggerWall = 3;

class InspectIcon : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    recomp::overlays::replace_function(call::collider_has_interact_trigger.address, [](uint8_t*, recomp_context* ctx) {
      ctx->r2 = ctx->r4 == kTriggerWall ? 1 : 0;
    });
    world->add_floor(-200, -200, 200, 200, 0.0f);
    world->install();
    player = place_player(0.0f, 0.0f, 0.0f);
    data::inspect_icon_fn(rdram) = 0;
    data::npc_icon_fn(rdram) = 0;
    data::pulse_icon_fn(rdram) = 0;
    // The overlay's data as the cartridge holds it.
    inspect_icon_record.pointer(rdram) = kIconRecord;
    data::inspect_icon_growth(rdram) = 0.0625;
    data::inspect_icon_full_scale(rdram) = 0.5;
  }
  InspectIconRecord icon() { return InspectIconRecord(rdram, kIconRecord); }
  PlayerRecord player{nullptr, 0};
};

TEST_F(InspectIcon, TheShadeOfTheSpinningSignByItsAngle) {
  call::load_rom_range(rdram, kInspectIconOverlay.rom_start, kInspectIconOverlay.rom_end, kFieldIconRegion);
  const std::pair<float, int32_t> cases[] = {{0.0f, 255},   {45.0f, 165}, {90.0f, 75},   {135.5f, 167}, {180.0f, 255},
                                             {200.0f, 215}, {270.0f, 75}, {300.0f, 135}, {359.0f, 253}, {89.9f, 77}};
  for (const auto& [angle, shade] : cases)
    EXPECT_EQ(inspect_icon_shade_for_angle(rdram, angle), shade) << angle;
}

TEST_F(InspectIcon, TheIconsLifeFromTheCheckToItsLastFrame) {
  player.pos_y() = 10.0f;
  player_contact(rdram).facing_wall() = kTriggerWall;
  check_for_interactables(rdram);  // starts the icon: load, init, first update next frame
  ASSERT_EQ(rom_loads().size(), 1u);
  EXPECT_EQ(data::inspect_icon_fn(rdram), 0x802B7728u) << "the init hands over to the update";
  EXPECT_EQ(data::inspect_trigger_flag(rdram), -1);
  EXPECT_FLOAT_EQ(icon().y(), 10.0f + 37.0f + 8.0f);
  EXPECT_FLOAT_EQ(icon().scale(), 0.4f);
  EXPECT_EQ(icon().shade(), 255);
  // Appear: 0.4 grows by 1/16 a frame until it reaches 0.5, then holds at 0.55.
  check_for_interactables(rdram);
  EXPECT_EQ(icon().phase(), kIconAppear);
  EXPECT_FLOAT_EQ(icon().scale(), static_cast<float>(static_cast<double>(0.4f) + 0.0625));
  check_for_interactables(rdram);
  EXPECT_EQ(icon().phase(), kIconHold);
  EXPECT_FLOAT_EQ(icon().scale(), 0.55f);
  for (int32_t i = 0; i < 11; ++i)
    check_for_interactables(rdram);
  EXPECT_EQ(icon().phase(), kIconHold) << "eleven of the twelve hold frames";
  check_for_interactables(rdram);
  EXPECT_EQ(icon().phase(), kIconSpin);
  for (int32_t i = 1; i <= 5; ++i) {
    check_for_interactables(rdram);
    EXPECT_FLOAT_EQ(icon().yaw(), 10.0f * static_cast<float>(i));
    EXPECT_EQ(icon().shade(), 255 - 20 * i);
  }
  EXPECT_EQ(icon().bob(), 0) << "nothing sets the bob's step";
  // The player turns away: the sign spins out 25 degrees a frame until edge-on.
  player_contact(rdram).facing_wall() = -1;
  check_for_interactables(rdram);
  EXPECT_EQ(icon().phase(), kIconSpinOut);
  EXPECT_EQ(player.interact_target(), -1);
  player_contact(rdram).facing_wall() = kTriggerWall;
  check_for_interactables(rdram);  // 60 + 25 = 85: edge-on
  EXPECT_FLOAT_EQ(icon().yaw(), 85.0f);
  EXPECT_EQ(icon().phase(), kIconSpinOut) << "spinning out never returns to spinning";
  EXPECT_EQ(data::inspect_icon_fn(rdram), 0x802B79C8u) << "the last frame comes next";
  data::partner_follow_substate(rdram) = 2;
  check_for_interactables(rdram);
  EXPECT_EQ(data::inspect_icon_fn(rdram), 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kInspectIconOn, 0u);
  EXPECT_EQ(player.interact_target(), -1);
  EXPECT_EQ(data::partner_follow_substate(rdram), 0) << "the partner walks on";
  EXPECT_EQ(rom_loads().size(), 1u) << "loaded once for the icon's life";
}

TEST_F(InspectIcon, TheSecondCharactersIconFloatsTwoUnitsAboveTheHead) {
  player.flags2() |= PlayerRecord::kAltCharacter;
  player.collision_height() = 55;
  player_contact(rdram).facing_wall() = kTriggerWall;
  check_for_interactables(rdram);
  EXPECT_FLOAT_EQ(icon().y(), 55.0f + 2.0f);
}

}  // namespace
}  // namespace inspect_icon_test
}  // namespace game::player_testing

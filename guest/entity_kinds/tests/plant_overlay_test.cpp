// The kinds of the plant overlay: the spinning flower, the cymbal plant, the struck
// plants and their flash, the item plant, the grab plant and the angled part.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "entities_models/animators.h"
#include "entity_kinds/angled_part.h"
#include "entity_kinds/cymbal_plant.h"
#include "entity_kinds/grab_plant.h"
#include "entity_kinds/item_plant.h"
#include "entity_kinds/spinning_flower.h"
#include "entity_kinds/strike_plants.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "gbi/commands.h"
#include "messages_items/messages.h"
#include "overlay_kind_fixture.h"

namespace game::overlay_kind_testing {
namespace plant_overlay_test {
namespace {

constexpr uint32_t kPlantServices[] = {
    call::player_change_action.address,
    call::sound_start.address,
    call::sound_play_positional.address,
    call::sound_loop_stop.address,
    call::animator_start_script.address,
    call::request_vibration.address,
    call::player_sprite_apply_imgfx.address,
    call::player_sprite_apply_imgfx_simple.address,
    call::make_item_entity.address,
    call::phys_adjust_cam_on_landing.address,
    call::player_set_anim_held.address,
    call::player_hide_shadow.address,
    call::player_show_shadow.address,
    call::create_entity.address,
    call::random_number.address,
    effect_spawn_address(0x21),
};

class PlantOverlay : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    load_section(guest::kSection4);
    load_section(kEntityKindOverlay710);
    stand_ins<kPlantServices>();
    // Four more calls are recorded in the same way; tests find them through taken_by() or
    // addresses().
    stand_in_unbuilt<call::partner_set_follow_mode_40.address>();
    stand_in_unbuilt<call::partner_resume_following.address>();
    stand_in_unbuilt<call::player_lose_hp.address>();
    stand_in_unbuilt<call::item_entity_spawn.address>();
    // A non-zero pickup word keeps the flower from catching the player, as a case below shows, so
    // every test starts with it cleared.
    data::item_pickup_active(rdram) = 0;
    data::item_pending_collect(rdram) = 0;
  }
  // Reduces the recorded calls to their addresses in call order. taken_by() looks at one callee
  // only, so this is what lets a test check the order between different callees.
  std::vector<uint32_t> addresses() {
    std::vector<uint32_t> out;
    for (const Taken& t : taken())
      out.push_back(t.address);
    return out;
  }
};

// A fixed-point matrix: the identity moved by (x, y, z).
void write_translation(guest::Rdram rdram, addr_t at, int16_t x, int16_t y, int16_t z) {
  // The format keeps sixteen 16-bit integer parts in the first 32 bytes and the sixteen fractions
  // in the last 32. Clearing everything first leaves all fractions at zero, so only whole numbers
  // can be expressed here.
  for (uint32_t w = 0; w < 64; w += 4)
    guest::store<uint32_t>(rdram, at + w, 0);
  guest::store<uint32_t>(rdram, at + 0x00, 0x00010000);
  guest::store<uint32_t>(rdram, at + 0x08, 0x00000001);
  guest::store<uint32_t>(rdram, at + 0x14, 0x00010000);
  // Two elements share a word, so each goes through uint16_t first. Widened directly, a y of -10
  // would become 0xFFFFFFF6 and overwrite x in the upper half; as 0xFFF6 it stays in its own half.
  guest::store<uint32_t>(rdram, at + 0x18,
                         static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y));
  guest::store<uint32_t>(rdram, at + 0x1C, static_cast<uint32_t>(static_cast<uint16_t>(z)) << 16 | 1);
}

// ---- Spinning flower -------------------------------------------------------------

using SpinningFlower = PlantOverlay;

// The three creation words are the target unless all of them are zero. Then the target is the
// flower's own position with 100 added to y.
TEST_F(SpinningFlower, ItsTargetComesFromTheCreationWordsOrSitsAHundredAbove) {
  struct Case {
    uint32_t x, y, z;
    int16_t tx, ty, tz;
  };
  // In the first row (10.7, 20.2, -5.9) gives (10, 120, -5): the conversion truncates toward zero,
  // where rounding down would give -6. In the second row one non-zero word is enough for all three
  // to be taken as they are, zeros included.
  const Case cases[] = {{0, 0, 0, 10, 120, -5}, {0, 0, 7, 0, 0, 7}, {100, 200, 300, 100, 200, 300}};
  for (const Case& c : cases) {
    const Entity e = kind_entity(3, 0x80, 10.7f, 20.2f, -5.9f);
    // Init reads these words, so they must be in place before the call.
    data::entity_creation_arguments(rdram, 0) = c.x;
    data::entity_creation_arguments(rdram, 1) = c.y;
    data::entity_creation_arguments(rdram, 2) = c.z;
    call::entity_SpinningFlower_init(rdram, e);
    const SpinningFlowerData d(rdram, e.data_buffer());
    EXPECT_EQ(d.target_x(), c.tx);
    EXPECT_EQ(d.target_y(), c.ty);
    EXPECT_EQ(d.target_z(), c.tz);
    EXPECT_EQ(e.render_setup(), call::entity_SpinningFlower_setup_render.address);
  }
}

TEST_F(SpinningFlower, StandingOnItHandsTheTargetToTheFlowerAction) {
  struct Case {
    uint8_t contact;
    int16_t pickup;
    int8_t action;
    bool switched;
    uint32_t flags2;
  };
  // Only contact bit 0x01 with no pickup running and a suitable action switches the player. Action
  // 0x1D is the one the flower itself sets, so it is not requested again. Action 0x21 also gets no
  // switch, but sets bit 4 in flags2.
  const Case cases[] = {{0x01, 0, 0, true, 0},
                        {0x00, 0, 0, false, 0},
                        {0x01, 1, 0, false, 0},
                        {0x01, 0, 0x1D, false, 0},
                        {0x01, 0, 0x21, false, 4}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = kind_entity(3, 0x80);
    const SpinningFlowerData d(rdram, e.data_buffer());
    d.target_x() = 11;
    d.target_y() = 22;
    d.target_z() = 33;
    // Cleared so that the 22 checked below can only have been written by this call.
    spinning_flower_target(rdram).y() = 0;
    e.contact_set() = c.contact;
    data::item_pickup_active(rdram) = c.pickup;
    player_record(rdram).action_state() = c.action;
    player_record(rdram).flags2() = 0;
    call::entity_SpinningFlower_catch_player(rdram, e);
    const auto changes = taken_by(call::player_change_action.address);
    ASSERT_EQ(changes.size(), c.switched ? 1u : 0u) << int{c.action};
    EXPECT_EQ(player_record(rdram).flags2(), c.flags2);
    if (!c.switched)
      continue;
    EXPECT_EQ(changes[0].a0, 0x1Du);
    // The handed-over target is read by raw address to pin its layout: y comes first, then z, then
    // x, unlike the x, y, z order of the flower's own fields.
    EXPECT_EQ(guest::load<int16_t>(rdram, 0x802BCE30), 22);
    EXPECT_EQ(guest::load<int16_t>(rdram, 0x802BCE32), 33);
    EXPECT_EQ(guest::load<int16_t>(rdram, 0x802BCE34), 11);
  }
}

TEST_F(SpinningFlower, TheHeadSpinsFasterWhileThePlayerStandsOnIt) {
  // The guest code reads these rates from memory, so the test supplies them. All three are exact
  // in binary, which keeps the float model below in step with the guest.
  guest::store<double>(rdram, data::flower_spin_idle.address, 0.5);
  guest::store<double>(rdram, data::flower_spin_slowdown.address, 0.75);
  guest::store<double>(rdram, data::flower_spin_standing.address, 1.0);
  const Entity e = kind_entity(3, 0x80);
  const SpinningFlowerData d(rdram, e.data_buffer());
  // Starts non-zero so that the clearing on the first call can be seen.
  d.tilt_x() = 5.0f;
  player_record(rdram).action_state() = 0x1D;
  float spin = 0.0f, angle = 0.0f;
  for (int frame = 0; frame < 40; ++frame) {
    const bool on = frame >= 5 && frame < 25;
    e.contact_set() = on ? 1 : 0;
    call::entity_SpinningFlower_idle(rdram, e);
    // The first call adds no spin. After that the model runs 0.5, 1.0, 1.5, 2.0 up to frame 4,
    // climbs by 1 per frame while stood on, and reaches the limit of 14 at frame 16.
    if (frame > 0) {
      if (on) {
        spin = std::min(static_cast<float>(spin + 1.0), 14.0f);
      } else {
        spin = static_cast<float>(spin + 0.5);
        // Off the flower the spin gains 0.5 and then loses 0.75 if it is above 2, a net loss of
        // 0.25 per frame. The first frame off goes 14 to 14.5 to 13.75, and frame 39 ends at
        // 10.25.
        if (spin > 2.0f)
          spin = static_cast<float>(spin - 0.75);
      }
    }
    angle = std::fmod(angle + spin, 360.0f);
    ASSERT_FLOAT_EQ(d.spin(), spin) << frame;
    ASSERT_NEAR(d.angle(), angle, 1e-3) << frame;
  }
  EXPECT_FLOAT_EQ(d.tilt_x(), 0.0f) << "cleared on the first frame";
  // Continues from the 10.25 left by the loop above. Spinning up goes beyond the 14 that limits
  // idling and must end at exactly 40.
  for (int frame = 0; frame < 40; ++frame)
    call::entity_SpinningFlower_spin_up(rdram, e);
  EXPECT_FLOAT_EQ(d.spin(), 40.0f);
}

TEST_F(SpinningFlower, APlayerWithTheCallFlagNearbyButOffTheFlowerContinuesTheList) {
  const Entity e = kind_entity(3, 0x80);
  // Set by hand because the first idle call on a fresh entity clears the tilt and adds no spin,
  // and this test is about the calls after that.
  SpinningFlowerData(rdram, e.data_buffer()).state() = 1;
  struct Case {
    float distance;
    uint32_t flags2;
    uint8_t contact;
    bool goes_on;
  };
  // The distance limit is strict: 59 passes and 60 does not. The other two rows are well within
  // range and fail for a single reason each, first the missing 0x10000 flag, then contact with the
  // flower.
  const Case cases[] = {
      {59.0f, 0x10000, 0, true}, {60.0f, 0x10000, 0, false}, {30.0f, 0, 0, false}, {30.0f, 0x10000, 1, false}};
  player_record(rdram).action_state() = 0x1D;
  for (const Case& c : cases) {
    taken().clear();
    // Parks the command list at a wait again for each case, so went_on() counts only what this
    // case's idle call does.
    wait_on(e, call::entity_SpinningFlower_idle.address);
    player_record(rdram).pos_x() = c.distance;
    player_record(rdram).flags2() = c.flags2;
    e.contact_set() = c.contact;
    call::entity_SpinningFlower_idle(rdram, e);
    EXPECT_EQ(went_on(), c.goes_on ? 1u : 0u) << c.distance;
  }
}

TEST_F(SpinningFlower, TheLoopingSoundStartsAtTheFlowerAndStopsKeepingItsSound) {
  const Entity e = kind_entity(3, 0x80, 1.0f, 2.0f, 3.0f);
  call::entity_SpinningFlower_start_loop_sound(rdram, e);
  call::entity_SpinningFlower_stop_loop_sound(rdram, e);
  // Both functions run before anything is checked, so the whole record is pinned: one positional
  // sound at the flower's coordinates, then a one-shot sound, then the loop stop.
  ASSERT_EQ(taken().size(), 3u);
  EXPECT_EQ(taken()[0].address, call::sound_play_positional.address);
  EXPECT_EQ(taken()[0].a0, 0x8000006Au);
  EXPECT_EQ(taken()[0].a1, 0u);
  EXPECT_FLOAT_EQ(taken()[0].a(2), 1.0f);
  EXPECT_FLOAT_EQ(taken()[0].a(3), 2.0f);
  EXPECT_FLOAT_EQ(taken()[0].s(0), 3.0f);
  EXPECT_EQ(taken()[1].address, call::sound_start.address);
  EXPECT_EQ(taken()[1].a0, 0x791u);
  EXPECT_EQ(taken()[2].address, call::sound_loop_stop.address);
  EXPECT_EQ(taken()[2].a0, 0x391u);
  EXPECT_EQ(taken()[2].a1, 1u);
}

TEST_F(SpinningFlower, TheHeadIsDrawnTurnedByItsAngleAndKept) {
  const Entity e = kind_entity(3, 0x80);
  write_translation(rdram, kKindData + 0xB70, 0, 30, 0);
  const SpinningFlowerData d(rdram, e.data_buffer());
  for (const float angle : {0.0f, 90.0f}) {
    // Rewinding the list and the matrix pool makes each pass write to the same places, so the slot
    // address below holds for both angles.
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    d.angle() = angle;
    call::entity_SpinningFlower_setup_render(rdram, 3);
    const auto list = commands_since();
    ASSERT_EQ(list.size(), 3u);
    const addr_t slot = kPool + 0x11630;
    // The list pushes the head's matrix multiplied onto the current one, calls the model's display
    // list and pops one 64-byte matrix. The push and the pop must stay paired, or later drawing
    // would inherit the head's transform.
    EXPECT_EQ(list[0], (gbi::Command{0xDA380000, slot}));
    EXPECT_EQ(list[1], (gbi::Command{0xDE000000, kKindData + 0xD18}));
    EXPECT_EQ(list[2], (gbi::Command{0xD8380002, 0x40}));
    const FixedMatrix m(rdram, slot);
    // The drawn matrix must also be stored in the entity's own data, bit for bit, so all sixteen
    // words are compared rather than a few converted elements.
    for (uint32_t w = 0; w < 64; w += 4)
      EXPECT_EQ(guest::load<uint32_t>(rdram, slot + w), guest::load<uint32_t>(rdram, d.head_matrix().address() + w));
    EXPECT_NEAR(m.element(0, 0), angle == 0.0f ? 1.0f : 0.0f, 1e-3);
    // The absolute value leaves the direction of the turn open; only its size is checked.
    EXPECT_NEAR(std::fabs(m.element(0, 2)), angle == 0.0f ? 0.0f : 1.0f, 1e-3);
    EXPECT_NEAR(m.element(3, 1), 30.0f, 1e-3) << "the head's place is not turned away";
  }
}

// ---- Cymbal plant -----------------------------------------------------------------

using CymbalPlant = PlantOverlay;

// Drives the idle function through its whole cycle: state 1 while pulling, 2 once the player is in
// place, 6 after the release, and back to 0 when rearmed. The order matters, since each part
// starts from the state the previous one left.
TEST_F(CymbalPlant, ACatchPullsThePlayerInFourFramesClapsAndHandsControlBack) {
  const Entity e = kind_entity(4, 0x20, 100.0f, 0.0f, 50.0f);
  e.model_id() = 6;
  const CymbalPlantData d(rdram, e.data_buffer());
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = 130.0f;
  player.pos_z() = 90.0f;
  player.sprite_rotation() = 0.0f;
  partner_action(rdram).partner_ability_id() = 2;
  e.contact_set() = 1;
  call::entity_CymbalPlant_idle(rdram, e);
  EXPECT_EQ(d.state(), 1);
  EXPECT_EQ(d.catches(), 1);
  // The catch takes one input lock, and the release further down must bring the count back to 0.
  // Unbalanced, the player would stay locked or a lock held by something else would be undone.
  EXPECT_EQ(player.input_lock_count(), 1);
  EXPECT_EQ(player.flags2() & 0x00040004u, 0x00040004u);
  EXPECT_EQ(taken_by(call::animator_start_script.address).at(0).a1, 0x214u);
  EXPECT_EQ(taken_by(call::sound_start.address).at(0).a0, 0xF2u);
  EXPECT_EQ(taken_by(call::player_change_action.address).at(0).a0, 0u);
  // Four pulls of a quarter each bring the player to the pull point.
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(d.state(), 1) << frame;
    call::entity_CymbalPlant_idle(rdram, e);
    EXPECT_FLOAT_EQ(camera0().focus().x(), frame == 0 ? 130.0f : camera0().focus().x());
  }
  // The guest's table trigonometry leaves the player a little short of the point.
  EXPECT_NEAR(player.pos_x(), 98.0f, 0.2);
  EXPECT_NEAR(player.pos_z(), 48.0f, 0.2);
  EXPECT_EQ(d.state(), 2);
  EXPECT_EQ(taken_by(call::request_vibration.address).size(), 1u);
  EXPECT_FLOAT_EQ(player.sprite_rotation(), 80.0f);
  EXPECT_NE(player.flags() & 0x00100000u, 0u);
  int frames = 0;
  // The cap of 200 ends the loop if state 6 is never reached; the exact count is checked
  // afterwards and must be 112 calls.
  while (d.state() != 6 && frames < 200) {
    call::entity_CymbalPlant_idle(rdram, e);
    ++frames;
  }
  EXPECT_EQ(frames, 30 + 1 + 1 + 80);
  EXPECT_EQ(player.input_lock_count(), 0);
  EXPECT_EQ(player.flags() & 0x00100000u, 0u);
  EXPECT_FLOAT_EQ(player.facing_heading(), 270.0f) << "the saved rotation was 0";
  EXPECT_FLOAT_EQ(player.sprite_rotation(), 0.0f);
  // Rearmed only once the player is off and no ability runs.
  partner_action(rdram).partner_ability_active() = 1;
  // The player is off the plant, but the ability still runs, so this call has to stay in state 6.
  e.contact_set() = 0;
  call::entity_CymbalPlant_idle(rdram, e);
  EXPECT_EQ(d.state(), 6);
  partner_action(rdram).partner_ability_active() = 0;
  call::entity_CymbalPlant_idle(rdram, e);
  EXPECT_EQ(d.state(), 0);
  EXPECT_EQ(taken_by(call::partner_resume_following.address).size(), 1u);
  EXPECT_EQ(taken_by(call::phys_adjust_cam_on_landing.address).size(), 1u);
  // The catch count is expected to be 0 only after one more idle call in state 0 without contact;
  // the rearming call is not checked for it.
  call::entity_CymbalPlant_idle(rdram, e);
  EXPECT_EQ(d.catches(), 0);
}

// ---- Struck plants and the flash ---------------------------------------------------

using StrikePlants = PlantOverlay;

TEST_F(StrikePlants, AStrikeContinuesTheListAndPlaysTheKindsAnimation) {
  struct Case {
    uint32_t idle;
    uint32_t flags2;
    uint8_t contact;
    uint32_t script;  // 0: no reaction
  };
  // A strike needs flag 0x10 in flags2 together with contact 0x40 or 0x08. The third row lacks the
  // flag, and the fourth has only the standing contact 0x01, so neither starts a script or moves
  // the list on. The last row shows that the second kind differs in its script.
  const Case cases[] = {{call::entity_StrikePlant_idle_plain.address, 0x10, 0x40, 0xF4},
                        {call::entity_StrikePlant_idle_plain.address, 0x10, 0x08, 0xF4},
                        {call::entity_StrikePlant_idle_plain.address, 0x00, 0x40, 0},
                        {call::entity_StrikePlant_idle_plain.address, 0x10, 0x01, 0},
                        {call::entity_StrikePlantB_idle.address, 0x10, 0x40, 0x64}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = kind_entity(5, 0x10);
    e.model_id() = 9;
    wait_on(e, c.idle);
    player_record(rdram).flags2() = c.flags2;
    e.contact_set() = c.contact;
    // Calling through the guest address lets one loop drive both kinds' idle functions.
    guest::call_pointer<void(Entity)>(rdram, c.idle, e);
    const auto scripts = taken_by(call::animator_start_script.address);
    ASSERT_EQ(scripts.size(), c.script != 0 ? 1u : 0u);
    EXPECT_EQ(went_on(), c.script != 0 ? 1u : 0u);
    if (c.script != 0) {
      EXPECT_EQ(scripts[0].a0, 9u);
      EXPECT_EQ(scripts[0].a1, c.script);
    }
  }
}

TEST_F(StrikePlants, TheArmedPlantShowsItsFlashOnceUntilItIsArmedAgain) {
  const Entity plant = kind_entity(5, 0x10, 12.9f, 3.2f, -7.5f);
  const Entity flash = kind_entity(7, 0x10);
  // Set before the plant's init, because init copies the flash's own y rotation into plant_yaw.
  // The flash's update later replaces that value with the plant's rotation.
  flash.rotation().y() = 33.0f;
  answers()[call::create_entity.address] = 7;
  const addr_t animator = 0x806D0000;
  answers()[call::animator_lookup.address] = animator;
  stand_in<call::animator_lookup.address>();
  plant.model_id() = 2;
  call::entity_StrikePlant_init(rdram, plant);
  EXPECT_EQ(guest::load<int8_t>(rdram, animator + 4), 0x11);
  const auto made = taken_by(call::create_entity.address);
  ASSERT_EQ(made.size(), 1u);
  // The position is passed as integers truncated toward zero, so (12.9, 3.2, -7.5) arrives as 12,
  // 3, -7. The first four arguments travel in registers and the others on the stack, which is why
  // the last two are read as s10 and s14.
  EXPECT_EQ((std::vector<uint32_t>{made[0].a0, made[0].a1, made[0].a2, made[0].a3, made[0].s10, made[0].s14}),
            (std::vector<uint32_t>{0x802BC7D0, 12, 3, static_cast<uint32_t>(-7), 0, 0x80000000}));
  const StrikeFlashData fd(rdram, flash.data_buffer());
  EXPECT_EQ(StrikePlantData(rdram, plant.data_buffer()).flash(), 7);
  EXPECT_EQ(fd.plant(), 5);
  EXPECT_FLOAT_EQ(fd.plant_yaw(), 33.0f);

  player_record(rdram).flags2() = 0x10;
  plant.contact_set() = 0x40;
  // Bit 0x1000 is what arms the plant. A strike uses it up, so every later strike in this test has
  // to set it again.
  plant.flags() = kEntityInUse | 0x1000;
  wait_on(plant, call::entity_StrikePlant_idle.address);
  call::entity_StrikePlant_idle(rdram, plant);
  EXPECT_EQ(went_on(), 1u);
  EXPECT_EQ(fd.trigger(), 1);
  EXPECT_EQ(plant.flags() & 0x1000u, 0u);
  // Armed again while the trigger is pending: disarmed, nothing else.
  taken().clear();
  plant.flags() = kEntityInUse | 0x1000;
  wait_on(plant, call::entity_StrikePlant_idle.address);
  call::entity_StrikePlant_idle(rdram, plant);
  EXPECT_EQ(went_on(), 0u);
  EXPECT_EQ(plant.flags() & 0x1000u, 0u);
  EXPECT_TRUE(taken_by(call::animator_start_script.address).empty());
  // Not armed: nothing at all.
  fd.trigger() = 0;
  // The strike flag and the contact are still set from above, so only the missing 0x1000 keeps the
  // plant from reacting.
  call::entity_StrikePlant_idle(rdram, plant);
  EXPECT_EQ(fd.trigger(), 0);
}

TEST_F(StrikePlants, TheFlashPopsUpTiltsFadesAndShrinksWithTheCamera) {
  guest::store<double>(rdram, data::strike_flash_shrink.address, 0.125);
  guest::store<double>(rdram, data::strike_flash_end_size.address, 0.3);
  const Entity plant = kind_entity(5, 0x10);
  plant.rotation().y() = 70.0f;
  const Entity flash = kind_entity(7, 0x10);
  call::entity_StrikeFlash_init(rdram, flash);
  EXPECT_FLOAT_EQ(flash.scale().x(), 0.0f);
  EXPECT_EQ(flash.render_setup(), call::entity_StrikeFlash_setup_render.address);
  const StrikeFlashData fd(rdram, flash.data_buffer());
  fd.plant() = 5;
  cameras(rdram, 0).yaw() = 15.0f;
  // The trigger is the plant's request to its flash. The update takes it back to 0 as it starts,
  // which lets the plant fire again later.
  fd.trigger() = 1;
  call::entity_StrikeFlash_update(rdram, flash);
  EXPECT_EQ(fd.state(), 1);
  EXPECT_EQ(fd.trigger(), 0);
  EXPECT_FLOAT_EQ(flash.rotation().z(), -25.0f);
  EXPECT_FLOAT_EQ(flash.scale().x(), 1.8f);
  EXPECT_EQ(flash.alpha(), 0xFF);
  // The flash takes the camera's yaw to face the viewer, while the plant's yaw of 70 is kept
  // separately in its data.
  EXPECT_FLOAT_EQ(flash.rotation().y(), 15.0f);
  EXPECT_FLOAT_EQ(fd.plant_yaw(), 70.0f);
  float tilt = -25.0f, size = 1.8f;
  int alpha = 0xFF, frames = 0;
  while (fd.state() == 1 && frames < 100) {
    call::entity_StrikeFlash_update(rdram, flash);
    ++frames;
    // The model repeats the limits of 8 for the tilt and 6 for the opacity, but the flash ends
    // before either is reached: after 12 updates the tilt is -13 and the opacity 183.
    tilt = std::min(tilt + 1.0f, 8.0f);
    alpha = std::max(alpha - 6, 6);
    size = static_cast<float>(size - 0.125);
    EXPECT_FLOAT_EQ(flash.rotation().z(), tilt);
    EXPECT_EQ(flash.alpha(), alpha);
    // On the last update the size is no longer above the end size and the scale becomes 0 instead,
    // so the shrinking value is not compared there. As a float 1.8 lies slightly below 1.8, so
    // twelve steps give just under 0.3 and no thirteenth is needed.
    if (size > 0.3f) {
      EXPECT_FLOAT_EQ(flash.scale().x(), size);
      EXPECT_FLOAT_EQ(flash.scale().z(), size);
    }
  }
  EXPECT_EQ(frames, 12) << "1.8 shrinks by 0.125 to at most 0.3 in 12 frames";
  EXPECT_FLOAT_EQ(flash.scale().x(), 0.0f);
}

TEST_F(StrikePlants, TheFlashIsDrawnWithItsOpacityAtItsMatrix) {
  const Entity flash = kind_entity(7, 0x10, 100.0f, 0.0f, 0.0f);
  // An identity matrix for the part, so the position checked at the end comes from the drawing
  // code alone.
  write_translation(rdram, kKindData + 0x1098, 0, 0, 0);
  flash.alpha() = 0x80;
  flash.scale().x() = 1.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  call::entity_StrikeFlash_setup_render(rdram, 7);
  const auto list = commands_since();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], (gbi::Command{0xFCFFB3FF, 0xFF2CFE7F}));
  EXPECT_EQ(list[1], (gbi::Command{0xFA000000, 0x80}));
  // Unlike the flower's head, this matrix is loaded rather than multiplied, so it has to hold the
  // complete world position. The opacity is in the low byte of the primitive colour command before
  // it.
  EXPECT_EQ(list[2], (gbi::Command{0xDA380002, kPool + 0x11630}));
  EXPECT_EQ(list[3], (gbi::Command{0xDE000000, 0x0A0013B8}));
  EXPECT_EQ(list[4], (gbi::Command{0xD8380002, 0x40}));
  // 16 units along yaw 270 (-x) from the flash; the part's own offset is (0, 10, -10).
  const FixedMatrix m(rdram, kPool + 0x11630);
  EXPECT_NEAR(m.element(3, 0), 84.0f, 0.01);
  EXPECT_NEAR(m.element(3, 1), 10.0f, 0.01);
  EXPECT_NEAR(m.element(3, 2), -10.0f, 0.01);
}

// ---- Item plant -------------------------------------------------------------------

using ItemPlant = PlantOverlay;

TEST_F(ItemPlant, EveryCallBreathesAndAtMostThreeCoinsFlyOutInTurn) {
  guest::store<double>(rdram, data::item_plant_effect_turn.address, 45.0);
  const Entity e = kind_entity(6, 0x10, 200.0f, 10.0f, 40.0f);
  e.rotation().y() = 20.0f;
  // A roll has to be above 16 to throw. 16 and 0 give nothing, 17, 32 and 20 throw the three
  // coins, and 25 and 30 would pass but come after the limit is used up.
  const int32_t rolls[] = {16, 17, 0, 32, 20, 25, 30};
  int coins = 0;
  for (const int32_t roll : rolls) {
    taken().clear();
    answers()[call::random_number.address] = static_cast<uint32_t>(roll);
    call::entity_ItemPlant_throw_coin(rdram, e);
    const auto effect = taken_by(effect_spawn_address(0x21));
    ASSERT_EQ(effect.size(), 1u);
    // Uses the shortened 6.28318 for a full turn instead of an exact constant, with a tolerance
    // that also covers the guest's trigonometry.
    const double theta = 20.0f * 6.28318f / 360.0f;
    EXPECT_EQ(effect[0].a0, 0u);
    EXPECT_NEAR(effect[0].a(1), 200.0 - 26.0 * std::cos(theta), 0.02);
    EXPECT_FLOAT_EQ(effect[0].a(2), 72.0f);
    EXPECT_NEAR(effect[0].a(3), 40.0 + 6.0 * std::sin(theta), 0.02);
    // The effect's angle is the plant's yaw less the 45 stored above, wrapped into one turn: 20 -
    // 45 = -25, which becomes 335.
    EXPECT_FLOAT_EQ(effect[0].s(0), 335.0f);
    EXPECT_FLOAT_EQ(effect[0].s(1), 54.0f);
    EXPECT_EQ(effect[0].s18, 2u);
    const auto made = taken_by(call::make_item_entity.address);
    const bool throws = roll > 16 && coins < 3;
    ASSERT_EQ(made.size(), throws ? 1u : 0u) << roll;
    if (!throws)
      continue;
    EXPECT_EQ(made[0].a0, 0x157u);
    EXPECT_EQ(made[0].s10, 3u);
    // The directions fan out by 30 degrees per coin already thrown: -90, -60 and -30 for a yaw of
    // 20. A roll that throws nothing does not advance the fan.
    EXPECT_EQ(static_cast<int32_t>(made[0].s18), 20 - 110 + 30 * coins);
    EXPECT_EQ(made[0].s1c, 0u);
    ++coins;
  }
  EXPECT_EQ(coins, 3);
  EXPECT_EQ(ItemPlantData(rdram, e.data_buffer()).coins_thrown(), 3);
}

TEST_F(ItemPlant, ADroppedCoinFallsFromThirtyAbove) {
  const Entity e = kind_entity(6, 0x10, 1.0f, 2.0f, 3.0f);
  call::entity_ItemPlant_drop_coin(rdram, e);
  const auto spawn = taken_by(call::item_entity_spawn.address);
  ASSERT_EQ(spawn.size(), 1u);
  EXPECT_EQ(spawn[0].a0, 0x157u);
  EXPECT_FLOAT_EQ(spawn[0].a(1), 1.0f);
  EXPECT_FLOAT_EQ(spawn[0].a(2), 32.0f);
  EXPECT_FLOAT_EQ(spawn[0].a(3), 3.0f);
  EXPECT_EQ(spawn[0].s10, 0x13u);
  EXPECT_EQ(spawn[0].s14, 0u);
}

// ---- Grab plant -------------------------------------------------------------------

using GrabPlant = PlantOverlay;

TEST_F(GrabPlant, SteppingOnItContinuesThePlantAndItsLinkedEntity) {
  const Entity plant = kind_entity(8, 0x20);
  const Entity linked = kind_entity(9, 0x20);
  GrabPlantData(rdram, plant.data_buffer()).linked() = 9;
  wait_on(plant, call::entity_GrabPlant_idle.address);
  give_list(linked,
            {static_cast<uint32_t>(EntityCommand::Wait), 0, 0, static_cast<uint32_t>(EntityCommand::Call), marker(1),
             static_cast<uint32_t>(EntityCommand::Wait), 0, 0},
            0x100);
  // Runs the linked entity's list up to its first wait. The marker after that wait can then be
  // recorded only if the plant's idle moves this list on as well.
  run_entity_commandlist(rdram, linked);
  call::entity_GrabPlant_idle(rdram, plant);
  EXPECT_EQ(went_on(), 0u);
  plant.contact_set() = 1;
  call::entity_GrabPlant_idle(rdram, plant);
  EXPECT_EQ(went_on(), 1u);
  EXPECT_EQ(taken_by(marker(1)).size(), 1u);
  EXPECT_NE(player_record(rdram).flags2() & 4u, 0u);
  EXPECT_EQ(taken_by(call::partner_set_follow_mode_40.address).size(), 1u);
}

TEST_F(GrabPlant, ThePlayerIsPulledInFourStepsAndBobbedOnAFifteenFrameCycle) {
  const Entity plant = kind_entity(8, 0x20, -40.0f, 0.0f, 25.0f);
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = 20.0f;
  player.pos_z() = -55.0f;
  player.pos_y() = 12.0f;
  // The aim has to come before the pulls. The offset to the plant is (-60, 80), a distance of 100,
  // so each of the four pulls covers 25 units.
  call::entity_GrabPlant_aim_player(rdram, plant);
  for (int n = 0; n < 4; ++n)
    call::entity_GrabPlant_pull_player(rdram, plant);
  // Within what the guest's table trigonometry gives over the 100-unit pull.
  EXPECT_NEAR(player.pos_x(), -40.0f, 0.3);
  EXPECT_NEAR(player.pos_z(), 25.0f, 0.3);
  call::entity_GrabPlant_start_bob(rdram, plant);
  // Drops what the earlier steps recorded, so the sound count at the end covers the bobbing alone.
  taken().clear();
  for (int frame = 0; frame < 45; ++frame) {
    call::entity_GrabPlant_bob_player(rdram, plant);
    // Each frame advances the phase by 24 degrees, so 15 frames make a full turn. The height
    // swings by 3 around the 12 the player had when the bobbing started, and 45 frames give three
    // cycles with one sound each.
    const double phase = 24.0 * (frame % 15) * 6.28318 / 360.0;
    EXPECT_NEAR(player.pos_y(), 12.0 + 3.0 * std::sin(phase), 0.01) << frame;
  }
  EXPECT_EQ(taken_by(call::sound_start.address).size(), 3u);
}

TEST_F(GrabPlant, TheSpawnStepsCreateTheKindsEntitiesAtThePlant) {
  const Entity plant = kind_entity(8, 0x20, 10.9f, -3.5f, 7.2f);
  plant.rotation().y() = 45.6f;
  answers()[call::create_entity.address] = 12;
  const PlayerRecord player = player_record(rdram);
  const uint32_t steps[] = {
      call::entity_GrabPlant_spawn_1.address, call::entity_GrabPlant_spawn_2.address,
      call::entity_GrabPlant_spawn_3.address, call::entity_GrabPlant_spawn_4.address,
      call::entity_GrabPlant_spawn_5.address, call::entity_GrabPlant_spawn_6.address,
      call::entity_GrabPlant_spawn_7.address, call::entity_GrabPlant_spawn_8.address,
  };
  // The full call order for the steps that do more than create an entity. The third, for instance,
  // takes the health first, creates the entity and then changes the player's action. An empty row
  // means only the single creation is checked.
  const std::vector<std::vector<uint32_t>> extra = {
      {},
      {},
      {call::player_lose_hp.address, call::create_entity.address, call::player_change_action.address},
      {call::create_entity.address, call::player_set_anim_held.address},
      {},
      {call::create_entity.address, call::partner_resume_following.address},
      {},
      {}};
  for (int i = 0; i < 8; ++i) {
    taken().clear();
    // Put back to non-zero values on every pass, so the fourth step's clearing is lost by the end
    // of the loop. That is why this step is called once more below.
    player.action_state() = 5;
    player.prev_action_state() = 6;
    player.flags() = 0x80000001u;
    guest::call_pointer<void(Entity)>(rdram, steps[i], plant);
    const auto made = taken_by(call::create_entity.address);
    ASSERT_EQ(made.size(), 1u) << i;
    // Position and yaw are truncated to integers: (10.9, -3.5, 7.2) becomes 10, -3, 7, and 45.6
    // becomes 45.
    EXPECT_EQ((std::vector<uint32_t>{made[0].a0, made[0].a1, made[0].a2, made[0].a3, made[0].s10, made[0].s14}),
              (std::vector<uint32_t>{kGrabPlantBlueprints[i], 10, static_cast<uint32_t>(-3), 7, 45, 0x80000000}))
        << i;
    if (!extra[i].empty()) {
      EXPECT_EQ(addresses(), extra[i]) << i;
    }
  }
  EXPECT_EQ(GrabPlantData(rdram, plant.data_buffer()).linked(), 12);
  // The fourth step left the player's states cleared.
  guest::call_pointer<void(Entity)>(rdram, steps[3], plant);
  EXPECT_EQ(player.action_state(), 0);
  EXPECT_EQ(player.prev_action_state(), 0);
  // Only the top bit of 0x80000001 is removed; the low bit has to survive.
  EXPECT_EQ(player.flags(), 1u);
}

// ---- Angled part ------------------------------------------------------------------

using AngledPart = PlantOverlay;

TEST_F(AngledPart, ItsPartIsTurnedByTheCreationAngleLessNinety) {
  write_translation(rdram, kKindData + 0xB28, 10, 0, 0);
  struct Case {
    uint32_t word;
    float turn;  // degrees about z
  };
  // The turn is the signed word less 90, taken within one turn: 0 gives -90 or 270, -30 gives -120
  // or 240, and 540 gives 450 or 90.
  const Case cases[] = {{90, 0.0f}, {0, 270.0f}, {static_cast<uint32_t>(-30), 240.0f}, {540, 90.0f}};
  for (const Case& c : cases) {
    const Entity e = kind_entity(10, 0x10);
    data::entity_creation_arguments(rdram, 0) = c.word;
    call::entity_AngledPart_init(rdram, e);
    // The stored copy is the word itself, before 90 is taken off or anything is wrapped, so it
    // reads 540 or -30 here.
    EXPECT_FLOAT_EQ(AngledPartData(rdram, e.data_buffer()).angle_copy(),
                    static_cast<float>(static_cast<int32_t>(c.word)));
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    call::entity_AngledPart_setup_render(rdram, 10);
    const auto list = commands_since();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (gbi::Command{0xDA380000, kPool + 0x11630}));
    EXPECT_EQ(list[1], (gbi::Command{0xDE000000, kKindData + 0xBC8}));
    const FixedMatrix m(rdram, kPool + 0x11630);
    const double r = c.turn * std::numbers::pi / 180.0;
    EXPECT_NEAR(m.element(0, 0), std::cos(r), 2e-3) << c.word;
    EXPECT_NEAR(std::fabs(m.element(0, 1)), std::fabs(std::sin(r)), 2e-3) << c.word;
    // The part turns about its own origin and is moved afterwards. In the opposite order the 10
    // units along x would swing round with the angle, and only the first case would still pass.
    EXPECT_NEAR(m.element(3, 0), 10.0f, 1e-3) << c.word;
  }
}

TEST_F(AngledPart, AnInspectMarksItsScriptUnlessThePlayerIsPosed) {
  const Entity e = kind_entity(10, 0x10);
  e.bound_script_source() = 0x80125000;
  for (const auto& [flags2, contact, marked] :
       {std::tuple{0u, 0x08u, true}, std::tuple{1u, 0x08u, false}, std::tuple{0u, 0x40u, false}}) {
    // Reset for each case, because the mark left by the first one would otherwise make the later
    // ones look marked.
    e.flags() = kEntityInUse;
    e.contact_set() = static_cast<uint8_t>(contact);
    player_record(rdram).flags2() = flags2;
    call::entity_AngledPart_idle(rdram, e);
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, marked);
  }
  // There is nothing to compare afterwards; the call only has to return.
  call::entity_AngledPart_nothing(rdram, e);
}

}  // namespace
}  // namespace plant_overlay_test
}  // namespace game::overlay_kind_testing

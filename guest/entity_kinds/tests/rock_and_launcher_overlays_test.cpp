// The kinds of the default overlay (the padlock, the shattering rocks) and of the
// launcher overlay (the star-box launcher, the roaming whirlwind).

#include <gtest/gtest.h>

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "data/entity_kinds.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entity_kinds/padlock.h"
#include "entity_kinds/shattering_rocks.h"
#include "entity_kinds/star_box_launcher.h"
#include "entity_kinds/whirlwind.h"
#include "game_data/collision_probes.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "gbi/commands.h"
#include "messages_items/messages.h"
#include "overlay_kind_fixture.h"
#include "player_movement/player_actions.h"

namespace game::overlay_kind_testing {
namespace rock_and_launcher_overlays_test {
namespace {

constexpr uint32_t kOverlayServices[] = {
    call::sound_start.address,
    call::player_set_anim.address,
    call::entity_set_model_commandlist.address,
    effect_spawn_address(0x01),
    effect_spawn_address(0x11),
    effect_spawn_address(0x18),
    call::player_change_action.address,
    call::npc_nearest_flagged_in_radius.address,
};

class OverlayKinds : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    stand_ins<kOverlayServices>();
    // Both item pick-up variables start at zero, so every test begins with no pick-up active or
    // pending.
    data::item_pickup_active(rdram) = 0;
    data::item_pending_collect(rdram) = 0;
  }
};

// ---- Padlock ----------------------------------------------------------------------

class Padlock : public OverlayKinds {
 protected:
  void SetUp() override {
    OverlayKinds::SetUp();
    load_section(kEntityKindOverlay709);
  }
};

// The inits are called through their addresses so that one loop can cover all four variants. The
// expected matrix is an offset into the loaded kind data, as in kKindData + 0x1EF8 for the first,
// while the list is a complete segmented address compared as it stands. Variants 3 and 4 share
// both values.
TEST_F(Padlock, TheVariantsInstallTheirTopPart) {
  struct Case {
    uint32_t init, matrix, list;
  };
  const Case cases[] = {{call::entity_Padlock_init_1.address, 0x1EF8, 0x0A001FA0},
                        {call::entity_Padlock_init_2.address, 0x1690, 0x0A001840},
                        {call::entity_Padlock_init_3.address, 0x1AC8, 0x0A001B70},
                        {call::entity_Padlock_init_4.address, 0x1AC8, 0x0A001B70}};
  for (const Case& c : cases) {
    const Entity e = kind_entity(2, 0x20);
    guest::call_pointer<void(Entity)>(rdram, c.init, e);
    const PadlockData d(rdram, e.data_buffer());
    EXPECT_EQ(e.render_setup(), call::entity_Padlock_setup_render.address);
    EXPECT_EQ(d.top_matrix(), kKindData + c.matrix);
    EXPECT_EQ(d.top_list(), c.list);
  }
}

// The facing alone decides the direction: yaw 0 must move the player along +z and yaw 90 along +x,
// with the other axis staying near 0.
TEST_F(Padlock, ALockedPadlockSlidesThePlayerOffAlongItsFacing) {
  for (const float yaw : {0.0f, 90.0f}) {
    // The recorded calls are dropped for each yaw, because the count of one animation call below
    // is meant for a single contact.
    taken().clear();
    const Entity e = kind_entity(2, 0x20);
    e.rotation().y() = yaw;
    const PadlockData d(rdram, e.data_buffer());
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = 0.0f;
    player.pos_z() = 0.0f;
    e.contact_set() = 1;
    float moved = 0.0f;
    // The speed grows by 0.5 for each frame of contact and stops at 2.5, so six frames move the
    // player 0.5 + 1 + 1.5 + 2 + 2.5 + 2.5 = 10 units.
    const float speeds[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 2.5f};
    for (const float speed : speeds) {
      call::entity_Padlock_idle(rdram, e);
      EXPECT_FLOAT_EQ(d.slide_speed(), speed);
      moved += speed;
    }
    const float along = yaw == 0.0f ? player.pos_z() : player.pos_x();
    const float across = yaw == 0.0f ? player.pos_x() : player.pos_z();
    EXPECT_NEAR(along, moved, 0.05) << yaw;
    EXPECT_NEAR(across, 0.0f, 0.05) << yaw;
    ASSERT_EQ(taken_by(call::player_set_anim.address).size(), 1u) << "only on the first frame of contact";
    EXPECT_EQ(taken_by(call::player_set_anim.address)[0].a0, 0x10005u);
    // A single frame without contact is enough to bring the speed back to 0, so nothing of this
    // slide carries over into a later contact.
    e.contact_set() = 0;
    call::entity_Padlock_idle(rdram, e);
    EXPECT_FLOAT_EQ(d.slide_speed(), 0.0f);
  }
}

// Follows the whole unlock sequence through the state byte, from 0 while locked to 9 when
// finished. The handler is called once per frame, and the test watches state changes, blinking,
// final pose and recorded effects.
TEST_F(Padlock, UnlockedItLiftsFallsBouncesTipsOverBlinksAndHides) {
  // These four tuning values are read from guest memory, so the test supplies its own. They must
  // be stored before the first unlocked frame.
  guest::store<double>(rdram, data::padlock_fall_tip.address, 0.1);
  guest::store<double>(rdram, data::padlock_bounce_tip.address, 0.2);
  guest::store<double>(rdram, data::padlock_first_tip_limit.address, 60.0);
  guest::store<double>(rdram, data::padlock_second_tip_limit.address, 85.0);
  // The padlock starts at height 40 over ground at 10, which leaves it 30 units to fall. The final
  // height checked below is the ground height.
  const Entity e = kind_entity(2, 0x20, 0.0f, 40.0f, 0.0f);
  e.ground_height() = 10.0f;
  e.bound_script_source() = 0x80125000;
  call::entity_Padlock_init_1(rdram, e);
  const PadlockData d(rdram, e.data_buffer());
  wait_on(e, call::entity_Padlock_idle.address);
  // A frame without the unlock flag has to leave the state at 0, which shows that the flag set
  // next is what starts the sequence.
  call::entity_Padlock_idle(rdram, e);
  EXPECT_EQ(d.state(), 0);
  // The flag is added to those already there, since assigning it alone would wipe the entity's
  // other flags.
  e.flags() = e.flags() | kPadlockUnlock;
  std::vector<int> states;
  int frames = 0;
  bool hidden_before = false;
  // The limit of 500 frames makes a sequence that gets stuck fail in the state check below instead
  // of looping forever.
  while (d.state() != 9 && frames < 500) {
    const uint8_t before = d.state();
    call::entity_Padlock_idle(rdram, e);
    ++frames;
    // Only changes of state are recorded, so the list shows the order of the states whatever
    // number of frames each one lasts. A skipped or repeated state would alter it.
    if (states.empty() || states.back() != d.state())
      states.push_back(d.state());
    // The blink is checked only when the state was already 2 or more before the call, so the step
    // from 1 to 2 is exempt. State 9 is left out too, because there the padlock stays hidden.
    if (d.state() >= 2 && d.state() <= 8 && before >= 2) {
      const bool hidden = (e.flags() & kEntityHidden) != 0;
      EXPECT_NE(hidden, hidden_before) << "blinks every frame, state " << int{d.state()};
      hidden_before = hidden;
    } else {
      // Frames outside the blink check still record the hidden flag, so the first checked frame is
      // compared with the frame just before it.
      hidden_before = (e.flags() & kEntityHidden) != 0;
    }
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The top part ends 20 units up while the padlock itself rests on the ground at 10. Lift and
  // position are separate values, which the drawing adds together.
  EXPECT_FLOAT_EQ(d.lift(), 20.0f);
  EXPECT_FLOAT_EQ(e.pos().y(), 10.0f);
  EXPECT_FLOAT_EQ(e.rotation().x(), 90.0f);
  EXPECT_FLOAT_EQ(e.rotation().z(), 12.0f);
  EXPECT_EQ(e.flags() & (kEntityHidden | kEntityNoBounds), kEntityHidden | kEntityNoBounds);
  EXPECT_NE(e.flags() & kEntityStartScript, 0u);
  EXPECT_EQ(went_on(), 1u);
  std::vector<uint32_t> sounds;
  for (const Taken& t : taken_by(call::sound_start.address))
    sounds.push_back(t.a0);
  // One sound 0x269 comes first and is followed by three of 0x26A; the order of the calls is
  // checked as well as their number.
  EXPECT_EQ(sounds, (std::vector<uint32_t>{0x269, 0x26A, 0x26A, 0x26A}));
  const auto sparkles = taken_by(effect_spawn_address(0x11));
  ASSERT_EQ(sparkles.size(), 1u);
  EXPECT_FLOAT_EQ(sparkles[0].a(2), 35.0f);
  EXPECT_FLOAT_EQ(sparkles[0].s(0), 10.0f);
  // The end state does nothing more.
  call::entity_Padlock_idle(rdram, e);
  EXPECT_EQ(went_on(), 1u);
}

// The drawn height combines three sources: the padlock's y of 6, the lift of 4 and the y
// translation of 3 stored in the part's own matrix, giving 13. Three different values make a
// missing term show up in the sum.
TEST_F(Padlock, TheTopPartIsDrawnLiftedAtThePadlock) {
  const Entity e = kind_entity(2, 0x20, 5.0f, 6.0f, 7.0f);
  call::entity_Padlock_init_2(rdram, e);
  // Builds an identity matrix in the console's fixed-point layout, where the first 32 bytes hold
  // the integer halves and the last 32 the fractions. The 3 in the word at 0x18 is the y
  // translation; the fractions stay zero.
  for (uint32_t w = 0; w < 64; w += 4)
    guest::store<uint32_t>(rdram, kKindData + 0x1690 + w, 0);
  guest::store<uint32_t>(rdram, kKindData + 0x1690 + 0x00, 0x00010000);
  guest::store<uint32_t>(rdram, kKindData + 0x1690 + 0x08, 0x00000001);
  guest::store<uint32_t>(rdram, kKindData + 0x1690 + 0x14, 0x00010000);
  guest::store<uint32_t>(rdram, kKindData + 0x1690 + 0x18, 0x00000003);
  guest::store<uint32_t>(rdram, kKindData + 0x1690 + 0x1C, 0x00000001);
  PadlockData(rdram, e.data_buffer()).lift() = 4.0f;
  call::entity_Padlock_setup_render(rdram, 2);
  const auto list = commands_since();
  ASSERT_EQ(list.size(), 3u);
  // The matrix push is matched by a pop of 0x40 bytes, the size of one matrix, so the drawing
  // leaves the matrix stack as it found it.
  EXPECT_EQ(list[0], (gbi::Command{0xDA380002, kPool + 0x11630}));
  EXPECT_EQ(list[1], (gbi::Command{0xDE000000, 0x0A001840}));
  EXPECT_EQ(list[2], (gbi::Command{0xD8380002, 0x40}));
  const FixedMatrix m(rdram, kPool + 0x11630);
  EXPECT_NEAR(m.element(3, 0), 5.0f, 1e-3);
  EXPECT_NEAR(m.element(3, 1), 13.0f, 1e-3);
  EXPECT_NEAR(m.element(3, 2), 7.0f, 1e-3);
}

// ---- Shattering rocks -------------------------------------------------------------

class Rocks : public OverlayKinds {
 protected:
  // Gives both fragment matrix tables known contents. Each holds 12 matrices of 64 bytes, so the
  // last one of the table at 0x1118 starts at 0x1118 + 64 * 11 = 0x13D8.
  void SetUp() override {
    OverlayKinds::SetUp();
    load_section(kEntityKindOverlay709);
    for (int32_t i = 0; i < 12; ++i) {
      const addr_t m = kKindData + 0x2478 + 64u * static_cast<addr_t>(i), b = kKindData + 0x1118 + 64u * i;
      for (const addr_t at : {m, b}) {
        for (uint32_t w = 0; w < 64; w += 4)
          guest::store<uint32_t>(rdram, at + w, 0);
        // The four words set the diagonal of an identity matrix to 1. No translation is stored, so
        // the base matrices add no offset of their own.
        guest::store<uint32_t>(rdram, at + 0x00, 0x00010000);
        guest::store<uint32_t>(rdram, at + 0x08, 0x00000001);
        guest::store<uint32_t>(rdram, at + 0x14, 0x00010000);
        guest::store<uint32_t>(rdram, at + 0x1C, 0x00000001);
      }
    }
  }
};

// The stompable rock needs contact bit 0x01 together with a spin jump or tornado jump impact; an
// ordinary landing is not enough. The bombable rock needs contact bit 0x80 and breaks even with an
// action state of 0. The failing cases swap one condition at a time.
TEST_F(Rocks, EachRockBreaksOnlyUnderItsOwnTrigger) {
  struct Case {
    uint32_t idle;
    uint8_t contact;
    int8_t action;
    bool breaks;
  };
  const Case cases[] = {{call::entity_StompableRock_idle.address, 0x01, kActionSpinJumpImpact, true},
                        {call::entity_StompableRock_idle.address, 0x01, kActionTornadoJumpImpact, true},
                        {call::entity_StompableRock_idle.address, 0x01, kActionLanding, false},
                        {call::entity_StompableRock_idle.address, 0x80, kActionSpinJumpImpact, false},
                        {call::entity_BombableRock_idle.address, 0x80, 0, true},
                        {call::entity_BombableRock_idle.address, 0x01, kActionSpinJumpImpact, false}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = kind_entity(3, 0x200, 1.0f, 2.0f, 3.0f);
    e.bound_script_source() = 0x80125000;
    // The wait is set up on the very handler being tested, so went_on reports whether this call
    // released the script.
    wait_on(e, c.idle);
    e.contact_set() = c.contact;
    player_record(rdram).action_state() = c.action;
    guest::call_pointer<void(Entity)>(rdram, c.idle, e);
    EXPECT_EQ(went_on(), c.breaks ? 1u : 0u);
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, c.breaks);
    const auto dust = taken_by(effect_spawn_address(0x01));
    const bool bombable = c.idle == call::entity_BombableRock_idle.address;
    // Only the bombable rock spawns this dust. The entity stands at (1, 2, 3), so the expected
    // height of 27 lies 25 above it.
    ASSERT_EQ(dust.size(), bombable && c.breaks ? 1u : 0u);
    if (!dust.empty()) {
      EXPECT_FLOAT_EQ(dust[0].f12, 1.0f);
      EXPECT_FLOAT_EQ(dust[0].f14, 27.0f);
    }
  }
}

// The first fragment has speed 0, so its heading of 0xC0 must not matter: x and z stay at the
// rock's 30 and 40 for as long as it is in state 0.
TEST_F(Rocks, TheBombableRocksFragmentsStartWithTheirOwnHeadingsAndTheFirstFallsStraight) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  // The floor lies 20 below the rock and reaches well past it on all sides, so the falling
  // fragment has something to hit.
  world.add_floor(-500.0f, -500.0f, 500.0f, 500.0f, -20.0f);
  world.install();
  // The layout record holds the addresses of these values, not the values themselves, so they are
  // written into guest memory before the fragments are updated.
  guest::store<double>(rdram, kBombableRockLayout.spin_decay, 0.25);
  guest::store<double>(rdram, kBombableRockLayout.fall_gravity, 1.5);
  guest::store<double>(rdram, kBombableRockLayout.rise_gravity, 1.0);
  guest::store<double>(rdram, kBombableRockLayout.fall_limit, -8.0);
  const Entity e = kind_entity(3, 0x200, 30.0f, 0.0f, 40.0f);
  call::entity_BombableRock_init(rdram, e);
  EXPECT_EQ(e.render_setup(), call::entity_BombableRock_draw_fragments.address);
  const uint8_t headings[] = {0xC0, 0x60, 0x20, 0xA0, 0xE0};
  const uint8_t speeds[] = {0, 20, 20, 20, 20};
  for (int32_t i = 0; i < 5; ++i) {
    const kinds::Fragment f(rdram, e.data_buffer(), kBombableRockLayout, i);
    EXPECT_EQ(f.heading(), headings[i]);
    EXPECT_EQ(f.speed(), speeds[i]);
    EXPECT_FLOAT_EQ(f.vy(), 10.0f);
  }
  const kinds::Fragment first(rdram, e.data_buffer(), kBombableRockLayout, 0);
  // Ends as soon as the fragment leaves state 0. If that has not happened after 100 frames, the
  // state check after the loop fails.
  for (int frame = 0; frame < 100 && first.state() == 0; ++frame) {
    call::entity_BombableRock_update_fragments(rdram, e);
    EXPECT_FLOAT_EQ(first.x(), 30.0f);
    EXPECT_FLOAT_EQ(first.z(), 40.0f);
  }
  EXPECT_EQ(first.state(), 1);
}

// The entity's y of 5 is taken over by the fragments at init, and a single raise brings all twelve
// to 6. Drawing then has to add five commands per fragment, 60 in all.
TEST_F(Rocks, TheStompableRocksFragmentsRiseByOneAndGetTheirModelList) {
  const Entity e = kind_entity(3, 0x200, 0.0f, 5.0f, 0.0f);
  call::entity_StompableRock_init(rdram, e);
  EXPECT_EQ(e.render_setup(), call::entity_StompableRock_draw_fragments.address);
  call::entity_StompableRock_raise_fragments(rdram, e);
  for (int32_t i = 0; i < 12; ++i)
    EXPECT_FLOAT_EQ(kinds::Fragment(rdram, e.data_buffer(), kStompableRockLayout, i).y(), 6.0f);
  // Using at(0) makes the test fail with an exception if no such call was recorded, where plain
  // indexing would read past an empty vector.
  EXPECT_EQ(taken_by(call::entity_set_model_commandlist.address).at(0).a1, 0x802BCE1Cu);
  call::entity_StompableRock_draw_fragments(rdram, 3);
  EXPECT_EQ(commands_since().size(), 5u * 12);
}

// ---- Star-box launcher ------------------------------------------------------------

class Launcher : public OverlayKinds {
 protected:
  // Loads the launcher's overlay section and then stores a short texture table and the four decay
  // and end values its states read.
  void SetUp() override {
    OverlayKinds::SetUp();
    load_section(kEntityKindOverlay711);
    // The table is made of pairs, an offset and the number of frames it is shown, and 0xFF marks
    // the end.
    const uint8_t table[] = {3, 2, 5, 1, 7, 2, 0xFF, 0};
    for (size_t i = 0; i < sizeof table; ++i)
      guest::store<uint8_t>(rdram, data::kLauncherTextureTable + static_cast<addr_t>(i), table[i]);
    guest::store<double>(rdram, data::launcher_bob_decay.address, 0.25);
    guest::store<double>(rdram, data::launcher_bob_end.address, 0.5);
    guest::store<double>(rdram, data::launcher_settle_wobble_decay.address, 0.1);
    guest::store<double>(rdram, data::launcher_settle_bob_decay.address, 0.3);
  }
  // Creates the launcher in slot 4 at (10, 20, 30) and runs its init. Later checks rely on these
  // numbers: 10 is the x it shakes around, 20 the base height it returns to.
  Entity launcher() {
    const Entity e = kind_entity(4, 0x40, 10.0f, 20.0f, 30.0f);
    call::entity_StarBoxLauncher_init(rdram, e);
    return e;
  }
};

// There are two ways to trigger it here. Contact bit 0x01 needs a spin jump or tornado jump impact
// and also sets the landed flag; bit 0x40 triggers without that impact and leaves the flag clear.
// start_script later reads the flag to decide whether the bound script runs.
TEST_F(Launcher, ALandingOrAHammerTriggersItAndOnlyALandingStartsTheScript) {
  struct Case {
    uint8_t contact;
    int8_t action;
    bool triggers, landed;
  };
  const Case cases[] = {{0x01, kActionSpinJumpImpact, true, true},
                        {0x01, kActionTornadoJumpImpact, true, true},
                        {0x01, kActionLanding, false, false},
                        {0x40, kActionLanding, true, false}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = launcher();
    e.bound_script_source() = 0x80125000;
    wait_on(e, call::entity_StarBoxLauncher_check_trigger.address);
    e.contact_set() = c.contact;
    player_record(rdram).action_state() = c.action;
    // Cleared for each case, because a triggering case adds one to the count and the check below
    // expects exactly 1.
    player_record(rdram).action_lock_count() = 0;
    call::entity_StarBoxLauncher_check_trigger(rdram, e);
    const StarBoxLauncherData d(rdram, e.data_buffer());
    EXPECT_EQ(went_on(), c.triggers ? 1u : 0u);
    EXPECT_EQ((d.flags() & kLauncherLanded) != 0, c.landed);
    // A trigger pushes the launcher down by 2, from 20 to 18; a case that does not trigger must
    // leave it in place.
    EXPECT_FLOAT_EQ(e.pos().y(), c.triggers ? 18.0f : 20.0f);
    if (!c.triggers)
      continue;
    // This is the counter that the shake uses up, one per frame, so a trigger prepares four frames
    // of shaking.
    EXPECT_EQ(d.counter(), 4);
    EXPECT_EQ(player_record(rdram).action_lock_count(), 1);
    EXPECT_EQ(player_record(rdram).camera_hold_frames(), 5);
    const auto stars = taken_by(effect_spawn_address(0x18));
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].a0, 3u);
    // The first argument is an integer, so under the console's calling convention the floats after
    // it travel in the integer registers. That is why the height is read with a(2) here, not from
    // f12 or f14.
    EXPECT_FLOAT_EQ(stars[0].a(2), 55.0f);
    EXPECT_FLOAT_EQ(stars[0].s(1), -1.0f);
    EXPECT_EQ(stars[0].s1c, 3u);
    call::entity_StarBoxLauncher_start_script(rdram, e);
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, c.landed);
  }
}

// Contact bit 0x40 triggers the launcher in the test above. Here the player stands on it in the
// hammer action, which selects the look-ahead instead, and the empty collision world gives that
// nothing to find.
TEST_F(Launcher, StandingOnItWithTheHammerReadyTestsOnlyWhatIsAhead) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  world.install();
  const Entity e = launcher();
  wait_on(e, call::entity_StarBoxLauncher_check_trigger.address);
  // A collider number with 0x4000 set refers to an entity, with the slot in the low bits. Slot 4
  // is the launcher itself, so this says the player is standing on it.
  player_contact(rdram).floor_collider() = static_cast<int16_t>(0x4000 | 4);
  player_record(rdram).action_state() = kActionHammer;
  e.contact_set() = 0x40;
  call::entity_StarBoxLauncher_check_trigger(rdram, e);
  EXPECT_EQ(went_on(), 0u) << "nothing ahead, and the hammer bit is not looked at";
}

// Replaces the floor probe, so that its result, the collider it hit and that entity's type can be
// varied independently without building geometry.
TEST_F(Launcher, StandingOnItWithTheHammerReadyAndALaunchTargetAheadTriggersIt) {
  stand_in<call::test_floor_two_rays.address>();
  struct Case {
    uint32_t floor_found;
    int32_t hit;
    uint32_t type;
    bool triggers;
  };
  // Only the first case meets all three conditions. The others break one each: the wrong type
  // 0x30, a collider of 7 without the entity bit 0x4000, and a probe that found no floor.
  const Case cases[] = {
      {1, 0x4000 | 7, 0x31, true}, {1, 0x4000 | 7, 0x30, false}, {1, 7, 0x31, false}, {0, 0x4000 | 7, 0x31, false}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = launcher();
    wait_on(e, call::entity_StarBoxLauncher_check_trigger.address);
    answers()[call::test_floor_two_rays.address] = c.floor_found;
    data::last_collider_hit(rdram) = c.hit;
    const uint32_t type = c.type;
    // The lambda keeps its own copy of the type, so its answer does not depend on the loop
    // variable still being alive.
    testing::stand_in_results()[call::entity_type_of.address] = [type](const testing::StandInCall&) { return type; };
    player_contact(rdram).floor_collider() = static_cast<int16_t>(0x4000 | 4);
    player_record(rdram).action_state() = kActionHammer;
    call::entity_StarBoxLauncher_check_trigger(rdram, e);
    EXPECT_EQ(went_on(), c.triggers ? 1u : 0u) << c.hit << " " << c.type;
    // Triggering from on top sets the landed flag, unlike the plain 0x40 contact, so the bound
    // script will be started in this case too.
    EXPECT_EQ((StarBoxLauncherData(rdram, e.data_buffer()).flags() & kLauncherLanded) != 0, c.triggers);
    const auto probe = taken_by(call::test_floor_two_rays.address);
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0].a0, 0x10000u);
  }
  // The answer is registered in a table outside the fixture object, so it is taken out again to
  // keep it from reaching tests that run later.
  testing::stand_in_results().erase(call::entity_type_of.address);
}

// Runs the steps after a trigger in their order: shake, restore position, launch. The trigger
// itself is not called, so the test sets the counter and the player's action lock by hand.
TEST_F(Launcher, ItShakesRisesBobsSettlesPausesAndDropsBack) {
  const Entity e = launcher();
  const StarBoxLauncherData d(rdram, e.data_buffer());
  d.counter() = 4;
  // The shake puts x one unit to either side of 10, beginning with 9 for a counter of 4. It ends
  // off centre at 11, which is why restore_position has to follow.
  for (const float x : {9.0f, 11.0f, 9.0f, 11.0f}) {
    call::entity_StarBoxLauncher_shake(rdram, e);
    EXPECT_FLOAT_EQ(e.pos().x(), x);
  }
  call::entity_StarBoxLauncher_restore_position(rdram, e);
  EXPECT_FLOAT_EQ(e.pos().x(), 10.0f);
  // Stands for the lock taken by the trigger. The launch has to give it back, so the count must be
  // 0 at the end; otherwise the player would stay locked.
  player_record(rdram).action_lock_count() = 1;
  wait_on(e, call::entity_StarBoxLauncher_launch.address);
  std::vector<int> states;
  float highest = 0.0f;
  int frames = 0;
  bool snapped = false;
  while (went_on() == 0 && frames < 1000) {
    const int8_t before = d.state();
    call::entity_StarBoxLauncher_launch(rdram, e);
    ++frames;
    // On the frame that leaves state 1 the height must be exactly 70, which is 50 above the base,
    // and not wherever the last rising step happened to end.
    if (before == 1 && d.state() == 2) {
      EXPECT_FLOAT_EQ(e.pos().y(), 70.0f);
      snapped = true;
    }
    highest = std::max(highest, e.pos().y().get());
    if (states.empty() || states.back() != d.state())
      states.push_back(d.state());
  }
  // Makes sure the height check inside the loop really ran, since it would be passed over silently
  // if the step from 1 to 2 never occurred.
  EXPECT_TRUE(snapped);
  // The first call already moves on from state 0, so the list begins with 1. It ends with 0, which
  // leaves the launcher ready for another launch.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
  EXPECT_FLOAT_EQ(e.pos().y(), 20.0f);
  EXPECT_FLOAT_EQ(e.rotation().z(), 0.0f);
  EXPECT_EQ(player_record(rdram).action_lock_count(), 0);
  EXPECT_EQ(taken_by(call::sound_start.address).at(0).a0, 0x2085u);
  // A state byte out of range does nothing.
  for (const int8_t state : {int8_t{7}, int8_t{-1}}) {
    d.state() = state;
    // The height of 33 is neither the base nor the top, so a state that moved or reset the
    // launcher would be noticed.
    e.pos().y() = 33.0f;
    call::entity_StarBoxLauncher_launch(rdram, e);
    EXPECT_EQ(d.state(), state);
    EXPECT_FLOAT_EQ(e.pos().y(), 33.0f);
  }
}

// With the pairs (3, 2), (5, 1), (7, 2), offset 3 shows for two frames, 5 for one and 7 for two.
// The end mark then stops the stepping, so 7 stays for the remaining frames.
TEST_F(Launcher, TheTextureTableStepsToItsEndAndKeepsTheLastOffset) {
  const Entity e = launcher();
  const StarBoxLauncherData d(rdram, e.data_buffer());
  const int8_t expected[] = {3, 3, 5, 7, 7, 7, 7, 7};
  for (const int8_t offset : expected) {
    call::entity_StarBoxLauncher_step_texture_frames(rdram, e);
    EXPECT_EQ(d.texture_offset(), offset);
  }
}

// The script is held for as long as the waiting flag is set and released by the first call that
// finds it clear.
TEST_F(Launcher, ItWaitsForItsBoundScript) {
  const Entity e = launcher();
  wait_on(e, call::entity_StarBoxLauncher_wait_script.address);
  e.flags() = kEntityInUse | kEntityWaitsForScript;
  call::entity_StarBoxLauncher_wait_script(rdram, e);
  EXPECT_EQ(went_on(), 0u);
  e.flags() = kEntityInUse;
  call::entity_StarBoxLauncher_wait_script(rdram, e);
  EXPECT_EQ(went_on(), 1u);
}

// The entity is moved to 55, yet the base's matrix must still hold 20, the height kept from init.
// The base therefore stays put while the launcher moves.
TEST_F(Launcher, ItDrawsItsBaseAtTheBaseHeightAndLoadsItsScrollingFace) {
  const Entity e = launcher();
  e.pos().y() = 55.0f;
  StarBoxLauncherData(rdram, e.data_buffer()).texture_offset() = -3;
  call::entity_StarBoxLauncher_setup_gfx(rdram, 4);
  const addr_t slot = kPool + 0x11630;
  // The last command scrolls the face. Tile coordinates are in quarter texels and 12 bits wide, so
  // an offset of -3 becomes -12, stored as 0xFF4. The far edge is 124 texels further on, at 121,
  // which keeps the width unchanged.
  const std::vector<gbi::Command> expected = {
      {0xDA380002, slot},
      {0xDE000000, kKindData + 0x1148},
      {0xD8380002, 0x00000040},
      {0xE7000000, 0},
      {0xE3001001, 0x00008000},
      {0xFD100000, 0x0A000D08},
      {0xE8000000, 0},
      {0xF5000100, 0x07000000},
      {0xE6000000, 0},
      {0xF0000000, 0x0703C000},
      {0xE7000000, 0},
      {0xD7000002, 0xFFFFFFFF},
      {0xFC121824, 0xFF33FFFF},
      {0xE3000D01, 0},
      {0xE3000F00, 0},
      {0xFD500000, 0x0A000508},
      {0xF5500000, 0x07014170},
      {0xE6000000, 0},
      {0xF3000000, 0x073FF100},
      {0xE7000000, 0},
      {0xF5401000, 0x00014170},
      {0xF2000000, 0x001FC07C},
      {0xE3000C00, 0x00080000},
      {0xE3001201, 0x00002000},
      {0xF2000000 | ((static_cast<uint32_t>(-3 * 4) & 0xFFF) << 12), ((121u * 4) & 0xFFF) << 12 | 0x7C},
  };
  EXPECT_EQ(commands_since(), expected);
  const FixedMatrix m(rdram, slot);
  EXPECT_NEAR(m.element(3, 1), 20.0f, 1e-3);
}

// ---- Whirlwind --------------------------------------------------------------------

class Whirlwind : public OverlayKinds {
 protected:
  static constexpr addr_t kPaths = 0x806E0000;
  void SetUp() override {
    OverlayKinds::SetUp();
    load_section(kEntityKindOverlay711);
    const uint8_t table[] = {4, 1, 6, 2, 0xFF, 0};
    for (size_t i = 0; i < sizeof table; ++i)
      guest::store<uint8_t>(rdram, data::kWhirlwindTextureTable + static_cast<addr_t>(i), table[i]);
    guest::store<double>(rdram, data::whirlwind_min_right_turn.address, 0.05);
    guest::store<double>(rdram, data::whirlwind_min_left_turn.address, -0.05);
    guest::store<double>(rdram, data::whirlwind_min_spin_up.address, 0.02);
    guest::store<double>(rdram, data::whirlwind_min_spin_down.address, -0.02);
    guest::store<double>(rdram, data::whirlwind_growth.address, 0.3);
    // One path: (100, 0, 0), (100, 0, 100), then back to its start.
    const uint32_t path[] = {100, 0, 0, 100, 0, 100, 0x80000001};
    // A path is a row of words, three to a point, closed by 0x80000001, which sends the walker
    // back to the start. The point index used in the tests counts words, not points.
    for (size_t i = 0; i < std::size(path); ++i)
      guest::store<uint32_t>(rdram, kPaths + 0x100 + 4 * static_cast<addr_t>(i), path[i]);
    // The path list holds one pointer followed by 0xFFFFFFFF, so every whirlwind created here
    // follows the same path.
    guest::store<uint32_t>(rdram, kPaths + 0, kPaths + 0x100);
    guest::store<uint32_t>(rdram, kPaths + 4, 0xFFFFFFFF);
  }
  // Creates the whirlwind in slot 5. The path list has to be in the creation arguments before init
  // runs, since init already takes its first target from it.
  Entity wind(float x = 0.0f, float z = 0.0f) {
    const Entity e = kind_entity(5, 0xC0, x, 0.0f, z);
    data::entity_creation_arguments(rdram, 0) = kPaths;
    call::entity_Whirlwind_init(rdram, e);
    return e;
  }
};

TEST_F(Whirlwind, ItStartsInvisibleAtItsFirstTargetAndGrows) {
  const Entity e = wind();
  const WhirlwindData d(rdram, e.data_buffer());
  EXPECT_EQ(d.target_x(), 100);
  EXPECT_EQ(d.target_z(), 0);
  EXPECT_EQ(d.point(), 3);
  EXPECT_EQ(e.render_setup(), call::entity_Whirlwind_setup_gfx.address);
  EXPECT_FLOAT_EQ(e.scale().y(), 0.0f);
  for (const float size : {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}) {
    call::entity_Whirlwind_grow(rdram, e);
    EXPECT_NEAR(e.scale().x(), size, 1e-6);
    EXPECT_FLOAT_EQ(e.scale().z(), e.scale().x());
  }
}

// The restart takes a call of its own: at word 6 the target goes back to (100, 0) with the index
// at 0. The next call reads that same point again and moves the index to 3, so the first point is
// returned twice in a row.
TEST_F(Whirlwind, ItWalksItsPathAndStartsOverAtTheRestartWord) {
  const Entity e = wind();
  const WhirlwindData d(rdram, e.data_buffer());
  const int16_t expected[][3] = {{100, 100, 6}, {100, 0, 0}, {100, 0, 3}, {100, 100, 6}};
  for (const auto& [tx, tz, k] : expected) {
    call::entity_Whirlwind_next_point(rdram, e);
    EXPECT_EQ(d.target_x(), tx);
    EXPECT_EQ(d.target_z(), tz);
    EXPECT_EQ(d.point(), k);
  }
  // Near means within 10 on both axes.
  e.pos().set(95.0f, 0.0f, 108.0f);
  // The target is (100, 100) after the last step above. The first position is 5 and 8 away and
  // counts as near; the second is 11 away on x, which fails although z matches exactly.
  EXPECT_EQ(call::entity_Whirlwind_near_target(rdram, e), 1);
  e.pos().set(89.0f, 0.0f, 100.0f);
  EXPECT_EQ(call::entity_Whirlwind_near_target(rdram, e), 0);
}

// Fifty frames at one unit each bring it halfway to the target at x = 100, so it is never near
// enough to switch points during the test.
TEST_F(Whirlwind, ItMovesOneUnitAFrameTurningTowardItsTarget) {
  const Entity e = wind();
  const WhirlwindData d(rdram, e.data_buffer());
  d.heading() = 90.0f;  // already facing +x, toward (100, 0)
  for (int frame = 0; frame < 50; ++frame)
    call::entity_Whirlwind_move(rdram, e);
  EXPECT_NEAR(e.pos().x(), 50.0f, 0.1);
  EXPECT_NEAR(e.pos().z(), 0.0f, 0.5);
}

// Recomputes the expected spin beside the handler and compares the two on every frame. The 300
// frames cover more than one full rise and fall, so the reset of the ramp is tested too.
TEST_F(Whirlwind, ItsSpinSwellsForNinetyNineFramesThenEbbs) {
  const Entity e = wind();
  const WhirlwindData d(rdram, e.data_buffer());
  player_record(rdram).flags() = PlayerRecord::kMenuOpen;  // no catch, no roaming
  float speed = 0.0f;
  int16_t ramp = 0;
  for (int frame = 0; frame < 300; ++frame) {
    call::entity_Whirlwind_idle(rdram, e);
    ramp = static_cast<int16_t>(ramp + 1);
    if (ramp < 100) {
      // Each frame closes 1/28 of the gap to 3.5, so the first step from 0 is 0.125. Once the gap
      // is below 0.56 that share would drop under 0.02, and the minimum step takes over so that
      // the limit is actually reached.
      double delta = (3.5 - speed) / 28.0;
      delta = delta < 0.02 ? 0.02 : delta;
      const float next = static_cast<float>(speed + delta);
      speed = next >= 3.5f ? 3.5f : next;
    } else {
      // From ramp 100 on, the spin loses 1/16 of its distance to 1.3 per frame, but at least 0.02.
      // Without that minimum it would only creep towards 1.3 and the ramp would not start again.
      double delta = (1.3 - speed) * 0.0625;
      delta = delta > -0.02 ? -0.02 : delta;
      const float next = static_cast<float>(speed + delta);
      if (next > 1.3f) {
        speed = next;
      } else {
        speed = 1.3f;
        // Reaching the lower limit restarts the ramp, so the next rise begins from 1.3 and not
        // from 0.
        ramp = 0;
      }
    }
    ASSERT_FLOAT_EQ(d.spin(), speed) << frame;
    ASSERT_EQ(d.spin_ramp(), ramp) << frame;
  }
  EXPECT_FLOAT_EQ(e.rotation().y(), -cameras(rdram, 0).yaw());
}

// The whirlwind stands at the origin and the player on the z axis, so the distance is simply z.
// Exactly 50 still counts as caught. An active partner ability prevents the catch when its id is
// 9, but not when it is 4.
TEST_F(Whirlwind, ItCatchesThePlayerWithinFiftyUnlessABlowIsInUse) {
  struct Case {
    float distance;
    uint8_t ability_active, ability;
    bool caught;
  };
  const Case cases[] = {{50.0f, 0, 0, true}, {50.5f, 0, 0, false}, {10.0f, 1, 9, false}, {10.0f, 1, 4, true}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = wind();
    const PlayerRecord player = player_record(rdram);
    player.flags() = 0;
    player.flags2() = 0;
    player.action_state() = 0;
    player.pos_x() = 0.0f;
    player.pos_z() = c.distance;
    partner_action(rdram).partner_ability_active() = c.ability_active;
    partner_action(rdram).partner_ability_id() = c.ability;
    // A catch stores the whirlwind's address here, so it is cleared for each case to keep an
    // earlier catch from influencing the next.
    data::player_holding_entity(rdram) = 0;
    // Since the whirlwind does not move, the distances at the edge, 50 and 50.5, stay exact when
    // the catch is tested.
    data::time_freeze_mode(rdram) = 1;  // no roaming
    call::entity_Whirlwind_idle(rdram, e);
    const auto changes = taken_by(call::player_change_action.address);
    ASSERT_EQ(changes.size(), c.caught ? 1u : 0u) << c.distance;
    EXPECT_EQ(data::player_holding_entity(rdram), c.caught ? e.address() : 0u);
    if (c.caught) {
      EXPECT_EQ(changes[0].a0, static_cast<uint32_t>(kActionCarriedByWhirl));
      EXPECT_NE(player.flags2() & 4u, 0u);
    }
  }
  // Set back so that the freeze does not remain in guest memory after the test.
  data::time_freeze_mode(rdram) = 0;
}

// The player is already being carried, so the handler must not change the action again; it looks
// for an NPC instead and, finding a marked one, stores its own address for the partner.
TEST_F(Whirlwind, WhileItHoldsThePlayerItRecordsAMarkedNpcNearby) {
  const Entity e = wind();
  player_record(rdram).action_state() = kActionCarriedByWhirl;
  partner_action(rdram).partner_ability_active() = 0;
  const addr_t npc = 0x806E1000;
  guest::store<uint32_t>(rdram, npc, 0x04000000);
  answers()[call::npc_nearest_flagged_in_radius.address] = npc;
  data::partner_whirl_entity(rdram) = 0;
  call::entity_Whirlwind_idle(rdram, e);
  EXPECT_EQ(data::partner_whirl_entity(rdram), e.address());
  const auto asked = taken_by(call::npc_nearest_flagged_in_radius.address);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FLOAT_EQ(asked[0].a(3), 50.0f);
  EXPECT_TRUE(taken_by(call::player_change_action.address).empty());
}

TEST_F(Whirlwind, ItsTextureTableLoopsAndItDrawsBothFunnelsAndItsBody) {
  const Entity e = wind();
  const WhirlwindData d(rdram, e.data_buffer());
  // The pairs are (4, 1) and (6, 2). At the end mark the table starts over within the same frame,
  // so 4 follows directly on the second 6, unlike the launcher's table, which stops at its end.
  const int8_t offsets[] = {4, 6, 6, 4, 6, 6};
  for (const int8_t offset : offsets) {
    call::entity_Whirlwind_step_texture_frames(rdram, e);
    EXPECT_EQ(d.texture_offset(), offset);
  }
  // The funnel offsets are already in quarter texels and go into the tile commands unscaled, while
  // the body's texture offset counts whole texels and is multiplied by 4. Negative and large
  // values test the 12-bit fields.
  d.inner_s() = 8;
  d.inner_t() = -16;
  d.outer_s() = 4;
  d.outer_t() = 0x7FF;
  d.texture_offset() = 2;
  call::entity_Whirlwind_setup_gfx(rdram, 5);
  const auto list = commands_since();
  // In the last command s = 8 and t = -16 give a near corner of 8 and 0xFF0. The far corner adds
  // 0x7C to each, giving 0x84 and 0x6C, so the window keeps its size while it scrolls.
  const std::vector<gbi::Command> textures = {
      {0xE7000000, 0},
      {0xE3001001, 0},
      {0xD7000002, 0xFFFFFFFF},
      {0xFC20A204, 0xFF13FFFF},
      {0xE3000D01, 0},
      {0xE3000F00, 0},
      {0xFD88001F, 0x0A000BF0},
      {0xF5880800, 0x07014050},
      {0xE6000000, 0},
      {0xF4000000, 0x0707C07C},
      {0xE7000000, 0},
      {0xF5880800, 0x00014050},
      {0xF2000000, 0x0007C07C},
      {0xFD88001F, 0x0A000FF0},
      {0xF5880880, 0x07014050},
      {0xE6000000, 0},
      {0xF4000000, 0x0707C07C},
      {0xE7000000, 0},
      {0xF5880880, 0x01014050},
      {0xF2000000, 0x0107C07C},
      {0xE3000C00, 0x00080000},
      {0xE3001201, 0x00002000},
      {0xF2000000 | 8 << 12 | 0xFF0, (0x84u << 12) | 0x06C},
  };
  // The parts add up to 23 + 3 + 2 + 3 + 22 = 53 commands. The length is asserted first because
  // the checks below index the list and build ranges from it.
  ASSERT_GE(list.size(), textures.size() + 3 + 2 + 3 + 22);
  EXPECT_EQ(std::vector<gbi::Command>(list.begin(), list.begin() + 23), textures);
  EXPECT_EQ(list[23], (gbi::Command{0xDA380000, kPool + 0x11630}));
  EXPECT_EQ(list[24], (gbi::Command{0xDE000000, kKindData + 0x1CF0}));
  EXPECT_EQ(list[26], (gbi::Command{0xE7000000, 0}));
  // The outer funnel changes only the tile window and reuses the loaded textures. Its t of 0x7FF
  // plus 0x7C gives 0x87B, which still fits into 12 bits.
  EXPECT_EQ(list[27], (gbi::Command{0xF2000000 | 4 << 12 | 0x7FF, (0x80u << 12) | 0x87B}));
  // The second funnel's matrix lies 0x40 bytes after the first, in the next matrix slot, so the
  // two do not overwrite each other.
  EXPECT_EQ(list[28], (gbi::Command{0xDA380000, kPool + 0x11670}));
  EXPECT_EQ(list[29], (gbi::Command{0xDE000000, kKindData + 0x1B68}));
  const std::vector<gbi::Command> body = {
      {0xE7000000, 0},          {0xE3001001, 0x00008000},
      {0xFD100000, 0x0A0018A0}, {0xE8000000, 0},
      {0xF5000100, 0x07000000}, {0xE6000000, 0},
      {0xF0000000, 0x0703C000}, {0xE7000000, 0},
      {0xD7000002, 0xFFFFFFFF}, {0xFC121824, 0xFF33FFFF},
      {0xE3000D01, 0},          {0xE3000F00, 0},
      {0xFD500000, 0x0A0014A0}, {0xF5500000, 0x07094060},
      {0xE6000000, 0},          {0xF3000000, 0x071FF200},
      {0xE7000000, 0},          {0xF5400800, 0x00094060},
      {0xF2000000, 0x000FC07C}, {0xE3000C00, 0x00080000},
      {0xE3001201, 0x00002000}, {0xF2000000 | 8 << 12, (126u * 4) << 12 | 0x7C},
  };
  // Compares everything from the body's first command to the end of the list, so an extra command
  // after the body would fail here too.
  EXPECT_EQ(std::vector<gbi::Command>(list.begin() + 31, list.end()), body);
}

}  // namespace
}  // namespace rock_and_launcher_overlays_test
}  // namespace game::overlay_kind_testing

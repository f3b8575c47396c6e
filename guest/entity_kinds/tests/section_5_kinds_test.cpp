// The resident kinds: the chests' set-up and item callbacks, the front-facing inspection
// check, the sink warp and the burst box, each callback run on entities and command
// lists of the test's own.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "calls/audio_engine.h"
#include "calls/effects_maps.h"
#include "calls/entity_kinds.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entity_kinds/burst_box.h"
#include "entity_kinds/chest_callbacks.h"
#include "entity_kinds/facing_check.h"
#include "entity_kinds/fragments.h"
#include "entity_kinds/sink_warp.h"
#include "game_data/room_loading.h"
#include "gbi/commands.h"
#include "overlay_kind_fixture.h"
#include "player_movement/player_actions.h"
#include "script_interpreter/save_vars.h"

namespace game::overlay_kind_testing {
namespace section_5_kinds_test {
namespace {

// ---- Chests ---------------------------------------------------------------------

using ChestCallbacks = KindTest;

TEST_F(ChestCallbacks, InitsFillTheItemAndTheLidDrawingAndTheGiantChestIsSmaller) {
  struct Case {
    uint32_t init;
    uint32_t item;
    uint8_t giant;
    float scale;
  };
  const Case cases[] = {{call::entity_Chest_init.address, 0x9A, 0, 1.0f},
                        {call::entity_GiantChest_init.address, 0x61, 1, 0.56f}};
  for (const Case& c : cases) {
    const Entity e = kind_entity(3);
    // The item reaches the init through creation argument 0, so it has to be stored before the
    // call.
    data::entity_creation_arguments(rdram, 0) = c.item;
    guest::call_pointer<void(Entity)>(rdram, c.init, e);
    const ChestData d(rdram, e.data_buffer());
    EXPECT_EQ(d.item(), static_cast<int32_t>(c.item));
    // 0xFFFF is -1 in 16 bits; neither init takes a save flag from its arguments.
    EXPECT_EQ(d.save_flag(), 0xFFFF);
    EXPECT_EQ(d.giant(), c.giant);
    EXPECT_EQ(e.render_setup(), call::entity_Chest_setup_render.address);
    EXPECT_FLOAT_EQ(e.scale().x(), c.scale);
    EXPECT_FLOAT_EQ(e.scale().y(), c.scale);
    EXPECT_FLOAT_EQ(e.scale().z(), c.scale);
  }
}

TEST_F(ChestCallbacks, TheItemSceneLockEndsOnlyWhenTheChestHadAnItem) {
  const Entity e = kind_entity(2);
  const ChestData d(rdram, e.data_buffer());
  // What counts is whether the item is 0, not whether it is a valid id: -1 and 0x80 both lower the
  // lock from 3 to 2, and 0 leaves it at 3.
  for (const int32_t item : {0, -1, 0x80}) {
    d.item() = item;
    player_record(rdram).input_lock_count() = 3;
    call::entity_Chest_end_item_lock(rdram, e);
    EXPECT_EQ(player_record(rdram).input_lock_count(), item != 0 ? 2 : 3) << item;
  }
  call::entity_Chest_clear_item(rdram, e);
  // A cleared item is -1 and not 0, so a chest whose item was taken still counts as one that had
  // an item when the lock is ended.
  EXPECT_EQ(d.item(), -1);
  call::entity_Chest_mark_script(rdram, e);
  EXPECT_EQ(e.flags() & kEntityStartScript, 0u) << "no bound script";
  // The start flag is raised only for an entity that has a script bound to it, hence the same call
  // before and after this line with different results.
  e.bound_script_source() = 0x80123450;
  call::entity_Chest_mark_script(rdram, e);
  EXPECT_NE(e.flags() & kEntityStartScript, 0u);
}

// Functions whose calls are recorded instead of run. The table is a constexpr array at namespace
// scope because it is passed as a template argument.
constexpr uint32_t kChestServices[] = {call::player_set_anim.address};

TEST_F(ChestCallbacks, TheGiantChestWaitsForTheMapScriptThenTakesTheItemAway) {
  stand_ins<kChestServices>();
  stand_in_unbuilt<call::remove_item_entity_by_index.address>();
  const Entity e = kind_entity(4);
  const ChestData d(rdram, e.data_buffer());
  // No item: the list goes on at once.
  wait_on(e, call::entity_GiantChest_await_item_taken.address);
  call::entity_GiantChest_await_item_taken(rdram, e);
  EXPECT_EQ(went_on(), 1u);

  // The record is emptied so that the indices checked below count from this part of the test
  // alone.
  taken().clear();
  d.item() = 0x55;
  d.item_index() = 7;
  player_record(rdram).input_lock_count() = 1;
  wait_on(e, call::entity_GiantChest_await_item_taken.address);
  // While item_may_be_taken is 0 the callback must do nothing at all, however often it runs: no
  // call is recorded in five frames.
  for (int frame = 0; frame < 5; ++frame)
    call::entity_GiantChest_await_item_taken(rdram, e);
  EXPECT_TRUE(taken().empty());
  d.item_may_be_taken() = 1;
  call::entity_GiantChest_await_item_taken(rdram, e);
  // The order is part of the check: the list goes on first, then item entity 7 is removed, then
  // the player's animation is set.
  ASSERT_EQ(taken().size(), 3u);
  EXPECT_EQ(taken()[0].address, marker(0));
  EXPECT_EQ(taken()[1].address, call::remove_item_entity_by_index.address);
  EXPECT_EQ(taken()[1].a0, 7u);
  EXPECT_EQ(taken()[2].address, call::player_set_anim.address);
  EXPECT_EQ(taken()[2].a0, 0x10002u);
  // The lock taken for the item scene is released here as well, from 1 to 0, and the item becomes
  // -1.
  EXPECT_EQ(player_record(rdram).input_lock_count(), 0);
  EXPECT_EQ(d.item(), -1);
}

// ---- Front-facing inspection ----------------------------------------------------

using FacingCheck = KindTest;

TEST_F(FacingCheck, TheEntityIsInspectableOnlyFromTheGroundInFrontOfIt) {
  // The entity at the origin faces +z at yaw 0 and +x at yaw 90 (a heading of 0 points
  // to -z, 90 to +x); the player stands 100 away at `bearing` degrees.
  struct Case {
    float yaw, bearing;
    uint32_t flags2, contact;
    bool inspectable;
  };
  // The front lies at bearing 180 - yaw, and the player may stand up to 40 degrees to either side.
  // At yaw 0 that admits 140 to 220 and rejects 130; at yaw 180 it admits 320 and 30 and rejects
  // 41. Bit 0x01 in flags2 or in the contact set rejects even a player straight in front.
  const Case cases[] = {
      {0, 180, 0, 0, true},     {0, 140, 0, 0, true}, {0, 220, 0, 0, true},   {0, 130, 0, 0, false},
      {0, 0, 0, 0, false},      {90, 90, 0, 0, true}, {90, 270, 0, 0, false}, {0, 180, 0x01, 0, false},
      {0, 180, 0, 0x01, false}, {180, 0, 0, 0, true}, {180, 320, 0, 0, true}, {180, 30, 0, 0, true},
      {180, 41, 0, 0, false},
  };
  for (const Case& c : cases) {
    const Entity e = kind_entity(5);
    e.rotation().y() = c.yaw;
    e.contact_set() = static_cast<uint8_t>(c.contact);
    const PlayerRecord player = player_record(rdram);
    const double r = c.bearing * std::numbers::pi / 180.0;
    // Bearing 0 is toward -z, hence the minus on the cosine: 180 puts the player at (0, +100) and
    // 90 at (+100, 0).
    player.pos_x() = static_cast<float>(100.0 * std::sin(r));
    player.pos_z() = static_cast<float>(-100.0 * std::cos(r));
    player.flags2() = c.flags2;
    // Any value but -1 will do. It must survive when the entity is inspectable and be replaced by
    // -1 when it is not.
    player.interact_target() = 12;
    call::entity_check_facing_interaction(rdram, e);
    EXPECT_EQ((e.flags() & kEntityInspectable) != 0, c.inspectable) << c.yaw << " " << c.bearing;
    EXPECT_EQ(player.interact_target(), c.inspectable ? 12 : -1) << c.yaw << " " << c.bearing;
  }
}

TEST_F(FacingCheck, AnInspectInFrontMarksTheBoundScript) {
  const Entity e = kind_entity(6);
  e.bound_script_source() = 0x80124000;
  // With the entity at yaw 0, a player on the +z side is in front of it, so the facing part holds
  // in all three cases and only the two bits decide.
  player_record(rdram).pos_z() = 50.0f;
  for (const auto& [flags2, contact, marked] :
       {std::tuple{0x10u, 0x08u, true}, std::tuple{0x10u, 0x00u, false}, std::tuple{0x00u, 0x08u, false}}) {
    // The flags are put back for each case; otherwise the start flag raised by the first case
    // would still be there in the two that expect it clear.
    e.flags() = kEntityInUse;
    e.contact_set() = static_cast<uint8_t>(contact);
    player_record(rdram).flags2() = flags2;
    call::entity_check_facing_interaction(rdram, e);
    EXPECT_EQ((e.flags() & kEntityStartScript) != 0, marked) << flags2 << " " << contact;
  }
}

// ---- Sink warp ------------------------------------------------------------------

constexpr uint32_t kSinkServices[] = {call::player_force_move.address, call::player_sprite_apply_imgfx_simple.address,
                                      call::sound_start.address, call::player_hide_shadow.address};

class SinkWarp : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    load_section(guest::kSection4);
    stand_ins<kSinkServices>();
    // The test's own step, written after the section is loaded. 3.25 is exact in binary, so the
    // heights checked below carry no rounding error.
    guest::store<double>(rdram, data::sink_warp_rise_step.address, 3.25);
  }
  Entity create_warp(int32_t flag, bool flag_set) {
    // The flag must be settled before the init runs, because the init picks the starting height
    // from it: 48 when clear and 85 when set, for a warp placed at 100.
    if (flag_set)
      save_flag_set(rdram, flag);
    else
      save_flag_clear(rdram, flag);
    const Entity e = kind_entity(1, 0x40, 10.0f, 100.0f, 20.0f);
    // The arguments in order are the entrance's index, the script to start at the end, and the
    // save flag to watch.
    data::entity_creation_arguments(rdram, 0) = 2;
    data::entity_creation_arguments(rdram, 1) = 0x80125000;
    data::entity_creation_arguments(rdram, 2) = static_cast<uint32_t>(flag);
    call::entity_SinkWarp_init(rdram, e);
    return e;
  }
};

TEST_F(SinkWarp, ItStandsLoweredUntilItsFlagIsSetAndThenRisesOnSixteenCalls) {
  const Entity e = create_warp(0x123, false);
  const SinkWarpData d(rdram, e.data_buffer());
  EXPECT_FLOAT_EQ(e.pos().y(), 48.0f);
  EXPECT_EQ(d.entrance(), 2);
  EXPECT_EQ(d.script(), 0x80125000u);
  EXPECT_EQ(e.render_setup(), call::entity_SinkWarp_setup_gfx.address);
  wait_on(e, call::entity_SinkWarp_watch_flag.address);
  call::entity_SinkWarp_watch_flag(rdram, e);
  // A clear flag holds the list. Once the flag is set, the same callback lets the list go on and
  // loads the counter with the 16 steps of the rise.
  EXPECT_EQ(went_on(), 0u);
  save_flag_set(rdram, 0x123);
  call::entity_SinkWarp_watch_flag(rdram, e);
  EXPECT_EQ(went_on(), 1u);
  EXPECT_EQ(d.counter(), 16);

  taken().clear();
  wait_on(e, call::entity_SinkWarp_rise.address);
  double y = 48.0;
  for (int call_n = 1; call_n <= 16; ++call_n) {
    call::entity_SinkWarp_rise(rdram, e);
    // The sum is cut back to float at every step, as a stored position would be. It runs from 48
    // to 48 + 16 * 3.25 = 100.
    y = static_cast<float>(y + 3.25);
    EXPECT_EQ(went_on(), 0u) << call_n;
  }
  EXPECT_FLOAT_EQ(e.pos().y(), static_cast<float>(y));
  // The list goes on at the seventeenth call, which no longer moves the warp.
  call::entity_SinkWarp_rise(rdram, e);
  EXPECT_EQ(went_on(), 1u);
  EXPECT_FLOAT_EQ(e.pos().y(), static_cast<float>(y));
}

TEST_F(SinkWarp, AWarpRaisedAtCreationStandsHigherAndItsRiseGoesOnAtOnce) {
  const Entity e = create_warp(0x124, true);
  EXPECT_FLOAT_EQ(e.pos().y(), 85.0f);
  // The counter is filled on purpose: a warp that was raised at creation must go on at the first
  // call and keep its height even with 16 steps left in the counter.
  SinkWarpData(rdram, e.data_buffer()).counter() = 16;
  wait_on(e, call::entity_SinkWarp_rise.address);
  call::entity_SinkWarp_rise(rdram, e);
  EXPECT_EQ(went_on(), 1u);
  EXPECT_FLOAT_EQ(e.pos().y(), 85.0f);
}

TEST_F(SinkWarp, TheExitWaitGoesOnOnceThePlayerCameOutAndLeftTheGround) {
  const Entity e = create_warp(0x125, true);
  // The warp belongs to entrance 2, so a player who came in through 3 is not waited for.
  status.entry() = 3;
  wait_on(e, call::entity_SinkWarp_wait_exit.address);
  call::entity_SinkWarp_wait_exit(rdram, e);
  EXPECT_EQ(went_on(), 1u) << "entered through another entrance";

  taken().clear();
  status.entry() = 2;
  wait_on(e, call::entity_SinkWarp_wait_exit.address);
  // No floor on the first call is not yet the exit: the player must first be seen on a floor (4)
  // and then lose it. The list goes on at the call after that, the fifth.
  const int16_t floors[] = {-1, 4, 4, -1};
  for (const int16_t floor : floors) {
    player_contact(rdram).floor_collider() = floor;
    call::entity_SinkWarp_wait_exit(rdram, e);
  }
  EXPECT_EQ(went_on(), 0u);
  call::entity_SinkWarp_wait_exit(rdram, e);
  EXPECT_EQ(went_on(), 1u);
}

TEST_F(SinkWarp, ThePlayerOnItEntersByPushingTheStickIntoItsRange) {
  const Entity e = create_warp(0x126, true);
  struct Case {
    uint8_t contact;
    uint32_t player_flags;
    int32_t stick_x, stick_y;
    bool on_warp, enters;
  };
  // The stick's angle is taken from (|x|, y): 0 straight along +y... up to 60 excluded.
  const Case cases[] = {
      {0x00, 0, 0, -60, false, false},     {0x01, 0, 0, 0, true, false},    {0x01, 0, 0, -60, true, true},
      {0x01, 0, 0, 60, true, false},       {0x01, 0, -30, -50, true, true}, {0x01, 0x1000, 0, -60, true, false},
      {0x01, 0x2000, 0, -60, true, false}, {0x01, 0, 60, 0, true, false},
  };
  for (const Case& c : cases) {
    taken().clear();
    wait_on(e, call::entity_SinkWarp_check_enter.address);
    e.contact_set() = c.contact;
    player_record(rdram).flags() = c.player_flags;
    player_record(rdram).stick_x() = c.stick_x;
    player_record(rdram).stick_y() = c.stick_y;
    call::entity_SinkWarp_check_enter(rdram, e);
    // The loop does not reset the game flags, so the one case that expects bit 0x40 clear has to
    // stay first in the table.
    EXPECT_EQ((data::game_flags(rdram) & 0x40) != 0, c.on_warp) << c.stick_x << "," << c.stick_y;
    EXPECT_EQ(went_on(), c.enters ? 1u : 0u) << c.stick_x << "," << c.stick_y;
  }
}

TEST_F(SinkWarp, TheWalkTakesThePlayerToTheEntranceAndTheSinkStartsTheScript) {
  const Entity e = create_warp(0x127, true);
  const SinkWarpData d(rdram, e.data_buffer());
  const addr_t config = 0x806C0000, entrances = 0x806C0100;
  // Entrance records are 16 bytes long with x at 0 and z at 8, so entrance 2 starts 32 bytes into
  // the table.
  guest::store<float>(rdram, entrances + 2 * 16 + 0x0, 30.0f);
  guest::store<float>(rdram, entrances + 2 * 16 + 0x8, 40.0f);
  RoomSetupRecord(rdram, config).entries() = entrances;
  answers()[call::get_loaded_map_config.address] = config;
  stand_in<call::get_loaded_map_config.address>();
  const PlayerRecord player = player_record(rdram);
  player.run_speed() = 2.0f;
  // The frame count is the distance over the run speed: 40 / 2 = 20. A player already on the
  // entrance still gets 1 frame, not 0.
  for (const auto& [px, pz, frames] : {std::tuple{30.0f, 0.0f, 20}, std::tuple{30.0f, 40.0f, 1}}) {
    taken().clear();
    player.pos_x() = px;
    player.pos_z() = pz;
    // Both locks start from 0 in each case, since every walk adds one to them and the checks
    // expect exactly 1.
    player.input_lock_count() = 0;
    player.action_lock_count() = 0;
    call::entity_SinkWarp_walk_to_entrance(rdram, e);
    EXPECT_EQ(d.counter(), frames);
    EXPECT_EQ(player.input_lock_count(), 1);
    EXPECT_EQ(player.action_lock_count(), 1);
    const auto moves = taken_by(call::player_force_move.address);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].a0, static_cast<uint32_t>(frames));
    EXPECT_FLOAT_EQ(moves[0].a(2), 2.0f);
  }
  // The count-down goes on after counter + 1 calls.
  taken().clear();
  // A counter of 2 holds for two calls, and the third goes on.
  d.counter() = 2;
  wait_on(e, call::entity_SinkWarp_count_down.address);
  for (int n = 0; n < 2; ++n)
    call::entity_SinkWarp_count_down(rdram, e);
  EXPECT_EQ(went_on(), 0u);
  call::entity_SinkWarp_count_down(rdram, e);
  EXPECT_EQ(went_on(), 1u);

  // The sink: 26 frames of 1.0, then 50.0 at once, then the script.
  taken().clear();
  cameras(rdram, 0).yaw() = 30.0f;
  data::current_camera_id(rdram) = 0;
  player.pos_y() = 100.0f;
  call::entity_SinkWarp_begin_sink(rdram, e);
  // The player is turned to the camera's yaw plus half a turn: 30 + 180 = 210.
  EXPECT_FLOAT_EQ(player.facing_heading(), 210.0f);
  EXPECT_EQ(player.render_mode(), 13);
  ASSERT_EQ(taken_by(call::sound_start.address).size(), 1u);
  EXPECT_EQ(taken_by(call::sound_start.address)[0].a0, 0x163u);
  const auto effect = taken_by(call::player_sprite_apply_imgfx_simple.address);
  ASSERT_EQ(effect.size(), 1u);
  EXPECT_EQ((std::vector<uint32_t>{effect[0].a0, effect[0].a1, effect[0].a2, effect[0].a3, effect[0].s10, effect[0].s14,
                                   effect[0].s18}),
            (std::vector<uint32_t>{0x10002, 5, 2, 1, 1, 0, 0}));
  EXPECT_EQ(taken_by(call::player_hide_shadow.address).size(), 1u);
  wait_on(e, call::entity_SinkWarp_sink.address);
  // Twenty-five calls lower the player from 100 to 75. The twenty-sixth takes its 1.0 as well and
  // then the 50.0, which gives 24, and lets the list go on.
  for (int n = 0; n < 25; ++n)
    call::entity_SinkWarp_sink(rdram, e);
  EXPECT_EQ(went_on(), 0u);
  EXPECT_FLOAT_EQ(player.pos_y(), 75.0f);
  call::entity_SinkWarp_sink(rdram, e);
  EXPECT_EQ(went_on(), 1u);
  EXPECT_FLOAT_EQ(player.pos_y(), 24.0f);
  // The second argument was 5 when the sink began; the last call passes 0 instead.
  EXPECT_EQ(taken_by(call::player_sprite_apply_imgfx_simple.address).back().a1, 0u);

  // Bit 0x01 is set beside the on-warp bit 0x40 to show that only the latter is cleared: 0x41
  // becomes 0x01.
  data::game_flags(rdram) = 0x41;
  e.flags() = kEntityInUse;
  call::entity_SinkWarp_start_script(rdram, e);
  EXPECT_EQ(data::game_flags(rdram), 0x1u);
  EXPECT_EQ(e.bound_script_source(), 0x80125000u);
  EXPECT_NE(e.flags() & kEntityStartScript, 0u);
}

TEST_F(SinkWarp, TheRimIsDrawnAtTheBaseHeight) {
  const Entity e = create_warp(0x128, false);
  // Only x is scaled, so that the 2.0 in the first matrix element can come from nothing but the
  // entity's scale.
  e.scale().set(2.0f, 1.0f, 1.0f);
  call::entity_SinkWarp_setup_gfx(rdram, 1);
  const auto list = commands_since();
  ASSERT_EQ(list.size(), 3u);
  const addr_t slot = kPool + 0x11630;
  EXPECT_EQ(list[0], gbi::matrix(gbi::kMatrixLoad, slot));
  EXPECT_EQ(list[1], gbi::call_list(0x0A000680));
  EXPECT_EQ(list[2], gbi::pop_matrix(1));
  const FixedMatrix m(rdram, slot);
  EXPECT_FLOAT_EQ(m.element(0, 0), 2.0f);
  EXPECT_NEAR(m.element(3, 0), 10.0f, 1e-4);
  // The warp itself stands lowered at 48, yet the rim is drawn at 101, one above the height of 100
  // it was created at, so the rim does not sink or rise with the warp.
  EXPECT_NEAR(m.element(3, 1), 101.0f, 1e-4);
  EXPECT_NEAR(m.element(3, 2), 20.0f, 1e-4);
}

// ---- Burst box -------------------------------------------------------------------

constexpr uint32_t kBurstServices[] = {call::player_change_action.address, call::entity_set_model_commandlist.address,
                                       call::sound_start.address, call::make_item_entity.address,
                                       call::player_camera_side_yaw.address};

class BurstBox : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    stand_ins<kBurstServices>();
    // The box's constants are replaced with round values, and run_to_the_end works out its
    // expected speeds from the same gravities and limit. A change here has to be made there too.
    guest::store<double>(rdram, data::burst_box_spin_decay.address, 0.25);
    guest::store<double>(rdram, data::burst_box_fall_gravity.address, 1.5);
    guest::store<double>(rdram, data::burst_box_rise_gravity.address, 1.0);
    guest::store<double>(rdram, data::burst_box_fall_limit.address, -8.0);
    guest::store<double>(rdram, data::burst_box_item_height.address, 12.5);
    // Fragment i rests 3 i to the side of the box's origin, its list at 0x100 + 8 i.
    for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
      const addr_t m = kKindData + 0x26F0 + 64u * static_cast<addr_t>(i);
      // The whole matrix is cleared first, because only five integer words are filled in
      // afterwards.
      for (uint32_t w = 0; w < 64; w += 4)
        guest::store<uint32_t>(rdram, m + w, 0);
      guest::store<uint32_t>(rdram, m + 0x00, 0x00010000);  // the diagonal's integer parts
      guest::store<uint32_t>(rdram, m + 0x08, 0x00000001);
      guest::store<uint32_t>(rdram, m + 0x14, 0x00010000);
      // The high half of this word is the integer part of the x translation, so fragment 4 rests
      // at x = 12.
      guest::store<uint32_t>(rdram, m + 0x18, static_cast<uint32_t>(3 * i) << 16);
      guest::store<uint32_t>(rdram, m + 0x1C, 0x00000001);
      // The high half 0xABCD must not reach the drawing: the display list test expects only the
      // low part, 0x100 + 8 i, added to the kind data.
      guest::store<uint32_t>(rdram, kKindData + 0x4350 + 4u * static_cast<addr_t>(i),
                             0xABCD0000u | (0x100u + 8u * static_cast<uint32_t>(i)));
    }
  }
  Entity box_at(float y) {
    const Entity e = kind_entity(2, 0x400, 40.0f, y, -30.0f);
    // The init takes the box's item from argument 0.
    data::entity_creation_arguments(rdram, 0) = 0x157;
    call::entity_BurstBox_init(rdram, e);
    return e;
  }
};

TEST_F(BurstBox, ALandingInAJumpBurstsTheBoxAndNoOtherContactDoes) {
  struct Case {
    uint8_t contact;
    int8_t action;
    int32_t result;
    bool bursts;
  };
  // The result tells whether the player touches the box, not whether it bursts: an ordinary
  // landing returns 1 too. Only the two jump impacts burst it.
  const Case cases[] = {{0x00, kActionSpinJumpImpact, 0, false},
                        {0x01, kActionLanding, 1, false},
                        {0x01, kActionSpinJumpImpact, 1, true},
                        {0x01, kActionTornadoJumpImpact, 1, true}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = box_at(20.0f);
    EXPECT_FLOAT_EQ(e.scale().y(), 0.857142866f);
    wait_on(e, 0);
    e.contact_set() = c.contact;
    player_record(rdram).action_state() = c.action;
    EXPECT_EQ(call::entity_BurstBox_handle_collision(rdram, e), c.result);
    EXPECT_EQ(went_on(), c.bursts ? 1u : 0u);
    // The fragments' drawing is installed by the burst itself; until then the box has no render
    // set-up of its own.
    EXPECT_EQ(e.render_setup(), c.bursts ? call::entity_BurstBox_draw_fragments.address : 0u);
    if (!c.bursts)
      continue;
    ASSERT_EQ(taken_by(call::player_change_action.address).size(), 1u);
    EXPECT_EQ(taken_by(call::player_change_action.address)[0].a0, 8u);
    EXPECT_EQ(taken_by(call::entity_set_model_commandlist.address).at(0).a1, 0x802EAE7Cu);
    EXPECT_EQ(taken_by(call::sound_start.address).at(0).a0, 0x20AEu);
    const BurstBoxData d(rdram, e.data_buffer());
    EXPECT_FLOAT_EQ(d.base_height(), 20.0f);
    EXPECT_EQ(d.fragment_lists(), kKindData + 0x4350);
    for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
      EXPECT_EQ(d.state(i), 0);
      EXPECT_EQ(d.speed(i), 20);
      EXPECT_FLOAT_EQ(d.vy(i), 10.0f);
      // Fragments start at their rest place in the world: the box's x of 40 plus 3 i, so fragment
      // 2 starts at 46.
      EXPECT_FLOAT_EQ(d.x(i), 40.0f + 3.0f * static_cast<float>(i)) << i;
      EXPECT_FLOAT_EQ(d.y(i), 20.0f) << i;
      EXPECT_FLOAT_EQ(d.z(i), -30.0f) << i;
      const float spin = d.spin(i);
      // Odd fragments spin one way and even ones the other. The sign is folded away here, so one
      // range of 10 to 15 covers both.
      const float magnitude = i % 2 != 0 ? spin : -spin;
      EXPECT_TRUE(magnitude >= 10.0f && magnitude <= 15.0f) << i << " " << spin;
    }
  }
}

// Runs the fragments until the list goes on; checks each fragment's road on the way.
void run_to_the_end(guest::Rdram rdram, Entity e, float base_y, float floor_y, bool with_floor) {
  const BurstBoxData d(rdram, e.data_buffer());
  std::vector<int> fading_frames(kBurstBoxFragments, 0);
  int frame = 0;
  // The limit of 2000 frames turns a list that never goes on into a failed check instead of an
  // endless loop.
  for (; frame < 2000 && taken_by(marker(0)).empty(); ++frame) {
    std::vector<float> vy_before(kBurstBoxFragments);
    std::vector<int8_t> before(kBurstBoxFragments);
    for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
      // Speed and state are copied before the update, because the landing checks need the values
      // the update started from.
      vy_before[i] = d.vy(i);
      before[i] = d.state(i);
    }
    call::entity_BurstBox_update_fragments(rdram, e);
    for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
      const int8_t now = d.state(i);
      ASSERT_TRUE(now == before[i] || now == before[i] + 1) << i;
      // Counted by the state before the call, so the call that takes a fragment from 2 to 3 is
      // included in the 50.
      if (before[i] == 2)
        ++fading_frames[i];
      if (now == before[i] + 1 && before[i] < 2) {
        // Rising and falling use different gravities, and a speed of exactly 0 still counts as
        // rising: 0 becomes -1.0, then -2.5. Below the limit of -8.0 the speed becomes -10.2, not
        // the limit: -7.0 - 1.5 = -8.5 gives -10.2.
        const double g = vy_before[i] >= 0 ? 1.0 : 1.5;
        float vy = static_cast<float>(vy_before[i] - g);
        if (vy < -8.0f)
          vy = -10.2f;
        // The first landing comes at the full fall speed, whose probes leave no gap, so it
        // finds the floor; a slower second fall may pass it between two probes and land
        // below the base instead.
        const float landed_at = d.y(i) - std::fabs(vy);
        if (with_floor && before[i] == 0) {
          EXPECT_FLOAT_EQ(landed_at, floor_y) << i;
        } else {
          EXPECT_TRUE((with_floor && landed_at == floor_y) || landed_at < base_y - 200.0f) << i << " " << landed_at;
        }
        // The first landing throws the fragment up again at 2.0; the second stops it and the fade
        // begins.
        EXPECT_FLOAT_EQ(d.vy(i), before[i] == 0 ? 2.0f : 0.0f) << i;
      }
      if (now == 2 && before[i] == 1) {
        // From here on the heading field holds the fragment's opacity, which starts at 0xFE and
        // has reached 0 at the end; the drawing reads it as such.
        EXPECT_EQ(d.heading(i), 0xFE);
        EXPECT_FLOAT_EQ(d.spin(i), 0.0f);
      }
    }
  }
  ASSERT_EQ(taken_by(marker(0)).size(), 1u) << "the list never went on";
  for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
    EXPECT_EQ(d.state(i), 3);
    EXPECT_EQ(fading_frames[i], 50) << i;
    EXPECT_EQ(d.heading(i), 0);
  }
}

TEST_F(BurstBox, FragmentsBounceOnTheFloorFadeAndSinkAndTheListGoesOnWhenAllAreGone) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  // A square of 4000 by 4000 around the origin, wide enough for the flying fragments to come down
  // on it.
  world.add_floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f);
  world.install();
  const Entity e = box_at(0.0f);
  call::entity_BurstBox_start_burst(rdram, e);
  wait_on(e, call::entity_BurstBox_update_fragments.address);
  run_to_the_end(rdram, e, 0.0f, 0.0f, true);
  // Every later call in which all are gone goes on again.
  wait_on(e, call::entity_BurstBox_update_fragments.address);
  call::entity_BurstBox_update_fragments(rdram, e);
  EXPECT_EQ(taken_by(marker(0)).size(), 2u);
}

TEST_F(BurstBox, WithoutAFloorFragmentsLandTwoHundredBelowTheBox) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  world.install();
  const Entity e = box_at(50.0f);
  call::entity_BurstBox_start_burst(rdram, e);
  wait_on(e, call::entity_BurstBox_update_fragments.address);
  // The floor height passed here is not looked at when with_floor is false.
  run_to_the_end(rdram, e, 50.0f, 0.0f, false);
  const BurstBoxData d(rdram, e.data_buffer());
  // The landing lies below 50 - 200 = -150; the extra 20 leaves room for the fall speed of up to
  // 10.2 that a landing adds back to y.
  for (int32_t i = 0; i < kBurstBoxFragments; ++i)
    EXPECT_LT(d.y(i), 50.0f - 200.0f + 20.0f) << i;
}

TEST_F(BurstBox, EachFragmentIsDrawnWithItsOwnMatrixAndTransparency) {
  const Entity e = box_at(20.0f);
  call::entity_BurstBox_start_burst(rdram, e);
  const BurstBoxData d(rdram, e.data_buffer());
  for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
    // The states run 0, 1, 2, 3 over the fragments so that one drawing covers them all, and each
    // heading differs so that a mix-up between fragments would show.
    d.state(i) = static_cast<int8_t>(i % 4);
    d.heading(i) = static_cast<uint8_t>(0x40 + i);
  }
  call::entity_BurstBox_draw_fragments(rdram, 2);
  const auto list = commands_since();
  // Every fragment takes five commands whatever its state, which is why fragment i starts at index
  // 5 i.
  ASSERT_EQ(list.size(), 5u * kBurstBoxFragments);
  for (int32_t i = 0; i < kBurstBoxFragments; ++i) {
    const gbi::Command* c = &list[5 * static_cast<size_t>(i)];
    // States 0 and 1 are drawn solid. States 2 and 3 use the other mode and take their
    // transparency from the heading field, even when the fragment is already gone.
    if (i % 4 < 2) {
      EXPECT_EQ(c[0], (gbi::Command{0xE200001C, 0x00552078})) << i;
      EXPECT_EQ(c[1], (gbi::Command{0xFC121824, 0xFF33FFFF})) << i;
    } else {
      EXPECT_EQ(c[0], (gbi::Command{0xFCFFC3FF, 0xFF30FE7F})) << i;
      EXPECT_EQ(c[1], (gbi::Command{0xFA000000, static_cast<uint32_t>(0x40 + i)})) << i;
    }
    const addr_t slot = kPool + 0x11630 + 64u * static_cast<addr_t>(i);
    EXPECT_EQ(c[2], (gbi::Command{0xDA380000, slot})) << i;
    EXPECT_EQ(c[3], (gbi::Command{0xDE000000, kKindData + 0x100 + 8u * static_cast<uint32_t>(i)})) << i;
    EXPECT_EQ(c[4], (gbi::Command{0xD8380002, 0x40})) << i;
    const FixedMatrix m(rdram, slot);
    // The matrix holds the offset from the box and not the place in the world: 3 i instead of 40 +
    // 3 i, and 0 instead of the box's height of 20.
    EXPECT_NEAR(m.element(3, 0), 3.0f * static_cast<float>(i), 1e-3) << i;
    EXPECT_NEAR(m.element(3, 1), 0.0f, 1e-3) << i;
  }
}

TEST_F(BurstBox, TheItemIsGivenUnlessThereIsNoneOrItsFlagIsSet) {
  // The new item's call needs a direction from the camera; a fixed answer of 0 keeps it the same
  // in every run.
  answers()[call::player_camera_side_yaw.address] = 0;
  save_flag_set(rdram, 0x40);
  save_flag_clear(rdram, 0x41);
  struct Case {
    int32_t item;
    int16_t flag;
    bool spawned;
  };
  // An item of -1 means none, and a flag of -1 means no flag to check. Flag 0x40 is set, so its
  // item counts as already given, while 0x41 is clear and the item is made.
  const Case cases[] = {{-1, -1, false}, {0x157, -1, true}, {0x157, 0x40, false}, {0x22, 0x41, true}};
  for (const Case& c : cases) {
    taken().clear();
    const Entity e = box_at(20.0f);
    const BurstBoxData d(rdram, e.data_buffer());
    d.item() = c.item;
    d.save_flag() = c.flag;
    // The height is changed after the init to show that the item appears above the box's current
    // place: 7 + 12.5 = 19.5, not 20 + 12.5.
    e.pos().y() = 7.0f;
    call::entity_BurstBox_spawn_item(rdram, e);
    const auto made = taken_by(call::make_item_entity.address);
    ASSERT_EQ(made.size(), c.spawned ? 1u : 0u) << c.item << " " << c.flag;
    if (!c.spawned)
      continue;
    EXPECT_EQ(made[0].a0, static_cast<uint32_t>(c.item));
    EXPECT_FLOAT_EQ(made[0].a(1), 40.0f);
    EXPECT_FLOAT_EQ(made[0].a(2), 19.5f);
    EXPECT_FLOAT_EQ(made[0].a(3), -30.0f);
    EXPECT_EQ(made[0].s10, 10u);
    EXPECT_EQ(made[0].s14, 0u);
    // The flag is compared in its low 16 bits, where -1 reads as 0xFFFF.
    EXPECT_EQ(made[0].s1c & 0xFFFF, static_cast<uint16_t>(c.flag));
  }
}

}  // namespace
}  // namespace section_5_kinds_test
}  // namespace game::overlay_kind_testing

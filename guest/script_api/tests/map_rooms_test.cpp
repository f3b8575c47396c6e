// The room overlay's map rooms: the record and triggers a room script creates, the door
// scripts the triggers start (written here at the overlay's addresses) driving the
// state, script-id, fade, filter and copy natives, and the overlay's natives found only
// while the room loader's copy of the overlay is resident.

#include "script_api/map_rooms.h"

#include <gtest/gtest.h>

#include "calls/effects_maps.h"
#include "data/script_api.h"
#include "effects_maps_testing/collision_fixture.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/camera.h"
#include "game_data/entities.h"
#include "guest/section.h"
#include "recomp/overlays.h"
#include "room_overlay_fixture.h"
#include "script_api/partner_natives.h"
#include "script_interpreter/event_trigger.h"

namespace game::testing {
namespace map_rooms_test {
namespace {

// Native addresses, written out apart from the code.
constexpr addr_t kCreateMapRoom = 0x80281CAC, kBindRoom = 0x80282314, kStoreRoom = 0x80282868;
constexpr addr_t kReadState = 0x80282324, kWriteState = 0x80282338, kStoreId = 0x802823B0, kAwaitId = 0x8028236C;
constexpr addr_t kFade = 0x80282414, kBlendRate = 0x80282594, kFilter1 = 0x802825FC, kFilter2 = 0x80282610;
constexpr addr_t kFilterOff = 0x80282624, kFadeNpcs = 0x80282634, kStopNpcFade = 0x80282700;
constexpr addr_t kEnterItems = 0x80282774, kLeaveItems = 0x802827A8, kCopyToLocals = 0x802827CC;
constexpr addr_t kStepHalfway = 0x80282880;

constexpr addr_t kColliders = 0x80740000, kNpcList = 0x80750000;
constexpr addr_t kSetTintModes = 0x8011B950, kSetBlendColor = 0x8011BE5C;

// Code of another section that the loader can put where the room overlay was.
constexpr uint32_t kOtherRom = 0x03F70000;
GUEST_TEST_SECTION(kOtherOverlaySection, 732, kOtherRom, 0x80280000, 0x6520);
int32_t other_code(guest::Rdram) { return 0x5A; }
GUEST_FUNCTION(kOtherOverlaySection, 0x80282324, other_code)

class MapRoomsTest : public RoomOverlayTest {
 protected:
  void SetUp() override {
    RoomOverlayTest::SetUp();
    // The model services record their calls here, and are put back afterwards.
    for (int i = 0; i < 2; ++i)
      real_models[i] = get_function(static_cast<int32_t>(kModelServices[i]));
    recomp::overlays::replace_function(kSetTintModes, &recorder<kSetTintModes>);
    recomp::overlays::replace_function(kSetBlendColor, &recorder<kSetBlendColor>);
    const CameraRecord camera = cameras(rdram, 0);
    camera.background_color(0) = 255;
    camera.background_color(1) = 128;
    camera.background_color(2) = 0;
  }

  void TearDown() override {
    for (int i = 0; i < 2; ++i)
      recomp::overlays::replace_function(kModelServices[i], real_models[i]);
    RoomOverlayTest::TearDown();
  }

  // A door wall facing +z centred on (100, 200), and a second collider.
  void lay_out_door(collision_testing::CollisionFixture& world) {
    door = world.add_wall_z(200, 90, 110, 0, 40, true);
    back = world.add_floor(0, 0, 10, 10, 0);
    world.install();
  }

  // Runs CreateMapRoom; the record is the heap block it took.
  MapRoom create_room(int32_t flags, int32_t touch, int32_t model_group = 0x21, addr_t npcs = 0) {
    Bytecode code = bytecode(0x1000);
    code.op(op::CALL_NATIVE, ADDR(kCreateMapRoom), flags, 11, 12, touch, 14, door, back, model_group, ADDR(npcs))
        .op(op::PAUSE_FRAMES, 99)
        .end();
    start(code);
    frames(1);
    const EventTrigger front = trigger_in_slot(rdram, 0);
    return MapRoom(rdram, static_cast<addr_t>(front.scriptWords(1)));
  }

  static constexpr addr_t kModelServices[2] = {kSetTintModes, kSetBlendColor};
  recomp_func_t* real_models[2] = {};
  int32_t door = 0, back = 0;
};

TEST_F(MapRoomsTest, TheRecordHoldsTheDoorsPointsAndTheTriggersStartTheDoorScripts) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  lay_out_door(world);
  const MapRoom room = create_room(0x1004, 0, 0x21, kNpcList);
  EXPECT_EQ(room.state(), 0);
  EXPECT_EQ(room.flags(), 0x004);
  EXPECT_EQ(room.insideDrawGroup(), 1);
  EXPECT_EQ(room.modelGroup(), 0x21);
  EXPECT_EQ(room.doorCollider(), door);
  EXPECT_EQ(room.insideNpcList(), kNpcList);
  EXPECT_EQ((std::array<int32_t, 4>{room.params(0), room.params(1), room.params(2), room.params(3)}),
            (std::array<int32_t, 4>{11, 12, 0, 14}));
  // Kind 4: 30 units either side of the door along its normal.
  EXPECT_EQ((std::array<float, 4>{room.pointA(0), room.pointA(1), room.pointB(0), room.pointB(1)}),
            (std::array<float, 4>{100, 170, 100, 230}));
  EXPECT_EQ(room.pointACopy(1), 170.0f);
  EXPECT_EQ(room.pointBCopy(1), 230.0f);
  EXPECT_EQ((std::array<int32_t, 3>{room.savedBackground(0), room.savedBackground(1), room.savedBackground(2)}),
            (std::array<int32_t, 3>{255, 128, 0}));

  struct Expected {
    addr_t script;
    uint32_t event;
    int32_t target, word0;
  };
  const Expected expected[] = {{data::kDoorScriptFront, 0x100, door, 0}, {data::kDoorScriptBack, 0x100, back, 1}};
  for (int i = 0; i < 2; ++i) {
    const EventTrigger trigger = trigger_in_slot(rdram, i);
    ASSERT_TRUE(trigger) << i;
    EXPECT_EQ(trigger.scriptSource(), expected[i].script) << i;
    EXPECT_EQ(trigger.triggerFlags() & 0x140, expected[i].event) << i;
    EXPECT_EQ(trigger.triggerTarget(), expected[i].target) << i;
    EXPECT_EQ(trigger.scriptWords(0), expected[i].word0) << i;
    EXPECT_EQ(trigger.scriptWords(1), static_cast<int32_t>(room.address())) << i;
    EXPECT_EQ(trigger.scriptPriority(), 3) << i;
  }
}

TEST_F(MapRoomsTest, DoorKindsPlaceTheirPointsAroundTheDoor) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  lay_out_door(world);
  // Centre (100, 200), normal (0, 1): along N is +z, and the side vectors (nz, nx) and
  // (-nz, nx) are (1, 0) and (-1, 0).
  struct Case {
    int32_t kind;
    float ax, az, bx, bz;
  };
  const Case cases[] = {{0, 100, 170, 80, 230},  {1, 80, 170, 100, 230},  {2, 100, 170, 120, 230},
                        {3, 120, 170, 100, 230}, {4, 100, 170, 100, 230}, {5, 100, 170, 80, 260},
                        {6, 80, 140, 100, 230},  {7, 100, 170, 120, 260}};
  for (const Case& c : cases) {
    trigger_list_init(rdram);
    const MapRoom room = create_room(c.kind, 1);
    EXPECT_EQ((std::array<float, 4>{room.pointA(0), room.pointA(1), room.pointB(0), room.pointB(1)}),
              (std::array<float, 4>{c.ax, c.az, c.bx, c.bz}))
        << "kind " << c.kind;
    EXPECT_EQ(room.flags(), c.kind | 0x800) << c.kind;  // touching: the whole first argument and 0x800
    EXPECT_EQ(trigger_in_slot(rdram, 1).triggerFlags() & 0x140, 0x40u) << c.kind;
  }
}

// A front door script as a room's would be: it takes the record, marks the state, waits
// for a helper script whose id it keeps, copies the record into its locals and darkens
// the outside; the test follows it frame by frame.
TEST_F(MapRoomsTest, ADoorScriptWaitsFadesAndCopiesTheRecord) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  lay_out_door(world);
  const MapRoom room = create_room(0x2004, 0, 0x21);
  const ScriptInstance helper = start(bytecode(0x2000).op(op::PAUSE_FRAMES, 3).op(op::FINISH).end());

  Bytecode door_script(rdram, data::kDoorScriptFront);
  door_script.op(op::CALL_NATIVE, ADDR(kBindRoom))
      .op(op::CALL_NATIVE, ADDR(kWriteState), 5)
      .op(op::CALL_NATIVE, ADDR(kReadState))  // local word 0 := 5
      .op(op::ASSIGN, LW(4), LW(0))
      .op(op::CALL_NATIVE, ADDR(kStoreId), 2, helper.scriptId())
      .op(op::CALL_NATIVE, ADDR(kAwaitId), 2)
      .op(op::ASSIGN, LW(5), 1)
      .op(op::CALL_NATIVE, ADDR(kCopyToLocals))
      .op(op::ASSIGN, LW(0), 0)
      .op(op::CALL_NATIVE, ADDR(kFade))
      .op(op::ASSIGN, LW(2), -1)
      .op(op::CALL_NATIVE, ADDR(kBindRoom))
      .op(op::CALL_NATIVE, ADDR(kEnterItems))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  data::item_render_group(rdram) = 7;
  const EventTrigger front = trigger_in_slot(rdram, 0);
  ASSERT_EQ(trigger_run_bound_script(rdram, front), 1);  // started, and live
  const ScriptInstance script = front.runningScript();
  ASSERT_TRUE(script);
  EXPECT_EQ(script.localWords(1), static_cast<int32_t>(room.address()));
  frames(1);
  EXPECT_EQ(room.state(), 5);
  EXPECT_EQ(script.localWords(4), 5);
  EXPECT_EQ(script.localWords(5), 0);  // waiting for the helper

  int waited = 1;
  while (script.localWords(5) == 0 && waited < 10) {
    frames(1);
    ++waited;
  }
  EXPECT_EQ(room.scriptIds(2), helper.scriptId());
  EXPECT_GE(waited, 3);  // the helper pauses three frames before it ends
  // The copy: flags, the four points, the parameters and the model group.
  EXPECT_EQ(script.localWords(2), 0x004);
  const int32_t points[8] = {100, 230, 100, 170, 100, 170, 100, 230};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(script.localWords(3 + i), points[i]) << i;
  EXPECT_EQ(script.localWords(11), 11);
  EXPECT_EQ(script.localWords(15), 0x21);

  // The fade: eight calls, the background going dark with alpha 32, 64, ..., 224, 255.
  const CameraRecord camera = cameras(rdram, 0);
  for (int call = 1; call <= 8; ++call) {
    const int32_t alpha = call == 8 ? 255 : 32 * call;
    const int32_t saved[3] = {255, 128, 0};
    if (call > 1)
      frames(1);
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(camera.background_color(c), saved[c] * (255 - alpha) / 255) << call << " " << c;
    EXPECT_EQ(script.localWords(2), call == 8 ? -1 : 0x004) << call;
    ASSERT_EQ(calls_to(kSetBlendColor).size(), static_cast<size_t>(call));
    EXPECT_EQ(calls_to(kSetBlendColor).back().arg(3), alpha) << call;
  }
  // Darkening tints everything outside the inside's group, once, and leaves it tinted.
  ASSERT_EQ(calls_to(kSetTintModes).size(), 1u);
  EXPECT_EQ(calls_to(kSetTintModes)[0].arg(0), 0x21);
  EXPECT_EQ(calls_to(kSetTintModes)[0].arg(1), -1);
  EXPECT_EQ(calls_to(kSetTintModes)[0].arg(2), 1);
  EXPECT_EQ(room.savedDrawGroup(), 7);
  EXPECT_EQ(data::item_render_group(rdram), 2);
}

TEST_F(MapRoomsTest, FiltersBlendRatesAndTheNpcsOfTheInside) {
  collision_testing::CollisionFixture world(rdram, kColliders);
  lay_out_door(world);
  // NPCs 3, 5, 7 and the partner; the list keeps 3 and 7 inside.
  const int8_t ids[] = {3, 5, 7, static_cast<int8_t>(kPartnerNpcId)};
  for (int i = 0; i < 4; ++i) {
    const NpcRecord npc(rdram, kNpcRecords + 0x340 * i);
    zero(npc.address(), NpcRecord::kSize);
    npc.flags() = 1;
    npc.npc_id() = ids[i];
    active_npc_slot(rdram, i) = npc.address();
  }
  for (int i = 0; i < 3; ++i)
    guest::store<int32_t>(rdram, kNpcList + 4 * i, std::array{3, 7, -1}[i]);
  const MapRoom room = create_room(4, 0, 0x21, kNpcList);
  cameras(rdram, 0).next_blend_speed() = 0.25f;

  Bytecode code = bytecode(0x3000);
  code.op(op::ASSIGN, LW(1), ADDR(room.address()))
      .op(op::CALL_NATIVE, ADDR(kBindRoom))
      .op(op::CALL_NATIVE, ADDR(kFadeNpcs))
      .op(op::CALL_NATIVE, ADDR(kFilter2))
      .op(op::CALL_NATIVE, ADDR(kBlendRate), FX(2.0))
      .op(op::PAUSE_FRAMES, 1)
      .op(op::CALL_NATIVE, ADDR(kBlendRate), FX(-1.0))
      .op(op::CALL_NATIVE, ADDR(kStopNpcFade))
      .op(op::CALL_NATIVE, ADDR(kFilter1))
      .op(op::ASSIGN, LW(1), 0)
      .op(op::CALL_NATIVE, ADDR(kStoreRoom))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  const uint32_t faded[] = {0, 0x800000, 0, 0};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(NpcRecord(rdram, active_npc_slot(rdram, i)).flags(), 1 | faded[i]) << int{ids[i]};
  EXPECT_EQ(data::entity_visibility_mode(rdram), 2);
  EXPECT_EQ(cameras(rdram, 0).next_blend_speed(), 2.0f);
  frames(1);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(NpcRecord(rdram, active_npc_slot(rdram, i)).flags(), 1u) << i;
  EXPECT_EQ(cameras(rdram, 0).next_blend_speed(), 0.25f);
  EXPECT_EQ(data::entity_visibility_mode(rdram), 1);
  EXPECT_EQ(script.localWords(1), static_cast<int32_t>(room.address()));
}

TEST_F(MapRoomsTest, TheNativesAreFoundOnlyWhileTheOverlayIsResident) {
  const addr_t natives[] = {kCreateMapRoom, kBindRoom,    kReadState, kFade,
                            kCopyToLocals,  kStepHalfway, kFilterOff, kLeaveItems};
  for (const addr_t native : natives)
    EXPECT_NE(recomp::overlays::find_function(native), nullptr) << std::hex << native;

  // Another section takes the overlay's place.
  recomp::overlays::unload_overlays(static_cast<int32_t>(kMapScriptOverlayAddress), 0x6520);
  recomp::overlays::load_overlays(kOtherRom, static_cast<int32_t>(kMapScriptOverlayAddress), 0x6520);
  for (const addr_t native : natives) {
    if (native != kReadState) {
      EXPECT_EQ(recomp::overlays::find_function(native), nullptr) << std::hex << native;
    }
  }
  EXPECT_EQ(run(kReadState), 0x5Au);

  // The next room load brings the overlay back.
  recomp::overlays::unload_overlays(static_cast<int32_t>(kMapScriptOverlayAddress), 0x6520);
  call::load_map_script_overlay(rdram);
  for (const addr_t native : natives)
    EXPECT_NE(recomp::overlays::find_function(native), nullptr) << std::hex << native;
  player_record(rdram).pos_x() = 10.0f;
  player_record(rdram).pos_z() = -6.0f;
  Bytecode code = bytecode(0x4000);
  code.op(op::ASSIGN, LW(0), 30)
      .op(op::ASSIGN, LW(2), 10)
      .op(op::CALL_NATIVE, ADDR(kStepHalfway))
      .op(op::PAUSE_FRAMES, 99)
      .end();
  start(code);
  frames(1);
  EXPECT_EQ(player_record(rdram).pos_x(), 20.0f);
  EXPECT_EQ(player_record(rdram).pos_z(), 2.0f);
}

}  // namespace
}  // namespace map_rooms_test
}  // namespace game::testing

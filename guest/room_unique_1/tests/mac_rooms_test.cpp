// Rooms mac_04, mac_05 and mac_06 with their sections in: the carrier's seats and
// journeys, the HSL conversion and the rainbow, the hop, the heading tracker, the model
// translation, the stat trades and the scaled player drawing. The NPC lookups, the
// vertex copy, the models and the render hooks stand in; the script variables and the
// trigonometry are the game's own.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "data/system_library.h"
#include "entities_models/vertex_copies.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/list_vertex.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "game_data/move_table.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/render_queue.h"
#include "room_test.h"
#include "room_unique_1/mac_04.h"
#include "room_unique_1/mac_05.h"
#include "room_unique_1/mac_06.h"

namespace game {
namespace mac_rooms_test {
namespace {

using testing::local_word;
using testing::room_var;
using testing::RoomTest;

// One ordered log shared by the replaced functions below, so a test can check the order of calls
// as well as their arguments. It outlives a test, and users must clear it first.
std::vector<std::string> service_log;

class Mac05 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kMac05Section.value);
  }
  // Reads through the game's own evaluator because a local word holds a float in the script's
  // encoded form, not as plain float bits.
  float local_float(int32_t k) { return call::evt_resolve_float(rdram, script, local_word(k)); }
};

// Seats 0 to 2 are measured from the carrier, while the other indexes give fixed points that
// ignore it.
TEST_F(Mac05, SeatsAndFixedSpots) {
  const NpcRecord carrier = add_npc(0);
  carrier.pos().set(100.0f, 0.0f, 200.0f);  // facing 0: the seats lie along +z
  struct Case {
    int32_t index;
    float x, y, z;
  };
  // With the carrier at (100, 0, 200), seat 0 is 30 across, 50 up and 55 ahead: (130, 50, 255).
  // Seats 1 and 2 differ only in being 85 and 25 ahead. Indexes 7 and -1 both land on the same
  // last spot, so an index out of range still gives a point.
  const Case cases[] = {{0, 130.0f, 50.0f, 255.0f},   {1, 130.0f, 50.0f, 285.0f},   {2, 130.0f, 50.0f, 225.0f},
                        {3, -295.0f, -10.0f, 400.0f}, {4, -285.0f, -10.0f, 380.0f}, {7, -295.0f, -10.0f, 420.0f},
                        {-1, -295.0f, -10.0f, 420.0f}};
  for (const Case& c : cases) {
    args({c.index, local_word(1), local_word(2), local_word(3)});
    EXPECT_EQ(run_native(call::mac_05_func_80242A90_854C00.address), 2);
    EXPECT_NEAR(local_float(1), c.x, 0.01f) << c.index;
    EXPECT_NEAR(local_float(2), c.y, 0.01f) << c.index;
    EXPECT_NEAR(local_float(3), c.z, 0.01f) << c.index;
  }
}

TEST_F(Mac05, ThePlacementKeepsItsRiderOnTheSeat) {
  const NpcRecord carrier = add_npc(0);
  carrier.pos().set(0.0f, 10.0f, 0.0f);
  // Only the distance ahead turns with the yaw; the 30 across is added along x unturned. Seat 1 is
  // 85 ahead, so x = 30 - 85 = -55 and z = 0.
  carrier.yaw() = 90.0f;  // the seat turns to -x: sin(-90) = -1
  args({1});
  // A missing rider ends the call with 2. Once NPC -4 exists the same arguments return 0, the
  // result that keeps a script call running.
  EXPECT_EQ(run_native(call::mac_05_KeepBesideNpcZero.address), 2);  // no NPC -4
  const NpcRecord rider = add_npc(-4);
  EXPECT_EQ(run_native(call::mac_05_KeepBesideNpcZero.address), 0);
  EXPECT_NEAR(rider.pos().x(), 30.0f - 85.0f, 0.01f);
  EXPECT_NEAR(rider.pos().z(), 0.0f, 0.01f);
  // The previous position is written along with the current one, at the carrier's height plus the
  // seat's: 10 + 50 = 60.
  EXPECT_EQ(rider.previous_pos().y(), 60.0f);
  EXPECT_EQ(rider.flags() & 0x10000u, 0x10000u);
  // Index 0 seats the player instead of an NPC, 55 ahead of the carrier, hence x = 30 - 55 = -25.
  args({0});
  EXPECT_EQ(run_native(call::mac_05_KeepBesideNpcZero.address), 0);
  EXPECT_NEAR(player_record(rdram).pos_x(), 30.0f - 55.0f, 0.01f);
  EXPECT_EQ(player_record(rdram).pos_y(), 60.0f);
  // The carrier gets the same treatment as its riders: its previous position is brought up to date
  // and flag 0x10000 is set on it.
  EXPECT_EQ(carrier.previous_pos().y(), 10.0f);
  EXPECT_EQ(carrier.flags() & 0x10000u, 0x10000u);
}

TEST_F(Mac05, TheWestRouteWalksThenTurnsAndEndsOnThe380thCall) {
  const NpcRecord carrier = add_npc(0);
  args({1});
  // The limit of 1000 in the loop below stops a route that never finishes from hanging the test.
  int32_t calls = 0, result = 0;
  while (result == 0 && calls < 1000)
    result = run_native(call::mac_05_MoveNpcZero.address, calls++ == 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(calls, 290 + 90);
  // The walk covers 3 units a call for 290 calls, from 650 to 650 - 870 = -220. The last 90 calls
  // turn one degree each, from 270 to 180.
  EXPECT_EQ(carrier.pos().x(), 650.0f - 3.0f * 290);
  EXPECT_EQ(carrier.yaw(), 270.0f - 90.0f);
  // The east route walks 90 calls, then waits without moving while room flag 1 is clear.
  carrier.pos().x() = 0.0f;
  args({0});
  // True on the first pass restarts the route, so nothing carries over from the west run. Calls 91
  // to 100 must leave x at 270, showing that the carrier really stops.
  for (int32_t i = 0; i < 100; ++i)
    EXPECT_EQ(run_native(call::mac_05_MoveNpcZero.address, i == 0), 0);
  EXPECT_EQ(carrier.pos().x(), 3.0f * 90);
  EXPECT_EQ(carrier.animation(), 0x00B60001u);
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::ContextFlags, 1).word, 1);
  // Of the 290 steps, 200 remain after the wait: 199 calls return 0 and the 200th returns 1. This
  // route ends with its last step, with no turn added.
  for (int32_t i = 1; i < 200; ++i)
    EXPECT_EQ(run_native(call::mac_05_MoveNpcZero.address, false), 0);
  EXPECT_EQ(run_native(call::mac_05_MoveNpcZero.address, false), 1);
  EXPECT_EQ(carrier.pos().x(), 3.0f * 290);
}

TEST_F(Mac05, HslToRgb) {
  constexpr guest::addr_t kOut = 0x80340000;
  struct Case {
    float h, s, l;
    float r, g, b;
  };
  // Hue runs from 0 to 1 and is split into six parts. In the fourth row the channels spread by (1
  // - |2 * 0.75 - 1|) * 0.5 = 0.25 around 0.75, giving 0.625 to 0.875. Hue 0.75 * 6 = 4.5 lies
  // midway between blue and magenta, so red is halfway, at 0.75.
  const Case cases[] = {{0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
                        {1.0f / 3.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f},
                        {0.5f, 1.0f, 0.25f, 0.0f, 0.5f, 0.5f},
                        {0.75f, 0.5f, 0.75f, 0.75f, 0.625f, 0.875f},
                        {0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    call::mac_05_hsl_to_rgb(rdram, c.h, c.s, c.l, kOut, kOut + 4, kOut + 8);
    EXPECT_NEAR(guest::load<float>(rdram, kOut), c.r, 1e-5f) << c.h << " " << c.l;
    EXPECT_NEAR(guest::load<float>(rdram, kOut + 4), c.g, 1e-5f) << c.h << " " << c.l;
    EXPECT_NEAR(guest::load<float>(rdram, kOut + 8), c.b, 1e-5f) << c.h << " " << c.l;
  }
  // A hue of 1 is outside every sextant: nothing written.
  for (uint32_t i = 0; i < 3; ++i)
    guest::store<float>(rdram, kOut + 4 * i, -7.0f);
  // -7 can't be a colour channel, so finding it still there proves that the output was left alone.
  // A caller has to keep its hue below 1 to get a colour.
  call::mac_05_hsl_to_rgb(rdram, 1.0f, 1.0f, 0.5f, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(guest::load<float>(rdram, kOut), -7.0f);
}

constexpr guest::addr_t kRainbowCopy = 0x80350000, kRainbowList = 0x80352000;
int32_t rainbow_count = 0;
// Answers with a null source, the test's vertex block and the current rainbow_count. It also
// checks that the room asks for vertex copy 3.
void rainbow_get(guest::Rdram rdram, int32_t slot, guest::addr_t source, guest::addr_t copy, guest::addr_t count) {
  EXPECT_EQ(slot, 3);
  guest::store<uint32_t>(rdram, source, 0);
  guest::store<uint32_t>(rdram, copy, kRainbowCopy);
  guest::store<int32_t>(rdram, count, rainbow_count);
}
// The address returned here is the list that the drawing code must then put in its command.
guest::addr_t rainbow_flip(guest::Rdram, int32_t) { return kRainbowList; }

// Each vertex takes the hue phase + index / count, and the phase then moves on by the step for the
// next draw.
TEST_F(Mac05, TheRainbowColoursTheCopyAndMovesOn) {
  using recomp::overlays::replace_function;
  replace_function(call::model_vertex_copy_get.address, &guest::entry<&rainbow_get>);
  replace_function(call::model_vertex_copy_flip.address, &guest::entry<&rainbow_flip>);
  data::mac_05_rainbow_phase(rdram) = 0.0f;
  data::mac_05_rainbow_step(rdram) = 0.25;
  rainbow_count = 2;  // hues 0 and 0.5: red and cyan
  // Vertices are 16 bytes apart in the copy, so the second one starts at +16.
  const ListVertex first(rdram, kRainbowCopy), second(rdram, kRainbowCopy + 16);
  // The fourth colour byte is given a value of its own to show that recolouring writes red, green
  // and blue only.
  first.colour(3) = 77;
  guest::call_pointer<void()>(rdram, call::mac_05_draw_rainbow_model.address);
  EXPECT_EQ((std::array<int, 4>{first.colour(0), first.colour(1), first.colour(2), first.colour(3)}),
            (std::array<int, 4>{255, 0, 0, 77}));
  EXPECT_EQ((std::array<int, 3>{second.colour(0), second.colour(1), second.colour(2)}),
            (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(commands(), (std::vector<gbi::Command>{{0xDE000000, kRainbowList}}));
  EXPECT_EQ(data::mac_05_rainbow_phase(rdram), 0.25f);
  // With no vertices the list is still drawn and the phase still moves: 0.875 + 0.25 = 1.125 wraps
  // to 0.125. The wrap keeps the phase below 1, the hue for which the conversion above writes
  // nothing.
  rainbow_count = 0;
  data::mac_05_rainbow_phase(rdram) = 0.875f;
  guest::call_pointer<void()>(rdram, call::mac_05_draw_rainbow_model.address);
  EXPECT_EQ(commands().size(), 2u);
  EXPECT_EQ(data::mac_05_rainbow_phase(rdram), 0.125f);
}

TEST_F(Mac05, ThePointTowardAnNpcAndTheStatusWord) {
  const NpcRecord npc = add_npc(3);
  npc.pos().set(100.0f, 0.0f, 0.0f);  // due +x of the player at the origin
  args({3, local_word(5), local_word(6)});
  // The point lies 40 units from the player in the direction of the NPC, not at the NPC: 100 away
  // along +x gives (40, 0). Only x and z are handed back.
  EXPECT_EQ(run_native(call::mac_05_GetPointTowardNpc.address), 2);
  EXPECT_EQ(script.localWords(5), 40);
  EXPECT_EQ(script.localWords(6), 0);
  game_status(rdram).entry_walk_length() = 3.0f;
  EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::mac_05_clear_status_word.address), 0);
  EXPECT_EQ(game_status(rdram).entry_walk_length(), 0.0f);
}

// Coordinates are cut to whole numbers to keep the log text short and exact, which works because
// the tests use whole positions.
void low_effect(guest::Rdram, int32_t kind, float x, float y, float z, float arg) {
  service_log.push_back("effect " + std::to_string(kind) + " " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y)) + " " + std::to_string(static_cast<int>(z)) + " " +
                        std::to_string(static_cast<int>(arg)));
}
int32_t loop_at(guest::Rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  service_log.push_back("loop " + std::to_string(id) + " " + std::to_string(flags) + " " +
                        std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + " " +
                        std::to_string(static_cast<int>(z)));
  return 0;
}

// NPC 4 of mac_05 (20 aside and 15 back) and NPC 3 of mac_06 (10 aside) trail an effect
// and sound 70's loop while below height 0.
TEST_F(RoomTest, TheCarriersTrailEffectsFollowTheirNpcsBelowTheGround) {
  struct Room {
    size_t section;
    int32_t npc;
    guest::addr_t native;
    std::vector<std::string> want;
  };
  // From an NPC at (100, -5, 50), 20 aside and 15 back gives (120, -5, 35), and 10 aside gives
  // (110, -5, 50). The effect comes before the sound, and the comparison holds them to that order.
  const Room rooms[] = {{kMac05Section.value,
                         4,
                         call::mac_05_UpdateNpcFourLowEffects.address,
                         {"effect 0 120 -5 35 0", "loop 70 0 120 -5 35"}},
                        {kMac06Section.value,
                         3,
                         call::mac_06_UpdateNpcThreeLowEffects.address,
                         {"effect 0 110 -5 50 0", "loop 70 0 110 -5 50"}}};
  for (const Room& room : rooms) {
    // The two natives belong to different sections, so each pass brings in its own room before
    // calling, and sets the replacements again after that.
    bring_in(room.section);
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_effect_23.address, &guest::entry<&low_effect>);
    replace_function(call::sound_loop_set_position.address, &guest::entry<&loop_at>);
    const NpcRecord npc = add_npc(room.npc);
    npc.pos().set(100.0f, 0.0f, 50.0f);
    service_log.clear();
    EXPECT_EQ(run_native(room.native), 2);
    EXPECT_TRUE(service_log.empty()) << room.section;  // at height 0: nothing
    // The same NPC is lowered between two calls, so its height is the only thing that can account
    // for the effect. Both calls return 2.
    npc.pos().y() = -5.0f;
    EXPECT_EQ(run_native(room.native), 2);
    EXPECT_EQ(service_log, room.want) << room.section;
  }
}

class Mac06 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kMac06Section.value);
    carrier = add_npc(0);
  }
  // Makes one call with the button word freshly written, so a press lasts for a single call unless
  // the caller asks for it again.
  int32_t hop(bool pressed = false) {
    game_status(rdram).buttons_pressed(0) = pressed ? 0x8000u : 0u;
    return run_native(call::mac_06_RunHopOnButton.address);
  }
  // A placeholder view at address 0 until SetUp adds NPC 0; it mustn't be used before then.
  NpcRecord carrier{rdram, 0};
};

TEST_F(Mac06, AHopClimbsBobsAndLands) {
  EXPECT_EQ(hop(true), 0);  // pressed on the first call
  // The press only moves the state to 10. The take-off, with its animation, belongs to the next
  // call, and the height starts to change on the one after.
  EXPECT_EQ(data::mac_06_hop_state(rdram), 10);
  EXPECT_EQ(hop(), 0);  // the take-off
  EXPECT_EQ(carrier.animation(), 0x00B60009u);
  // The rise per call grows by one from 5 to 13, reaching 81, and then shrinks by two: 11 and 9
  // bring it to 92 and 101.
  for (const float p : {5.0f, 11.0f, 18.0f, 26.0f, 35.0f, 45.0f, 56.0f, 68.0f, 81.0f, 92.0f, 101.0f}) {
    EXPECT_EQ(hop(), 0);
    EXPECT_EQ(data::mac_06_hop_height(rdram), p);
  }
  // The code waits for the animation to change before it comes down, so the test changes it by
  // hand. The next call moves the state to 12.
  carrier.animation() = 0x00B60001;  // the hop's animation is over
  hop();
  EXPECT_EQ(data::mac_06_hop_state(rdram), 12);
  // Starting from a round 70 makes the fall easy to follow: it drops 4, then 5, and one more each
  // call up to 11, which leaves 10.
  data::mac_06_hop_height(rdram) = 70.0f;
  for (const float p : {66.0f, 61.0f, 55.0f, 48.0f, 40.0f, 31.0f, 21.0f, 10.0f}) {
    EXPECT_EQ(hop(), 0);
    EXPECT_EQ(data::mac_06_hop_height(rdram), p);
  }
  // The next drop of 12 would give -2. The height is set to 0 instead and the result becomes 2, so
  // the hop ends exactly at seat level.
  EXPECT_EQ(hop(), 2);  // 10 - 12 would go below the seat
  EXPECT_EQ(data::mac_06_hop_height(rdram), 0.0f);
}

// The first 150 calls wait and return 0. The 151st returns 2, and so does a further call, so the
// wait doesn't start over by itself.
TEST_F(Mac06, WithoutAPressTheHopGivesUpOnThe151stCall) {
  for (int32_t i = 0; i < 150; ++i)
    ASSERT_EQ(hop(), 0) << i;
  EXPECT_EQ(hop(), 2);
  EXPECT_EQ(hop(), 2);
}

TEST_F(Mac06, ThePlayersSeatRisesWithTheHop) {
  carrier.pos().set(0.0f, 0.0f, 0.0f);
  // The hop's height is added to the player's seat alone: 50 + 12.5 = 62.5. NPC 2, placed by the
  // same function, stays at 50.
  data::mac_06_hop_height(rdram) = 12.5f;
  args({0});
  EXPECT_EQ(run_native(call::mac_06_KeepBesideNpcZero.address), 0);
  EXPECT_NEAR(player_record(rdram).pos_x(), 30.0f, 0.01f);
  EXPECT_EQ(player_record(rdram).pos_y(), 62.5f);
  EXPECT_NEAR(player_record(rdram).pos_z(), 70.0f, 0.01f);
  const NpcRecord passenger = add_npc(2);
  args({2});
  run_native(call::mac_06_KeepBesideNpcZero.address);
  EXPECT_NEAR(passenger.pos().z(), 40.0f, 0.01f);
  EXPECT_EQ(passenger.pos().y(), 50.0f);
}

// Local words 1 and 3 hold the old x and z, 4 and 5 the new ones; 6 receives the direction and 7
// the smoothed heading, which carries over from call to call.
TEST_F(Mac06, TheHeadingFollowsAlongTheShorterArc) {
  // At 0.5 each call closes half of the remaining gap, which keeps the expected headings simple.
  data::mac_06_heading_smoothing(rdram) = 0.5;
  const auto set = [&](int32_t k, float v) { call::evt_store_float(rdram, script, local_word(k), v); };
  const auto get = [&](int32_t k) { return call::evt_resolve_float(rdram, script, local_word(k)); };
  const int32_t flag0 = ScriptArgWord::variable(VarSpace::LocalFlags, 0).word;
  const int32_t flag1 = ScriptArgWord::variable(VarSpace::LocalFlags, 1).word;
  // From (0, 0) to (x2, z2): the direction the game's angle gives, with x negated.
  set(1, 0.0f), set(3, 0.0f), set(4, -10.0f), set(5, -50.0f);
  // The expected angle comes from the game's own functions, so the test checks the mirrored x and
  // the smoothing without fixing the angle's convention.
  const float theta = call::wrap_angle_360(rdram, call::angle_to_point(rdram, -0.0f, 0.0f, 10.0f, -50.0f));
  set(7, theta + 340.0f);  // 340 past it: the way round is the short one back
  EXPECT_EQ(run_native(call::mac_06_TrackHeadingInLocals.address), 2);
  EXPECT_NEAR(get(6), theta, 0.01f);
  EXPECT_NEAR(get(7), theta - 10.0f, 0.01f);  // E - 360 = theta - 20, halfway to theta
  // Local flag 0 resets and asks for the next direction at once.
  call::evt_store_int(rdram, script, flag0, 1);
  // The reset call computes no direction: it zeroes both headings, clears flag 0 and raises flag 1
  // for the call after it.
  run_native(call::mac_06_TrackHeadingInLocals.address);
  EXPECT_EQ(get(6), 0.0f);
  EXPECT_EQ(get(7), 0.0f);
  EXPECT_EQ(call::evt_resolve_int(rdram, script, flag0), 0);
  EXPECT_EQ(call::evt_resolve_int(rdram, script, flag1), 1);
  // With flag 1 up the heading jumps straight to the direction. Smoothing from the 0 left by the
  // reset would have stopped halfway. The flag is used up, so later calls smooth again.
  run_native(call::mac_06_TrackHeadingInLocals.address);
  EXPECT_NEAR(get(7), theta, 0.01f);
  EXPECT_EQ(call::evt_resolve_int(rdram, script, flag1), 0);
  // Standing still changes nothing.
  set(4, 0.0f), set(5, 0.0f), set(7, 5.0f);
  // Both points are now (0, 0), which gives no direction to follow, so the heading stays at 5.
  run_native(call::mac_06_TrackHeadingInLocals.address);
  EXPECT_EQ(get(7), 5.0f);
}

constexpr guest::addr_t kModel = 0x80360000;
// Index and id differ on purpose: id 7 becomes 107, and model_at accepts only that, so passing the
// bare id on to the lookup would fail.
int32_t index_of(guest::Rdram, int32_t id) { return id + 100; }
Model model_at(guest::Rdram rdram, int32_t index) {
  EXPECT_EQ(index, 107);
  return Model(rdram, kModel);
}

TEST_F(Mac06, AModelsTranslationOrZeros) {
  using recomp::overlays::replace_function;
  replace_function(call::model_index_for_id.address, &guest::entry<&index_of>);
  replace_function(call::model_lookup.address, &guest::entry<&model_at>);
  const Model model(rdram, kModel);
  // Row 3 of the matrix holds the translation.
  model.transform().m(3, 0) = 1.5f;
  model.transform().m(3, 1) = -2.0f;
  model.transform().m(3, 2) = 8.0f;
  args({7, local_word(0), local_word(1), local_word(2)});
  // The matrix is already filled in but the model's flags are not set, so the outputs must be 0
  // rather than 1.5.
  run_native(call::mac_06_GetModelTranslation.address);
  EXPECT_EQ(call::evt_resolve_float(rdram, script, local_word(0)), 0.0f);  // no own transform
  // Flag 0x400 marks the model's transform as one to read; the same call now returns row 3.
  model.flags() = 0x400;
  EXPECT_EQ(run_native(call::mac_06_GetModelTranslation.address), 2);
  EXPECT_EQ(call::evt_resolve_float(rdram, script, local_word(0)), 1.5f);
  EXPECT_EQ(call::evt_resolve_float(rdram, script, local_word(1)), -2.0f);
  EXPECT_EQ(call::evt_resolve_float(rdram, script, local_word(2)), 8.0f);
}

void refresh(guest::Rdram) { service_log.push_back("refresh"); }
// The id 6 is what the room has to keep in room variable 11 and hand back to the removal, so it
// ties the start and stop calls together.
int32_t add_world_hook(guest::Rdram, guest::addr_t update, guest::addr_t draw) {
  service_log.push_back("hook " + std::to_string(update) + " " + std::to_string(draw));
  return 6;
}
void remove_hook(guest::Rdram, int32_t id) { service_log.push_back("unhook " + std::to_string(id)); }

class Mac04 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kMac04Section.value);
    service_log.clear();
    using recomp::overlays::replace_function;
    replace_function(call::player_refresh_max_hp_fp.address, &guest::entry<&refresh>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_world_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
  }
  // A view onto guest memory rather than a copy: tests write the player's stats through it and
  // read the room's changes back the same way.
  const PlayerStatsRecord stats = player_stats(rdram);
};

TEST_F(Mac04, TradesMoveTheStatsAndCapThem) {
  struct Case {
    int32_t trade;
    int8_t hp, max_hp, base_hp, fp, max_fp, base_fp, bp;
    int8_t want_hp, want_max_hp, want_base_hp, want_fp, want_max_fp, want_base_fp, want_bp;
  };
  // Trade 0 raises HP and takes 5 FP and 3 BP, trade 1 does the reverse for HP and FP, and trade 2
  // takes 5 of each for 6 BP. The base maximum rises by 10, from 70 to 80, while the plain maximum
  // stops at 75. Current HP and FP aren't raised, only lowered to a smaller maximum. BP stops at
  // 30.
  const Case cases[] = {
      {0, 70, 70, 70, 20, 20, 20, 27, 70, 75, 80, 15, 15, 15, 24},  // HP capped, FP lowered to its max
      {1, 30, 30, 30, 70, 70, 70, 10, 25, 25, 25, 70, 75, 80, 7},
      {2, 10, 10, 10, 10, 10, 10, 27, 5, 5, 5, 5, 5, 5, 30},  // 33 capped
      {2, 10, 10, 10, 10, 10, 10, 20, 5, 5, 5, 5, 5, 5, 26},
      {3, 80, 80, 80, 5, 5, 5, 40, 75, 75, 80, 5, 5, 5, 30},  // no trade, the caps only
  };
  for (const Case& c : cases) {
    stats.hp() = c.hp, stats.max_hp() = c.max_hp, stats.base_max_hp() = c.base_hp;
    stats.fp() = c.fp, stats.max_fp() = c.max_fp, stats.base_max_fp() = c.base_fp, stats.max_bp() = c.bp;
    // The trade's number is read from local word 10, not from the call's arguments.
    script.localWords(10) = c.trade;
    EXPECT_EQ(run_native(call::mac_04_ApplyStatTrade.address), 2);
    EXPECT_EQ((std::array<int, 7>{stats.hp(), stats.max_hp(), stats.base_max_hp(), stats.fp(), stats.max_fp(),
                                  stats.base_max_fp(), stats.max_bp()}),
              (std::array<int, 7>{c.want_hp, c.want_max_hp, c.want_base_hp, c.want_fp, c.want_max_fp, c.want_base_fp,
                                  c.want_bp}))
        << c.trade;
  }
  // These reads see the stats left by the last row, so they depend on its place in the table. The
  // maximums go to fixed local words 0 to 2.
  EXPECT_EQ(run_native(call::mac_04_GetMaxStats.address), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(0), script.localWords(1), script.localWords(2)}),
            (std::array<int32_t, 3>{75, 5, 30}));
  // Here the outputs are chosen by the arguments. Base HP comes back as 80 although its maximum is
  // 75; the third value is the same BP maximum as before.
  args({local_word(4), local_word(5), local_word(6)});
  EXPECT_EQ(run_native(call::mac_04_GetBaseStats.address), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(4), script.localWords(5), script.localWords(6)}),
            (std::array<int32_t, 3>{80, 5, 30}));
}

TEST_F(Mac04, BadgesComeOffOnlyWhenTheyCostMoreThanTheAllowance) {
  // Badges 0x40 and 0x41 grant moves 20 and 21, costing 2 and 3.
  item_record(rdram, 0x40).move_id() = 20;
  item_record(rdram, 0x41).move_id() = 21;
  move_table(rdram, 20).bp_cost() = 2;
  move_table(rdram, 21).bp_cost() = 3;
  // The badges are put far apart, in slots 0 and 63, so a sum that gave up at the first gap would
  // return 2 instead of 5.
  stats.equipped_badges(0) = 0x40;
  stats.equipped_badges(63) = 0x41;
  EXPECT_EQ(call::mac_04_sum_equipped_badge_cost(rdram), 5);
  // A cost equal to the allowance is accepted: 5 against 5 removes nothing, answers 0 and asks for
  // no refresh.
  stats.max_bp() = 5;
  args({local_word(0)});
  EXPECT_EQ(run_native(call::mac_04_UnequipBadgesOverAllowance.address), 2);
  EXPECT_EQ(script.localWords(0), 0);
  EXPECT_EQ(stats.equipped_badges(63), 0x41);
  EXPECT_TRUE(service_log.empty());
  // One point too few takes off both badges, although dropping either one would have been enough.
  // The answer turns to 1 and the maximums are refreshed once.
  stats.max_bp() = 4;
  run_native(call::mac_04_UnequipBadgesOverAllowance.address);
  EXPECT_EQ(script.localWords(0), 1);
  EXPECT_EQ(stats.equipped_badges(0), 0);
  EXPECT_EQ(stats.equipped_badges(63), 0);
  EXPECT_EQ(service_log, (std::vector<std::string>{"refresh"}));
}

TEST_F(Mac04, TheScaledDrawingIsSwitchedOnAndOffThroughRoomVariable11) {
  EXPECT_EQ(run_native(call::mac_04_StartScaledPlayerDraw.address), 2);
  EXPECT_EQ(player_record(rdram).flags2() & 0x2000u, 0x2000u);
  // The id returned by the hook call is kept in room variable 11, because the stop call, run
  // separately, needs it to remove the right hook.
  EXPECT_EQ(call::evt_resolve_int(rdram, script, room_var(11)), 6);
  // Stopping undoes both halves of the start: the hook goes and bit 0x2000 is cleared again.
  EXPECT_EQ(run_native(call::mac_04_StopScaledPlayerDraw.address), 2);
  EXPECT_EQ(player_record(rdram).flags2() & 0x2000u, 0u);
  // The hook's draw function is the room's task queuer at 0x80241D30.
  EXPECT_EQ(service_log, (std::vector<std::string>{"hook 0 " + std::to_string(0x80241D30u), "unhook 6"}));
}

// The fixed depth of 345 has to reappear as the queued task's distance, which shows that the room
// sorts the player by its projected depth.
void screen_point(guest::Rdram rdram, int32_t camera, float, float, float, guest::addr_t sx, guest::addr_t sy,
                  guest::addr_t depth) {
  service_log.push_back("project " + std::to_string(camera));
  guest::store<int32_t>(rdram, sx, 1);
  guest::store<int32_t>(rdram, sy, 2);
  guest::store<int32_t>(rdram, depth, 345);
}
// Only the request's fields matter here: the test compares mode, distance, argument and draw
// function in one line of text.
DrawQueueEntry queue_push(guest::Rdram rdram, DrawQueueRequest request) {
  service_log.push_back("task " + std::to_string(request.render_mode()) + " " + std::to_string(request.distance()) +
                        " " + std::to_string(request.argument()) + " " + std::to_string(request.draw_function()));
  return DrawQueueEntry(rdram, 0);
}
// Holds the guest address of the last matrix passed to the renderer, not its contents, so a test
// reads it before the next draw.
guest::addr_t sprite_matrix = 0;
// The returned 0x1234 has to turn up in the player's anim_notify, which shows that the result is
// stored and not dropped.
int32_t animate(guest::Rdram, uint32_t slot, uint32_t animation, float rate) {
  service_log.push_back("animate " + std::to_string(slot) + " " + std::to_string(animation) + " " +
                        std::to_string(static_cast<int>(rate)));
  return 0x1234;
}
int32_t render_sprite(guest::Rdram, uint32_t sprite, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                      guest::addr_t matrix) {
  service_log.push_back("render " + std::to_string(sprite + yaw + alpha + palettes));
  sprite_matrix = matrix;
  return 0;
}

TEST_F(Mac04, ThePlayerIsQueuedAtItsDepthAndDrawnTurnedScaledAndMoved) {
  using recomp::overlays::replace_function;
  replace_function(call::project_to_screen.address, &guest::entry<&screen_point>);
  replace_function(call::render_queue_push.address, &guest::entry<&queue_push>);
  replace_function(call::player_sprite_animate.address, &guest::entry<&animate>);
  replace_function(call::player_sprite_render.address, &guest::entry<&render_sprite>);
  const PlayerRecord player = player_record(rdram);
  // The byte 0xFE must be widened with its sign, so the task carries mode -2 and not 254.
  player.render_mode() = 0xFE;  // a signed byte: -2
  data::active_camera_index(rdram) = 1;
  guest::call_pointer<void()>(rdram, call::mac_04_queue_scaled_player.address);
  // The task's argument is the player record's address, which the draw function at 0x80241DAC
  // receives when the queue runs it. The test makes that call itself further down.
  EXPECT_EQ(service_log, (std::vector<std::string>{"project 1", "task -2 345 " + std::to_string(player.address()) +
                                                                    " " + std::to_string(0x80241DACu)}));
  // Scale 2 from room variable 10 times the room's factor 1.5: 3.
  data::mac_04_player_scale_factor(rdram) = 1.5;
  call::evt_store_float(rdram, script, room_var(10), 2.0f);
  player.pos_x() = 10.0f, player.pos_y() = 20.0f, player.pos_z() = 30.0f;
  // 0x10002 is 65538 in decimal, the form in which the log shows it.
  player.sprite_anim() = 0x10002;
  service_log.clear();
  guest::call_pointer<void(PlayerRecord)>(rdram, call::mac_04_draw_scaled_player.address, player);
  EXPECT_EQ(service_log, (std::vector<std::string>{"animate 0 65538 1", "render 0"}));
  EXPECT_EQ(player.anim_notify(), 0x1234);
  const FloatMatrix m(rdram, sprite_matrix);
  // The upper three rows and columns must be a plain scale of 3, since the sprite's rotation is
  // still 0 here.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.m(r, c), r == c ? 3.0f : 0.0f, 1e-5f) << r << c;
  // The position comes out unscaled, 10 and not 30, so the move is applied after the scale. In the
  // other order the player would shift across the room as its size changed.
  EXPECT_EQ(m.m(3, 0), 10.0f);
  EXPECT_EQ(m.m(3, 1), 20.0f);
  EXPECT_EQ(m.m(3, 2), 30.0f);
  // Turned a quarter about y, still scaled by 3 and moved last.
  player.sprite_rotation() = 90.0f;
  guest::call_pointer<void(PlayerRecord)>(rdram, call::mac_04_draw_scaled_player.address, player);
  // The address is taken again after the second draw, as that call may have built its matrix
  // somewhere else.
  const FloatMatrix turned(rdram, sprite_matrix);
  EXPECT_NEAR(turned.m(0, 0), 0.0f, 1e-4f);
  // A quarter turn moves the x axis's length of 3 from column 0 to column 2. Only its size is
  // checked, so the direction of the turn is left open. The y axis is the one turned about and
  // keeps its 3.
  EXPECT_NEAR(std::fabs(turned.m(0, 2)), 3.0f, 1e-4f);
  EXPECT_NEAR(turned.m(1, 1), 3.0f, 1e-5f);
  EXPECT_EQ(turned.m(3, 2), 30.0f);
}

}  // namespace
}  // namespace mac_rooms_test
}  // namespace game

// The small pra rooms' own script functions, each with its room's section resident:
// placings, the effect at the player, the NPC's tumble frame by frame, the row wait, the
// mover's speeds, the floor hold's count and the polar form, with values worked out by
// hand. The host's trigonometry stands in for the game's tables; stand-ins give the
// NPCs, entities, the floor and the effect and record the overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"
#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace pra_room_functions_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpcs = 0x80330000, kItem = 0x80334000, kEntity = 0x80335000,
                 kEffect = 0x80336000;
constexpr double kRadians = 3.14159265358979323846 / 180.0;

std::vector<std::string> calls;
// Numbers are compared as text, so the precision in the format is the tolerance: with %.2f,
// differences below the second decimal mostly vanish. Text beyond 159 characters is cut.
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
// Records lie back to back, so id 3 sits at kNpcs + 3 * kSize. Tests use this to reach a record
// without adding a line to the log.
NpcRecord npc_of(guest::Rdram rdram, int32_t id) { return NpcRecord(rdram, kNpcs + NpcRecord::kSize * id); }
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  calls.push_back(line("npc %d", id));
  return npc_of(rdram, id);
}
// Takes the script's NPC number as the id itself and logs nothing, so the tumble test checks the
// record alone.
addr_t resolve_npc(guest::Rdram rdram, ScriptInstance, int32_t npc) { return npc_of(rdram, npc).address(); }
void front(guest::Rdram, int32_t type, float amount) { calls.push_back(line("front %d %.2f", type, amount)); }
ItemEntity item(guest::Rdram rdram, int32_t index) {
  EXPECT_EQ(index, 2);
  return ItemEntity(rdram, kItem);
}
// Returns the same entity for whatever id is asked; a wrong id shows up only in the logged line.
Entity entity(guest::Rdram rdram, int32_t id) {
  calls.push_back(line("entity %d", id));
  return Entity(rdram, kEntity);
}
// Hands the effect back through the out address, which lets the test follow it into the script
// variable named by the last argument.
void effect29(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, float f, addr_t out) {
  calls.push_back(line("effect29 %d %.2f %.2f %.2f %.2f %.2f", kind, x, y, z, size, f));
  guest::store<uint32_t>(rdram, out, kEffect);
}
// These two steer the floor probe. SetUp does not restore them, so a test that changes them must
// put them back.
float floor_y = 5.0f;
bool floor_there = true;
// x, y, z and length arrive as guest addresses, and y and z are also outputs. The line is logged
// before anything is written, so it shows the caller's inputs.
int32_t floor3(guest::Rdram rdram, uint32_t, addr_t x, addr_t y, addr_t z, addr_t length, float yaw, float width) {
  calls.push_back(line("probe %.1f %.1f %.1f %.1f %.1f %.1f", guest::load<float>(rdram, x),
                       guest::load<float>(rdram, y), guest::load<float>(rdram, z), guest::load<float>(rdram, length),
                       yaw, width));
  // A miss leaves the point untouched, so the caller still sees the height it started the probe
  // from.
  if (!floor_there)
    return 0;
  guest::store<float>(rdram, y, floor_y);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + 1.0f);  // the probe may move the point
  return 1;
}
// Yaw in degrees from the first point to the second: 0 towards smaller z, 90 towards larger x.
// Negative angles are raised by 360; from (200, 0) to (230, 40), atan2(30, -40) gives 143.13.
float heading(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double a = std::atan2(static_cast<double>(x2 - x1), static_cast<double>(z1 - z2)) / kRadians;
  return static_cast<float>(a < 0.0 ? a + 360.0 : a);
}
void sincos(guest::Rdram rdram, float d, addr_t s, addr_t c) {
  guest::store<float>(rdram, s, static_cast<float>(std::sin(d * kRadians)));
  guest::store<float>(rdram, c, static_cast<float>(std::cos(d * kRadians)));
}

// Encodes a number as a fixed-point script word, 1024 units to the whole: 0.75 becomes
// kFixedPointZero + 768. The cast drops the remainder towards zero, so -2.7 is stored as -2764
// units, about -2.699.
constexpr int32_t fx(double v) { return ScriptArgWord::kFixedPointZero + static_cast<int32_t>(v * 1024.0); }

// script and player are views onto guest memory, so a write through them is what the native
// function reads, and its results can be read back the same way.
class PraRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The room functions read their argument words through the script interpreter's code, which
    // lives in this section.
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::resolve_script_npc.address, &guest::entry<&resolve_npc>);
    replace_function(call::screen_overlay_set_front.address, &guest::entry<&front>);
    replace_function(call::item_entity_lookup.address, &guest::entry<&item>);
    replace_function(call::entity_lookup.address, &guest::entry<&entity>);
    replace_function(effects::spawn_effect_29.address, &guest::entry<&effect29>);
    replace_function(call::test_floor_three_rays.address, &guest::entry<&floor3>);
    replace_function(call::angle_to_point.address, &guest::entry<&heading>);
    replace_function(call::sincos_degrees.address, &guest::entry<&sincos>);
    // Room variables are read through this pointer; aiming it at the field words lets a test set
    // variable 0 by storing there.
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
  }
  // A test that visits a second room calls this again before using that room's functions.
  void room(size_t section) { ASSERT_TRUE(testing::make_room_resident(section)); }
  // Pass initial as true for the first frame of a script function and false for the following
  // ones. The argument pointer goes back to kArgs each time, so every call starts reading at the
  // first word.
  int32_t call(addr_t native, bool initial = true, std::vector<int32_t> words = {}) {
    calls.clear();
    // Only the given words are overwritten; later ones keep what an earlier call stored.
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const PlayerRecord player = player_record(rdram);
};

TEST_F(PraRooms, PlacingsTheOverlayAndTheEffectAtThePlayer) {
  room(kPraX631Section.value);
  EXPECT_EQ(call(call::pra_x631_SetFrontOverlayAmount.address, true, {fx(0.75)}), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"front 0 0.75"});
  EXPECT_EQ(call(call::pra_x631_SetItemEntityPosition.address, true, {2, fx(-2.7), fx(10.5), fx(3.0)}), 2);
  const ItemEntity it(rdram, kItem);
  // Coordinates lose their fraction towards zero: -2.7 becomes -2, where rounding down would give
  // -3, and 10.5 becomes 10.
  EXPECT_EQ(it.position_x(), -2.0f);
  EXPECT_EQ(it.position_y(), 10.0f);
  EXPECT_EQ(it.position_z(), 3.0f);
  // Height 37: y + 74 / 3 = 24 and 37 / 3 = 12 whole.
  player.pos_x() = 1.0f;
  player.pos_y() = 2.0f;
  player.pos_z() = 3.0f;
  player.collision_height() = 37;
  // A reference to local word 4 rather than a value, so the function has somewhere to store the
  // effect.
  constexpr int32_t kLocal4 = ScriptArgWord::variable(VarSpace::LocalWords, 4).word;
  EXPECT_EQ(
      call(call::pra_x631_SpawnEffectAtPlayer.address, true, {fx(1.5), fx(0.5), fx(1.0), fx(-1.0), fx(2.0), kLocal4}),
      2);
  // The offsets add to the player's position: x 1 + 0.5, y 2 + 24 + 1 = 27, z 3 - 1. The size is
  // 12 + 2 = 14, and the first argument, 1.5, passes through as the last value.
  EXPECT_EQ(calls, std::vector<std::string>{"effect29 0 1.50 27.00 2.00 14.00 1.50"});
  EXPECT_EQ(script.localWords(4), static_cast<int32_t>(kEffect));

  room(kPraX633Section.value);
  guest::store<int32_t>(rdram, data::kFieldContextWords, fx(2.5));  // room variable 0 as a float
  EXPECT_EQ(call(call::pra_x633_SetEntityPosition.address, true, {6, fx(1.0), fx(2.0), fx(3.0)}), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"entity 6"});
  const Entity e(rdram, kEntity);
  EXPECT_EQ(e.pos().x(), 1.0f);
  // Room variable 0 is added to the height alone: 2.0 + 2.5.
  EXPECT_EQ(e.pos().y(), 4.5f);
  EXPECT_EQ(e.pos().z(), 3.0f);
  // An id of -1 finishes at once without a lookup, leaving the entity where it was.
  EXPECT_EQ(call(call::pra_x633_SetEntityPosition.address, true, {-1, fx(9.0), fx(9.0), fx(9.0)}), 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(e.pos().x(), 1.0f);
}

TEST_F(PraRooms, TheNpcTumblesDownToTheGround) {
  room(kPraX638Section.value);
  const NpcRecord npc = npc_of(rdram, 3);
  // Local words 0 to 3 give the NPC's id, then its x, starting height and z.
  script.localWords(0) = 3;
  script.localWords(1) = 10;
  script.localWords(2) = 5;
  script.localWords(3) = -4;
  // y 5, 5 - 0.8 = 4.2, 4.2 - 1.6 = 2.6, 2.6 - 2.4 = 0.2, then below: landed on call 5.
  std::vector<int32_t> results;
  for (int i = 0; i < 5; ++i) {
    results.push_back(call(call::pra_x638_NpcTumbleFall.address, i == 0));
    if (i == 0) {
      // The first call leaves the height alone and only builds up speed 0.8, which the second call
      // subtracts.
      EXPECT_EQ(npc.pos().y(), 5.0f);
      EXPECT_EQ(npc.animation(), 0x00030011u);
      EXPECT_EQ(npc.rotation().z(), -39.0f);
      EXPECT_EQ(npc.rotation().x(), -33.0f);
      EXPECT_FLOAT_EQ(npc.vertical_speed(), 0.8f);
    }
  }
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 2}));
  EXPECT_EQ(npc.pos().x(), 10.0f);
  EXPECT_EQ(npc.pos().z(), -4.0f);
  // The fifth call would reach 0.2 - 3.2 = -3, so the height is set to the ground at 0 and the
  // motion is cleared.
  EXPECT_EQ(npc.pos().y(), 0.0f);
  EXPECT_EQ(npc.rotation().x(), 0.0f);
  EXPECT_EQ(npc.vertical_speed(), 0.0f);
  EXPECT_EQ(npc.jump_scale(), 0.0f);
  EXPECT_EQ(npc.animation(), 0x00030003u);
  // Started on the ground it lands on its first call.
  script.localWords(2) = 0;
  EXPECT_EQ(call(call::pra_x638_NpcTumbleFall.address), 2);
}

TEST_F(PraRooms, TheRowWaitAndTheMoverAlongX) {
  room(kPraX647Section.value);
  // The largest x is neither first nor last, so a player at 35 is past the final NPC and must
  // still wait for the one at 40.
  const float xs[] = {10.0f, 40.0f, 25.0f, -5.0f, 30.0f};
  for (int i = 0; i < 5; ++i)
    npc_of(rdram, i).pos().x() = xs[i];
  // The player waits until past the largest x: at it, or past only some of the row, it
  // still waits; every NPC is looked up on each call, in order.
  const struct {
    float player_x;
    int32_t result;
  } waits[] = {{-5.0f, 0}, {-4.9f, 0}, {35.0f, 0}, {40.0f, 0}, {40.01f, 2}, {500.0f, 2}};
  for (const auto& w : waits) {
    calls.clear();
    player.pos_x() = w.player_x;
    EXPECT_EQ(call(call::pra_x647_WaitPlayerPastNpcs.address), w.result) << "player at " << w.player_x;
    EXPECT_EQ(calls, (std::vector<std::string>{"npc 0", "npc 1", "npc 2", "npc 3", "npc 4"}));
  }

  // Mode 0 from 0 to 50: 8, 10, 12, 14, then at 44 it reaches 50 and snaps.
  const NpcRecord npc = npc_of(rdram, 2);
  npc.pos().x() = 0.0f;
  std::vector<float> at;
  int32_t result = call(call::pra_x647_MoveNpcToX.address, true, {2, 50, 0});
  while (result == 0) {
    at.push_back(npc.pos().x());
    result = call(call::pra_x647_MoveNpcToX.address, false, {2, 999, 7});  // read once only
  }
  // Arrival is tested before moving, so the step of 16 from 44 to 58 still returns 0; the next
  // call puts the NPC back on 50 and returns 2. That last position is not in the list.
  EXPECT_EQ(at, (std::vector<float>{8, 18, 30, 44, 58}));
  EXPECT_EQ(npc.pos().x(), 50.0f);
  // Another mode stays at 8, leftward.
  npc.pos().x() = 20.0f;
  at.clear();
  result = call(call::pra_x647_MoveNpcToX.address, true, {2, 0, 1});
  while (result == 0) {
    at.push_back(npc.pos().x());
    result = call(call::pra_x647_MoveNpcToX.address, false, {2});
  }
  // The same overshoot leftward: -4 is shown for one frame before the snap to 0.
  EXPECT_EQ(at, (std::vector<float>{12, 4, -4}));
  EXPECT_EQ(npc.pos().x(), 0.0f);
  // Already there: direction 1, snapped on the first call.
  EXPECT_EQ(call(call::pra_x647_MoveNpcToX.address, true, {2, 0, 0}), 2);
  EXPECT_EQ(script.localWords(13), 1);
}

TEST_F(PraRooms, TheFloorHoldCountsFramesOffTheFloorAndThePolarForm) {
  room(kPraX650Section.value);
  player.collision_width() = 24;
  player.pos_y() = 5.0f;
  player.pos_z() = 2.0f;
  script.localWords(0) = 120;
  floor_y = 5.0f;
  EXPECT_EQ(call(call::pra_x650_HoldPlayerOnFloor.address), 2);
  // The probe starts 10 above the player, at 5 + 10 = 15, with x from local word 0 and the width
  // from the player's collision width.
  EXPECT_EQ(calls, std::vector<std::string>{"probe 120.0 15.0 2.0 300.0 270.0 24.0"});
  EXPECT_EQ(player.pos_x(), 120.0f);
  EXPECT_EQ(player.pos_z(), 3.0f);
  EXPECT_EQ(player.pos_y(), 5.0f);
  EXPECT_EQ(script.localWords(3), 0);
  // No floor: the probe's y stays 10 above, so the player is put at 0 and counted; the
  // report comes with the 30th such frame.
  floor_there = false;
  // Starts just below the threshold, so three misses cover frames 28, 29 and 30.
  script.localWords(3) = 27;
  for (int i = 28; i <= 30; ++i) {
    // The previous miss put the player at 0, so the height is raised again to make each pass prove
    // the drop.
    player.pos_y() = 5.0f;
    call(call::pra_x650_HoldPlayerOnFloor.address);
    EXPECT_EQ(player.pos_y(), 0.0f);
    EXPECT_EQ(script.localWords(3), i);
    EXPECT_EQ(script.localWords(10), i >= 30 ? 1 : 0);
  }
  floor_there = true;
  player.pos_y() = 5.0f;
  call(call::pra_x650_HoldPlayerOnFloor.address);
  EXPECT_EQ(script.localWords(10), 0);  // cleared on each call
  EXPECT_EQ(script.localWords(3), 30);  // never reset

  room(kPraX656Section.value);
  player.pos_x() = 230.0f;
  player.pos_z() = 40.0f;  // (30, 40) from the centre: 50 at yaw 143.13
  EXPECT_EQ(call(call::pra_x656_GetPlayerPolar.address), 2);
  EXPECT_EQ(script.localWords(6), 50);
  // The yaw of 143.13 is kept as a whole number of degrees.
  EXPECT_EQ(script.localWords(7), 143);
  script.localWords(6) = 100;
  script.localWords(7) = 90;
  EXPECT_EQ(call(call::pra_x656_SetPlayerPolar.address), 2);
  // The centre is at x 200, so distance 100 at yaw 90 lands on 300. The cosine of 90 degrees is
  // not exactly zero in floating point, hence the tolerance.
  EXPECT_NEAR(player.pos_x(), 300.0f, 1e-4);
  EXPECT_NEAR(player.pos_z(), 0.0f, 1e-4);
}

}  // namespace
}  // namespace pra_room_functions_test
}  // namespace game

// The sam rooms' own script functions, each with its room's section resident: sam_05's
// rainbow, phase and opacity calls and its A-button wait, and the one-call functions of
// sam_x621 to sam_10 with values worked out by hand. The host's trigonometry stands in
// for the game's tables; stand-ins give the NPCs, the item entity and the block, and
// record the image effects, the looping sound and the vibration.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "game_data/encounter_records.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/sam_room_functions.h"

namespace game {
namespace sam_room_functions_test {
namespace {

using guest::addr_t;

// Guest addresses are spaced so that the records do not overlap; the 368 bytes of the allocated
// block start at the last one.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpc = 0x80330000, kEnemy = 0x80331000, kStatus = 0x80332000,
                 kItem = 0x80333000, kBlock = 0x80334000;
constexpr double kRadians = 3.14159265358979323846 / 180.0;

std::vector<std::string> calls;
// Formats one log entry. Comparing whole entries as text checks a call's arguments and their order
// at once; snprintf cuts an entry at 159 characters.
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
// Returns the same record whatever the id, so the id asked for shows up only in the log.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  calls.push_back(line("npc %d", id));
  return NpcRecord(rdram, kNpc);
}
// The argument b is logged as eight hex digits because the vertex effects pass a packed colour
// there, one byte to a channel; the others are logged in decimal.
void imgfx(guest::Rdram, int32_t sprite, int32_t component, int32_t type, int32_t a, int32_t b, int32_t c, int32_t d,
           int32_t flags) {
  calls.push_back(
      line("imgfx %d %d %d %d %08X %d %d %d", sprite, component, type, a, static_cast<uint32_t>(b), c, d, flags));
}
float int_sine(guest::Rdram, int16_t degrees) { return static_cast<float>(std::sin(degrees * kRadians)); }
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kRadians)); }
// Degrees from 0 up to 360, with 0 towards -z and 90 towards +x. atan2 gives -180 to 180, so
// negative results gain 360: a point straight towards -x comes out as 270, not -90.
float heading(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double a = std::atan2(static_cast<double>(x2 - x1), static_cast<double>(z1 - z2)) / kRadians;
  return static_cast<float>(a < 0.0 ? a + 360.0 : a);
}
int32_t loop_position(guest::Rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  calls.push_back(line("loop %X %X %.1f %.1f %.1f", id, flags, x, y, z));
  return 1;
}
void vibrate(guest::Rdram, int32_t strength, int32_t duration) {
  calls.push_back(line("vibrate %d %d", strength, duration));
}
// The index expected is the script argument that the test passes in.
ItemEntity item(guest::Rdram rdram, int32_t index) {
  EXPECT_EQ(index, 3);
  return ItemEntity(rdram, kItem);
}
// 368 bytes are 92 words: the 91 numbers 128 to 218 and a closing zero.
addr_t alloc(guest::Rdram, uint32_t size) {
  EXPECT_EQ(size, 368u);
  return kBlock;
}
// The rainbow channel for a sine of `degrees`: trunc((sin + 1) 56).
uint32_t channel(int degrees) {
  return static_cast<uint32_t>((static_cast<double>(static_cast<float>(std::sin(degrees * kRadians))) + 1.0) * 56.0);
}

// Fixture for functions that live in a room's section: a test calls room() first, then call(),
// then reads the log, the script's words or the records. The replaced functions are in place
// before any room is loaded.
class SamRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::npc_sprite_apply_imgfx.address, &guest::entry<&imgfx>);
    replace_function(call::sine_of_int_degrees.address, &guest::entry<&int_sine>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
    replace_function(call::angle_to_point.address, &guest::entry<&heading>);
    replace_function(call::sound_loop_set_position.address, &guest::entry<&loop_position>);
    replace_function(call::request_vibration.address, &guest::entry<&vibrate>);
    replace_function(call::item_entity_lookup.address, &guest::entry<&item>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    // Room variables are reached through this pointer; room_var() and set_room_var() go to the
    // same words directly.
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    // The game status is also found through a pointer, which has to be set before a test writes
    // the buttons.
    game_status.pointer(rdram) = kStatus;
  }
  // Rooms share one load address, so a room's functions are called before the next room() takes
  // its place.
  void room(size_t section) { ASSERT_TRUE(testing::make_room_resident(section)); }
  // Empties the log first, so afterwards it holds this call's entries alone. The argument pointer
  // is set back to the start of the words on each call. A result of 0 means the function wants to
  // run again next frame, 2 that it is done.
  int32_t call(addr_t native, bool initial = true, std::vector<int32_t> words = {}) {
    calls.clear();
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  int32_t room_var(int n) { return guest::load<int32_t>(rdram, data::kFieldContextWords + 4 * static_cast<addr_t>(n)); }
  void set_room_var(int n, int32_t v) {
    guest::store<int32_t>(rdram, data::kFieldContextWords + 4 * static_cast<addr_t>(n), v);
  }
  // These are views of guest memory, so they show what a call has just written without being
  // fetched again.
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
  const PlayerRecord player = player_record(rdram);
};

TEST_F(SamRooms, TheNpcsRainbowMovesWhileItShowsAndPausesWhileItDoesNot) {
  room(kSam05Section.value);
  const EnemyRecord enemy(rdram, kEnemy);
  // The script's owner id carries the enemy record's address, which is how the function gets at
  // the NPC id and the opacity in vars(3).
  script.ownerActorId() = static_cast<int32_t>(kEnemy);
  enemy.npc_id() = 4;
  npc.sprite_instance() = 9;
  // Starts away from zero so that the reset by the first call can be seen.
  npc.state_timer() = 12;
  enemy.vars(3) = 255;
  EXPECT_EQ(call(call::sam_05_CycleNpcColors.address), 0);
  EXPECT_EQ(npc.state_timer(), 0);
  // One NPC lookup, one effect to start, twenty vertex colours and one closing effect.
  ASSERT_EQ(calls.size(), 1u + 1u + 20u + 1u);
  EXPECT_EQ(calls[0], "npc 4");
  EXPECT_EQ(calls[1], "imgfx 9 0 17 20 00000000 0 255 0");
  // The first frame already uses phase 10: vertex j at 10 + 25 j, green 45 on, blue 90.
  for (int j : {0, 7, 19}) {
    const int p = 10 + 25 * j;
    // Red, green, blue, then opacity in the low byte. For vertex 0 the phases 10, 55 and 100 give
    // 65, 101 and 111, so the colour is 41656FFF.
    const uint32_t colour = (channel(p) << 24) | (channel(p + 45) << 16) | (channel(p + 90) << 8) | 0xFF;
    EXPECT_EQ(calls[2 + j], line("imgfx 9 0 12 %d %08X 0 255 0", j, colour)) << j;
  }
  EXPECT_EQ(calls[22], line("imgfx 9 1 15 %d %08X 0 255 0", static_cast<int32_t>(data::kSam05NpcImgfxData), 255u));
  EXPECT_EQ(npc.render_mode(), 13);
  EXPECT_EQ(script.scratch(0), 10u);
  // 355 + 10 wraps to 5; a translucent opacity gives mode 22 and its alpha byte.
  script.scratch(0) = 355;
  enemy.vars(3) = 100;
  call(call::sam_05_CycleNpcColors.address, false);
  EXPECT_EQ(script.scratch(0), 5u);
  EXPECT_EQ(npc.render_mode(), 22);
  EXPECT_EQ(calls[2],
            line("imgfx 9 0 12 0 %08X 0 255 0", (channel(5) << 24) | (channel(50) << 16) | (channel(95) << 8) | 100u));
  // At opacity 0: one fixed effect and the phase held.
  enemy.vars(3) = 0;
  call(call::sam_05_CycleNpcColors.address, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"npc 4", "imgfx 9 1 7 255 000000FF 255 0 0"}));
  EXPECT_EQ(script.scratch(0), 5u);
  // Channels: sine 1 gives 112, 0 gives 56, -1 gives 0.
  EXPECT_EQ(channel(90), 112u);
  EXPECT_EQ(channel(0), 56u);
  EXPECT_EQ(channel(270), 0u);

  // A held button does not end the wait; one that goes down does.
  game_status(rdram).buttons_held(0) = 0x8000;
  // Another button goes down while 0x8000 is merely held, so the wait must look at that one bit of
  // the pressed word.
  game_status(rdram).buttons_pressed(0) = 0x4000;
  EXPECT_EQ(call(call::sam_05_AwaitButtonPressed.address), 0);
  game_status(rdram).buttons_pressed(0) = 0x8000;
  EXPECT_EQ(call(call::sam_05_AwaitButtonPressed.address, false), 2);
}

TEST_F(SamRooms, RoomVariablesGoToSaveBytesAndBack) {
  room(kSamX628Section.value);
  struct Case {
    int32_t value, lo, hi, back;
  };
  // (-1 as 255, 0); a low byte of 255 loads back as -1; -2 keeps its halves: 65,534.
  const Case cases[] = {
      {-1, 255, 0, -1}, {255, 255, 0, -1}, {-2, 254, 255, 65534}, {0x1234, 0x34, 0x12, 0x1234}, {511, 255, 1, -1}};
  // The variable under test sits between two that hold 7, so a write that spills into a neighbour
  // is noticed. 0x1234 is stored low byte first, as 0x34 then 0x12.
  for (const Case& c : cases) {
    for (int k = 0; k < 3; ++k)
      set_room_var(k, k == 1 ? c.value : 7);
    EXPECT_EQ(call(call::sam_x628_SaveRoomVarsToBytes.address), 2);
    EXPECT_EQ(static_cast<uint8_t>(game_save(rdram).save_bytes(266).get()), c.lo) << c.value;
    EXPECT_EQ(static_cast<uint8_t>(game_save(rdram).save_bytes(267).get()), c.hi) << c.value;
    EXPECT_EQ(game_save(rdram).save_bytes(264), 7);
    // Cleared so that the values read below can come only from the saved bytes.
    for (int k = 0; k < 3; ++k)
      set_room_var(k, 0);
    EXPECT_EQ(call(call::sam_x628_LoadRoomVarsFromBytes.address), 2);
    EXPECT_EQ(room_var(1), c.back) << c.value;
    EXPECT_EQ(room_var(0), 7);
    EXPECT_EQ(room_var(2), 7);
  }
}

TEST_F(SamRooms, TheOneCallFunctions) {
  room(kSamX628Section.value);
  // A negative value shows that the sign survives the widening to a 32-bit script word.
  ItemEntity(rdram, kItem).item_id() = -321;
  EXPECT_EQ(call(call::sam_x628_ReadItemEntityValue.address, true, {3}), 2);
  EXPECT_EQ(script.localWords(0), -321);
  EXPECT_EQ(call(call::sam_x628_MakeNumberList.address), 2);
  EXPECT_EQ(script.localWords(0), static_cast<int32_t>(kBlock));
  for (int k : {0, 1, 90})
    EXPECT_EQ(guest::load<int32_t>(rdram, kBlock + 4 * static_cast<addr_t>(k)), 128 + k);
  EXPECT_EQ(guest::load<int32_t>(rdram, kBlock + 4 * 91), 0);

  room(kSam03Section.value);
  npc.pos().x() = 10.0f;
  npc.pos().z() = 10.0f;
  // The player stands 50 further along +z, opposite to heading 0, hence 180.
  player.pos_x() = 10.0f;
  player.pos_z() = 60.0f;
  EXPECT_EQ(call(call::sam_03_GetNpc0AngleToPlayer.address), 2);
  EXPECT_EQ(calls[0], "npc 0");
  EXPECT_EQ(script.localWords(0), 180);

  room(kSam08Section.value);
  EXPECT_EQ(call(call::sam_08_PlaceLoopSound.address, true, {-40, 12, 300}), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"loop 8000006C 0 -40.0 12.0 300.0"});
  EXPECT_EQ(call(call::sam_08_StartVibration.address, true, {3, 20}), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"vibrate 3 20"});

  room(kSam10Section.value);
  player.pos_x() = 0.0f;
  player.pos_z() = 0.0f;
  // With the player at the origin the points equal the offsets themselves.
  EXPECT_EQ(call(call::sam_10_GetPointsBesidePlayer.address), 2);
  // 100 at yaw 310: (100 sin 310, -100 cos 310) = (-76.6, -64.3); at 130 the opposite.
  EXPECT_EQ(script.localWords(0), -76);
  EXPECT_EQ(script.localWords(1), -64);
  EXPECT_EQ(script.localWords(2), 76);
  EXPECT_EQ(script.localWords(3), 64);

  room(kSamX621Section.value);
  EXPECT_EQ(call(call::sam_x621_NoOp.address), 2);
  room(kSam06Section.value);
  EXPECT_EQ(call(call::sam_06_NoOp.address), 2);
}

}  // namespace
}  // namespace sam_room_functions_test
}  // namespace game

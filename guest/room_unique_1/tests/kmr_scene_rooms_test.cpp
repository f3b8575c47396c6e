// The four small kmr rooms with each room brought in: the inits, the picture's load and
// its strips, the banner's slide by frame, the confirmation's buttons, the leave and the
// save at another map, and the effect's random colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "calls/system_library.h"
#include "data/room_unique_1.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "room_test.h"
#include "room_unique_1/kmr_scene_rooms.h"
#include "system_library/string_lz.h"

namespace game {
namespace kmr_scene_rooms_test {
namespace {

using namespace game::testing;

// The replacements hand out these fixed guest addresses, so a logged call or a stored pointer can
// be compared with an exact word.
constexpr addr_t kStatus = 0x80322000, kPacked = 0x80350000, kBuffer = 0x80360000, kEffect = 0x80323000;
// Shared by the replacements and the tests at file level, so it outlives a test; SetUp empties it.
// Comparing the whole vector checks the order of the calls and that no extra logged call was made.
std::vector<std::string> calls;
void note(const std::string& s) { calls.push_back(s); }
// Upper case without a prefix, the form the expected strings use: 0x802407D0 becomes "802407D0".
std::string hex(uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "%X", v);
  return t;
}

// Reports 0x9000 through the size pointer. The picture test then expects "alloc 9000", which shows
// that the size reached the allocation.
addr_t read_asset(guest::Rdram rdram, addr_t name, addr_t size) {
  note("read " + hex(name));
  guest::store<uint32_t>(rdram, size, 0x9000);
  return kPacked;
}
addr_t alloc(guest::Rdram, uint32_t size) {
  note("alloc " + hex(size));
  return kBuffer;
}
// Leaves 0x20 in the first word of the buffer, matching the pixel pointer the picture test
// expects, kBuffer + 0x20.
void decode(guest::Rdram rdram, LzAssetHeader asset, addr_t to) {
  note("decode " + hex(asset.address()) + " " + hex(to));
  guest::store<uint32_t>(rdram, to, 0x20);
}
int32_t heap_free(guest::Rdram, addr_t block) {
  note("free " + hex(block));
  return 0;
}
int32_t front_hook(guest::Rdram, addr_t update, addr_t draw) {
  note("hook " + hex(update) + " " + hex(draw));
  return 3;
}
// The floats are cut to whole numbers for the log. The data pointer has to be set here, because
// the slide writes its positions through it and the test reads them back at kEffect + 0x100.
addr_t banner(guest::Rdram rdram, int32_t variant, float x, float y, float z, float scale, int32_t word) {
  note("banner " + std::to_string(variant) + " " + std::to_string(static_cast<int>(x)) + " " +
       std::to_string(static_cast<int>(y)) + " " + std::to_string(static_cast<int>(z)) + " " +
       std::to_string(static_cast<int>(scale)) + " " + std::to_string(word));
  EffectObject(rdram, kEffect).data() = kEffect + 0x100;
  return kEffect;
}
void stage_target(guest::Rdram, float v) { note("stage " + std::to_string(static_cast<int>(v))); }
void transition(guest::Rdram, int32_t kind) { note("transition " + std::to_string(kind)); }
// Advances a 16-bit progress in place and reports the end at 3. The upper half of the result is
// set on the unfinished calls too, so a caller that tested the whole word would stop on the first
// one.
int32_t exit_step(guest::Rdram rdram, addr_t progress) {
  const auto p = static_cast<uint16_t>(guest::load<uint16_t>(rdram, progress) + 1);
  guest::store<uint16_t>(rdram, progress, p);
  return p >= 3 ? 0x10000 | 1 : 0x10000;  // only the low half tells
}
void mode(guest::Rdram, int16_t id) { note("mode " + std::to_string(id)); }
// Gives area 5 and room 7 for whatever name it gets; both differ from the place the save test
// starts at, so the two can be told apart in the log.
int32_t find_map(guest::Rdram rdram, addr_t name, addr_t area, addr_t room) {
  note("find " + hex(name));
  guest::store<int16_t>(rdram, area, 5);
  guest::store<int16_t>(rdram, room, 7);
  return 1;
}
// Reads the status during the call, so the log holds the place a save made at that moment would
// record, even if the caller puts the old one back afterwards.
int32_t save(guest::Rdram rdram, int32_t slot) {
  const GameStatusRecord s = game_status(rdram);
  note("save " + std::to_string(slot) + " at " + std::to_string(s.area()) + " " + std::to_string(s.room()) + " " +
       std::to_string(s.entry()));
  return 1;
}

// Routes the rooms' outside calls into the logging functions above. No room is brought in here:
// each test picks its section and must do that before it calls the room's functions or touches its
// data.
class KmrSmallRooms : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    calls.clear();
    // The status record is reached through this pointer, so it must be set before status() or the
    // save replacement is used.
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    // A replacement is keyed by the guest address of the function, so a call to that address lands
    // in the function above.
    replace_function(call::read_asset_from_archive.address, &guest::entry<&read_asset>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::decode_lz_asset.address, &guest::entry<&decode>);
    replace_function(call::general_heap_free.address, &guest::entry<&heap_free>);
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&front_hook>);
    replace_function(effects::spawn_chapter_change.address, &guest::entry<&banner>);
    replace_function(call::stage_fx_set_target_a.address, &guest::entry<&stage_target>);
    replace_function(call::choose_map_transition.address, &guest::entry<&transition>);
    replace_function(call::update_exit_map_screen_overlay.address, &guest::entry<&exit_step>);
    replace_function(call::switch_game_mode.address, &guest::entry<&mode>);
    replace_function(call::find_map_indices_by_name.address, &guest::entry<&find_map>);
    replace_function(call::write_game_save.address, &guest::entry<&save>);
  }
  // Builds a view over guest memory, not a copy, so assigning to its fields changes what the room
  // code reads.
  GameStatusRecord status() const { return game_status(rdram); }
};

TEST_F(KmrSmallRooms, TheInitsTellTheLoaderToSkipTheRoomsOwnGeometry) {
  // Each section is paired with its own init, since an init can be called by address only once its
  // room is resident.
  for (const auto& [section, init] : {std::pair{kKmrS350Section.value, call::kmr_s350_init.address},
                                      std::pair{kKmrS351Section.value, call::kmr_s351_init.address},
                                      std::pair{kKmrS353Section.value, call::kmr_s353_init.address}}) {
    bring_in_field_room(section);
    EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, init), 1) << section;
  }
}

TEST_F(KmrSmallRooms, ThePictureIsDecodedAndDrawnIn56StripsOfTwoLines) {
  bring_in_field_room(kKmrS350Section.value);
  // The flag marks the first call of a script step. Judging by these tests, a step returns 0 while
  // it has more to do and 2 when it is done.
  EXPECT_EQ(run_native(call::kmr_s350_LoadPicture.address, true), 2);
  // The order matters: the packed asset is freed after the decode has read it, and the decoded
  // buffer is not freed, because the drawing reads from it later.
  EXPECT_EQ(calls, (std::vector<std::string>{"read 802407D0", "alloc 9000", "decode 80350000 80360000", "free 80350000",
                                             "hook 0 80240010"}));
  EXPECT_EQ(data::kmr_s350_picture_buffer(rdram), kBuffer);
  EXPECT_EQ(data::kmr_s350_picture_pixels(rdram), kBuffer + 0x20);

  // Only the low byte may reach the primitive colour, where 0xAB is expected below; the higher
  // digits would show up there if they were not masked off.
  script.localWords(0) = 0x123456AB;
  EXPECT_EQ(run_native(call::kmr_s350_SetPictureAlpha.address, true), 2);
  script.localWords(0) = 10;
  EXPECT_EQ(run_native(call::kmr_s350_SetPictureTop.address, true), 2);
  guest::call_pointer<void(uint32_t)>(rdram, call::kmr_s350_draw_picture.address, 0);
  const std::vector<gbi::Command> list = commands();
  // Three setup commands, ten for each of the 56 strips and a closing sync make 564. The strips
  // cover 112 lines.
  ASSERT_EQ(list.size(), 3u + 56 * 10 + 1);
  EXPECT_EQ(list[0], (gbi::Command{0xDE000000, data::kmr_s350_strip_setup_list}));
  EXPECT_EQ(list[1], (gbi::Command{0xFA000000, 0xAB}));
  EXPECT_EQ(list[2], (gbi::Command{0xE7000000, 0}));
  // Strips 0 and 1 show the step from one strip to the next, and 55 shows that it holds to the
  // end.
  for (const uint32_t i : {0u, 1u, 55u}) {
    SCOPED_TRACE(i);
    const auto strip = list.begin() + 3 + 10 * i;
    // A strip is 200 pixels of 4 bytes on 2 lines, 0x640 bytes, so strip 1 starts at kBuffer +
    // 0x660. The width is stored less one, as 0xC7.
    EXPECT_EQ(strip[0], (gbi::Command{0xFD1800C7, kBuffer + 0x20 + 0x640 * i}));
    // Tile corners are in quarter texels: 0x31C is 4 x 199 and 0x004 is 4 x 1, which covers 200
    // texels on 2 lines.
    EXPECT_EQ(strip[3], (gbi::Command{0xF4000000, 0x0731C004}));
    // Lines 10 + 2i to 12 + 2i, x 60 to 260, in quarter pixels.
    EXPECT_EQ(strip[7], (gbi::Command{0xE4410000 | (4 * (12 + 2 * i)), 0x000F0000 | (4 * (10 + 2 * i))}));
    // 0x0400 is 1.0 with ten fraction bits, so the strip is drawn at one texel per pixel.
    EXPECT_EQ(strip[9], (gbi::Command{0xF1000000, 0x04000400}));
  }
  EXPECT_EQ(list.back(), (gbi::Command{0xE7000000, 0}));
}

TEST_F(KmrSmallRooms, TheBannersEndsSlideInByTheirPhases) {
  bring_in_field_room(kKmrS351Section.value);
  // Entry k holds 10k + 1, so every entry differs and a wrong index changes the result.
  for (int16_t k = 0; k < 20; ++k)
    data::kmr_s351_slide_offsets(rdram, k) = static_cast<int16_t>(10 * k + 1);
  struct Frame {
    int32_t n;
    float first_x, second_y;
    int32_t width;
  };
  // Variant 0 takes 9 and the offset 38: x 155 less the table while n < 20, y -252 for
  // ten frames, then 58 less the table, the width 590, then 280 plus the table.
  const Frame frames[] = {{0, 154, -252, 590}, {9, 64, -252, 590},   {10, 54, 57, 590},  {19, -36, -33, 590},
                          {20, 155, -43, 281}, {29, 155, -133, 371}, {30, 155, 58, 381}, {39, 155, 58, 471},
                          {40, 155, 58, 280},  {41, 155, 58, 280}};
  // Index of the next row to check. It moves on only when its frame comes up, so the check after
  // the loop proves that no row was passed over.
  size_t next = 0;
  for (int32_t n = 0; n <= 41; ++n) {
    // Only frame 0 is a first call. The result stays 0 through frame 41, even though the movement
    // has settled by frame 40.
    EXPECT_EQ(run_native(call::kmr_s351_SlideBanner.address, n == 0), 0);
    if (next < std::size(frames) && frames[next].n == n) {
      SCOPED_TRACE(n);
      const addr_t d = kEffect + 0x100;
      EXPECT_EQ(guest::load<float>(rdram, d + 0x04), frames[next].first_x);
      EXPECT_EQ(guest::load<float>(rdram, d + 0x08), 58.0f);
      EXPECT_EQ(guest::load<float>(rdram, d + 0x10), 155.0f);
      // The second end uses the table ten frames late and the width twenty frames late. At n = 20
      // the entries are 58 - 101 = -43 and 280 + 1 = 281.
      EXPECT_EQ(guest::load<float>(rdram, d + 0x14), frames[next].second_y);
      EXPECT_EQ(guest::load<int32_t>(rdram, d + 0x40), frames[next].width);
      EXPECT_EQ(guest::load<int32_t>(rdram, d + 0x44), 90);
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(frames));
  // One spawn in 42 calls: the banner is made on the first call and later calls just move it.
  EXPECT_EQ(calls, (std::vector<std::string>{"stage 1", "banner 9 100 100 0 1 0"}));
  EXPECT_EQ(data::kmr_s351_frames(rdram), 42);
  // A variant of its own keeps the offset 0.
  calls.clear();
  script.localWords(0) = 3;
  // The first-call flag restarts the count, which stood at 42; the position checked below uses
  // table entry 0 again.
  run_native(call::kmr_s351_SlideBanner.address, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"stage 1", "banner 3 100 100 0 1 0"}));
  // Without the offset 38 the base is 155 - 38 = 117, and entry 0 takes 1 off. The address is the
  // x field at data + 4.
  EXPECT_EQ(guest::load<float>(rdram, kEffect + 0x104), 117.0f - 1.0f);
}

TEST_F(KmrSmallRooms, TheConfirmationTakesAOrStartAndStartSetsLocal0) {
  bring_in_field_room(kKmrS351Section.value);
  struct Case {
    uint32_t pressed;
    int32_t status, local;
  };
  // Bits 0x8000 and 0x1000 both end the wait, while 0x4000 does not. Local 0 becomes -1 whenever
  // 0x8000 is among the bits, also together with 0x1000; with 0x1000 alone it keeps its 5.
  for (const Case& c :
       {Case{0, 0, 5}, Case{0x4000, 0, 5}, Case{0x1000, 2, 5}, Case{0x8000, 2, -1}, Case{0x9000, 2, -1}}) {
    SCOPED_TRACE(c.pressed);
    status().buttons_pressed(0) = c.pressed;
    // Set again for each case, because an earlier one may have left -1 here.
    script.localWords(0) = 5;
    EXPECT_EQ(run_native(call::kmr_s351_WaitConfirm.address, true), c.status);
    EXPECT_EQ(script.localWords(0), c.local);
  }
}

TEST_F(KmrSmallRooms, LeavingRunsTheExitOverlayThenSwitchesTheMode) {
  bring_in_field_room(kKmrS353Section.value);
  // The upper half starts as rubbish, and the whole word must read 1 after the first call, so that
  // call has to clear it before the overlay counts.
  script.scratch(1) = 0xFFFF0000;  // the progress starts over
  EXPECT_EQ(run_native(call::kmr_s353_LeaveRoom.address, true), 0);
  EXPECT_EQ(script.scratch(1), 1u);
  EXPECT_EQ(run_native(call::kmr_s353_LeaveRoom.address, false), 0);
  EXPECT_EQ(script.scratch(1), 2u);
  // The third step brings the progress to 3, the low half of the overlay's result becomes 1, and
  // the mode is switched in this same call.
  EXPECT_EQ(run_native(call::kmr_s353_LeaveRoom.address, false), 2);
  // The transition is chosen once, on the first call, and the mode switch comes last.
  EXPECT_EQ(calls, (std::vector<std::string>{"transition 4", "mode 0"}));
}

TEST_F(KmrSmallRooms, TheSaveIsMadeAtTheNamedMapAndThePlaceKept) {
  bring_in_field_room(kKmrS353Section.value);
  status().area() = 1, status().room() = 2, status().entry() = 3, status().save_slot() = 2;
  EXPECT_EQ(run_native(call::kmr_s353_SaveAtMap.address, true), 2);
  // Area 5 and room 7 come from the lookup; entry 4 is set by the function itself, as the status
  // held 3. The slot is the status's own, 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"find 80240480", "save 2 at 5 7 4"}));
  // The borrowed place must be undone after the save, or the game would carry on with the other
  // map's indices.
  EXPECT_EQ(status().area(), 1);
  EXPECT_EQ(status().room(), 2);
  EXPECT_EQ(status().entry(), 3);
}

TEST_F(KmrSmallRooms, TheEffectsColoursAreABaseWithinOneChannelsRangeAndTwoBoosts) {
  bring_in_field_room(kKmrS354Section.value);
  // No spawn happens in this test, so the data pointer has to be set by hand before the function
  // follows it.
  EffectObject(rdram, kEffect).data() = kEffect + 0x100;
  // Answers are used in order: three for the base colour, then three boosts for each of the two
  // colours.
  randoms.answers = {200, 40, 10, 100, 0, 127, 50, 20, 1};
  words({static_cast<int32_t>(kEffect)});
  EXPECT_EQ(run_native(call::kmr_s354_RandomEffectColors.address, true), 2);
  // Base (200, 40, 10), the draws 255, 255 - 200 and 255 - 240; boosts capped at 255.
  EXPECT_EQ(randoms.asked, (std::vector<int32_t>{255, 55, 15, 128, 128, 128, 128, 128, 128}));
  // The first colour is 200 + 100 capped to 255, 40 + 0 and 10 + 127; the second is 200 + 50, 40 +
  // 20 and 10 + 1.
  const int32_t expected[] = {255, 40, 137, 250, 60, 11};
  // The two colours are not adjacent: the word at 0x30 lies between them and is not checked.
  const uint32_t at[] = {0x24, 0x28, 0x2C, 0x34, 0x38, 0x3C};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(guest::load<int32_t>(rdram, kEffect + 0x100 + at[i]), expected[i]) << i;
}

}  // namespace
}  // namespace kmr_scene_rooms_test
}  // namespace game

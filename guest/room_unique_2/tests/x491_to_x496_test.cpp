// Rooms x491 to x496 through the lookup, each with its room resident: the entity, the
// shadows, the tints, the cartridge loads, the image table, the overlay and the
// vibration are recorded by stand-ins; the player, the partner and the NPC are the
// game's records; values worked out by hand from each function's rule.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "data/script_interpreter.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/message_draw.h"
#include "player_movement/player_actions.h"
#include "room_unique_2/x491_to_x496.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace x491_to_x496_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kEntities = 0x80330000, kNpc = 0x80334000;
constexpr addr_t kStatus = 0x80335000;

std::vector<std::string> log;
std::string text(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
// Also called by a test directly, to read back the same record the native was given for that id.
Entity lookup(guest::Rdram rdram, int32_t id) { return Entity(rdram, kEntities + 0x100u * static_cast<uint32_t>(id)); }
int32_t shadow(guest::Rdram, int32_t kind, float x, float y, float z) {
  log.push_back(text("shadow %d %g %g %g", kind, x, y, z));
  return 9;
}
// The parameters are single bytes, so the log shows what is left after a full argument word has
// been narrowed.
void tint(guest::Rdram, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) {
  log.push_back(text("tint %d %d %d %d %d %d", a, b, c, d, e, f));
}
uint32_t rom(guest::Rdram, uint32_t start, uint32_t end, addr_t to) {
  log.push_back(text("rom %X %X %08X", start, end, to));
  return end - start;
}
void image_table(guest::Rdram, addr_t table) { log.push_back(text("images %08X", table)); }
void rgb(guest::Rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  log.push_back(text("rgb %d %d %d %d", which, r, g, b));
}
void front(guest::Rdram, int32_t type, float amount) { log.push_back(text("front %d %g", type, amount)); }
void vibrate(guest::Rdram, int32_t strength, int32_t frames) { log.push_back(text("rumble %d %d", strength, frames)); }
// Returns the same record for whatever id is asked, so the log entry is the only sign of which NPC
// was wanted and how many times.
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  log.push_back(text("npc %d", id));
  return NpcRecord(rdram, kNpc);
}

class X491ToX496 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    // Must be set before a test stores a ContextWords variable, which is reached through this
    // pointer.
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    game_status.pointer(rdram) = kStatus;
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    replace_function(call::entity_lookup.address, &guest::entry<&lookup>);
    replace_function(call::create_shadow_type.address, &guest::entry<&shadow>);
    replace_function(call::set_model_tint_color_b.address, &guest::entry<&tint>);
    replace_function(call::load_rom_range.address, &guest::entry<&rom>);
    replace_function(call::msg_use_image_table.address, &guest::entry<&image_table>);
    replace_function(call::screen_overlay_set_rgb.address, &guest::entry<&rgb>);
    replace_function(call::screen_overlay_set_front.address, &guest::entry<&front>);
    replace_function(call::request_vibration.address, &guest::entry<&vibrate>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_npc>);
    log.clear();
    script.argPointer() = kArgs;
  }
  void resident(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  // Words go to consecutive 4-byte slots from kArgs. With an empty list the slots keep what an
  // earlier call wrote, so natives called that way should not depend on them.
  int32_t run_native(addr_t native, std::initializer_list<int32_t> words = {}, bool initial = true) {
    addr_t a = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, a, w);
      a += 4;
    }
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const PlayerRecord player = player_record(rdram);
};

TEST_F(X491ToX496, X491PlacesAndTurnsTheEntityOfRoomVariableZero) {
  resident(kX491Section);
  // Context variable 0 holds the entity id, 3 here. Both natives read it from there, as neither
  // gets an id among its arguments.
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::ContextWords, 0).word, 3);
  // The y angle is passed as a reference to local word 1, which shows that arguments are evaluated
  // here; the literal 370 beside it arrives without being wrapped to 10.
  script.localWords(1) = -90;
  EXPECT_EQ(run_native(call::x491_SetEntityRotation.address,
                       {10, ScriptArgWord::variable(VarSpace::LocalWords, 1).word, 370}),
            2);
  EXPECT_EQ(run_native(call::x491_SetEntityPosition.address, {-5, 6, 7}), 2);
  const Entity e = lookup(rdram, 3);
  EXPECT_EQ(e.rotation().x(), 10.0f);
  EXPECT_EQ(e.rotation().y(), -90.0f);
  EXPECT_EQ(e.rotation().z(), 370.0f);
  EXPECT_EQ(e.pos().x(), -5.0f);
  EXPECT_EQ(e.pos().y(), 6.0f);
  EXPECT_EQ(e.pos().z(), 7.0f);
}

TEST_F(X491ToX496, X492CatchesAFallingPlayerWithinFourteenOfItsSpots) {
  resident(kX492Section);
  EXPECT_EQ(run_native(call::x492_CreateShadowA.address), 2);
  EXPECT_EQ(run_native(call::x492_CreateShadowB.address), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"shadow 0 50 115 -34", "shadow 0 680 240 -35"}));
  struct Case {
    const char* name;
    addr_t native;
    int8_t action;
    float x, y, z;
    bool caught;
    // The spot is read only for rows that are caught; the others compare with the starting
    // position.
    float spot_x, spot_y, spot_z;
  };
  // The test is made on each axis by itself and 14 is still inside. The second row is 14 off in
  // both y and z, nearly 20 in a straight line, and is caught all the same. The spots lie 35 above
  // the heights given to the two shadows.
  const Case cases[] = {
      {"A, 14 off in x", call::x492_SnapPlayerToSpotA.address, kActionFalling, 64.0f, 150.0f, -34.0f, true, 50, 150, -34},
      {"A, 14 off in y", call::x492_SnapPlayerToSpotA.address, kActionFalling, 50.0f, 136.0f, -20.0f, true, 50, 150, -34},
      {"A, 14.01 off", call::x492_SnapPlayerToSpotA.address, kActionFalling, 50.0f, 164.01f, -34.0f, false, 0, 0, 0},
      {"A, not falling", call::x492_SnapPlayerToSpotA.address, kActionJumping, 50.0f, 150.0f, -34.0f, false, 0, 0, 0},
      {"B", call::x492_SnapPlayerToSpotB.address, kActionFalling, 690.0f, 280.0f, -40.0f, true, 680, 275, -35},
      {"B at A", call::x492_SnapPlayerToSpotB.address, kActionFalling, 50.0f, 150.0f, -34.0f, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Everything is set again for each row, because a catch overwrites the position and speed.
    player.action_state() = c.action;
    player.pos_x() = c.x, player.pos_y() = c.y, player.pos_z() = c.z;
    player.speed() = 3.0f;
    // Without a catch the status is 0 and nothing on the player changes, so the native can be
    // called again until the fall reaches the spot.
    EXPECT_EQ(run_native(c.native), c.caught ? 2 : 0) << c.name;
    EXPECT_EQ(player.pos_x(), c.caught ? c.spot_x : c.x) << c.name;
    EXPECT_EQ(player.pos_y(), c.caught ? c.spot_y : c.y) << c.name;
    EXPECT_EQ(player.pos_z(), c.caught ? c.spot_z : c.z) << c.name;
    EXPECT_EQ(player.speed(), c.caught ? 0.0f : 3.0f) << c.name;
  }
}

TEST_F(X491ToX496, X493TintsByRawWordsAndLoadsItsPicture) {
  resident(kX493Section);
  // A variable's word is not resolved: its low byte is what passes.
  EXPECT_EQ(run_native(call::x493_SetTintColours.address,
                       {0x1FF, 0, 128, ScriptArgWord::variable(VarSpace::LocalWords, 0).word, 7, -1}),
            2);
  // Taken from the encoding at run time so the test does not fix its value. The other arguments
  // show the same narrowing: 0x1FF and -1 both leave 255.
  const uint8_t var_low = static_cast<uint8_t>(ScriptArgWord::variable(VarSpace::LocalWords, 0).word);
  EXPECT_EQ(log, std::vector<std::string>{text("tint 255 0 128 %d 7 255", var_low)});
  log.clear();
  EXPECT_EQ(run_native(call::x493_LoadMessageImage.address), 2);
  // The first range is 0x3D86 = 15750 bytes, which is 150 x 105 at one byte a texel. The second is
  // 0x200 bytes, room for 256 colours of 16 bits. Both are loaded before the table is put to use.
  EXPECT_EQ(log, (std::vector<std::string>{"rom 1164B8 11A23E 802437C0", "rom 11A240 11A440 80247548",
                                           "images 80247750"}));
  const MessageImageEntry entry(rdram, data::x493_message_image_table);
  EXPECT_EQ(entry.raster(), 0x802437C0u);
  EXPECT_EQ(entry.palette(), 0x80247548u);
  EXPECT_EQ(entry.width(), 150);
  EXPECT_EQ(entry.height(), 105);
  EXPECT_EQ(entry.format(), 2u);
  EXPECT_EQ(entry.texel_size(), 1u);
}

// Delay 0 for NPC 2: trunc(1.5 sin(18 k)) for k = 0, 1, ...: 0, 0, 0, 1 (sin 54 x 1.5 =
// 1.21), 1, 1, 1, 1, 0, 0, 0 (sin 180), 0, 0, -1 ... repeating every 20 calls. NPC 3
// waits its 2 frames first.
TEST_F(X491ToX496, X495BobsItsOwnerAfterItsDelay) {
  resident(kX495Section);
  // The delays are 16-bit values indexed from NPC 2, so byte offset 2 is the entry for NPC 3.
  guest::store<int16_t>(rdram, data::x495_bob_delays, 0);
  guest::store<int16_t>(rdram, data::x495_bob_delays + 2, 2);
  // Truncation is toward zero, so the flat stretch at 0 is longer than the zero crossing: at 216
  // degrees -0.88 gives 0, at 234 degrees -1.21 gives -1. The last two entries check the wrap
  // after 20 calls.
  const int8_t want[] = {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0};
  const NpcRecord npc(rdram, kNpc);
  script.ownerNpcId() = 2;
  for (int k = 0; k < 22; ++k) {
    // 9 can never come out of the bob, so a call that fails to write the offset is noticed.
    npc.draw_offset_y() = 9;
    EXPECT_EQ(run_native(call::x495_BobOwnerNpc.address, {}, k == 0), 0);
    EXPECT_EQ(npc.draw_offset_y(), want[k]) << k;
  }
  // One entry for 22 calls: the NPC is looked up on the initial call only and remembered
  // afterwards.
  EXPECT_EQ(log, std::vector<std::string>{"npc 2"});
  script.ownerNpcId() = 3;
  for (int k = 0; k < 3; ++k) {
    npc.draw_offset_y() = 9;
    run_native(call::x495_BobOwnerNpc.address, {}, k == 0);
    // During the delay the offset is left alone, so the 9 stays. The third call starts the wave at
    // sine 0.
    EXPECT_EQ(npc.draw_offset_y(), k < 2 ? 9 : 0) << k;
  }
}

TEST_F(X491ToX496, X496SwapsThePartnerFlashesAndRumbles) {
  resident(kX496Section);
  game_status(rdram).character_flags() = 0x2;
  player_stats(rdram).current_partner() = 4;
  EXPECT_EQ(run_native(call::x496_SwapPartnerTo11.address), 2);
  // The old partner's number is left in local word 0, where the script can find it to change back.
  EXPECT_EQ(script.localWords(0), 4);
  EXPECT_EQ(player_stats(rdram).current_partner(), 11);
  // Bit 0x1 is added and the 0x2 that was already there is kept.
  EXPECT_EQ(game_status(rdram).character_flags(), 0x3);

  // The level climbs by 64 and is held at 255 on the fifth call, where 256 would be due. It then
  // falls from 255 by 64, and the last step, which would be -1, is held at 0. The colour is sent
  // again before each level.
  std::vector<std::string> want;
  for (const int level : {0, 64, 128, 192, 255, 255, 191, 127, 63, 0})
    want.insert(want.end(), {"rgb 0 208 208 208", text("front 1 %d", level)});
  std::vector<int32_t> results;
  for (int k = 0; k < 10; ++k)
    results.push_back(run_native(call::x496_FlashScreen.address, {}, k == 0));
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(log, want);

  // Strength 2.5: s = 5, 5 / 10 x 256 = 128; strength 7: s = 14, limited to 10: 256,
  // whose low byte is 0.
  struct Case {
    int32_t frames;
    float strength;
    std::string request;
    // -1 marks a row whose end is not checked; the loop below gives up after five calls.
    int calls;
  };
  // The requested length is twice the frame count cut to 16 bits: 0x10002 doubled is 0x20004,
  // which leaves 4. In that row s = 2, and 2 / 10 x 256 = 51.2 gives 51.
  const Case cases[] = {{1, 2.5f, "rumble 128 2", 1}, {3, 7.0f, "rumble 0 6", 3}, {0x10002, 1.0f, "rumble 51 4", -1}};
  for (const Case& c : cases) {
    log.clear();
    int calls = 0;
    int32_t status = 0;
    for (; status == 0 && calls < 5; ++calls)
      status = run_native(call::x496_Rumble.address, {c.frames, ScriptArgWord::encode(c.strength)}, calls == 0);
    // A single entry even for the row that takes three calls: the request is made once and the
    // remaining calls only wait.
    EXPECT_EQ(log, std::vector<std::string>{c.request}) << c.frames;
    if (c.calls > 0) {
      // This native ends with 1, not the 2 that the others in these tests return.
      EXPECT_EQ(status, 1) << c.frames;
      EXPECT_EQ(calls, c.calls) << c.frames;
    }
  }
}

}  // namespace
}  // namespace x491_to_x496_test
}  // namespace game

// The six kkj rooms' own functions, each with its room resident: the item menu against
// stand-in flags, heap and menu, with the options and the result worked out from the
// flags by hand; the small functions by tables of cases.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/player_record.h"
#include "game_data/popup_menu.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace kkj_x508_x517_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kMenu = 0x80321000, kEffect = 0x80322000,
                 kEffectData = 0x80322100, kList = 0x80323000, kStatus = 0x80324000;

struct Menu {
  std::map<int32_t, int32_t> flags;
  std::vector<std::string> calls;
};
Menu world;
// A word that is not in the map reads as 0, so a test lists just the flags that are set.
int32_t resolve(guest::Rdram, ScriptInstance, int32_t word) {
  const auto w = world.flags.find(word);
  return w == world.flags.end() ? 0 : w->second;
}
// Logs the write and leaves the map alone, so a flag marked by the menu is visible in the call log
// but does not read back as set.
int32_t store(guest::Rdram, ScriptInstance, int32_t word, int32_t value) {
  world.calls.push_back("store " + std::to_string(word) + " " + std::to_string(value));
  return value;
}
// Hands out the same block for any request, which lets the fixture's menu record look straight at
// what the native wrote.
addr_t alloc(guest::Rdram, uint32_t size) {
  world.calls.push_back("alloc " + std::to_string(size));
  return kMenu;
}
// A wrong address is logged differently, so freeing anything but the menu block breaks the
// comparison of calls.
int32_t release(guest::Rdram, addr_t block) {
  world.calls.push_back(block == kMenu ? "free menu" : "free ?");
  return 0;
}
void open(guest::Rdram, PopupMenuRecord) { world.calls.push_back("open"); }
void hide(guest::Rdram) { world.calls.push_back("hide"); }
void menu_free(guest::Rdram) { world.calls.push_back("menu free"); }

// Host models of the trigonometry (the game's tables are cartridge data).
constexpr double kDegree = 3.14159265358979323846 / 180.0;
float host_sine(guest::Rdram, float degrees) { return static_cast<float>(std::sin(degrees * kDegree)); }
float host_cosine(guest::Rdram, float degrees) { return static_cast<float>(std::cos(degrees * kDegree)); }
float host_distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  return static_cast<float>(std::hypot(x2 - x1, z2 - z1));
}
// Heading 0 points towards negative z and 90 towards positive x, hence the negated z difference.
// atan2 gives -180 to 180, and negative results are moved up by 360: a point due west comes out as
// 270, not -90.
float host_heading(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double h = std::atan2(x2 - x1, -(z2 - z1)) / kDegree;
  return static_cast<float>(h < 0 ? h + 360.0 : h);
}

// Builds the script word for a save flag: flag 484 becomes -129999516, the number that the menu
// test expects in local 1.
constexpr int32_t save_flag(int32_t n) { return -130000000 + n; }

class KkjShopRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    world = Menu{};
    script.argPointer() = kArgs;
    game_status.pointer(rdram) = kStatus;
  }
  // Has to stay void for ASSERT_TRUE, and comes before a test writes the room's own data.
  void bring_in(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  int32_t run_native(addr_t address, bool initial) {
    return testing::call_room_native(rdram, address, script, initial);
  }
  // Lays the words out one after another, 4 bytes apart, from the address that the script's
  // argument pointer holds.
  void args(std::initializer_list<int32_t> words) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
  }
  const ScriptInstance script{rdram, kScript};
};

// Gives the five offered items distinct numbers for name, description and icon, so that a swapped
// field or a wrong index cannot match by chance.
class KkjX508Menu : public KkjShopRooms {
 protected:
  void SetUp() override {
    KkjShopRooms::SetUp();
    bring_in(kKkjX508Section);
    using recomp::overlays::replace_function;
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::game_free.address, &guest::entry<&release>);
    replace_function(call::popup_menu_open.address, &guest::entry<&open>);
    replace_function(call::hide_popup_menu.address, &guest::entry<&hide>);
    replace_function(call::popup_menu_free.address, &guest::entry<&menu_free>);
    // Items 0x80 + i, icon 10 + i, messages 0x100 + i and 0x200 + i.
    for (int32_t i = 0; i < 5; ++i) {
      data::kkj_x508_offer_items(rdram, i) = 0x80 + i;
      const ItemRecord item = item_record(rdram, 0x80 + i);
      item.name_msg() = 0x100 + i;
      item.icon() = static_cast<int16_t>(10 + i);
      item.battle_desc_msg() = 0x200 + i;
      // The icon script is reached in two steps, from the item's icon number to the icon table, so
      // item 3 leads through icon 13 to 0x80400300.
      item_icon(rdram, 10 + i).script() = 0x80400000u + 0x100u * static_cast<uint32_t>(i);
    }
  }
  const PopupMenuRecord menu{rdram, kMenu};
};

TEST_F(KkjX508Menu, ModeZeroOffersTheItemsWhoseFirstFlagAloneIsSetAndMarksTheChoice) {
  // Pairs (484 + i, 489 + i): item 0 has both, item 2 neither, items 1, 3 and 4 only the
  // first: options 0, 1, 2 are the table's 1, 3, 4.
  for (const int32_t i : {0, 1, 3, 4})
    world.flags[save_flag(484 + i)] = 1;
  world.flags[save_flag(489)] = 1;
  // Local 0 carries the mode in and the chosen item out, so it must be set again before each new
  // menu.
  script.localWords(0) = 0;
  EXPECT_EQ(run_native(call::kkj_x508_ChooseItemPopup.address, true), 0);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 816", "open"}));
  EXPECT_EQ(menu.menu_type().get(), 12);
  EXPECT_EQ(menu.entry_count().get(), 3);
  EXPECT_EQ(script.localWords(10).get(), 0);
  // Locals 1 and 2 receive the first word of each flag range, those of flags 484 and 489.
  EXPECT_EQ(script.localWords(1).get(), -129999516);
  EXPECT_EQ(script.localWords(2).get(), -129999511);
  const int32_t offered[] = {1, 3, 4};
  for (int32_t n = 0; n < 3; ++n) {
    const int32_t i = offered[n];
    // The entry number keeps the index in the item table, because option positions close up over
    // the items left out: option 1 is table entry 3.
    EXPECT_EQ(menu.entry_numbers(n).get(), i);
    EXPECT_EQ(menu.name_msgs(n).get(), 0x100 + i);
    EXPECT_EQ(menu.desc_msgs(n).get(), 0x200 + i);
    EXPECT_EQ(menu.icon_scripts(n).get(), 0x80400000u + 0x100u * static_cast<uint32_t>(i));
    EXPECT_EQ(menu.enabled(n).get(), 1);
  }
  world.calls.clear();
  // A result of 0 means that nothing has been chosen yet, so the native keeps waiting and makes no
  // calls.
  menu.result() = 0;
  EXPECT_EQ(run_native(call::kkj_x508_ChooseItemPopup.address, false), 0);
  // Results count from 1, so 2 is option 1, whose entry number 3 leads to item 0x83 and flag 489 +
  // 3 = 492.
  menu.result() = 2;  // the second option: table index 3
  int calls = 0;
  int32_t status = 0;
  // The cap of 30 ends the loop if the native never finishes; the count check then fails instead
  // of the test hanging.
  for (; status == 0 && calls < 30; ++calls)
    status = run_native(call::kkj_x508_ChooseItemPopup.address, false);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(calls, 15);  // the seeing call, then 14 more
  EXPECT_EQ(script.localWords(0).get(), 0x83);
  // The flag word is save flag 492. The menu block is freed last, after the choice has been
  // marked.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"hide", "menu free", "store -129999508 1", "free menu"}));
}

TEST_F(KkjX508Menu, OtherModesUseTheLaterFlagsAndACancelGivesMinusOne) {
  // Flag 491 alone is set, so in mode 1 table entry 2 is offered although its first flag, 486, is
  // clear.
  world.flags[save_flag(489 + 2)] = 1;
  script.localWords(0) = 1;
  EXPECT_EQ(run_native(call::kkj_x508_ChooseItemPopup.address, true), 0);
  EXPECT_EQ(menu.menu_type().get(), 9);
  EXPECT_EQ(menu.entry_count().get(), 1);
  EXPECT_EQ(menu.entry_numbers(0).get(), 2);
  world.calls.clear();
  // 255 is the cancel result. It goes through the same 15 calls as a choice, but no flag is
  // stored.
  menu.result() = 255;
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(run_native(call::kkj_x508_ChooseItemPopup.address, false), 0);
  EXPECT_EQ(run_native(call::kkj_x508_ChooseItemPopup.address, false), 2);
  EXPECT_EQ(script.localWords(0).get(), -1);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"hide", "menu free", "free menu"}));
}

TEST_F(KkjX508Menu, NothingToOfferFinishesAtOnceWithoutAMenu) {
  // Item 0 has both flags and the others have neither, so mode 0 finds no option.
  world.flags[save_flag(484)] = 1;
  world.flags[save_flag(489)] = 1;
  script.localWords(0) = 0;
  // The status is 1 here, unlike the 2 of a finished menu. The block is allocated before the
  // options are counted, so this path must free it too, without ever opening the menu.
  EXPECT_EQ(run_native(call::kkj_x508_ChooseItemPopup.address, true), 1);
  EXPECT_EQ(script.localWords(0).get(), 0);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"alloc 816", "free menu"}));
}

TEST_F(KkjShopRooms, SetPlayerByteC4KeepsTheLowByteOfTheTruncatedFloat) {
  bring_in(kKkjX509Section);
  struct Case {
    float value;
    uint8_t byte;
  };
  // The float is cut towards zero and then reduced to a byte: 300.75 becomes 300, and 300 - 256 =
  // 44. -1.5 becomes -1, hence 0xFF, where rounding down would give 0xFE.
  const Case cases[] = {{300.75f, 44}, {-1.5f, 0xFF}, {7.9f, 7}};
  for (const Case& c : cases) {
    args({ScriptArgWord::encode(c.value)});
    EXPECT_EQ(run_native(call::kkj_x509_SetPlayerByteC4.address, true), 2);
    EXPECT_EQ(player_record(rdram).alt_idle_hold().get(), c.byte) << c.value;
    // The same byte goes into the status record as well, so the two copies must agree.
    EXPECT_EQ(game_status(rdram).second_character_look().get(), c.byte) << c.value;
  }
}

TEST_F(KkjShopRooms, DoneAndSetEffectWordsFinishAtOnce) {
  bring_in(kKkjX511Section);
  EXPECT_EQ(run_native(call::kkj_x511_Done.address, true), 2);
  bring_in(kKkjX512Section);
  // The native gets the effect's address and follows its data pointer; the three words land in
  // that block, not in the effect itself.
  EffectObject(rdram, kEffect).data() = kEffectData;
  args({static_cast<int32_t>(kEffect), 7, -8, 900});
  EXPECT_EQ(run_native(call::kkj_x512_SetEffectWords.address, true), 2);
  EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + 0x30), 7);
  EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + 0x34), -8);
  EXPECT_EQ(guest::load<int32_t>(rdram, kEffectData + 0x38), 900);
}

TEST_F(KkjShopRooms, PlacePlayerOnCircleTurnsThePointBackByTheAngle) {
  bring_in(kKkjX516Section);
  using recomp::overlays::replace_function;
  // No trigonometry tables are installed by this fixture, so the host models must be in place
  // before the native runs.
  replace_function(call::sine_degrees.address, &guest::entry<&host_sine>);
  replace_function(call::cosine_degrees.address, &guest::entry<&host_cosine>);
  replace_function(call::planar_distance.address, &guest::entry<&host_distance>);
  replace_function(call::angle_to_point.address, &guest::entry<&host_heading>);
  struct Case {
    float turn;
    int32_t x, z;
    float want_x, want_z;
  };
  // (-150, 0) lies 100 east of the centre (heading 90): turned back by 90 it is 100
  // north, (-250, -100); by 0 it stays; (-250, 50) lies south (180), back by 270 west
  // (heading -90, that is 270): (-300, 0).
  const Case cases[] = {{90.0f, -150, 0, -250.0f, -100.0f},
                        {0.0f, -150, 0, -150.0f, 0.0f},
                        {270.0f, -250, 50, -300.0f, 0.0f}};
  for (const Case& c : cases) {
    // Writes the script float encoding by hand, in steps of 1/1024 from a base of -230000000: 90
    // degrees is 92160 - 230000000 = -229907840.
    script.localWords(2) = static_cast<int32_t>(c.turn * 1024.0f) - 230000000;
    script.localWords(9) = c.x;
    script.localWords(10) = c.z;
    player_record(rdram).pos_y() = 33.0f;
    EXPECT_EQ(run_native(call::kkj_x516_PlacePlayerOnCircle.address, true), 2);
    EXPECT_NEAR(player_record(rdram).pos_x().get(), c.want_x, 0.1f) << c.turn;
    EXPECT_NEAR(player_record(rdram).pos_z().get(), c.want_z, 0.1f) << c.turn;
    // The turn is in the ground plane, so the height set beforehand must come through unchanged.
    EXPECT_EQ(player_record(rdram).pos_y().get(), 33.0f);
  }
}

TEST_F(KkjShopRooms, PrimAlphaDrawsOnlyAPositiveAlphaByItsLowByte) {
  bring_in(kKkjX516Section);
  struct Case {
    int32_t alpha;
    size_t commands;
    uint32_t prim;
  };
  // The sign is tested on the whole word, and the low byte is taken afterwards: 300 is 0x12C and
  // draws with 0x2C, which is 44.
  const Case cases[] = {{300, 2, 44}, {128, 2, 0x80}, {0, 0, 0}, {-5, 0, 0}};
  for (const Case& c : cases) {
    data::display_list_head(rdram) = kList;
    data::kkj_x516_overlay_alpha(rdram) = c.alpha;
    testing::call_room_callback(rdram, call::kkj_x516_build_prim_alpha.address);
    // The head is set back for each case, so its distance from the start, at 8 bytes a command,
    // counts what this call wrote.
    ASSERT_EQ((data::display_list_head(rdram) - kList) / 8, c.commands) << c.alpha;
    if (c.commands == 0)
      continue;
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xFC127E24u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), 0xFFFFF7FBu);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 8), 0xFA000000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 12), c.prim);
  }
}

TEST_F(KkjShopRooms, CountdownOrAFinishesWhenTheCountRunsOutOrAGoesDown) {
  bring_in(kKkjX517Section);
  struct Case {
    uint32_t pressed;
    int32_t count, left, status;
  };
  // A press finishes with 1 left in the local, whatever the count was, while a count that runs out
  // leaves 0, so the script can tell the two apart. Just the step from 1 to 0 ends it: a count of
  // 0 goes on to -1 and keeps running.
  const Case cases[] = {{0x8000, 5, 1, 2}, {0x8000 | 0x4000, -3, 1, 2}, {0x4000, 1, 0, 2},
                        {0, 3, 2, 0},      {0, 0, -1, 0},               {0, -1, -2, 0}};
  for (const Case& c : cases) {
    game_status(rdram).buttons_pressed(0) = c.pressed;
    // A is held in all the cases, so a native that looked at the held buttons would finish in the
    // last three as well.
    game_status(rdram).buttons_held(0) = 0x8000;  // held is not pressed
    script.localWords(0) = c.count;
    EXPECT_EQ(run_native(call::kkj_x517_CountdownOrA.address, false), c.status) << c.count;
    EXPECT_EQ(script.localWords(0).get(), c.left) << c.count;
  }
}

}  // namespace
}  // namespace kkj_x508_x517_test
}  // namespace game

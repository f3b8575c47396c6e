// The item reels of the mystery item (section 253) and the strange cake (section 258):
// the set-up's hook, icons and list, the spin's wrap and slowdown, the settling worked
// step by step from the rule (a quarter of the way to the icon's edge, rounded up), the
// hold and the result with its clean-up.

#include <gtest/gtest.h>

#include <vector>

#include "battle_unique/item_reels.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "data/game_data.h"
#include "game_data/item_table.h"
#include "move_overlay_fixture.h"

namespace game {
namespace item_reels_test {
namespace {

using namespace testing;

constexpr addr_t kScripts = 0x80390000;  // HUD scripts of the test's icons, 0x100 apart

class ItemReels : public MoveOverlayTest {
 protected:
  // The cake's symbol scripts and cell kinds, as its image brings them.
  void lay_out_cake(const std::vector<uint32_t>& kinds) {
    load(kStrangeCakeItemOverlay);
    for (uint32_t k = 0; k < 4; ++k)
      guest::store<uint32_t>(rdram, data::kStrangeCakeSymbolScripts + 4 * k, kScripts + 0x100 * k);
    for (size_t i = 0; i < kinds.size(); ++i)
      guest::store<uint32_t>(rdram, data::kStrangeCakeCellKinds + 4 * static_cast<addr_t>(i), kinds[i]);
  }
  // Item i of both mystery lists has icon 10 + i; icon n's script is kScripts + 0x10 n.
  void lay_out_mystery() {
    load(kMysteryItemOverlay);
    for (int32_t i = 0; i < 8; ++i) {
      guest::store<int32_t>(rdram, data::kMysteryItems + 4 * static_cast<addr_t>(i), 0x80 + i);
      guest::store<int32_t>(rdram, data::kMysteryDarkStageItems + 4 * static_cast<addr_t>(i), 0xA0 + i);
    }
    for (int32_t item : {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}) {
      const int16_t icon = static_cast<int16_t>(item);
      item_record(rdram, item).icon() = icon;
      item_icon(rdram, icon).script() = kScripts + 0x10 * static_cast<addr_t>(icon);
    }
  }
  int32_t cake(bool initial = false) {
    return call_script(call::battle_item_strange_cake_func_802A13E4_7316E4, initial);
  }
  int32_t mystery(bool initial = false) { return call_script(call::battle_item_mystery_func_802A13E4_72C994, initial); }
};

TEST_F(ItemReels, TheCakeSetsUpItsHookAndFiveSymbolsThenSpinsAndWraps) {
  lay_out_cake({3, 0, 1, 2, 1});
  randoms = {12950};
  EXPECT_EQ(cake(true), kScriptBlocked);
  const std::vector<std::string> want = {"hook_add 0 802a123c", "random 13000",       "hud_alloc 80390300",
                                         "hud_flags 40 80",     "hud_alloc 80390000", "hud_flags 41 80",
                                         "hud_alloc 80390100",  "hud_flags 42 80",    "hud_alloc 80390200",
                                         "hud_flags 43 80",     "hud_alloc 80390100", "hud_flags 44 80"};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(data::strange_cake_reel_state(rdram), 1);
  EXPECT_EQ(data::strange_cake_reel_hook(rdram), kHook);
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(guest::load<int32_t>(rdram, data::kStrangeCakeReelIcons + 4 * static_cast<addr_t>(i)), 40 + i);
  // The hook's draw function is the overlay's copy of the reel's draw.
  EXPECT_NE(recomp::overlays::find_function(0x802A123C), nullptr);
  // 12950 + 1000 is past the reel's 13000: 950.
  EXPECT_EQ(cake(), kScriptBlocked);
  EXPECT_EQ(data::strange_cake_reel_position(rdram), 950);
  EXPECT_EQ(data::strange_cake_reel_speed(rdram), 990);
}

TEST_F(ItemReels, TheSlowdownStepsChangeAtSpeeds401And101) {
  lay_out_cake({0, 0, 0, 0, 0});
  struct Case {
    int32_t speed, want;
  };
  for (const Case c : {Case{1000, 990}, {401, 391}, {400, 395}, {101, 96}, {100, 99}, {11, 10}}) {
    data::strange_cake_reel_state(rdram) = 1;
    data::strange_cake_reel_position(rdram) = 0;
    data::strange_cake_reel_speed(rdram) = c.speed;
    calls.clear();
    EXPECT_EQ(cake(), kScriptBlocked);
    EXPECT_EQ(data::strange_cake_reel_position(rdram), c.speed) << c.speed;
    EXPECT_EQ(data::strange_cake_reel_speed(rdram), c.want) << c.speed;
    EXPECT_EQ(data::strange_cake_reel_state(rdram), 1) << c.speed;
    EXPECT_TRUE(calls.empty()) << c.speed;
  }
}

// The reel stops where speed 10 drops to 9; the draw picks the way it settles.
TEST_F(ItemReels, SettlingBackOrForwardByWhereItStoppedAndTheDraw) {
  lay_out_cake({0, 0, 0, 0, 0});
  struct Case {
    int32_t stop, draw, state;
    std::vector<int32_t> settled;  // after each call until the reel is settled
  };
  const Case cases[] = {
      {38, 80, 3, {42, 45, 47, 49, 50, 51, 52, 52}},  // first half of its icon, draw 80: forward
      {38, 79, 2, {35, 32, 30, 29, 28, 27, 26, 26}},  // draw 79: back
      {40, 10, 3, {43, 46, 48, 49, 50, 51, 52, 52}},  // second half, draw below 60: forward
      {40, 60, 2, {36, 33, 31, 29, 28, 27, 26, 26}},  // draw 60: back
      {52, 90, 3, {52}},                              // on an icon's start already
  };
  for (const Case& c : cases) {
    data::strange_cake_reel_state(rdram) = 1;
    data::strange_cake_reel_position(rdram) = c.stop * 100 - 10;
    data::strange_cake_reel_speed(rdram) = 10;
    randoms = {c.draw};
    calls.clear();
    EXPECT_EQ(cake(), kScriptBlocked);
    EXPECT_EQ(calls, std::vector<std::string>{"random 100"}) << c.stop;
    EXPECT_EQ(data::strange_cake_reel_settled(rdram), c.stop);
    EXPECT_EQ(data::strange_cake_reel_state(rdram), c.state) << c.stop << " " << c.draw;
    std::vector<int32_t> seen;
    while (data::strange_cake_reel_state(rdram) != 4 && seen.size() < 20) {
      EXPECT_EQ(cake(), kScriptBlocked);
      seen.push_back(data::strange_cake_reel_settled(rdram));
      EXPECT_EQ(data::strange_cake_reel_position(rdram), seen.back() * 100);
    }
    EXPECT_EQ(seen, c.settled) << c.stop << " " << c.draw;
  }
}

TEST_F(ItemReels, SettledPastTheLastCellTheCakeGivesCellZerosKindAfterItsHold) {
  lay_out_cake({0xFFFF8001, 1, 2, 3, 2});
  data::strange_cake_reel_hook(rdram) = kHook;
  for (int32_t i = 0; i < 5; ++i)
    guest::store<int32_t>(rdram, data::kStrangeCakeReelIcons + 4 * static_cast<addr_t>(i), 60 + i);
  data::strange_cake_reel_state(rdram) = 3;
  data::strange_cake_reel_settled(rdram) = 120;
  std::vector<int32_t> seen;
  while (data::strange_cake_reel_state(rdram) != 4 && seen.size() < 20) {
    cake();
    seen.push_back(data::strange_cake_reel_settled(rdram));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{123, 125, 127, 128, 129, 130, 130}));
  // The state-4 call, then 20 held calls, then the result on the 22nd.
  int32_t n = 0, status = kScriptBlocked;
  while (status == kScriptBlocked && n < 40) {
    calls.clear();
    status = cake();
    ++n;
  }
  EXPECT_EQ(n, 22);
  EXPECT_EQ(status, kScriptDoneGoOn);
  // Cell 130 / 26 = 5 is cell 0 again: its kind's low halfword, sign-extended for the script.
  EXPECT_EQ(battle_record(rdram).selected_item(), -32767);
  EXPECT_EQ(script().localWords(0), -32767);
  EXPECT_EQ(calls, (std::vector<std::string>{"hook_remove 805", "hud_destroy 60", "hud_destroy 61", "hud_destroy 62",
                                             "hud_destroy 63", "hud_destroy 64"}));
}

TEST_F(ItemReels, AStateOutsideTheMachineDoesNothing) {
  lay_out_cake({0, 0, 0, 0, 0});
  for (const int32_t state : {6, -1}) {
    data::strange_cake_reel_state(rdram) = state;
    EXPECT_EQ(cake(), kScriptBlocked);
    EXPECT_EQ(data::strange_cake_reel_state(rdram), state);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(ItemReels, TheMysteryListFollowsTheStagesDarkness) {
  lay_out_mystery();
  struct Case {
    int8_t darkness;
    float amount;
    bool queried;
    addr_t list;
  };
  const Case cases[] = {
      {0, 255.0f, false, data::kMysteryItems},
      {1, 214.9f, true, data::kMysteryItems},
      {1, 215.0f, true, data::kMysteryDarkStageItems},
      {-1, 255.0f, false, data::kMysteryItems},
  };
  for (const Case& c : cases) {
    battle_record(rdram).darkness() = c.darkness;
    back_overlay_amount = c.amount;
    calls.clear();
    next_hud_element = kFirstHudElement;
    EXPECT_EQ(mystery(true), kScriptBlocked);
    std::vector<std::string> want = {"hook_add 0 802a123c", "random 18200"};
    if (c.queried)
      want.push_back("overlay_query 1");
    const int32_t first = c.list == data::kMysteryItems ? 0x80 : 0xA0;
    for (int32_t i = 0; i < 7; ++i) {
      want.push_back("hud_alloc " + hex(kScripts + 0x10 * static_cast<addr_t>(first + i)));
      want.push_back("hud_flags " + std::to_string(kFirstHudElement + i) + " 80");
    }
    EXPECT_EQ(calls, want) << int{c.darkness} << " " << c.amount;
    EXPECT_EQ(data::mystery_reel_items(rdram), c.list);
  }
  // The hook's draw function is this overlay's copy of the reel's draw.
  EXPECT_NE(recomp::overlays::find_function(0x802A123C), nullptr);
}

TEST_F(ItemReels, TheMysteryReelSpins211FramesFromFullSpeedAndWrapsAt18200) {
  lay_out_mystery();
  randoms = {18199};
  mystery(true);
  EXPECT_EQ(data::mystery_reel_position(rdram), 18199);
  int32_t spinning = 0;
  while (data::mystery_reel_state(rdram) == 1 && spinning < 400) {
    mystery();
    ++spinning;
    if (spinning == 1) {
      EXPECT_EQ(data::mystery_reel_position(rdram), 999);
    }
  }
  // 60 frames at -10, 60 at -5 and 91 at -1 from 1000.
  EXPECT_EQ(spinning, 211);
  EXPECT_EQ(data::mystery_reel_speed(rdram), 9);
}

TEST_F(ItemReels, SettledOnTheWrapPointTheMysteryGivesTheListsEighthItem) {
  lay_out_mystery();
  data::mystery_reel_items(rdram) = data::kMysteryItems;
  data::mystery_reel_hook(rdram) = kHook;
  data::mystery_reel_state(rdram) = 3;
  data::mystery_reel_settled(rdram) = 175;
  int32_t n = 0, status = kScriptBlocked;
  while (status == kScriptBlocked && n < 60) {
    calls.clear();
    status = mystery();
    ++n;
  }
  EXPECT_EQ(data::mystery_reel_settled(rdram), 182);
  EXPECT_EQ(battle_record(rdram).selected_item(), 0x87);
  EXPECT_EQ(script().localWords(0), 0x87);
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0], "hook_remove 805");
}

}  // namespace
}  // namespace item_reels_test
}  // namespace game

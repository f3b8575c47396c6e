// The partner page: which partners it lists, the carousel's turn by the buttons and its
// angle over frames, the move list, the portraits read from the asset archive, and the
// name and move windows.

#include <cmath>
#include <string>

#include "boot_core/heap.h"
#include "data/pause_file_menus.h"
#include "data/player_movement.h"
#include "effects_maps_testing/asset_archive_fixture.h"
#include "game_data/move_table.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_pages_fixture.h"
#include "player_movement/menu_input.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing::pause_partners_test {

using pause_pages_fixture::Call;
using pause_pages_fixture::rec;

// Slot s holds partner id s + 1; the slot's animations are 0x100 + s (idle) and 0x200 + s.
class PausePartnersTest : public pause_pages_fixture::PausePageTest {
 protected:
  // Each value encodes its own index, so a wrong slot or move shows up in the failed comparison:
  // slot 3 gets partner id 4, help 0x1D0103, first move 50, idle animation 0x103 and selected
  // animation 0x203.
  void SetUp() override {
    PausePageTest::SetUp();
    for (int32_t s = 0; s < kPausePartnerSlots; ++s) {
      data::pause_partner_ids(rdram, s) = s + 1;
      data::pause_partner_help(rdram, s) = 0x1D0100u + static_cast<uint32_t>(s);
      // Slots start ten moves apart, so the rows of two slots cannot overlap: slot 0 starts at 20
      // and slot 2 at 40, and the highest move the tests expect for slot 2 is 45.
      data::pause_partner_first_move(rdram, s) = 10 * s + 20;
      pause_partner_anims(rdram, s).idle() = 0x100u + static_cast<uint32_t>(s);
      pause_partner_anims(rdram, s).selected() = 0x200u + static_cast<uint32_t>(s);
      data::pause_partner_hud_scripts(rdram, s) = 0x80400000u + static_cast<uint32_t>(s);
    }
    // The cost follows from the move number: move 40 costs 5, move 43 costs 1 and move 45 costs 3.
    // The move list test relies on these when it writes its expected numbers as 43 % 7 and 45 % 7.
    for (int32_t m = 0; m < kMoveCount; ++m) {
      move_table(rdram, m).name_msg() = 0x1D5000u + static_cast<uint32_t>(m);
      move_table(rdram, m).help_msg() = 0x1D6000u + static_cast<uint32_t>(m);
      move_table(rdram, m).fp_cost() = static_cast<int8_t>(m % 7);
    }
    // Entries run 0, 1, 1, 2, 2 up to 8 at index 15. Every distance but zero has a step of at
    // least one degree that never exceeds the distance, so the turn ends exactly on its target
    // without overshooting.
    for (int32_t i = 0; i < 16; ++i)
      data::pause_partner_turn_steps(rdram, i) = static_cast<uint8_t>((i + 1) / 2);
    // A quarter is exact in binary, so 90 * 0.25 can be compared with 22.5 by plain equality.
    data::pause_partner_turn_fraction(rdram) = 0.25;
    // The portraits' names point at strings of the overlay's data.
    for (int32_t s = 0; s < kPausePartnerSlots; ++s) {
      // A name takes 8 bytes with its terminator, so the 16-byte spacing keeps the strings apart.
      const guest::addr_t name = kNames + 16u * static_cast<uint32_t>(s);
      guest::write_string(rdram, name, ("party_" + std::to_string(s)).c_str());
      data::pause_partner_portrait_names(rdram, s) = name;
    }
    data::pause_partner_portrait_buffers(rdram, 0) = kBuffer0;
    data::pause_partner_portrait_buffers(rdram, 1) = kBuffer1;
  }
  static constexpr guest::addr_t kNames = 0x80610000, kBuffer0 = 0x80620000, kBuffer1 = 0x80621000;

  // Recruits the slots given, each with its rank, and opens the page; the portraits are
  // not read (the cache already names every slot's).
  void open(const std::vector<std::pair<int32_t, int8_t>>& slots, int8_t current = 0, bool portraits = false) {
    // The party flags and ranks are indexed by partner id, which is one more than the slot number
    // given here.
    for (const auto& [slot, rank] : slots) {
      player_stats(rdram).partner_in_party(slot + 1) = 1;
      player_stats(rdram).partner_level(slot + 1) = rank;
    }
    // This is a partner id, not a slot or a list index. The default 0 matches none of the ids 1 to
    // 8, and the tests that use it start with list index 0 selected.
    player_stats(rdram).current_partner() = current;
    if (!portraits)
      replace_function(call::pause_partners_load_portraits.address, [](uint8_t*, recomp_context*) {});
    // Opening the page already loads the portraits, so the stub above has to be in place before
    // this call.
    call::pause_partners_init(rdram, page());
  }
  // Runs one frame of input. The tests pass A and B as pressed, and the stick, Z and R as repeat.
  void input(uint32_t pressed, uint32_t repeat) {
    buttons(pressed, repeat);
    call::pause_partners_handle_input(rdram, page());
  }
  // The list maps a list index to a slot. Only the first count entries are read, as those beyond
  // are not part of the list.
  std::vector<int32_t> slots() const {
    std::vector<int32_t> s;
    for (int32_t i = 0; i < data::pause_partner_count(rdram); ++i)
      s.push_back(data::pause_partner_slots(rdram, i));
    return s;
  }
};

TEST_F(PausePartnersTest, InitListsTheRecruitedPartnersAndSelectsTheCurrentOne) {
  open({{1, 0}, {4, 1}, {6, 2}}, 5);  // partner id 5 is slot 4
  EXPECT_EQ(slots(), (std::vector<int32_t>{1, 4, 6}));
  // The selection is an index into the list of recruited partners: slot 4 is the second of 1, 4
  // and 6, hence 1.
  EXPECT_EQ(data::pause_partner_selected(rdram), 1);
  // The page opens already turned to the selection: index 1 of three partners lies at 1 * 360 / 3
  // = 120 degrees.
  EXPECT_EQ(data::pause_partner_angle(rdram), 120.0f);
  EXPECT_EQ(data::pause_partner_focus(rdram), kPausePartnerCarousel);
  EXPECT_EQ(page().enabled(), 1);
  ASSERT_EQ(rec().sprites_made.size(), 8u);  // all eight, recruited or not
  for (int32_t s = 0; s < kPausePartnerSlots; ++s) {
    // Sprites are made in slot order with the idle animation first, and the recorder's ids run
    // from 200, so slot s owns sprite 200 + s. Later tests use this to tell which partner was
    // drawn.
    EXPECT_EQ(rec().sprites_made[static_cast<size_t>(s)],
              (Call{0x100 + s, static_cast<int32_t>(pause_partner_anims(rdram, s).address()), 0, 0}));
    EXPECT_EQ(data::pause_partner_sprites(rdram, s), 200 + s);
  }
  EXPECT_EQ(rec().hud_flags.size(), 8u);
  // The window descriptors lie 36 bytes apart, and each must carry the page's address as its draw
  // argument because the draw functions are called with it.
  for (int32_t w = 0; w < 5; ++w)
    EXPECT_EQ(WindowSetupDesc(rdram, data::kPausePartnerWindows + 36u * static_cast<uint32_t>(w)).draw_arg(),
              page().address());
  EXPECT_EQ(rec().window_setups, (std::vector<Call>{{static_cast<int32_t>(data::kPausePartnerWindows), 5, 0, 0}}));
}

TEST_F(PausePartnersTest, CleanUpDestroysTheHudElementsThenReleasesEverySprite) {
  open({{1, 0}, {4, 1}}, 2);
  // Both logs are emptied after opening, so the comparisons below see the cleanup's calls alone.
  rec().huds_destroyed.clear();
  rec().sprites_released.clear();
  pause_partners_cleanup(rdram, page());
  std::vector<Call> huds, sprites;
  for (int32_t i = 0; i < kPausePartnerSlots; ++i) {
    // The handles are read after the cleanup has run, so the test also depends on the cleanup
    // leaving them in the array.
    huds.push_back({data::pause_partner_hud(rdram, i), 0, 0, 0});
    sprites.push_back({200 + i, 0, 0, 0});  // all eight, recruited or not
  }
  // Whole logs are compared, so an element destroyed twice, skipped or taken out of slot order
  // fails here.
  EXPECT_EQ(rec().huds_destroyed, huds);
  EXPECT_EQ(rec().sprites_released, sprites);
}

TEST_F(PausePartnersTest, WithNoPartnerThePageIsDisabledAndItsWindowClosed) {
  open({});
  EXPECT_EQ(data::pause_partner_count(rdram), 0);
  EXPECT_EQ(page().enabled(), 0);
  EXPECT_EQ(rec().window_updates, (std::vector<Call>{{kPausePartnerWindow, kWindowUpdateHide, 0, 0}}));
  EXPECT_TRUE(rec().sprites_made.empty());
  EXPECT_TRUE(rec().hud_scripts.empty());
  // Reached anyway, the update and the portrait loader find nothing to do.
  replace_function(call::pause_partners_load_portraits.address, &guest::entry<&pause_partners_load_portraits>);
  // The 7 is a marker: a loader that went ahead with an empty list would replace it with the slot
  // it had read.
  data::pause_partner_portrait_cached(rdram, 0) = 7;
  call::pause_partners_update(rdram, page());
  call::pause_partners_load_portraits(rdram, 0);
  EXPECT_TRUE(rec().sprite_anims.empty());
  EXPECT_EQ(data::pause_partner_portrait_cached(rdram, 0), 7);
}

TEST_F(PausePartnersTest, TurningWrapsAndTurnsTheAngleAWholeCircle) {
  struct Case {
    int32_t from;
    float angle;
    uint32_t repeat;
    int32_t want;
    float want_angle;
  };
  // With four partners a step is 90 degrees. Going left from index 0 selects index 3, whose target
  // is 270; raising the angle from 0 to 360 leaves 90 degrees to turn back instead of 270 forward.
  // Going right from index 3 is the mirror image: 270 becomes -90, then turns up to 0.
  const Case cases[] = {
      {0, 0.0f, kMenuStickLeft, 3, 360.0f},     // below the first: the last, a circle on
      {0, 400.0f, kMenuStickLeft, 3, 400.0f},   // only while below 360
      {3, 270.0f, kMenuStickRight, 0, -90.0f},  // past the last: the first, a circle back
      {3, 0.0f, kMenuStickRight, 0, 0.0f},      // only while above 0
      {1, 90.0f, kMenuButtonZ, 0, 90.0f},
      {1, 90.0f, kMenuButtonR, 2, 90.0f},
      {2, 180.0f, kMenuStickRight | kMenuButtonR, 0, -180.0f},  // by 2, past the end: 0
      {1, 90.0f, kMenuStickLeft | kMenuButtonR, 1, 90.0f},      // nothing: no sound
  };
  open({{0, 0}, {2, 0}, {3, 0}, {5, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " by " << std::hex << c.repeat);
    data::pause_partner_selected(rdram) = c.from;
    data::pause_partner_angle(rdram) = c.angle;
    // A nonzero row makes the reset visible: a turn must bring it back to 0, while input that
    // moves nothing must leave it at 1.
    data::pause_partner_move_row(rdram) = 1;
    // Taking the sounds empties the log, so the check after the input sees that input's sound
    // alone.
    take_sounds();
    input(0, c.repeat);
    EXPECT_EQ(data::pause_partner_selected(rdram), c.want);
    EXPECT_EQ(data::pause_partner_angle(rdram), c.want_angle);
    const bool moved = c.want != c.from;
    EXPECT_EQ(take_sounds(), moved ? std::vector<int32_t>{199} : std::vector<int32_t>{});
    EXPECT_EQ(data::pause_partner_move_row(rdram), moved ? 0 : 1);
  }
}

TEST_F(PausePartnersTest, OnePartnerDoesNotTurn) {
  open({{3, 0}});
  // Stick and R together ask for two steps, yet a list of one has nowhere to go, so neither the
  // selection nor the sound log may change.
  input(0, kMenuStickRight | kMenuButtonR);
  EXPECT_EQ(data::pause_partner_selected(rdram), 0);
  EXPECT_TRUE(take_sounds().empty());
}

TEST_F(PausePartnersTest, MoveListOpensMovesAndClosesFrameByFrame) {
  open({{0, 0}, {2, 2}});  // slot 0 rank 0 (2 moves), slot 2 rank 2 (4 moves)
  // Starting on the partner page lets the last B press be seen to change the page index to the tab
  // bar.
  data::pause_page_index(rdram) = kPausePartnerPage;
  // The first two fields are the frame's input; the rest is the state expected once that input has
  // been handled.
  struct Frame {
    uint32_t pressed, repeat;
    int32_t selected, focus, row;
    int16_t height;
    std::vector<int32_t> sounds;
    uint32_t help;  // 0: not checked
  };
  // First moves of slots 0 and 2 by the fixture's rule 10 * s + 20.
  const uint32_t first0 = 20, first2 = 40;
  // The frames run in sequence, each starting from the state the previous one left. Row 0 shows
  // the first move and row r above 0 shows first + 2 + r, so row 3 of slot 2 is 40 + 5 = 45. The
  // window is 30 pixels plus 13 a row: 56 for two moves and 82 for four. A frame cannot be moved
  // or dropped without reworking those after it.
  const Frame frames[] = {
      {0, 0, 0, 0, 0, 56, {}, 0x1D0100u},
      {kMenuButtonA, 0, 0, 1, 0, 56, {201}, 0x1D0100u},                          // opens; the help stays
      {0, kMenuStickDown, 0, 1, 1, 56, {199}, 0x1D6000u + first0 + 3},           // row 1: first + 3
      {0, kMenuStickDown, 0, 1, 0, 56, {199}, 0x1D6000u + first0},               // wraps at 2
      {0, kMenuStickUp, 0, 1, 1, 56, {199}, 0},                                  // and back
      {0, kMenuStickRight, 0, 1, 1, 56, {}, 0},                                  // the stick does not turn
      {0, kMenuButtonR, 1, 1, 0, 82, {199}, 0x1D6000u + first2},                 // R does, from the top
      {kMenuButtonA, kMenuStickUp, 1, 1, 3, 82, {199}, 0x1D6000u + first2 + 5},  // A in the list: nothing
      {kMenuButtonB, 0, 1, 0, 3, 82, {202}, 0},                                  // closes
      {kMenuButtonB, 0, 1, 0, 3, 82, {202}, 0},                                  // leaves the page
  };
  int32_t n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    input(f.pressed, f.repeat);
    EXPECT_EQ(data::pause_partner_selected(rdram), f.selected);
    EXPECT_EQ(data::pause_partner_focus(rdram), f.focus);
    EXPECT_EQ(data::pause_partner_move_row(rdram), f.row);
    EXPECT_EQ(ui_windows(rdram, kPausePartnerMoveWindow).height(), f.height);
    EXPECT_EQ(take_sounds(), f.sounds);
    if (f.help != 0) {
      EXPECT_EQ(data::pause_help_msg(rdram), f.help);
    }
  }
  EXPECT_EQ(data::pause_page_index(rdram), kPauseTabBar);
  // The window is shown once and hidden once: the second B finds the focus back on the carousel
  // and leaves the page without hiding the list again.
  EXPECT_EQ(rec().window_updates, (std::vector<Call>{{kPausePartnerMoveWindow, kWindowUpdateShow, 0, 0},
                                                     {kPausePartnerMoveWindow, kWindowUpdateHide, 0, 0}}));
}

// The carousel's turn as written apart: whole degrees by the table for the last 15, a
// fraction of the distance beyond.
float next_angle(float angle, int32_t target, double k, const std::array<uint8_t, 16>& steps) {
  const float diff = static_cast<float>(target) - angle;
  // The cast drops the fraction toward zero on both sides, so 15.6 and -15.6 become 15 and -15 and
  // both still take the table branch.
  const int32_t d = static_cast<int32_t>(diff);
  // The distance indexes the 16-entry table, so it must stay below 16. From 74.4 toward 90 the
  // distance is 15 and the angle becomes 74 + 8 = 82, then 86, 88, 89 and 90. Dropping the angle's
  // own fraction is what lets whole steps land exactly on the target.
  if (std::abs(d) < 16)
    return std::trunc(angle) + static_cast<float>(steps[static_cast<size_t>(std::abs(d))] * (d > 0   ? 1
                                                                                             : d < 0 ? -1
                                                                                                     : 0));
  // The product is formed in double and narrowed to float only at the end. The test compares for
  // equality, so rounding at another point could make the model differ from the page.
  return static_cast<float>(angle + diff * k);
}

TEST_F(PausePartnersTest, CarouselTurnsTowardTheSelectionOverFrames) {
  // The model takes its steps from guest memory, so it follows the table the fixture stored.
  std::array<uint8_t, 16> steps{};
  for (int32_t i = 0; i < 16; ++i)
    steps[static_cast<size_t>(i)] = data::pause_partner_turn_steps(rdram, i);
  open({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  struct Case {
    int32_t selected;
    float start;
  };
  // The starts cover a forward turn, the two angles a wrap leaves behind (360 going back to 270,
  // -90 going up to 0), and a backward turn that begins inside the table range: 195.6 goes to 187,
  // 183, 181 and 180.
  for (const Case c : {Case{1, 0.0f}, Case{3, 360.0f}, Case{0, -90.0f}, Case{2, 195.6f}}) {
    SCOPED_TRACE(::testing::Message() << "to " << c.selected << " from " << c.start);
    data::pause_partner_selected(rdram) = c.selected;
    data::pause_partner_angle(rdram) = c.start;
    float model = c.start;
    const int32_t target = c.selected * 90;
    // A 90 degree turn settles after eleven frames: seven by the fraction, then 83, 87, 89 and 90.
    // The remaining frames check that the angle stays put.
    for (int32_t frame = 0; frame < 60; ++frame) {
      call::pause_partners_update(rdram, page());
      model = next_angle(model, target, 0.25, steps);
      ASSERT_EQ(data::pause_partner_angle(rdram), model) << "frame " << frame;
    }
    EXPECT_EQ(data::pause_partner_angle(rdram), static_cast<float>(target));
  }
  // The first frame from 0 toward 90 turns by 90 * K.
  data::pause_partner_selected(rdram) = 1;
  data::pause_partner_angle(rdram) = 0.0f;
  call::pause_partners_update(rdram, page());
  EXPECT_EQ(data::pause_partner_angle(rdram), 22.5f);
  // 15.6 degrees short: entry 15 after the fraction is dropped.
  data::pause_partner_angle(rdram) = 90.0f - 15.6f;
  call::pause_partners_update(rdram, page());
  EXPECT_EQ(data::pause_partner_angle(rdram), 74.0f + 8.0f);
}

TEST_F(PausePartnersTest, TheSelectedPartnerPlaysItsSelectedAnimation) {
  open({{1, 0}, {4, 0}, {6, 0}});
  // List index 2 is slot 6, so sprite 206 is the one that should get its selected animation.
  data::pause_partner_selected(rdram) = 2;
  rec().sprite_anims.clear();
  call::pause_partners_update(rdram, page());
  // One update sets an animation for every listed partner and for none of the unrecruited slots;
  // sprite and animation numbers both end in the slot, as in 204 and 0x104.
  EXPECT_EQ(rec().sprite_anims, (std::vector<Call>{{201, 0x101, 0, 0}, {204, 0x104, 0, 0}, {206, 0x206, 0, 0}}));
}

class PausePortraitsTest : public PausePartnersTest {
 protected:
  // Here the real loader runs, so it needs a cartridge, a heap and an archive. The asset names
  // must match the strings the base fixture wrote to guest memory, or the loader would look for
  // entries that are not there.
  void SetUp() override {
    PausePartnersTest::SetUp();
    install_test_cartridge(rdram);
    general_heap_init(rdram);
    std::map<std::string, std::vector<uint8_t>> assets;
    // Each portrait is 64 copies of one byte, 0xA0 plus the slot, so a buffer's content alone
    // tells whose it is: slot 6 fills it with 0xA6.
    for (int32_t s = 0; s < kPausePartnerSlots; ++s)
      assets["party_" + std::to_string(s)] = std::vector<uint8_t>(64, static_cast<uint8_t>(0xA0 + s));
    build_asset_archive(assets);
  }
  // The slot whose portrait a buffer holds, read from its bytes; -1 when they are mixed.
  int32_t held(guest::addr_t buffer) const {
    // A uniform buffer below 0xA0 also gives -1, so memory still full of zeros is not mistaken for
    // slot 0.
    const uint8_t first = guest::load<uint8_t>(rdram, buffer);
    for (uint32_t i = 1; i < 64; ++i)
      if (guest::load<uint8_t>(rdram, buffer + i) != first)
        return -1;
    return first >= 0xA0 ? first - 0xA0 : -1;
  }
};

TEST_F(PausePortraitsTest, PortraitsAreReadOnlyWhenABufferMustChange) {
  // The last argument keeps the real loader in place. List index 0 is selected, so buffer 0
  // receives its slot, 1, and buffer 1 that of the next index, 4.
  open({{1, 0}, {4, 0}, {6, 0}}, 0, true);
  EXPECT_EQ(held(kBuffer0), 1);
  EXPECT_EQ(held(kBuffer1), 4);
  EXPECT_EQ(data::pause_partner_portrait_cached(rdram, 0), 1);
  EXPECT_EQ(data::pause_partner_portrait_cached(rdram, 1), 4);
  // A second call with the same slot reads nothing: bytes written over stay.
  guest::store<uint8_t>(rdram, kBuffer0, 0x11);
  guest::store<uint8_t>(rdram, kBuffer1, 0x11);
  // The argument is a list index, not a slot. Both buffers already hold the pair for index 0, so
  // the marker bytes must survive.
  call::pause_partners_load_portraits(rdram, 0);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBuffer0), 0x11);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBuffer1), 0x11);
  // The last slot's pair wraps to the first.
  call::pause_partners_load_portraits(rdram, 2);
  // Index 2 is slot 6 and the next index wraps to 0, which is slot 1. Full buffers also prove a
  // fresh read, since a leftover marker byte would make them mixed and give -1.
  EXPECT_EQ(held(kBuffer0), 6);
  EXPECT_EQ(held(kBuffer1), 1);
}

TEST_F(PausePortraitsTest, OnePartnerFillsBothBuffers) {
  open({{5, 0}}, 0, true);
  // With a single entry the index after 0 wraps to 0 again, so both halves of the strip show the
  // same partner.
  EXPECT_EQ(held(kBuffer0), 5);
  EXPECT_EQ(held(kBuffer1), 5);
}

class PausePartnerWindowsTest : public PausePartnersTest {
 protected:
  static constexpr int32_t kX = 40, kY = 50;
  // The partner texts are 16-byte records indexed by partner id, with the name's message in the
  // first word.
  uint32_t name_of(int32_t id) const {
    return guest::load<uint32_t>(rdram, data::kPartnerTexts + 16u * static_cast<uint32_t>(id));
  }
};

TEST_F(PausePartnerWindowsTest, NameIsCentredWithRoomForTheRankIcons) {
  struct Case {
    int8_t rank;
    int32_t name_x;
    std::vector<Call> icons;
  };
  // In a window 200 wide a name 100 wide starts at 50 without icons, at 40 with one and at 38 with
  // two. The recorder numbers HUD elements from 100, so 102 and 103 are elements 2 and 3.
  const Case cases[] = {
      {0, (200 - 100) >> 1, {}},
      {1, (200 - 104 - 16) >> 1, {{102, kX + 95, kY + 10, 0}}},
      {2, 38, {{102, kX + 91, kY + 10, 0}, {103, kX + 101, kY + 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.rank});
    // The reset also drops the stored text widths, so the name's width has to be set again
    // afterwards in each round.
    rec() = {};
    open({{3, c.rank}});
    // Slot 3 holds partner id 4, and the text table goes by id.
    guest::store<uint32_t>(rdram, data::kPartnerTexts + 16u * 4, 0x1D0777);
    rec().widths[0x1D0777] = 100;
    call::pause_partners_draw_title(rdram, page().address(), kX, kY, 200, 20, 255, 0);
    EXPECT_EQ(rec().texts, (std::vector<Call>{{static_cast<int32_t>(name_of(4)), kX + c.name_x, kY + 1, 0}}));
    EXPECT_EQ(rec().hud_positions, c.icons);
  }
}

TEST_F(PausePartnerWindowsTest, TheHeadingIsMenuText85AndItsIconHudElement1) {
  open({{0, 0}, {2, 2}});
  rec().texts.clear();
  rec().hud_positions.clear();
  rec().hud_draws.clear();
  pause_partners_draw_heading(rdram, page().address(), kX, kY, 120, 20, 255, 0);
  EXPECT_EQ(rec().texts,
            (std::vector<Call>{{static_cast<int32_t>(pause_pages_fixture::kMenuMsgBase) + 85, kX + 12, kY + 1, 1}}));
  EXPECT_TRUE(rec().hud_positions.empty());
  // The logs are not emptied between the two draws, so the final count of one text shows that the
  // icon window writes none.
  pause_partners_draw_icon(rdram, page().address(), kX, kY, 40, 40, 255, 0);
  const int32_t icon = data::pause_partner_hud(rdram, 1);
  EXPECT_EQ(rec().hud_positions, (std::vector<Call>{{icon, kX + 17, kY + 16, 0}}));
  EXPECT_EQ(rec().hud_draws, (std::vector<Call>{{icon, 0, 0, 0}}));  // keeping the window's scissor
  EXPECT_EQ(rec().texts.size(), 1u);
}

TEST_F(PausePartnerWindowsTest, MoveListShowsTheRankMovesTheirCostsAndTheCursor) {
  open({{0, 0}, {2, 2}});
  // Slot 2's moves are 40, 43, 44, 45: costs 5, 1, -3 and 0 for row 0 always.
  move_table(rdram, 44).fp_cost() = -3;
  data::pause_page_index(rdram) = kPausePartnerPage;
  data::pause_partner_selected(rdram) = 1;
  data::pause_partner_focus(rdram) = kPausePartnerCarousel;
  call::pause_partners_draw_movelist(rdram, 0, kX, kY, 150, 82, 255, 0);
  // Rows are 13 pixels apart, from 22 to 61. A partner of rank 2 lists four moves.
  EXPECT_EQ(rec().texts, (std::vector<Call>{{0x1D5000 + 40, kX + 21, kY + 22, 1},
                                            {0x1D5000 + 43, kX + 21, kY + 35, 1},
                                            {0x1D5000 + 44, kX + 21, kY + 48, 1},
                                            {0x1D5000 + 45, kX + 21, kY + 61, 1}}));
  // Row 0 gets no number although move 40 has a cost of 5 in the table. The negative cost is still
  // printed as -3, but has no FP icon beside it.
  EXPECT_EQ(
      rec().numbers,
      (std::vector<Call>{{43 % 7, kX + 125, kY + 35, 3}, {-3, kX + 125, kY + 48, 3}, {45 % 7, kX + 125, kY + 61, 3}}));
  // Move icons 4 to 7 on every row; the FP icon only beside the positive costs.
  EXPECT_EQ(rec().hud_positions, (std::vector<Call>{{104, kX + 12, kY + 28, 0},
                                                    {105, kX + 12, kY + 41, 0},
                                                    {100, kX + 134, kY + 42, 0},
                                                    {106, kX + 12, kY + 54, 0},
                                                    {107, kX + 12, kY + 67, 0},
                                                    {100, kX + 134, kY + 68, 0}}));
  EXPECT_TRUE(rec().cursor.empty());
  data::pause_partner_focus(rdram) = kPausePartnerMoveList;
  data::pause_partner_move_row(rdram) = 2;
  call::pause_partners_draw_movelist(rdram, 0, kX, kY, 150, 82, 255, 0);
  // The cursor moves down by the row height: row 2 adds 2 * 13 = 26 to the first row's 28.
  EXPECT_EQ(rec().cursor, (std::vector<Call>{{kPausePartnerMoveWindow, kX - 2, kY + 28 + 26, 0}}));
  rec() = {};
  data::pause_partner_selected(rdram) = 0;  // rank 0: two rows
  // The focus is still on the move list, so this draw checks that the cursor stays away while
  // another page is open.
  data::pause_page_index(rdram) = kPauseMapPage;
  call::pause_partners_draw_movelist(rdram, 0, kX, kY, 150, 82, 255, 0);
  EXPECT_EQ(rec().texts.size(), 2u);
  // The second row of slot 0 is move 20 + 3 = 23.
  EXPECT_EQ(rec().texts[1].a, 0x1D5000 + 23);
  EXPECT_TRUE(rec().cursor.empty());
}

}  // namespace game::testing::pause_partners_test

namespace game::testing::pause_partners_test {

class PauseCarouselTest : public PausePartnersTest {
 protected:
  static constexpr int32_t kX = 20, kY = 30;
  void SetUp() override {
    PausePartnersTest::SetUp();
    // A portrait counts as 15000 units of strip position, so a scale of 0.01 makes it 150 pixels,
    // the width the strip test looks for.
    data::pause_partner_portrait_scale(rdram) = 0.01;  // 150 pixels a step
    // A portrait of 150 x 106 one-byte texels takes 15900 bytes, which fits in the 0x4000 between
    // the two images.
    data::pause_partner_portrait_images(rdram, 0) = 0x80640000;
    data::pause_partner_portrait_images(rdram, 1) = 0x80644000;
  }
  // Empties the logs that are compared per draw. The cursor and label logs are left to grow, so a
  // test that counts them over several draws has to clear them itself.
  void draw() {
    rec().renders.clear();
    rec().imgfx.clear();
    rec().rects.clear();
    rec().portrait_loads.clear();
    call::pause_partners_draw_contents(rdram, 0, kX, kY, 280, 140, 255, 0);
  }
  // The partner of list index i as the carousel's arithmetic places it, from the angle's
  // sine and cosine.
  struct Placed {
    float x, y, z, k;
    int32_t shade;
  };
  // Repeats the page's placement arithmetic for comparison. The step i * 360 / n is an integer
  // division, so seven partners would stand 51 degrees apart, and sine and cosine come from the
  // guest's own functions to keep the rounding equal.
  Placed placed(int32_t i, int32_t n, float angle) {
    const float theta = static_cast<float>(i * 360 / n) - angle;
    const float s = call::sine_degrees(rdram, theta), c = call::cosine_degrees(rdram, theta);
    // Distance from the front: 0 for the partner facing the viewer, 60 at the back. The scale goes
    // from 30 / 60 + 0.5 = 1 at the front to 30 / 120 + 0.5 = 0.75 at the back. The shade falls
    // from 255 to 160 over the first 8 units and stays there; a distance of 4 gives 255 - 47 =
    // 208.
    const float d = 30.0f - 30.0f * c;
    return {static_cast<float>(kX + 64) + s * static_cast<float>(3 * n + 17), static_cast<float>(kY + 81) + 20.0f * c,
            30.0f * c - 30.0f, static_cast<float>(30.0 / (90.0 - 30.0 * c) + 0.5),
            d <= 8.0f ? 255 - static_cast<int32_t>(d * 95.0f * 0.125f) : 160};
  }
};

TEST_F(PauseCarouselTest, PartnersAreDrawnBackToFrontScaledAndShadedByDepth) {
  open({{1, 0}, {4, 0}, {6, 0}});
  // Installed after opening, since that call puts in its own empty stub. Register r4 carries the
  // first guest argument, the list index asked for.
  replace_function(call::pause_partners_load_portraits.address, [](uint8_t*, recomp_context* ctx) {
    rec().portrait_loads.push_back(static_cast<int32_t>(ctx->r4));
  });
  // The angles include one exactly on a partner, one past half a turn and a negative one such as a
  // wrap leaves behind.
  for (const float angle : {10.0f, 0.0f, 200.0f, -50.0f}) {
    SCOPED_TRACE(angle);
    data::pause_partner_angle(rdram) = angle;
    draw();
    ASSERT_EQ(rec().renders.size(), 3u);
    // Back to front: the depth keys 20 cos θ ascending.
    float last = -100.0f;
    for (size_t n = 0; n < 3; ++n) {
      const pause_pages_fixture::PageRecorder::Render& r = rec().renders[n];
      // The draw order changes with the angle, so the list index is worked out from the sprite:
      // 201, 204 and 206 belong to slots 1, 4 and 6. The assertion after it rejects a sprite
      // outside those three.
      const int32_t i = r.sprite == 201 ? 0 : r.sprite == 204 ? 1 : 2;
      ASSERT_EQ(r.sprite, 200 + data::pause_partner_slots(rdram, i));
      const Placed p = placed(i, 3, angle);
      const float key = (p.y - static_cast<float>(kY + 81));
      // Equal keys are allowed: at angle 0 the partners at 120 and 240 degrees have the same depth
      // and may come in either order.
      EXPECT_GE(key, last);
      last = key;
      // scale (k, k, 1), then a half turn about z, then the place.
      EXPECT_NEAR(r.matrix[0], -p.k, 1e-5);
      // The half turn multiplies x and y by -1, so both diagonal entries are the negated scale
      // while z keeps its 1.
      EXPECT_NEAR(r.matrix[5], -p.k, 1e-5);
      EXPECT_NEAR(r.matrix[10], 1.0f, 1e-6);
      EXPECT_FLOAT_EQ(r.matrix[12], p.x);
      EXPECT_FLOAT_EQ(r.matrix[13], p.y);
      EXPECT_NEAR(r.matrix[14], p.z, 1e-4);
      // Shading calls are logged in the same order as the renders, so entry n belongs to the
      // partner drawn n-th.
      EXPECT_EQ(rec().imgfx[n], (Call{r.sprite, 6, p.shade, 255}));
    }
  }
  // Exactly in front: drawn last at full size and brightness.
  data::pause_partner_angle(rdram) = 120.0f;
  draw();
  // At 120 degrees list index 1, slot 4, faces the viewer: the distance is 0, which gives scale 1
  // and shade 255.
  EXPECT_EQ(rec().renders.back().sprite, 204);
  EXPECT_NEAR(rec().renders.back().matrix[0], -1.0f, 1e-6);
  EXPECT_EQ(rec().imgfx.back().c, 255);
}

TEST_F(PauseCarouselTest, PortraitStripAdvancesOnePortraitAStep) {
  open({{0, 0}, {2, 0}, {3, 0}, {5, 0}});
  replace_function(call::pause_partners_load_portraits.address, [](uint8_t*, recomp_context* ctx) {
    rec().portrait_loads.push_back(static_cast<int32_t>(ctx->r4));
  });
  struct Case {
    float angle;
    int32_t portrait, offset;
  };
  // P = (A + 360) * 15000 * 4 / 360; index (P div 15000) mod 4; offset (15000 q - P) / 100.
  const Case cases[] = {{0.0f, 0, 0}, {45.0f, 0, -75}, {90.0f, 1, 0}, {300.0f, 3, -50}, {-90.0f, 3, 0}};
  // At 45 degrees P is 405 * 60000 / 360 = 67500 and q is 4, so portrait 0 is shifted by (60000 -
  // 67500) / 100 = -75 pixels. At 300 degrees P is 110000 and q is 7, giving portrait 3 at -50.
  // The added 360 keeps P positive for the negative angles a wrap produces.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    data::pause_partner_angle(rdram) = c.angle;
    draw();
    EXPECT_EQ(rec().portrait_loads, std::vector<int32_t>{c.portrait});
    // Nine bands of 12 rows and one of 10 per portrait, the second 150 pixels on.
    std::vector<Call> strip;
    // Only the portrait bands are 150 pixels wide, so the width separates them from the other
    // rectangles of the window.
    for (const Call& r : rec().rects)
      if (r.c - r.a == 150)
        strip.push_back(r);
    // Eight bands of 12 rows and a last one of 10 cover the 106 rows, which makes nine a portrait
    // and eighteen for the pair.
    ASSERT_EQ(strip.size(), 18u);
    EXPECT_EQ(strip[0], (Call{kX + 130 + c.offset, kY + 24, kX + 280 + c.offset, kY + 36}));
    EXPECT_EQ(strip[8], (Call{kX + 130 + c.offset, kY + 24 + 96, kX + 280 + c.offset, kY + 24 + 106}));
    // Band 9 is the first of the second portrait and starts where the first one ends, so the strip
    // has no gap at any offset.
    EXPECT_EQ(strip[9].a, kX + 280 + c.offset);
  }
}

TEST_F(PauseCarouselTest, CursorAndLabelOnlyOnTheCarousel) {
  open({{0, 0}, {2, 0}});
  data::pause_page_index(rdram) = kPausePartnerPage;
  draw();
  EXPECT_EQ(rec().cursor, (std::vector<Call>{{kPausePartnerWindow, kX + 42, kY + 88, 0}}));
  EXPECT_EQ(rec().labels, (std::vector<Call>{{8, 18, 158, 0}}));
  // The draw helper leaves this log alone. Once cleared here it must stay empty through both draws
  // below, one with the focus on the move list and one with another page open.
  rec().cursor.clear();
  data::pause_partner_focus(rdram) = kPausePartnerMoveList;
  draw();
  // The focus goes back to the carousel so that the open page is the only thing keeping the cursor
  // away in the last draw.
  data::pause_partner_focus(rdram) = kPausePartnerCarousel;
  data::pause_page_index(rdram) = kPauseMapPage;
  draw();
  EXPECT_TRUE(rec().cursor.empty());
}

}  // namespace game::testing::pause_partners_test

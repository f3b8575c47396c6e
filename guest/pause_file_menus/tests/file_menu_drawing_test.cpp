// The file menu's drawing at the display-list and call level: a file panel's texts,
// numbers and progress icons for empty, unplayed, long-played and short-played files; the
// title line's name; the glyph drawer's set-up, palette and colour-variant rules.

#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <tuple>

#include "file_menu_fixture.h"
#include "gbi/commands.h"
#include "system_library/matrix.h"

namespace game::testing {
namespace file_menu_drawing_test {
namespace {

// These tests check what the menu draws at two levels. FileMenuDrawingTest replaces the text,
// number and HUD element functions with recorders that append to one shared list, so a test
// compares contents, positions and order in a single vector. The copy arrow test and GlyphTest let
// the real code write a display list at kList and read its commands back. GlyphTest also lays out
// a small font whose widths reveal which colour variant was used.
struct Drawn {
  std::string what;  // "text <message>", "number <value>", "hud <id> keep|batch"
  int32_t x, y, palette, flags;
  // Compares all five fields; comparing two vectors of these therefore checks the drawing order
  // too.
  bool operator==(const Drawn&) const = default;
};
// GoogleTest uses this to print a mismatch in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << d.what << " at (" << d.x << ", " << d.y << ") palette " << d.palette << " flags " << d.flags;
}
// A static behind a function, because the replacement functions below capture nothing and have to
// reach the list by name.
std::vector<Drawn>& drawn() {
  static std::vector<Drawn> d;
  return d;
}
// The zeros matter: looking up an element that was never placed creates an entry at (0, 0), which
// then fails the comparison.
struct HudPos {
  int32_t x = 0, y = 0;
};
std::map<int32_t, HudPos>& hud_positions() {
  static std::map<int32_t, HudPos> p;
  return p;
}

class FileMenuDrawingTest : public FileMenuTest {
 protected:
  // The two recorder containers outlive a single test, so they are emptied before the replacements
  // are installed.
  void SetUp() override {
    FileMenuTest::SetUp();
    drawn().clear();
    hud_positions().clear();
    using recomp::overlays::replace_function;
    // Arguments follow the MIPS O32 convention: the first four are in r4 to r7 and the fifth
    // starts at sp + 16. The palette is thus the fifth argument and the flags are the sixth.
    replace_function(call::filemenu_draw_message.address, [](uint8_t*, recomp_context* ctx) {
      const auto sp = static_cast<uint32_t>(ctx->r29);
      guest::Rdram rdram = guest::testing::GuestTest::rdram;
      drawn().push_back({"text " + std::to_string(static_cast<uint32_t>(ctx->r4)), static_cast<int32_t>(ctx->r5),
                         static_cast<int32_t>(ctx->r6), guest::load<int32_t>(rdram, sp + 16),
                         guest::load<int32_t>(rdram, sp + 20)});
    });
    // The number drawer has one argument more: the palette is at sp + 16, the opacity at sp + 20
    // and the flags at sp + 24. Character set and opacity are checked here because Drawn has no
    // field for them.
    replace_function(call::msg_draw_number_text.address, [](uint8_t*, recomp_context* ctx) {
      const auto sp = static_cast<uint32_t>(ctx->r29);
      guest::Rdram rdram = guest::testing::GuestTest::rdram;
      EXPECT_EQ(static_cast<int32_t>(ctx->r7), 1) << "character set";
      EXPECT_EQ(guest::load<int32_t>(rdram, sp + 20), 255) << "opacity";
      drawn().push_back({"number " + std::to_string(static_cast<int32_t>(ctx->r4)), static_cast<int32_t>(ctx->r5),
                         static_cast<int32_t>(ctx->r6), guest::load<int32_t>(rdram, sp + 16),
                         guest::load<int32_t>(rdram, sp + 24)});
    });
    // Placing an element draws nothing, so the position is kept until one of the draw calls asks
    // for it.
    replace_function(call::hud_element_set_screen_pos.address, [](uint8_t*, recomp_context* ctx) {
      hud_positions()[static_cast<int32_t>(ctx->r4)] = {static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6)};
    });
    // Builds a recorder that differs only in its label. It looks up the position at the time of
    // the draw, so an element placed after being drawn is recorded at its old position.
    const auto hud_draw = [](const char* kind) {
      return [kind](recomp_context* ctx) {
        const int32_t id = static_cast<int32_t>(ctx->r4);
        drawn().push_back(
            {"hud " + std::to_string(id) + " " + kind, hud_positions()[id].x, hud_positions()[id].y, 0, 0});
      };
    };
    // Static, so that the captureless lambdas passed to replace_function can use them.
    static auto keep = hud_draw("keep");
    static auto batch = hud_draw("batch");
    replace_function(call::hud_element_draw_keep_scissor.address, [](uint8_t*, recomp_context* ctx) { keep(ctx); });
    replace_function(call::hud_element_draw_batched.address, [](uint8_t*, recomp_context* ctx) { batch(ctx); });
    // Element i gets id 100 + i, which hud() relies on when it builds the expected label.
    for (int32_t i = 0; i < 20; ++i)
      data::filemenu_hud_ids(rdram, i) = 100 + i;
    // Every message gets its own address, 16 bytes apart, so a recorded address identifies the
    // message: id 6 becomes 0x80500060.
    for (int32_t id = 0; id < 40; ++id)
      data::filemenu_messages(rdram, id) = 0x80500000 + 0x10u * static_cast<uint32_t>(id);
  }
  // Must use the same formula as SetUp. The sum is unsigned, so it prints the same decimal text as
  // the recorder.
  static std::string text(int32_t id) { return "text " + std::to_string(0x80500000 + 0x10 * id); }
  static std::string number(int32_t v) { return "number " + std::to_string(v); }
  // The first icon of a row is expected through the keep-scissor draw and the following ones
  // through the batched draw.
  static std::string hud(int32_t id, bool first) {
    return "hud " + std::to_string(100 + id) + (first ? " keep" : " batch");
  }

  // Fills the presence flag and the summary independently, so a test can leave old values behind
  // an empty slot. Play time is in sixtieths of a second.
  void file(int32_t slot, uint8_t present, uint32_t play_time, uint8_t level, uint8_t progress) {
    data::save_file_present(rdram, slot) = present;
    save_summaries(rdram, slot).play_time() = play_time;
    save_summaries(rdram, slot).level() = level;
    save_summaries(rdram, slot).story_stage() = progress;
  }
};

TEST_F(FileMenuDrawingTest, APanelShowsLevelPlayTimeAndProgressOrItsEmptyCaption) {
  constexpr int32_t x = 100, y = 50;
  // The slot is marked empty but still has a time, a level and progress; the single caption shows
  // that the flag alone decides.
  file(0, 0, 5000, 3, 2);
  call::filemenu_draw_file0_info(rdram, 0, x, y, 140, 64, 255, 0);
  EXPECT_EQ(drawn(), (std::vector<Drawn>{{text(6), x + 50, y + 20, 10, 0}}));

  drawn().clear();
  // Present with a play time of 0: one caption replaces the level and progress, though both are
  // set.
  file(2, 1, 0, 3, 2);
  call::filemenu_draw_file2_info(rdram, 0, x, y, 140, 64, 255, 0);
  EXPECT_EQ(drawn(), (std::vector<Drawn>{{text(12), x + 30, y + 20, 10, 0}})) << "a file never played";

  // 3 h 25 min 59 s, level 7, three progress icons.
  struct Case {
    uint32_t play_time;
    uint8_t level, progress;
    int32_t digits[6];  // level tens, ones; hours tens, ones; minutes tens, ones
  };
  // In the first case 12359 s x 60 gives 741540 units, and the 59 seconds are dropped, leaving 03
  // and 25. 21600000 is exactly 100 hours, one unit past the limit. 0xFFFFFFFF would be -1 if it
  // were read as signed. The last case adds a single unit to 12:07:00, which must not change the
  // digits.
  const Case cases[] = {
      {(3 * 3600 + 25 * 60 + 59) * 60, 7, 3, {0, 7, 0, 3, 2, 5}},
      {21600000, 42, 7, {4, 2, 9, 9, 5, 9}},  // past 99:59:59.98 the time stops there
      {0xFFFFFFFF, 99, 0, {9, 9, 9, 9, 5, 9}},
      {(12 * 3600 + 7 * 60) * 60 + 1, 10, 1, {1, 0, 1, 2, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.play_time);
    drawn().clear();
    file(3, 1, c.play_time, c.level, c.progress);
    call::filemenu_draw_file3_info(rdram, 0, x, y, 140, 64, 255, 0);
    // Digits are listed tens first, with leading zeros drawn. Message 13 appears twice between
    // hours and minutes, at one x and 5 pixels apart in height.
    std::vector<Drawn> expected = {
        {text(7), x + 34, y + 10, 10, 1},
        {number(c.digits[0]), x + 79, y + 10, 10, 2},
        {number(c.digits[1]), x + 88, y + 10, 10, 2},
        {text(8), x + 11, y + 24, 10, 1},
        {number(c.digits[2]), x + 76, y + 24, 10, 2},
        {number(c.digits[3]), x + 85, y + 24, 10, 2},
        {text(13), x + 95, y + 23, 10, 1},
        {text(13), x + 95, y + 18, 10, 1},
        {number(c.digits[4]), x + 100, y + 24, 10, 2},
        {number(c.digits[5]), x + 109, y + 24, 10, 2},
    };
    // Elements 0 to 6 stand for progress reached and 7 to 13 for the rest. With progress 3 the row
    // is 0, 1, 2, 10, 11, 12, 13, spaced 16 pixels apart; progress 7 and 0 cover the two ends.
    for (int32_t i = 0; i < 7; ++i)
      expected.push_back({hud(i < c.progress ? i : 7 + i, i == 0), x + 17 + 16 * i, y + 44, 0, 0});
    EXPECT_EQ(drawn(), expected);
  }
}

TEST_F(FileMenuDrawingTest, ATitleLineShowsTheFileNumberAndAValidFilesName) {
  const std::array<uint8_t, 8> name = name_codes("Al_x");
  for (int32_t i = 0; i < 8; ++i)
    save_summaries(rdram, 0).name(i) = name[static_cast<size_t>(i)];
  data::save_file_present(rdram, 0) = 1;
  call::filemenu_draw_file0_title(rdram, 0, 10, 20, 140, 16, 255, 0);
  // The label and number sit at x + 5 and x + 33, and slot 0 is shown as file 1. Letters advance
  // by 9 pixels: 56, 65, then 83, because the blank at 74 takes its space.
  const std::vector<Drawn> expected = {{text(26), 15, 21, 0, 1},
                                       {"number 1", 43, 21, 0, 2},
                                       {"text 65", 56, 21, 0, 1},
                                       {"text 108", 65, 21, 0, 1},
                                       {"text 120", 83, 21, 0, 1}};  // the blank advances without drawing
  // The number goes through the number drawer with character set 1, not 0: checked there.
  EXPECT_EQ(drawn(), expected);
  drawn().clear();
  // The name is still in the summary, so the two remaining entries, label and number, show that
  // the flag suppresses it.
  data::save_file_present(rdram, 0) = 0;
  call::filemenu_draw_file0_title(rdram, 0, 10, 20, 140, 16, 255, 0);
  EXPECT_EQ(drawn().size(), 2u) << "no name on an empty file";
}

TEST_F(FileMenuDrawingTest, TheCopyArrowRunsFromTheSourcePanelToTheTargetWhileATargetIsChosen) {
  // The arrow's rotation needs sines and cosines, which the matrix code takes from tables in guest
  // memory.
  test_data::install_trigonometry_tables(rdram);
  constexpr guest::addr_t kPool = 0x80500000;
  data::display_list_pool(rdram) = kPool;
  // Resets the list head and the matrix count before each drawing, so every case starts from an
  // empty list and matrix slot 0.
  const auto draw = [&] {
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    filemenu_draw_copy_arrow(rdram, 0, 0, 0, 320, 240, 255, 0);
  };
  data::filemenu_copy_source(rdram) = 0;
  // Four reasons to draw nothing: a state other than choosing a target, the target equal to the
  // source, a selection that is no file, and a current page other than the main one.
  for (const auto& [state, selected, page] :
       {std::tuple{3, 3, 0}, std::tuple{4, 0, 0}, std::tuple{4, 5, 0}, std::tuple{4, 3, 2}}) {
    main().page_state() = static_cast<int8_t>(state);
    main().selected() = static_cast<uint8_t>(selected);
    data::filemenu_current_page(rdram) = static_cast<uint8_t>(page);
    draw();
    // An unmoved head means that not even set-up commands were written.
    EXPECT_EQ(data::display_list_head(rdram), kList) << state << " " << selected << " " << page;
  }
  main().page_state() = kFileMenuCopyTarget;
  main().selected() = 3;
  data::filemenu_current_page(rdram) = kFileMenuMainPage;
  status.step_counter() = 70;  // head offset 70 mod 15 = 10, tile at 8 x 70 mod 512 = 48
  // Makes each table entry equal to its index, so step 70 gives a head offset of exactly 10.
  for (int32_t i = 0; i < 15; ++i)
    guest::store<float>(rdram, 0x80249D70 + 4u * static_cast<uint32_t>(i), static_cast<float>(i));
  draw();
  std::vector<uint32_t> w0;
  // Commands are eight bytes long. Only the first words are collected, since the second words hold
  // addresses and colours that the structure check does not need.
  for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
    w0.push_back(guest::load<uint32_t>(rdram, a));
  // One arrow body: a matrix, a display list and a pop for one part, then a matrix, the tile size,
  // a list and a pop for the other. The tile size carries the scroll of 48.
  const std::vector<uint32_t> body = {0xDA380002, 0xDE000000, 0xD8380002, 0xDA380002, 0xF2000000 | 48 << 12,
                                      0xDE000000, 0xD8380002};
  // Five set-up commands come first: viewport, projection, a display list and the two colours. The
  // second body follows after just two new colours, which makes 21 commands in all.
  std::vector<uint32_t> expected = {0xDC080008, 0xDA380007, 0xDE000000, 0xFA000000, 0xFB000000};
  expected.insert(expected.end(), body.begin(), body.end());
  expected.insert(expected.end(), {0xFA000000, 0xFB000000});
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(w0, expected);
  // Command 9 is the fifth of the first body, after the five of set-up. Its lower right s is the
  // scroll plus 60, 48 + 60 = 108.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 8 * 9 + 4), 0x01000000u | (48 + 60) << 12) << "tile 1's size";
  EXPECT_EQ(data::matrix_slot_count(rdram), 5) << "projection and two matrices per body";
  // The shadow's body sits 4 pixels down and right of the source's point (130, 90): its
  // first matrix takes the origin there; the head's matrix adds the slide first.
  const FloatMatrix m(rdram, 0x80510000);
  // Fixed-point matrices take 64 bytes each, so this is slot 1, the one after the projection in
  // slot 0.
  mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, kPool + kPoolMatrixSlots + 64));
  EXPECT_NEAR(m.m(3, 0), 134.0f, 0.01f);
  EXPECT_NEAR(m.m(3, 1), 94.0f, 0.01f);
  // The arrow points from panel 0 (130, 90) to panel 3 (190, 150): its x axis, turned by
  // -angle - 90 and mirrored, runs along that direction.
  const float length = std::hypot(m.m(0, 0), m.m(0, 1));
  EXPECT_NEAR(m.m(0, 0) / length, std::sqrt(0.5f), 0.01f);
  EXPECT_NEAR(m.m(0, 1) / length, std::sqrt(0.5f), 0.01f);
}

TEST_F(FileMenuDrawingTest, TheNameQuestionCentresTheTypedNameOnItsLastCharacter) {
  const MenuPageDesc yes_no = menu_page(kFileMenuYesNoPage);
  yes_no.page_state() = kAskName;
  struct Case {
    std::string name;
    int32_t left;  // (147 - 11 n) / 2 for the last character n that is not blank
  };
  // The last character counts, not the number of letters: "__A" has n = 2 and (147 - 22) / 2 = 62,
  // "AB_C" has n = 3 and gives 57. An empty name is placed like a single character, at 73.
  for (const Case& c : {Case{"ABCDEFGH", 35}, Case{"A", 73}, Case{"__A", 62}, Case{"AB_C", 57}, Case{"", 73}}) {
    SCOPED_TRACE(c.name);
    const std::array<uint8_t, 8> codes = name_codes(c.name);
    for (int32_t i = 0; i < 8; ++i)
      data::filemenu_name_buffer(rdram, i) = codes[static_cast<size_t>(i)];
    drawn().clear();
    filemenu_yesno_draw_prompt_contents(rdram, yes_no.address(), 100, 60, 164, 62, 255, 0);
    std::vector<Drawn> expected = {{text(19), 110, 66, 0, 0}, {text(21), 170, 98, 0, 0}};
    // Starts at 0, so a name of blanks alone behaves as if its last character were the first.
    int32_t last = 0;
    for (int32_t i = 0; i < 8; ++i)
      if (codes[static_cast<size_t>(i)] != kNameBlank)
        last = i;
    // Blanks inside the name draw nothing but keep their 11 pixels, so the position follows the
    // index.
    for (int32_t i = 0; i <= last; ++i)
      if (codes[static_cast<size_t>(i)] != kNameBlank)
        expected.push_back({"text " + std::to_string(codes[static_cast<size_t>(i)]), 100 + c.left + 11 * i, 82, 0, 8});
    // The closing text stands one place after the last character: for "A" at 100 + 73 + 11 = 184,
    // and at the same place for an empty name.
    expected.push_back({text(20), 100 + c.left + 11 * (last + 1), 82, 0, 0});
    EXPECT_EQ(drawn(), expected);
  }
}

// The glyph drawer's commands over a font of the test's own.
class GlyphTest : public FileMenuTest {
 protected:
  // Header, variant records and width tables share one block; the width tables are 0x100 apart,
  // room enough for 162 codes.
  static constexpr guest::addr_t kFont = 0x80600000, kVariants = kFont + 0x10, kWidths = kFont + 0x80;
  void SetUp() override {
    FileMenuTest::SetUp();
    // Both font slots point to the same data, so any difference between font 0 and font 1 comes
    // from the drawer's own state.
    for (int32_t f = 0; f < 2; ++f)
      guest::store<uint32_t>(rdram, 0x802EB5A8 + 4u * static_cast<uint32_t>(f), kFont);
    guest::store<uint8_t>(rdram, kFont, 16);
    guest::store<uint8_t>(rdram, kFont + 1, 12);
    guest::store<int16_t>(rdram, kFont + 4, 96);
    guest::store<uint32_t>(rdram, kFont + 8, kVariants);
    // A variant record is 12 bytes: the image address, the width table and the width of a blank,
    // here 20 to 23.
    for (uint32_t v = 0; v < 4; ++v) {
      guest::store<uint32_t>(rdram, kVariants + 12 * v, 0x80610000 + 0x1000 * v);
      guest::store<uint32_t>(rdram, kVariants + 12 * v + 4, kWidths + 0x100 * v);
      guest::store<uint8_t>(rdram, kVariants + 12 * v + 8, static_cast<uint8_t>(20 + v));
      // Adding v makes the width differ per variant, so the advance returned tells which one was
      // used: code 3 gives 3 in variant 0 and 5 in variant 2.
      for (uint32_t code = 0; code < 162; ++code)
        guest::store<uint8_t>(rdram, kWidths + 0x100 * v + code, static_cast<uint8_t>(code % 7 + v));
    }
    guest::store<int32_t>(rdram, 0x8024B7CC, -1);
  }
  // The commands from kList on, by their opcode.
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  // Counts commands by opcode, the top byte of the first word. The default for w1 means any second
  // word, so a command whose second word is all ones cannot be asked for by itself.
  int32_t count(uint8_t opcode, uint32_t w1 = 0xFFFFFFFF) const {
    int32_t n = 0;
    for (const gbi::Command& c : commands())
      n += (c.w0 >> 24) == opcode && (w1 == 0xFFFFFFFF || c.w1 == w1) ? 1 : 0;
    return n;
  }
};

TEST_F(GlyphTest, GlyphsShareOneSetUpUntilOtherDrawingComesBetween) {
  data::display_list_head(rdram) = kList;
  EXPECT_EQ(filemenu_draw_char(rdram, 5, 10, 10, 0, 3, 0), 5);
  EXPECT_EQ(filemenu_draw_char(rdram, 6, 20, 10, 0, 3, 0), 6);
  EXPECT_EQ(count(0xDE, 0x8024B760), 1) << "one set-up for consecutive glyphs";
  EXPECT_EQ(count(0xF0), 2) << "a palette load per glyph";
  EXPECT_EQ(count(0xF3), 2) << "16 wide: block loads";
  EXPECT_EQ(count(0xE4), 2);
  // A single foreign command after the last glyph is enough to require the set-up again.
  gfx_append(rdram, gbi::pipe_sync());  // other drawing
  filemenu_draw_char(rdram, 7, 30, 10, 0, 3, 0);
  EXPECT_EQ(count(0xDE, 0x8024B760), 2);
  // The palette comes from 16 bytes per index.
  EXPECT_EQ(count(0xFD, 0x802F4560 + 48), 3);

  // The glyph rectangle: (x, y) to (x + 16, y + 12) in quarter pixels, steps 1.0.
  const std::vector<gbi::Command> c = commands();
  size_t rect = 0;
  // Keeps the last match, so the rectangle is that of the third glyph, drawn at (30, 10).
  for (size_t i = 0; i < c.size(); ++i)
    if ((c[i].w0 >> 24) == 0xE4)
      rect = i;
  const gbi::RectangleFields r = gbi::decode_rectangle(c[rect]);
  // In quarter pixels: 30 x 4 = 120, 10 x 4 = 40, (30 + 16) x 4 = 184 and (10 + 12) x 4 = 88.
  EXPECT_EQ(r, (gbi::RectangleFields{0, 120, 40, 184, 88}));
  // A texture rectangle takes three commands, and the third holds the two steps. 0x0400 is 1.0
  // with ten fraction bits.
  EXPECT_EQ(c[rect + 2].w1, 0x04000400u);
}

TEST_F(GlyphTest, VariantCodesSwitchColoursUntilTheFontChangesAndTheBlankAdvances) {
  data::display_list_head(rdram) = kList;
  // A variant code draws no glyph and returns no advance; it changes the state for the glyphs
  // after it.
  EXPECT_EQ(filemenu_draw_char(rdram, 245, 0, 0, 0, 0, 0), 0);  // variant 2
  EXPECT_EQ(filemenu_draw_char(rdram, 3, 0, 0, 0, 0, 0), 3 % 7 + 2);
  // A blank advances by the variant's blank width less 6: 22 - 6 = 16 in variant 2.
  EXPECT_EQ(filemenu_draw_char(rdram, kNameBlank, 0, 0, 0, 0, 0), 22 - 6);
  EXPECT_EQ(filemenu_draw_char(rdram, 3, 0, 0, 1, 0, 0), 3) << "a new font starts at variant 0";
  // The font has widths for codes 0 to 161; 200 lies beyond them and is no variant code, so the
  // advance is 0.
  EXPECT_EQ(filemenu_draw_char(rdram, 200, 0, 0, 1, 0, 0), 0) << "no glyph";
  // One above 245, so variant 3, and the next blank gives 23 - 6 = 17.
  EXPECT_EQ(filemenu_draw_char(rdram, 246, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(filemenu_draw_char(rdram, kNameBlank, 0, 0, 1, 0, 0), 23 - 6);
  // With the shadow: the glyph twice, the second at (x, y), the first 2 pixels lower right.
  data::display_list_head(rdram) = kList;
  filemenu_draw_char(rdram, 1, 10, 10, 1, 0, 1);
  EXPECT_EQ(count(0xE4), 2);
  // The shadow pass is expected to bring its own combine mode and render mode, each set once in
  // the call.
  EXPECT_EQ(count(0xFC, 0xFF2DFEFF), 1);
  EXPECT_EQ(count(0xE2, 0x00504340), 1);
}

}  // namespace
}  // namespace file_menu_drawing_test
}  // namespace game::testing

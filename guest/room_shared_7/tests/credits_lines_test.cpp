// The credits lines: every copy of the line update, the layout, the list player, the
// set-up and the per-frame draw registered in its room's section, the section brought in
// just before the copy is called through the lookup, and what it does checked against
// values worked out by hand from the line rules. The movers, the glyph advances, the
// message loads and measures, the hook registration and the font load are recording
// stand-ins at their addresses (the movers at each room's own).

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/message_table_writer.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/credits.h"
#include "script_interpreter/native.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace credits_lines_test {
namespace {

using guest::addr_t;
using Codes = std::vector<uint8_t>;

constexpr addr_t kLine = 0x80380000, kText = 0x80381000, kScript = 0x80382000, kArgs = 0x80383000, kList = 0x80390000,
                 kDescs = 0x803A0000;

// Writes codes at an address.
void put(guest::Rdram rdram, addr_t at, const Codes& codes) {
  for (size_t i = 0; i < codes.size(); ++i)
    guest::store<uint8_t>(rdram, at + static_cast<uint32_t>(i), codes[i]);
}

// The glyph advance: a width by code (codes of 0xF0 and up other than the spaces give 0),
// each call's font, variant, scale, override and width-table flag kept.
std::map<uint8_t, int32_t> advances;
std::vector<std::vector<uint32_t>> advance_calls;
void advance_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t sp = static_cast<uint32_t>(ctx->r29);
  advance_calls.push_back({static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                           static_cast<uint32_t>(ctx->r7), guest::load<uint32_t>(rdram, sp + 0x10),
                           guest::load<uint32_t>(rdram, sp + 0x14)});
  const auto found = advances.find(static_cast<uint8_t>(ctx->r4));
  ctx->r2 = found == advances.end() ? 0 : found->second;
}

// The movers, one stand-in each, at the room's addresses: (mover, code, font, variant,
// palette, x, y, elapsed) per call, and the line it was handed.
enum Mover { kFadeIn, kFlashIn, kGrowIn, kSwingIn, kFlyIn, kStill, kFadeOut, kShrinkOut, kTurnOut, kMovers };
constexpr addr_t CreditsUpdateCopy::*kMoverSlots[kMovers] = {
    &CreditsUpdateCopy::fade_in,  &CreditsUpdateCopy::flash_in,   &CreditsUpdateCopy::grow_in,
    &CreditsUpdateCopy::swing_in, &CreditsUpdateCopy::fly_in,     &CreditsUpdateCopy::still,
    &CreditsUpdateCopy::fade_out, &CreditsUpdateCopy::shrink_out, &CreditsUpdateCopy::turn_out};
using Drawn = std::tuple<int, uint32_t, uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t>;
std::vector<Drawn> drawn;
std::vector<addr_t> lines_handed;
template <int M>
void mover_stand_in(uint8_t* rdram, recomp_context* ctx) {
  lines_handed.push_back(static_cast<addr_t>(ctx->r4));
  const CreditsChar ch(rdram, static_cast<addr_t>(ctx->r5));
  drawn.emplace_back(M, ch.code(), ch.font(), ch.variant(), ch.palette(), ch.x(), ch.y(),
                     M == kStill ? -1 : ch.elapsed().get());
}
template <size_t... I>
constexpr std::array<recomp_func_t*, kMovers> mover_stand_ins(std::index_sequence<I...>) {
  return {&mover_stand_in<static_cast<int>(I)>...};
}
constexpr auto kMoverStandIns = mover_stand_ins(std::make_index_sequence<kMovers>());

class CreditsLines : public guest::testing::GuestTest {
 protected:
  std::map<size_t, addr_t> place_update_copies() {
    const auto sections = guest::testing::bind_copy_sections<CreditsUpdateCopy>(kCreditsUpdateLineCopies);
    recomp::overlays::replace_function(call::msg_raw_char_advance.address, advance_stand_in);
    return sections;
  }
  void stand_in_movers(const CreditsUpdateCopy& copy) {
    for (int m = 0; m < kMovers; ++m)
      recomp::overlays::replace_function(copy.*kMoverSlots[m], kMoverStandIns[m]);
  }
  // A fresh line at (160, 40), palette 6, laid out and about to start.
  CreditsLine fresh_line(const Codes& text) {
    put(rdram, kText, text);
    const CreditsLine line(rdram, kLine);
    for (uint32_t i = 0; i < CreditsLine::kSize; i += 4)
      guest::store<uint32_t>(rdram, kLine + i, 0);
    line.text() = kText;
    line.x() = 160;
    line.y() = 40;
    line.palette() = 6;
    line.flags() = kCreditsLineInUse | kCreditsLineRestart;
    line.timer() = 55;
    line.state() = 2;
    return line;
  }
  void update(const guest::CopyRow<CreditsUpdateCopy>& row, CreditsLine line) {
    drawn.clear();
    lines_handed.clear();
    guest::call_copy<&credits_update_line>(rdram, row.address, line);
  }
};

// The measure and the pen: the advance less one, font 4's extra pixel beside code 8, the
// kerning tables (every matching entry, the first always read, none past the first later
// one whose adjustment is 0), the font and variant codes, a skipped function, a space.
TEST_F(CreditsLines, EachUpdateCopyMeasuresCentresAndKernsTheText) {
  EXPECT_CHILD_OK([&] {
    const auto sections = place_update_copies();
    advances = {{0x08, 6}, {0x20, 7}, {0x21, 5}, {0x30, 9}, {0x31, 4}, {0xF7, 4}};
    struct Case {
      const char* name;
      Codes text;
      int32_t want_width;
      std::vector<std::tuple<uint32_t, uint32_t, uint32_t, int32_t>> want;  // code, font, variant, x
    };
    // Pen steps: font 0: a - 1; the start x is trunc(160 - (width / 2 + 0.5)).
    const Case cases[] = {
        // 1 + 4 + 3 (the space) + 3 = 11; start 154.
        {"plain with a space", {0x21, 0xF7, 0x31, 0xFD}, 11, {{0x21, 0, 0, 154}, {0x31, 0, 0, 161}}},
        // Font 4, variant 1: 0x08 before 0x20: 5 + 1 - 2 - 1 = 3; 0x20 before the function: 6 + 3 = 9;
        // 0x21 before the end: 4 (the entry past the table's end is not read). 1 + 3 + 9 + 4 = 17; start 151.
        {"font 4 kerned",
         {0xFF, 0x00, 0x04, 0xF4, 0x08, 0x20, 0xFF, 0x05, 0x21, 0xFD},
         17,
         {{0x08, 4, 1, 151}, {0x20, 4, 1, 154}, {0x21, 4, 1, 163}}},
        // Font 3, variant 2: its own table, and no extra pixel beside 8: 5 + 2 = 7, then 3. 1 + 7 + 3 = 11; 154.
        {"font 3 kerned", {0xF5, 0xFF, 0x00, 0x03, 0x08, 0x31, 0xFD}, 11, {{0x08, 3, 2, 154}, {0x31, 3, 2, 161}}},
        // A code of 0xF0 and up with no width moves the pen back a pixel; only the first line counts.
        {"control code and a second line",
         {0x30, 0xF2, 0x31, 0xF0, 0x21, 0x21, 0xFD},
         1 + 8 - 1 + 3,
         {{0x30, 0, 0, 154}, {0x31, 0, 0, 161}}},
    };
    for (const auto& row : kCreditsUpdateLineCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_update_line>(row, sections));
      stand_in_movers(row.values);
      // Font 4's table: (8, 0x20) -2 and -1, (0x20, 0xFF) +3, then its end, and one past it.
      const uint32_t font4[][3] = {
          {0x08, 0x20, 0xFFFE}, {0x20, 0xFF, 3}, {0x08, 0x20, 0xFFFF}, {0, 0, 0}, {0x21, 0xFD, 9}};
      for (uint32_t i = 0; i < 5; ++i) {
        put(rdram, row.values.font4_kerning + 4 * i,
            {static_cast<uint8_t>(font4[i][0]), static_cast<uint8_t>(font4[i][1])});
        guest::store<uint16_t>(rdram, row.values.font4_kerning + 4 * i + 2, static_cast<uint16_t>(font4[i][2]));
      }
      // Font 3's: a first entry of adjustment 0 is read, and (8, 0x31) +2.
      put(rdram, row.values.font3_kerning, {0x30, 0x30, 0, 0, 0x08, 0x31, 0, 2, 0, 0, 0, 0});
      for (const auto& c : cases) {
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        CreditsLine line = fresh_line(c.text);
        line.entry_duration() = 5;
        line.entry_style() = 0;
        advance_calls.clear();
        update(row, line);
        EXPECT_EQ(line.width(), c.want_width) << where;
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t, int32_t>> got;
        for (const Drawn& d : drawn) {
          EXPECT_EQ(std::get<4>(d), 6) << where << ": palette";
          EXPECT_EQ(std::get<6>(d), 40) << where << ": y";
          got.emplace_back(std::get<1>(d), std::get<2>(d), std::get<3>(d), std::get<5>(d));
        }
        EXPECT_EQ(got, c.want) << where;
        for (const auto& call : advance_calls)
          EXPECT_EQ(std::vector<uint32_t>(call.begin() + 2, call.end()),
                    (std::vector<uint32_t>{std::bit_cast<uint32_t>(1.0f), 0, 1}))
              << where << ": scale 1, no override, per-character widths";
        for (addr_t handed : lines_handed)
          EXPECT_EQ(handed, kLine) << where;
      }
    }
  });
}

// The staggered timing and the states: which mover draws which character at which
// elapsed value, update by update, and when the line moves on or is freed.
TEST_F(CreditsLines, EachUpdateCopyStaggersTheCharactersThroughEntryHoldAndExit) {
  EXPECT_CHILD_OK([&] {
    const auto sections = place_update_copies();
    advances = {{0x10, 6}, {0x11, 7}, {0x12, 5}, {0xF7, 4}};
    // Three characters and a space: 0x10 at 150, 0x11 at 158, 0x12 at 164.
    const Codes text = {0x10, 0xF7, 0x11, 0x12, 0xFD};
    struct Step {
      int update;                                            // 1-based
      std::vector<std::tuple<int, uint32_t, int32_t>> want;  // mover, code, elapsed (-1 in the hold)
    };
    struct Case {
      const char* name;
      Codes text;
      int32_t entry_style, entry_duration, entry_delay, hold, exit_style, exit_duration, exit_delay;
      std::string want_states;  // after each update: the state, or '-' once freed
      std::vector<Step> steps;
    };
    const Case cases[] = {
        // The entry ends when timer = (3 - 1) x 2 + 3 = 7 (update 8), the hold after two more, the
        // exit when the last character's e = timer - 2 reaches 2.
        {"grow in, hold, shrink out",
         text,
         2,
         3,
         2,
         2,
         1,
         2,
         1,
         "0000000112222--",
         {{1, {{kGrowIn, 0x10, 0}}},
          {3, {{kGrowIn, 0x10, 2}, {kGrowIn, 0x11, 0}}},
          {8, {{kGrowIn, 0x10, 3}, {kGrowIn, 0x11, 3}, {kGrowIn, 0x12, 3}}},
          {9, {{kStill, 0x10, -1}, {kStill, 0x11, -1}, {kStill, 0x12, -1}}},
          {11, {{kShrinkOut, 0x10, 1}, {kShrinkOut, 0x11, 0}, {kShrinkOut, 0x12, 0}}},
          {14, {{kShrinkOut, 0x10, 2}, {kShrinkOut, 0x11, 2}, {kShrinkOut, 0x12, 2}}},
          {15, {}}}},
        // No hold: from the entry straight to the exit, whose first update sees timer 1.
        {"no hold",
         {0x10, 0xFD},
         1,
         2,
         0,
         0,
         2,
         1,
         0,
         "002-",
         {{3, {{kFlashIn, 0x10, 2}}}, {4, {{kTurnOut, 0x10, 1}}}}},
        {"negative hold",
         {0x10, 0xFD},
         3,
         0,
         0,
         -4,
         3,
         0,
         0,
         "2-",
         {{1, {{kSwingIn, 0x10, 0}}}, {2, {{kFadeOut, 0x10, 0}}}}},
        // Styles that draw nothing keep the timing.
        {"styles that draw nothing",
         {0x10, 0x11, 0xFD},
         6,
         1,
         1,
         1,
         -1,
         1,
         0,
         "0012-",
         {{1, {}}, {2, {}}, {4, {{kStill, 0x10, -1}, {kStill, 0x11, -1}}}, {5, {}}}},
        {"entry style 5 fades in, 4 flies in",
         {0x10, 0xFD},
         5,
         0,
         0,
         0,
         0,
         0,
         0,
         "2-",
         {{1, {{kFadeIn, 0x10, 0}}}, {2, {{kFadeOut, 0x10, 0}}}}},
        {"fly in", {0x10, 0xFD}, 4, 0, 0, 0, 0, 0, 0, "2-", {{1, {{kFlyIn, 0x10, 0}}}}},
        // With delay 0 every character enters at once.
        {"no delay", {0x10, 0x11, 0xFD}, 0, 2, 0, 0, 0, 1, 0, "002-", {{2, {{kFadeIn, 0x10, 1}, {kFadeIn, 0x11, 1}}}}},
        // A text whose last code before the end is no character never finishes its entry.
        {"ends in a space",
         {0x10, 0x11, 0xF7, 0xFD},
         0,
         1,
         1,
         5,
         0,
         1,
         1,
         std::string(30, '0'),
         {{30, {{kFadeIn, 0x10, 1}, {kFadeIn, 0x11, 1}}}}},
        {"ends its first line", {0x10, 0xF0, 0x11, 0xFD}, 0, 1, 1, 5, 0, 1, 1, std::string(30, '0'), {}},
        {"empty", {0xFD}, 0, 1, 1, 5, 0, 1, 1, std::string(10, '0'), {{10, {}}}},
    };
    for (const auto& row : kCreditsUpdateLineCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_update_line>(row, sections));
      stand_in_movers(row.values);
      for (const auto& c : cases) {
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        CreditsLine line = fresh_line(c.text);
        line.entry_style() = c.entry_style;
        line.entry_duration() = c.entry_duration;
        line.entry_delay() = c.entry_delay;
        line.hold_duration() = c.hold;
        line.exit_style() = c.exit_style;
        line.exit_duration() = c.exit_duration;
        line.exit_delay() = c.exit_delay;
        std::string states;
        for (int u = 1; u <= static_cast<int>(c.want_states.size()); ++u) {
          if (!(line.flags() & kCreditsLineInUse)) {
            // A freed line is no longer updated by the draw; its update would start it again.
            states += '-';
            drawn.clear();
          } else {
            update(row, line);
            states += (line.flags() & kCreditsLineInUse) ? static_cast<char>('0' + line.state()) : '-';
          }
          for (const Step& step : c.steps) {
            if (step.update != u)
              continue;
            std::vector<std::tuple<int, uint32_t, int32_t>> got;
            for (const Drawn& d : drawn)
              got.emplace_back(std::get<0>(d), std::get<1>(d), std::get<7>(d));
            EXPECT_EQ(got, step.want) << where << ", update " << u;
          }
        }
        EXPECT_EQ(states, c.want_states) << where;
        EXPECT_FALSE(line.flags() & kCreditsLineRestart) << where;
      }
      // The pen of the first case's characters.
      CreditsLine line = fresh_line(text);
      line.entry_duration() = 1;
      update(row, line);
      ASSERT_EQ(drawn.size(), 3u);
      EXPECT_EQ(std::get<5>(drawn[0]), 150);
      EXPECT_EQ(std::get<5>(drawn[1]), 158);
      EXPECT_EQ(std::get<5>(drawn[2]), 164);
    }
  });
}

// A text is read no further than a message buffer's 256 bytes: one without its end code
// there is measured and drawn as if it ended at the buffer's end (its last character
// there finishes the entry), not on into the next buffer's text, with one warning on the
// line's first update. A text that ends on the buffer's last byte, or whose first line
// ends within it, is read as it stands and warns of nothing.
TEST_F(CreditsLines, EachUpdateCopyReadsATextNoFurtherThanItsBuffer) {
  EXPECT_CHILD_OK([&] {
    const auto sections = place_update_copies();
    advances = {{0x10, 3}, {0x11, 5}};
    const auto glyphs = [](size_t count, Codes then) {
      Codes codes(count, 0x10);
      codes.insert(codes.end(), then.begin(), then.end());
      return codes;
    };
    struct Case {
      const char* name;
      Codes text;
      size_t want_drawn;  // every one of them code 0x10 in font 0
      int32_t want_width;
      std::string want_states;  // after updates 1 and 2
      bool warned;
    };
    // Each 0x10 moves the pen 2.
    const Case cases[] = {
        {"ends on the buffer's last byte", glyphs(255, {0xFD}), 255, 1 + 255 * 2, "2-", false},
        {"no end code, the next buffer's text behind it", glyphs(256, {0x11, 0x11, 0xFD}), 256, 1 + 256 * 2, "2-",
         true},
        {"a font function cut by the buffer's end", glyphs(254, {0xFF, 0x00, 0x04, 0x11, 0xFD}), 254, 1 + 254 * 2, "00",
         true},
        {"its first line ends within the buffer",
         [&] {
           Codes codes = glyphs(10, {0xF0});
           codes.insert(codes.end(), 300, 0x10);
           return codes;
         }(),
         10, 1 + 10 * 2, "00", false},
    };
    for (const auto& row : kCreditsUpdateLineCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_update_line>(row, sections));
      stand_in_movers(row.values);
      for (const auto& c : cases) {
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        put(rdram, kText, Codes(0x400, 0));
        CreditsLine line = fresh_line(c.text);
        line.exit_style() = 0;
        ::testing::internal::CaptureStderr();
        update(row, line);
        const std::vector<Drawn> first = drawn;
        const int32_t width = line.width();
        std::string states(1, static_cast<char>('0' + line.state()));
        if (line.flags() & kCreditsLineInUse) {
          update(row, line);
          states += (line.flags() & kCreditsLineInUse) ? static_cast<char>('0' + line.state()) : '-';
        }
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first.size(), c.want_drawn) << where;
        for (const Drawn& d : first)
          EXPECT_EQ(std::make_tuple(std::get<1>(d), std::get<2>(d)), std::make_tuple(0x10u, 0u)) << where;
        EXPECT_EQ(width, c.want_width) << where;
        EXPECT_EQ(states, c.want_states) << where;
        char address[16];
        std::snprintf(address, sizeof address, "%08X", kText);
        if (c.warned)
          EXPECT_EQ(warnings, "[WARN] The credits text at " + std::string(address) +
                                  " has no end code in its 256 bytes; it is shown up to there\n")
              << where;
        else
          EXPECT_EQ(warnings, "") << where;
      }
    }
  });
}

// The layout: the first free line (a line with only the restart bit is free), the text
// by address or loaded by id into the ring of buffers, the fields copied, the hold
// shortened by the entry's staggering and never below 0, and the flags.
struct MessageLoad {
  int32_t id;
  addr_t buffer;
  bool operator==(const MessageLoad&) const = default;
};
std::vector<MessageLoad> loads;
void load_stand_in(uint8_t* rdram, recomp_context* ctx) {
  loads.push_back({static_cast<int32_t>(ctx->r4), static_cast<addr_t>(ctx->r5)});
  put(rdram, static_cast<addr_t>(ctx->r5), {0x10, 0xFD});
}
// The measure: most characters on a line and spaces, where the outputs are asked for.
int32_t most_on_a_line = 0, spaces = 0;
std::vector<std::vector<uint32_t>> measures;
void measure_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t sp = static_cast<uint32_t>(ctx->r29);
  std::vector<uint32_t> args = {static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                                static_cast<uint32_t>(ctx->r6), ctx->r7 != 0};
  for (uint32_t i = 0; i < 4; ++i)
    args.push_back(i == 2 ? guest::load<uint32_t>(rdram, sp + 0x10 + 4 * i) != 0
                          : guest::load<uint32_t>(rdram, sp + 0x10 + 4 * i));
  measures.push_back(args);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r7), most_on_a_line);
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 0x18), spaces);
}

// The room's credits block, by its set-up's copy in the same section.
addr_t block_of(size_t section) {
  for (const auto& row : kCreditsInitCopies)
    if (row.section == section)
      return row.values.block;
  return 0;
}

CreditsLineDesc describe(guest::Rdram rdram, addr_t at, int32_t text, int32_t entry_delay, int32_t hold,
                         int32_t next_delay) {
  const CreditsLineDesc desc(rdram, at);
  desc.text() = text;
  desc.x() = 11;
  desc.y() = 22;
  desc.palette() = 3;
  desc.entry_style() = 4;
  desc.entry_duration() = 12;
  desc.entry_delay() = entry_delay;
  desc.spare() = 77;
  desc.hold_duration() = hold;
  desc.exit_style() = 2;
  desc.exit_duration() = 9;
  desc.exit_delay() = 1;
  desc.next_delay() = next_delay;
  desc.flags() = 0x0140;
  return desc;
}

TEST_F(CreditsLines, EachLayoutCopyFillsTheFirstFreeLine) {
  EXPECT_CHILD_OK([&] {
    // An empty cartridge: the message tables give every message a length of 0.
    testing::install_test_cartridge(rdram);
    recomp::overlays::replace_function(call::msg_load_text.address, load_stand_in);
    recomp::overlays::replace_function(call::get_msg_properties.address, measure_stand_in);
    const auto sections = guest::testing::bind_copy_sections<CreditsLayoutCopy>(kCreditsLayoutLineCopies);
    for (const auto& row : kCreditsLayoutLineCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_layout_line>(row, sections));
      const CreditsState credits(rdram, block_of(row.section));
      ASSERT_NE(credits.address(), 0u);
      guest::store<uint32_t>(rdram, row.values.credits_pointer, credits.address());
      const guest::Field<int32_t> ring(rdram, row.values.ring_index);
      for (int i = 0; i < kCreditsLines; ++i)
        credits.line(i).flags() = kCreditsLineInUse;
      credits.line(5).flags() = kCreditsLineRestart;  // free
      credits.line(9).flags() = 0;
      struct Case {
        const char* name;
        int32_t text, entry_delay, hold, most, spaces_in_text, ring_before;
        int free_line;  // -1: none
        int32_t want_hold, ring_after;
        addr_t want_text;
      };
      const addr_t buffers = row.values.message_buffers;
      // The hold less (most - spaces - 1) x the delay, never below 0.
      const Case cases[] = {
          {"a text by address", static_cast<int32_t>(kText), 3, 40, 8, 2, 4, 5, 40 - 5 * 3, 4, kText},
          {"a message by id", 0x00120034, 2, 40, 5, 0, 4, 9, 40 - 4 * 2, 5, buffers + 4 * 256},
          {"the ring wraps after its 23rd", 0x00120035, 0, 40, 30, 0, 22, 12, 40, 0, buffers + 22 * 256},
          {"a hold that would fall below 0", 0x00120036, 10, 20, 9, 0, 0, 17, 0, 1, buffers},
          {"no text", 0, 3, 40, 1, 0, 7, 20, 0, 7, 0},
          {"no free line", 0x00120037, 3, 40, 1, 0, 7, -1, 0, 7, 0},
      };
      for (const Case& c : cases) {
        if (c.free_line >= 0)
          credits.line(c.free_line).flags() = kCreditsLineRestart;
        else
          for (int i = 0; i < kCreditsLines; ++i)
            credits.line(i).flags() = kCreditsLineInUse;
        ring = c.ring_before;
        most_on_a_line = c.most;
        spaces = c.spaces_in_text;
        loads.clear();
        measures.clear();
        const CreditsLineDesc desc = describe(rdram, kDescs, c.text, c.entry_delay, c.hold, 0);
        guest::call_copy<&credits_layout_line>(rdram, row.address, desc);
        const std::string what = where + ": " + c.name;
        EXPECT_EQ(ring.get(), c.ring_after) << what;
        if (c.free_line < 0 || c.text == 0) {
          EXPECT_TRUE(loads.empty() && measures.empty()) << what;
          if (c.free_line >= 0) {
            EXPECT_EQ(credits.line(c.free_line).flags(), kCreditsLineRestart) << what << ": left free";
            credits.line(c.free_line).flags() = kCreditsLineInUse;
          }
          continue;
        }
        const CreditsLine line = credits.line(c.free_line);
        EXPECT_EQ(line.text(), c.want_text) << what;
        if (c.text > 0)
          EXPECT_EQ(loads, (std::vector<MessageLoad>{{c.text, c.want_text}})) << what;
        else
          EXPECT_TRUE(loads.empty()) << what;
        // The text measured, the most-on-a-line and spaces outputs alone asked for, flags 0.
        EXPECT_EQ(measures, (std::vector<std::vector<uint32_t>>{{c.want_text, 0, 0, 1, 0, 0, 1, 0}})) << what;
        EXPECT_EQ(std::vector<int32_t>({line.x(), line.y(), line.palette(), line.entry_style(), line.entry_duration(),
                                        line.entry_delay(), line.spare(), line.exit_style(), line.exit_duration(),
                                        line.exit_delay()}),
                  std::vector<int32_t>({11, 22, 3, 4, 12, c.entry_delay, 77, 2, 9, 1}))
            << what;
        EXPECT_EQ(line.hold_duration(), c.want_hold) << what;
        EXPECT_EQ(line.flags(), 0x0143) << what;
      }
    }
  });
}

// A message laid out by id, read from the cartridge's message tables by the game's own
// loader: one that fits its 256-byte buffer, its end code included, loads whole; a longer
// one loads its first 255 codes and the end code, with one warning naming it. Neither
// touches a byte of guest memory outside its buffer, past the last buffer either.
TEST_F(CreditsLines, EachLayoutCopyLoadsAMessageIntoItsBufferAlone) {
  EXPECT_CHILD_OK([&] {
    load_section(guest::kSection2);
    testing::install_test_cartridge(rdram);
    recomp::overlays::replace_function(call::get_msg_properties.address, measure_stand_in);
    struct Case {
      const char* name;
      uint32_t length;  // the message's bytes, its end code last
      int32_t ring;
    };
    const Case cases[] = {
        {"255 bytes", 255, 3}, {"256 bytes", 256, 21}, {"257 bytes", 257, 22}, {"1024 bytes", 1024, 7}};
    std::vector<guest::testing::MessageText> texts;
    for (const Case& c : cases) {
      Codes codes;
      for (uint32_t i = 0; i + 1 < c.length; ++i)
        codes.push_back(static_cast<uint8_t>(1 + i % 0xEF));
      codes.push_back(0xFD);
      texts.push_back({guest::testing::message_id(0x12, static_cast<uint16_t>(texts.size())), codes});
    }
    testing::put_cartridge_bytes(guest::testing::kMessageTablesRom, guest::testing::message_block(texts));
    const auto sections = guest::testing::bind_copy_sections<CreditsLayoutCopy>(kCreditsLayoutLineCopies);
    for (const auto& row : kCreditsLayoutLineCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_layout_line>(row, sections));
      const CreditsState credits(rdram, block_of(row.section));
      ASSERT_NE(credits.address(), 0u);
      guest::store<uint32_t>(rdram, row.values.credits_pointer, credits.address());
      const guest::Field<int32_t> ring(rdram, row.values.ring_index);
      // The buffers and as many bytes again past the last.
      const addr_t buffers = row.values.message_buffers;
      const uint32_t watched = (kCreditsMessageBuffers + 1) * kCreditsMessageBufferSize;
      for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        for (int i = 0; i < kCreditsLines; ++i)
          credits.line(i).flags() = 0;
        for (uint32_t i = 0; i < watched; ++i)
          guest::store<uint8_t>(rdram, buffers + i, 0x5A);
        ring = c.ring;
        ::testing::internal::CaptureStderr();
        guest::call_copy<&credits_layout_line>(rdram, row.address, describe(rdram, kDescs, texts[k].id, 0, 0, 0));
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        const addr_t buffer = buffers + kCreditsMessageBufferSize * static_cast<uint32_t>(c.ring);
        EXPECT_EQ(credits.line(0).text(), buffer) << where;
        EXPECT_EQ(ring.get(), c.ring + 1 == kCreditsMessageBuffers ? 0 : c.ring + 1) << where;
        // What the buffer should hold: the whole message, or its first 255 codes and the end.
        Codes want = texts[k].codes;
        if (want.size() > kCreditsMessageBufferSize) {
          want.resize(kCreditsMessageBufferSize);
          want.back() = 0xFD;
        }
        Codes got, want_watched(watched, 0x5A);
        for (uint32_t i = 0; i < watched; ++i)
          got.push_back(guest::load<uint8_t>(rdram, buffers + i));
        std::copy(want.begin(), want.end(), want_watched.begin() + static_cast<std::ptrdiff_t>(buffer - buffers));
        EXPECT_EQ(got, want_watched) << where;
        char id[16];
        std::snprintf(id, sizeof id, "%08X", static_cast<uint32_t>(texts[k].id));
        if (c.length > kCreditsMessageBufferSize)
          EXPECT_EQ(warnings, "[WARN] Message " + std::string(id) + " is " + std::to_string(c.length) +
                                  " bytes long, more than its 256-byte buffer; its first 255 are shown\n")
              << where;
        else
          EXPECT_EQ(warnings, "") << where;
      }
    }
  });
}

// The list player: the pace the descriptions set (a wait of N frames counted down once
// in the laying-out call), a chain of descriptions without a wait laid out at once, the
// end, and a list without its end ended after as many lines as a list may lay out at once.
std::vector<addr_t> laid_out;
void layout_stand_in(uint8_t*, recomp_context* ctx) { laid_out.push_back(static_cast<addr_t>(ctx->r4)); }

TEST_F(CreditsLines, EachListPlayerCopyLaysTheListOutAtItsPace) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<CreditsLineListCopy>(kPlayCreditsLineListCopies);
    const ScriptInstance script(rdram, kScript);
    script.argPointer() = kArgs;
    guest::store<int32_t>(rdram, kArgs, static_cast<int32_t>(kDescs));
    for (const auto& row : kPlayCreditsLineListCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PlayCreditsLineList>(row, sections));
      recomp::overlays::replace_function(row.values.layout_line, layout_stand_in);
      const auto desc_at = [](int i) { return kDescs + CreditsLineDesc::kSize * static_cast<uint32_t>(i); };
      // 0: a line, wait 2; 1: no line, wait 3; 2 and 3: lines at once (0 and -5); 4: the end.
      describe(rdram, desc_at(0), static_cast<int32_t>(kText), 0, 0, 2);
      describe(rdram, desc_at(1), 0, 0, 0, 3);
      describe(rdram, desc_at(2), 0x00120001, 0, 0, 0);
      describe(rdram, desc_at(3), 0x00120002, 0, 0, -5);
      describe(rdram, desc_at(4), 0x00120003, 0, 0, -1);
      laid_out.clear();
      std::vector<int32_t> results;
      std::vector<std::vector<addr_t>> per_call;
      for (int frame = 0; frame < 8; ++frame) {
        laid_out.clear();
        results.push_back(guest::call_copy<&PlayCreditsLineList>(rdram, row.address, script, frame == 0));
        per_call.push_back(laid_out);
        if (results.back() == kScriptDoneGoOn)
          break;
      }
      // Description 1 (no line) is read at frame 2, 2 to 4 at frame 5: N frames after the one before.
      EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 2})) << where;
      EXPECT_EQ(per_call,
                (std::vector<std::vector<addr_t>>{{desc_at(0)}, {}, {}, {}, {}, {desc_at(2), desc_at(3), desc_at(4)}}))
          << where;
      // A list whose first description ends it: one line, 2 on the first call.
      script.localWords(0) = 9;
      guest::store<int32_t>(rdram, kArgs, static_cast<int32_t>(desc_at(4)));
      laid_out.clear();
      EXPECT_EQ(guest::call_copy<&PlayCreditsLineList>(rdram, row.address, script, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(laid_out, std::vector<addr_t>{desc_at(4)}) << where;
      // A phase of neither laying out nor waiting changes nothing.
      script.localWords(0) = 7;
      script.localWords(1) = 4;
      laid_out.clear();
      EXPECT_EQ(guest::call_copy<&PlayCreditsLineList>(rdram, row.address, script, false), kScriptBlocked) << where;
      EXPECT_TRUE(laid_out.empty()) << where;
      EXPECT_EQ(script.localWords(1), 4) << where;
      // Without its end and never waiting: ended after the most a list may lay out at once.
      for (int i = 0; i < kCreditsMostLinesAtOnce + 2; ++i)
        describe(rdram, desc_at(i), 0x00120001, 0, 0, 0);
      guest::store<int32_t>(rdram, kArgs, static_cast<int32_t>(kDescs));
      laid_out.clear();
      EXPECT_EQ(guest::call_copy<&PlayCreditsLineList>(rdram, row.address, script, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(laid_out.size(), static_cast<size_t>(kCreditsMostLinesAtOnce)) << where;
      guest::store<int32_t>(rdram, kArgs, static_cast<int32_t>(kDescs));
    }
  });
}

}  // namespace
}  // namespace credits_lines_test
}  // namespace game

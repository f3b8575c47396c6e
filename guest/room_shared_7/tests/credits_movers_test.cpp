// The credits movers: every copy of every mover registered in its room's section, the
// section brought in just before the copy is called through the lookup, and what it hands
// the easing, the image effect, the glyph lookup, the mesh drawing or the blitter checked
// against values worked out by hand. The easing, the glyph lookup, the turn, the mesh
// drawing and the blitter are recording stand-ins; the translation, the scale, the product
// and the fixed-point conversion are the real routines, so the placement each mover builds
// is compared with a product worked out here.

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/credits.h"

namespace game {
namespace credits_movers_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;
using Matrix = std::array<float, 16>;

constexpr addr_t kLine = 0x80380000, kChar = 0x80381000, kList = 0x80390000, kPool = 0x80164000;
constexpr addr_t kRaster = 0x80300000, kPalette = 0x802F4600;
constexpr uint32_t kMarker = 0xABCD0000;

uint32_t stack_word(uint8_t* rdram, recomp_context* ctx, uint32_t offset) {
  return guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + offset);
}

// The easing: each call recorded, its value the next of the case's.
struct LerpCall {
  int32_t type;
  float start, end;
  int32_t t, d;
  bool operator==(const LerpCall&) const = default;
};
std::vector<LerpCall> lerps;
std::deque<float> lerp_results;
void lerp_stand_in(uint8_t* rdram, recomp_context* ctx) {
  lerps.push_back({static_cast<int32_t>(ctx->r4), std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)),
                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)), static_cast<int32_t>(ctx->r7),
                   static_cast<int32_t>(stack_word(rdram, ctx, 0x10))});
  ctx->f0.fl = lerp_results.empty() ? -1.0f : lerp_results.front();
  if (!lerp_results.empty())
    lerp_results.pop_front();
}

// The image effect's configuration.
using Words = std::vector<int32_t>;
std::vector<Words> effects;
void imgfx_update_stand_in(uint8_t* rdram, recomp_context* ctx) {
  effects.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6),
                     static_cast<int32_t>(ctx->r7), static_cast<int32_t>(stack_word(rdram, ctx, 0x10)),
                     static_cast<int32_t>(stack_word(rdram, ctx, 0x14)),
                     static_cast<int32_t>(stack_word(rdram, ctx, 0x18))});
}

// The glyph lookup: a raster of 9 x 13 texels and the case's advance.
std::vector<Words> glyphs;
uint8_t advance = 8;
uint16_t slots_when_described = 0;
void describe_stand_in(uint8_t* rdram, recomp_context* ctx) {
  glyphs.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6),
                    static_cast<int32_t>(ctx->r7)});
  const addr_t out = stack_word(rdram, ctx, 0x10);
  guest::store<uint32_t>(rdram, out, kRaster);
  guest::store<uint32_t>(rdram, out + 4, kPalette);
  guest::store<uint8_t>(rdram, out + 8, 9);
  guest::store<uint8_t>(rdram, out + 9, 13);
  guest::store<uint8_t>(rdram, out + 10, advance);
  slots_when_described = data::matrix_slot_count(rdram);
}

// A turn: recorded, and a matrix of exact entries written, so that products with it are
// exact.
constexpr Matrix kTurn = {0.5f, 0.25f, -0.75f, 0, 0.125f, 1, 0.5f, 0, 0.75f, -0.5f, 0.5f, 0, 0, 0, 0, 1};
std::vector<std::vector<float>> turns;
void turn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  turns.push_back(
      {std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)), std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
       std::bit_cast<float>(static_cast<uint32_t>(ctx->r7)), std::bit_cast<float>(stack_word(rdram, ctx, 0x10))});
  for (int i = 0; i < 16; ++i)
    guest::store<float>(rdram, static_cast<addr_t>(ctx->r4) + 4 * i, kTurn[i]);
}

// The mesh drawing: the descriptor, flags and matrix it is handed, and a marker command
// in the list where the mesh would go.
struct Render {
  Words args;  // index, raster, palette, width, height, x offset, y offset, alpha, flags
  Matrix matrix;
};
std::vector<Render> renders;
void render_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const addr_t image = static_cast<addr_t>(ctx->r5), m = static_cast<addr_t>(ctx->r7);
  Render r;
  r.args = {static_cast<int32_t>(ctx->r4),
            static_cast<int32_t>(guest::load<uint32_t>(rdram, image)),
            static_cast<int32_t>(guest::load<uint32_t>(rdram, image + 4)),
            guest::load<uint16_t>(rdram, image + 8),
            guest::load<uint16_t>(rdram, image + 10),
            guest::load<int16_t>(rdram, image + 12),
            guest::load<int16_t>(rdram, image + 14),
            guest::load<uint8_t>(rdram, image + 16),
            static_cast<int32_t>(ctx->r6)};
  for (int i = 0; i < 16; ++i)
    r.matrix[i] = guest::load<float>(rdram, m + 4 * i);
  renders.push_back(r);
  gfx_append(rdram, gbi::Command{kMarker, static_cast<uint32_t>(renders.size())});
}

// The blitter's thirteen arguments.
std::vector<Words> blits;
void blit_stand_in(uint8_t* rdram, recomp_context* ctx) {
  Words args = {static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6),
                static_cast<int32_t>(ctx->r7)};
  for (uint32_t i = 0; i < 9; ++i)
    args.push_back(static_cast<int32_t>(stack_word(rdram, ctx, 0x10 + 4 * i)));
  blits.push_back(args);
}

// The placement each mover should build: the translation to (x, -y), after the products
// in order (each applied before what is there: work x placement).
Matrix translation(float x, float y) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, -y, 0, 1}; }
Matrix times(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k)
        out[4 * i + j] += a[4 * i + k] * b[4 * k + j];
  return out;
}
Matrix scale(float s) { return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Every mover has one signature, so a call typed by any of them reaches each through the
// lookup; the entry checked is the family's own.
template <auto Body>
constexpr recomp_func_t* kEntry = &guest::copy_entry<Body>;

struct EffectCase {
  const char* name;
  recomp_func_t* entry;
  Rows rows;
  int32_t t, d;  // the duration goes in the field the mover reads; the other holds 999
  bool exit;
  std::vector<float> results;  // what the easing calls give, in turn
  std::vector<LerpCall> want_lerps;
  Words want_effect;  // type, red, green, blue, alpha
  float want_x;       // the translation's x (y is always -the row)
  float want_row;
  std::vector<std::vector<float>> want_turns;     // angle, axis
  std::function<Matrix(const Matrix&)> products;  // what the mover forms onto the translation
  int16_t want_offset;
  uint32_t want_flags;
  bool slot_before_glyph;
  uint8_t advance = 8;  // the glyph's advance width
};

class CreditsMovers : public guest::testing::GuestTest {
 protected:
  void stand_in() {
    recomp::overlays::replace_function(call::update_lerp.address, lerp_stand_in);
    recomp::overlays::replace_function(call::imgfx_update.address, imgfx_update_stand_in);
    recomp::overlays::replace_function(call::msg_describe_glyph.address, describe_stand_in);
    recomp::overlays::replace_function(call::mtx_f_rotate_axis.address, turn_stand_in);
    recomp::overlays::replace_function(call::imgfx_render_image.address, render_stand_in);
    recomp::overlays::replace_function(call::blit_palettized_image.address, blit_stand_in);
  }
  // A line at (160, 100) 120 wide and a character 'code 0x21' of font 3, variant 1,
  // palette 5 at pen (130, 100).
  void lay_out(int32_t t, int32_t d, bool exit) {
    const CreditsLine line(rdram, kLine);
    line.entry_duration() = exit ? 999 : d;
    line.exit_duration() = exit ? d : 999;
    line.x() = 160;
    line.y() = 100;
    line.width() = 120;
    const CreditsChar ch(rdram, kChar);
    ch.code() = 0x21;
    ch.font() = 3;
    ch.variant() = 1;
    ch.palette() = 5;
    ch.x() = 130;
    ch.y() = 100;
    ch.elapsed() = t;
    lerps.clear();
    effects.clear();
    glyphs.clear();
    turns.clear();
    renders.clear();
    blits.clear();
    data::display_list_pool(rdram) = kPool;
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 3;
  }
};

TEST_F(CreditsMovers, EachImageEffectCopyAnimatesItsGlyphUnderItsOwnPlacement) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    const auto none = [](const Matrix& t) { return t; };
    const auto scaled = [](float s) { return [s](const Matrix& t) { return times(scale(s), t); }; };
    const auto turned = [](const Matrix& t) { return times(kTurn, t); };
    // clang-format off
    const EffectCase cases[] = {
        // grow_in: the alpha limited to 255, the scale to 1.0, and at 1.0 no product.
        {"grow_in early", kEntry<&credits_draw_char_grow_in>, kCreditsDrawCharGrowInCopies, 2, 20, false,
         {40.5f, 0.5f}, {{12, 16, 300, 2, 20}, {0, 0.2f, 2.0f, 2, 20}}, {7, 255, 255, 255, 40}, 134.0f, 100.0f, {},
         scaled(0.5f), -4, 0x40, false},
        {"grow_in full size", kEntry<&credits_draw_char_grow_in>, kCreditsDrawCharGrowInCopies, 15, 20, false,
         {280.0f, 1.4f}, {{12, 16, 300, 15, 20}, {0, 0.2f, 2.0f, 15, 20}}, {7, 255, 255, 255, 255}, 134.0f, 100.0f, {},
         none, -4, 0x40, false},
        // swing_in: a turn below 0 about (0, 1, 0); at 0 or more no turn.
        {"swing_in turned", kEntry<&credits_draw_char_swing_in>, kCreditsDrawCharSwingInCopies, 0, 20, false,
         {32.9f, -75.0f}, {{12, 32, 300, 0, 20}, {0, -75, 30, 0, 20}}, {7, 255, 255, 255, 32}, 134.0f, 100.0f,
         {{-75, 0, 1, 0}}, turned, -4, 0x10040, false},
        {"swing_in facing", kEntry<&credits_draw_char_swing_in>, kCreditsDrawCharSwingInCopies, 18, 20, false,
         {300.0f, 2.5f}, {{12, 32, 300, 18, 20}, {0, -75, 30, 18, 20}}, {7, 255, 255, 255, 255}, 134.0f, 100.0f, {},
         none, -4, 0x10040, false},
        // fly_in: from the line's end 60 below it, ten degrees a frame to go, then scaled.
        {"fly_in under way", kEntry<&credits_draw_char_fly_in>, kCreditsDrawCharFlyInCopies, 5, 20, false,
         {250.0f, 140.0f, 1.5f, 99.9f},
         {{10, 264, 130, 5, 20}, {5, 160, 100, 5, 20}, {4, 2, 1, 5, 20}, {0, 16, 300, 5, 20}},
         {7, 255, 255, 255, 99}, 254.0f, 140.0f, {{150, 0, 1, 0.2f}},
         [](const Matrix& t) { return times(scale(1.5f), times(kTurn, t)); }, -4, 0x40, false},
        // At its end the effect is cleared and no alpha asked for.
        {"fly_in at its end", kEntry<&credits_draw_char_fly_in>, kCreditsDrawCharFlyInCopies, 20, 20, false,
         {130.0f, 100.0f, 1.0f}, {{10, 264, 130, 20, 20}, {5, 160, 100, 20, 20}, {4, 2, 1, 20, 20}},
         {0, 0, 0, 0, 0}, 134.0f, 100.0f, {{0, 0, 1, 0.2f}},
         [](const Matrix& t) { return times(scale(1.0f), times(kTurn, t)); }, -4, 0x10040, false},
        // The exits: their alphas not limited.
        {"shrink_out", kEntry<&credits_draw_char_shrink_out>, kCreditsDrawCharShrinkOutCopies, 4, 10, true,
         {200.7f, 0.68f}, {{11, 255, 0, 4, 10}, {0, 1, 0.2f, 4, 10}}, {7, 255, 255, 255, 200}, 134.0f, 100.0f, {},
         scaled(0.68f), -4, 0x40, false},
        {"shrink_out whole", kEntry<&credits_draw_char_shrink_out>, kCreditsDrawCharShrinkOutCopies, 0, 10, true,
         {255.0f, 1.0f}, {{11, 255, 0, 0, 10}, {0, 1, 0.2f, 0, 10}}, {7, 255, 255, 255, 255}, 134.0f, 100.0f, {},
         scaled(1.0f), -4, 0x40, false},
        {"turn_out", kEntry<&credits_draw_char_turn_out>, kCreditsDrawCharTurnOutCopies, 10, 10, true,
         {-3.5f, 60.0f}, {{11, 255, 0, 10, 10}, {0, 0, 60, 10, 10}}, {7, 255, 255, 255, -3}, 134.0f, 100.0f,
         {{60, 0, 1, 0}}, turned, -4, 0x10040, false},
        // flash_in: lit by the greys in the last four frames, white otherwise.
        {"flash_in t = d - 4", kEntry<&credits_draw_char_flash_in>, kCreditsDrawCharFlashInCopies, 16, 20, false,
         {204.0f}, {{0, 0, 255, 16, 20}}, {10, 64, 64, 64, 204}, 134.0f, 100.0f, {}, none, -4, 0x50040, false},
        {"flash_in t = d - 3", kEntry<&credits_draw_char_flash_in>, kCreditsDrawCharFlashInCopies, 17, 20, false,
         {216.75f}, {{0, 0, 255, 17, 20}}, {10, 96, 96, 96, 216}, 134.0f, 100.0f, {}, none, -4, 0x50040, false},
        {"flash_in t = d - 2", kEntry<&credits_draw_char_flash_in>, kCreditsDrawCharFlashInCopies, 18, 20, false,
         {229.5f}, {{0, 0, 255, 18, 20}}, {10, 127, 127, 127, 229}, 134.0f, 100.0f, {}, none, -4, 0x50040, false},
        {"flash_in t = d - 1", kEntry<&credits_draw_char_flash_in>, kCreditsDrawCharFlashInCopies, 19, 20, false,
         {242.25f}, {{0, 0, 255, 19, 20}}, {10, 80, 80, 80, 242}, 134.0f, 100.0f, {}, none, -4, 0x50040, false},
        {"flash_in at its end", kEntry<&credits_draw_char_flash_in>, kCreditsDrawCharFlashInCopies, 20, 20, false,
         {255.0f}, {{0, 0, 255, 20, 20}}, {7, 255, 255, 255, 255}, 134.0f, 100.0f, {}, none, -4, 0x50040, false},
        {"flash_in early", kEntry<&credits_draw_char_flash_in>, kCreditsDrawCharFlashInCopies, 3, 20, false,
         {38.25f}, {{0, 0, 255, 3, 20}}, {7, 255, 255, 255, 38}, 134.0f, 100.0f, {}, none, -4, 0x50040, false},
        // An advance of 7 puts the origin 3.5 right of the pen and the image 3 left of it.
        {"fx_fade_in limited, odd advance", kEntry<&credits_draw_char_fx_fade_in>, kCreditsDrawCharFxFadeInCopies,
         7, 7, false, {256.0f}, {{0, 0, 255, 7, 7}}, {7, 255, 255, 255, 255}, 133.5f, 100.0f, {}, none, -3, 0x50040,
         false, 7},
        {"fx_fade_out", kEntry<&credits_draw_char_fx_fade_out>, kCreditsDrawCharFxFadeOutCopies, 3, 9, true,
         {180.9f}, {{11, 255, 0, 3, 9}}, {7, 255, 255, 255, 180}, 134.0f, 100.0f, {}, none, -4, 0x10040, false},
        // fx_still: at the pen itself, the slot taken before the glyph is described.
        {"fx_still", kEntry<&credits_draw_char_fx_still>, kCreditsDrawCharFxStillCopies, 0, 0, false, {}, {},
         {0, 0, 0, 0, 0}, 130.0f, 100.0f, {}, none, -4, 0x50040, true},
    };
    // clang-format on
    for (const auto& c : cases) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(c.rows);
      for (const auto& row : c.rows) {
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(c.entry, row, sections)) << where;
        lay_out(c.t, c.d, c.exit);
        advance = c.advance;
        lerp_results.assign(c.results.begin(), c.results.end());
        guest::call_copy<&credits_draw_char_grow_in>(rdram, row.address, CreditsLine(rdram, kLine),
                                                     CreditsChar(rdram, kChar));
        EXPECT_EQ(lerps, c.want_lerps) << where;
        Words effect = c.want_effect;
        effect.insert(effect.begin(), 0);
        effect.push_back(0);
        EXPECT_EQ(effects, std::vector<Words>{effect}) << where;
        EXPECT_EQ(glyphs, (std::vector<Words>{{3, 1, 0x21, 5}})) << where;
        EXPECT_EQ(slots_when_described, c.slot_before_glyph ? 4 : 3) << where;
        EXPECT_EQ(turns, c.want_turns) << where;
        ASSERT_EQ(renders.size(), 1u) << where;
        EXPECT_EQ(renders[0].args, (Words{0, static_cast<int32_t>(kRaster), static_cast<int32_t>(kPalette), 9, 13,
                                          c.want_offset, 0, 255, static_cast<int32_t>(c.want_flags)}))
            << where;
        const Matrix want = c.products(translation(c.want_x, c.want_row));
        EXPECT_EQ(renders[0].matrix, want) << where;
        // One slot, holding the placement, pushed before the mesh and popped after it.
        const addr_t slot = kPool + 0x11630 + 3 * 64;
        EXPECT_EQ(data::matrix_slot_count(rdram), 4) << where;
        for (int i = 0; i < 16; ++i)
          EXPECT_NEAR(FixedMatrix(rdram, slot).element(i / 4, i % 4), want[i], 0x1p-16) << where << " element " << i;
        const std::vector<uint32_t> list = {0xDA380002, slot - 0x80000000, kMarker, 1, 0xD8380002, 64};
        for (uint32_t i = 0; i < list.size(); ++i)
          EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * i), list[i]) << where << " word " << i;
        EXPECT_EQ(data::display_list_head(rdram), kList + 24) << where;
        EXPECT_TRUE(blits.empty()) << where;
      }
    }
  });
}

struct BlitCase {
  const char* name;
  recomp_func_t* entry;
  Rows rows;
  int32_t t, d;
  bool exit;
  std::vector<float> results;
  std::vector<LerpCall> want_lerps;
  int32_t x, y;
  int32_t want_alpha;
};

TEST_F(CreditsMovers, EachBlitCopyDrawsItsGlyphFlatAtThePenThroughTheClip) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    // clang-format off
    const BlitCase cases[] = {
        {"fade_in at 0", kEntry<&credits_draw_char_fade_in>, kCreditsDrawCharFadeInCopies, 0, 30, false, {0.0f},
         {{0, 0, 255, 0, 30}}, 130, 100, 0},
        {"fade_in a third in", kEntry<&credits_draw_char_fade_in>, kCreditsDrawCharFadeInCopies, 10, 30, false,
         {85.0f}, {{0, 0, 255, 10, 30}}, 130, 100, 85},
        // Not limited: only the low 8 bits of the truncated value are the alpha.
        {"fade_in past 255", kEntry<&credits_draw_char_fade_in>, kCreditsDrawCharFadeInCopies, 30, 30, false,
         {257.9f}, {{0, 0, 255, 30, 30}}, 130, 100, 1},
        {"fade_out", kEntry<&credits_draw_char_fade_out>, kCreditsDrawCharFadeOutCopies, 5, 8, true, {120.6f},
         {{11, 255, 0, 5, 8}}, -20, 300, 120},
        {"still", kEntry<&credits_draw_char_still>, kCreditsDrawCharStillCopies, 77, 0, false, {}, {}, 315, 230, 255},
        // The position narrowed to 16 bits.
        {"still far out", kEntry<&credits_draw_char_still>, kCreditsDrawCharStillCopies, 0, 0, false, {}, {},
         0x10005, -0x10003, 255},
    };
    // clang-format on
    for (const auto& c : cases) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(c.rows);
      for (const auto& row : c.rows) {
        const std::string where = std::string(c.name) + ", section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(c.entry, row, sections)) << where;
        lay_out(c.t, c.d, c.exit);
        CreditsChar(rdram, kChar).x() = c.x;
        CreditsChar(rdram, kChar).y() = c.y;
        lerp_results.assign(c.results.begin(), c.results.end());
        guest::call_copy<&credits_draw_char_fade_in>(rdram, row.address, CreditsLine(rdram, kLine),
                                                     CreditsChar(rdram, kChar));
        EXPECT_EQ(lerps, c.want_lerps) << where;
        EXPECT_EQ(glyphs, (std::vector<Words>{{3, 1, 0x21, 5}})) << where;
        const Words want = {static_cast<int32_t>(kRaster),
                            9,
                            13,
                            2,
                            0,
                            static_cast<int32_t>(kPalette),
                            static_cast<int16_t>(c.x),
                            static_cast<int16_t>(c.y),
                            10,
                            20,
                            300,
                            200,
                            c.want_alpha};
        EXPECT_EQ(blits, std::vector<Words>{want}) << where;
        EXPECT_TRUE(effects.empty() && renders.empty()) << where;
        EXPECT_EQ(data::matrix_slot_count(rdram), 3) << where;
        EXPECT_EQ(data::display_list_head(rdram), kList) << where;
      }
    }
  });
}

}  // namespace
}  // namespace credits_movers_test
}  // namespace game

// The transition stencil's display-list words for each overlay type at a few amounts,
// the previous-frame blend's strips, and a map transition drawn step by step.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "boot_core/graphics.h"
#include "boot_core_testing/game_data.h"
#include "data/messages_items.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/map_transitions.h"
#include "messages_items/screen_overlays.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"

namespace game {
namespace transition_stencil_test {
namespace {

using guest::addr_t;
using Words = std::vector<std::pair<uint32_t, uint32_t>>;

void append(Words& to, const Words& more) {
  for (const auto& w : more)
    to.push_back(w);
}

constexpr addr_t kList = 0x80190000;
constexpr addr_t kPool = 0x801A0000;
constexpr addr_t kRecord = 0x801C0000;
constexpr addr_t kBuffers = 0x801C0100;
// Display-list words carry physical addresses: the slot area lies 0x11630 into the pool, so
// 0x801A0000 + 0x11630 - 0x80000000 = 0x001B1630. Slot n follows 64 * n bytes later, which is how
// the tests name later matrices.
constexpr uint32_t kOrtho = 0x001B1630;  // the pool's first matrix slot, physical
// Camera projections are 64-byte matrices starting 0x30 into the pool and indexed by camera id, so
// the 2 here must stay equal to the current camera set in SetUp.
constexpr uint32_t kCameraTwoProjection = 0x001A0000 + 0x30 + 64 * 2;

// Each test draws into a display list at a fixed address and reads it back as pairs of words.
// Matrices are checked separately, by slot, because the list holds only their addresses.
class TransitionStencil : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (const guest::SectionNumber section : {guest::kSection1, guest::kSection2})
      load_section(section);
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
    data::current_camera_id(rdram) = 2;
    // The viewport covers x 10 to 110 and y 20 to 70. Its edges all differ from those of the 320 x
    // 240 screen, so a draw that takes the wrong region gives different words.
    const CameraRecord camera = cameras(rdram, 2);
    camera.screen_x() = 10;
    camera.screen_y() = 20;
    camera.screen_width() = 100;
    camera.screen_height() = 50;
    // The constants are round numbers that the expected values below rebuild by hand: 0.5 is the
    // smallest mask divisor and 2.0 the factor on the twin shapes' scale. Changing one here means
    // reworking those sums.
    data::stencil_mask_min_zoom(rdram) = 0.5;
    for (const guest::Global<double> k :
         {data::stencil_scale_twin, data::stencil_scale_points, data::stencil_scale_blend})
      k(rdram) = 2.0;
    // Three frame buffers, the current one first.
    for (uint32_t i = 0; i < 3; ++i)
      guest::store<uint32_t>(rdram, kBuffers + 4 * i, 0x80300000 + 0x30000 * i);
    data::frame_buffer_list(rdram) = kBuffers;
    data::frame_buffer_count(rdram) = 3;
    // With the first listed buffer current, the previous one has to wrap round to the third,
    // 0x80360000. The blend test relies on that wrap.
    data::drawn_frame_buffer(rdram) = 0x80300000;
    screen_overlays_init(rdram);
  }

  // Reads from the start of the list up to the current head, so the result covers everything drawn
  // since the last reset_list, not just the last call.
  Words words() const {
    Words out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  // Only the head and the slot count go back; memory is not cleared. Rewinding the count matters
  // as much as the list, since expected matrix addresses assume that the next draw starts at slot
  // 0.
  void reset_list() {
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
  }
  // There is one record at a fixed address, so each call overwrites the one before. Tests mostly
  // ignore the returned view and pass kRecord to the renderer.
  ScreenOverlay record(uint8_t r, uint8_t g, uint8_t b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float p) {
    const ScreenOverlay o(rdram, kRecord);
    o.color_r() = r;
    o.color_g() = g;
    o.color_b() = b;
    o.point0_x() = x0;
    o.point0_y() = y0;
    o.point1_x() = x1;
    o.point1_y() = y1;
    o.opacity() = p;
    return o;
  }
  // The opcodes of the words, in order.
  static std::vector<uint8_t> opcodes(const Words& w) {
    std::vector<uint8_t> out;
    for (const auto& [w0, w1] : w)
      out.push_back(static_cast<uint8_t>(w0 >> 24));
    return out;
  }
  // The float form of a matrix slot.
  float slot_entry(int32_t slot, int32_t entry) {
    // The converted matrix goes to scratch memory 0x200 past the record, clear of the record's
    // fields and of the frame buffer list at 0x100. Each call overwrites it, so one entry is read
    // per conversion.
    const FloatMatrix f(rdram, kRecord + 0x200);
    mtx_fixed_to_f(rdram, f, FixedMatrix(rdram, kPool + 0x11630 + 64 * static_cast<addr_t>(slot)));
    return f.entry(entry);
  }

  // Holds a null view until SetUp installs the real game status, so it can be used only inside a
  // test body.
  GameStatusRecord status{nullptr, 0};
};

TEST_F(TransitionStencil, AZeroAmountDrawsNothingForEveryType) {
  // The range runs past the last type that has a drawing of its own, because the early exit has to
  // hold for unknown types too. The slot count shows that not even the projection was allocated.
  for (int32_t type = 0; type < 20; ++type) {
    _render_transition_stencil(rdram, type, 0.0f, kRecord);
    EXPECT_TRUE(words().empty()) << type;
    EXPECT_EQ(data::matrix_slot_count(rdram), 0) << type;
  }
}

TEST_F(TransitionStencil, TheFillsCoverTheScreenOrTheViewportWithTheAmountAsAlpha) {
  record(0x11, 0x22, 0x33, 0, 0, 0, 0, 255.0f);
  struct Case {
    int32_t type;
    float amount;
    uint32_t mode, alpha, fill_w0, fill_w1;
  };
  // Only exactly 255 selects the opaque mode. The amount is cut to a whole number and then to a
  // byte: 254.9 gives 254 (0xFE), while 300.5 gives 300 - 256 = 44 (0x2C) and stays translucent.
  // The last case decodes to corners (10, 20) and (110, 70), the viewport.
  for (const Case c :
       {Case{0, 255.0f, 0x0F0A4300, 0xFF, 0xF64FC3BC, 0}, Case{0, 254.9f, 0x00504340, 0xFE, 0xF64FC3BC, 0},
        Case{0, 300.5f, 0x00504340, 0x2C, 0xF64FC3BC, 0}, Case{1, 128.0f, 0x00504340, 0x80, 0xF61B8118, 0x00028050}}) {
    reset_list();
    _render_transition_stencil(rdram, c.type, c.amount, kRecord);
    // The scissor word is the same for both fills: 0x500 / 4 = 320 and 0x3C0 / 4 = 240. The
    // viewport fill is therefore bounded by its own rectangle and not by the scissor. The colour's
    // low byte comes from the amount, although the record's opacity is 255.
    const Words expected = {{0xE7000000, 0},
                            {0xE3001801, 0},
                            {0xE3001A01, 0},
                            {0xE3000A01, 0},
                            {0xE200001C, c.mode},
                            {0xFCFFFFFF, 0xFFFDF6FB},
                            {0xFA000000, 0x11223300 | c.alpha},
                            {0xED000000, 0x005003C0},
                            {c.fill_w0, c.fill_w1},
                            {0xE3001801, 0xC0}};
    EXPECT_EQ(words(), expected) << c.type << " " << c.amount;
    EXPECT_EQ(data::matrix_slot_count(rdram), 0);
  }
}

TEST_F(TransitionStencil, TypesFourteenAndUpOnlySwitchTheProjectionAndBack) {
  // Record address 0 is passed on purpose: these types emit just the two projection loads. The
  // second load is needed so that whatever is drawn next gets the camera's projection back.
  for (const int32_t type : {14, 15, 16, 255}) {
    reset_list();
    _render_transition_stencil(rdram, type, 10.0f, 0);
    EXPECT_EQ(words(), (Words{{0xDA380007, kOrtho}, {0xDA380007, kCameraTwoProjection}})) << type;
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  }
  // The orthographic projection maps (0, 0) to (-1, -1) and (320, 240) to (1, 1).
  EXPECT_NEAR(slot_entry(0, 0), 2.0f / 320.0f, 1e-4f);
  // Translation sits in the fourth row, entries 12 to 14. For x this gives 0 * 2 / 320 - 1 = -1 at
  // the left edge and 320 * 2 / 320 - 1 = 1 at the right.
  EXPECT_NEAR(slot_entry(0, 5), 2.0f / 240.0f, 1e-4f);
  EXPECT_NEAR(slot_entry(0, 12), -1.0f, 1e-4f);
}

TEST_F(TransitionStencil, TwinShapesAtThePointsTurnWithTheWholeAmount) {
  _render_transition_stencil(rdram, 9, 100.7f, 0);  // no record: both shapes at (0, 240)
  // One shape is three matrices, a list call and a pop. Only the first matrix is pushed
  // (0xDA380002) while the next two multiply onto it (0xDA380001), so a single pop undoes all
  // three.
  const std::vector<uint8_t> shape = {0xDA, 0xDA, 0xDA, 0xDE, 0xD8};
  std::vector<uint8_t> expected = {0xDA, 0xFA};
  for (int i = 0; i < 2; ++i)
    expected.insert(expected.end(), shape.begin(), shape.end());
  // The closing group is the tinted cover: its matrix, colour, list call and pop, then the camera
  // projection. Two words plus two shapes of five put its matrix at index 12, hence the checks at
  // 13 and 14.
  expected.insert(expected.end(), {0xDA, 0xFA, 0xDE, 0xD8, 0xDA});
  const Words w = words();
  EXPECT_EQ(opcodes(w), expected);
  EXPECT_EQ(w[1], (std::pair<uint32_t, uint32_t>{0xFA000000, 0}));
  EXPECT_EQ(w[2], (std::pair<uint32_t, uint32_t>{0xDA380002, kOrtho + 64}));
  EXPECT_EQ(w[3].first, 0xDA380001u);
  EXPECT_EQ(w[5], (std::pair<uint32_t, uint32_t>{0xDE000000, data::kStencilShapeList - 0x80000000}));
  EXPECT_EQ(w[13], (std::pair<uint32_t, uint32_t>{0xFA000000, 0}));
  EXPECT_EQ(w[14], (std::pair<uint32_t, uint32_t>{0xDE000000, data::kStencilCoverTintedList - 0x80000000}));
  // One slot for the projection, three for each of the two shapes and one for the cover: 1 + 2 * 3
  // + 1 = 8.
  EXPECT_EQ(data::matrix_slot_count(rdram), 8);
  // Slot 1 moves to (0, 240), slot 2 scales by (1 - 100 / 255) x 2, slot 3 turns by -100 degrees.
  EXPECT_NEAR(slot_entry(1, 13), 240.0f, 1e-3f);
  // The amount 100.7 is cut to 100 before use, giving (1 - 100 / 255) * 2 = 1.216. The factor 2 is
  // the twin scale from SetUp, and the shapes shrink as the amount rises.
  EXPECT_NEAR(slot_entry(2, 0), (1.0 - 100.0 / 255.0) * 2.0, 1e-4);
  const double turn = -100.0 * std::numbers::pi / 180.0;
  EXPECT_NEAR(slot_entry(3, 0), std::cos(turn), 2e-3);
  EXPECT_NEAR(slot_entry(3, 1), std::sin(turn), 2e-3);
}

TEST_F(TransitionStencil, TypeTenBlendsThePreviousFrameWithAnAlphaThatCapsAbove170) {
  // Up to 170 the alpha is the whole amount plus 40: 10.9 gives 10 + 40 = 50 and 170 gives 210.
  // From 171 on it is a flat 170, so it drops at the boundary instead of rising on.
  for (const auto& [amount, alpha] : {std::pair{170.0f, 210u}, std::pair{171.0f, 170u}, std::pair{10.9f, 50u}}) {
    reset_list();
    record(0, 0, 0, 100, 100, 0, 0, 64.0f);
    _render_transition_stencil(rdram, 10, amount, kRecord);
    const Words w = words();
    size_t blend_alpha = 0;
    // The blend is found by its combine word, so the test does not depend on how many words the
    // shapes before it take. That word is second in the twelve-word set-up and the colour is last,
    // hence the 10.
    for (size_t i = 0; i < w.size(); ++i)
      if (w[i].first == 0xFCFFFFFF && w[i].second == 0xFFFCF67B)
        blend_alpha = i + 10;  // the primitive colour closes the blend set-up
    // A match can never yield an index below 10, so 0 can stand for not found. The assertion has
    // to stop the pass here, or the next line would compare an unrelated word.
    ASSERT_NE(blend_alpha, 0u) << amount;
    EXPECT_EQ(w[blend_alpha], (std::pair<uint32_t, uint32_t>{0xFA000000, 0xFFFFFF00 | alpha})) << amount;
    EXPECT_EQ(w[8], (std::pair<uint32_t, uint32_t>{0xFA000000, 64})) << "the tinted cover";
    EXPECT_EQ(data::matrix_slot_count(rdram), 5);
  }
}

TEST_F(TransitionStencil, MasksCentreTheirTextureAndGrowAsTheAmountFalls) {
  record(10, 20, 30, 40, 60, 0, 0, 200.0f);
  struct Case {
    int32_t type;
    float amount;
    bool screen;
    uint32_t list, colour;
    int32_t cx, cy;
  };
  // Types 4 and 8 centre on the screen and take the record's colour, with its opacity scaled by
  // the amount: 200 * 100 / 255 = 78.4, cut to 0x4E, and the full 0xC8 at 255. Types 3 and 6
  // centre on point 0 and draw with colour 0.
  for (const Case c : {Case{4, 100.0f, false, data::kStencilMask2List, 0x0A141E4E, 160, 120},
                       Case{3, 100.0f, false, data::kStencilMask1List, 0, 40, 60},
                       Case{8, 255.0f, true, data::kStencilMask3List, 0x0A141EC8, 160, 120},
                       Case{6, 30.0f, true, data::kStencilMask1List, 0, 40, 60}}) {
    SCOPED_TRACE(c.type);
    reset_list();
    _render_transition_stencil(rdram, c.type, c.amount, kRecord);
    const int32_t left = c.screen ? 0 : 10, top = c.screen ? 0 : 20, right = c.screen ? 320 : 110,
                  bottom = c.screen ? 240 : 70;
    // Corners are in quarter pixels, with x in the upper 12 bits. The same pair serves as scissor
    // and as rectangle, so both must cover the same region.
    const uint32_t ul = static_cast<uint32_t>(left * 4) << 12 | static_cast<uint32_t>(top * 4);
    const uint32_t lr = static_cast<uint32_t>(right * 4) << 12 | static_cast<uint32_t>(bottom * 4);
    // The divisor runs from 0.5 at amount 255 up towards 11 near 0. For amount 100 it is 155 *
    // 10.5 / 255 + 0.5 = 6.88. The narrowing to float is kept because the results are cut to
    // integers, where a small rounding difference could show.
    const double d = static_cast<float>(static_cast<double>((255.0f - c.amount) * 10.5f / 255.0f) + 0.5);
    // Texture coordinates have five fraction bits, so the centre pixel lands on 1024 + 16, which
    // is texel 32 and a half. For type 4 the left edge is (10 - 160) * 32 / 6.88 + 1040 = 342.
    // Results below zero wrap into the 16-bit field, so the casts go through a signed integer
    // first.
    const auto coordinate = [&](int32_t from, int32_t centre) {
      return static_cast<uint16_t>(
          static_cast<int32_t>(static_cast<float>((from - centre) * 32) / static_cast<float>(d) + 16.0f + 1024.0f));
    };
    // The step has ten fraction bits, so 1024 is one texel per pixel. Amount 100 gives 1024 / 6.88
    // = 148, which enlarges the mask nearly seven times; amount 255 gives 2048 and halves it.
    const uint32_t step = static_cast<uint16_t>(static_cast<int32_t>(1024.0f / static_cast<float>(d)));
    Words expected = {{0xDA380007, kOrtho}, {0xDE000000, c.list - 0x80000000}, {0xED000000 | ul, lr}};
    // Only a full amount puts this extra combine word in front of the colour. Type 8 is the one
    // case here that reaches it.
    if (c.amount == 255.0f)
      expected.push_back({0xFCFFFFFF, 0xFFFDFCFE});
    append(expected, Words{{0xFA000000, c.colour},
                           {0xE4000000 | lr, ul},
                           {0xE1000000, uint32_t{coordinate(left, c.cx)} << 16 | coordinate(top, c.cy)},
                           {0xF1000000, step << 16 | step},
                           {0xE7000000, 0},
                           {0xDA380007, kCameraTwoProjection}});
    EXPECT_EQ(words(), expected);
  }
}

TEST_F(TransitionStencil, ThePreviousFrameIsCopiedInStripsOfSixRows) {
  // The corners are sorted first, then the columns widen to whole groups of four: 100 to 101
  // becomes 100 to 103. The bottom row is left out, so y 50 to 51 covers row 50 alone.
  draw_previous_frame_rect(rdram, 101, 51, 100, 50, 128.0f);  // corners swapped
  const Words setup = {{0xE3000A01, 0},    {0xFCFFFFFF, 0xFFFCF67B}, {0xE200001C, 0x00504340},
                       {0xE3001801, 0xC0}, {0xE3001A01, 0x20},       {0xE3001201, 0},
                       {0xE3000C00, 0},    {0xD7000002, 0xFFFFFFFF}, {0xE3001001, 0},
                       {0xE3000D01, 0},    {0xE3000F00, 0},          {0xFA000000, 0xFFFFFF80}};
  Words expected = setup;
  // Columns 100 to 103, row 50; the third buffer is the one before the first.
  const uint32_t line = ((104 * 2 - 100 * 2 + 7) / 8) << 9;
  // The image is the third buffer, 0x80300000 + 2 * 0x30000, as a physical address. Four 16-bit
  // texels fill one 8-byte line. The load's corners are inclusive (103, 50), the rectangle's
  // exclusive (104, 51), and it starts at texel (100, 50) times 32, so the copy lands where it
  // came from.
  append(expected, Words{{0xFD10013F, 0x00360000},
                         {0xF5100000 | line, 0x07000000},
                         {0xE6000000, 0},
                         {0xF4000000 | (400 << 12) | 200, 0x07000000 | (412 << 12) | 200},
                         {0xE7000000, 0},
                         {0xF5100000 | line, 0},
                         {0xF2000000 | (400 << 12) | 200, (412 << 12) | 200},
                         {0xE4000000 | (416 << 12) | 204, (400 << 12) | 200},
                         {0xE1000000, (3200u << 16) | 1600},
                         {0xF1000000, 0x04000400}});
  EXPECT_EQ(words(), expected);

  reset_list();
  draw_previous_frame_rect(rdram, 0, 0, 319, 239, 300.0f);
  const Words w = words();
  // Alpha is cut to a byte here as well: 300 - 256 = 44, or 0x2C.
  EXPECT_EQ(w[11].second, 0xFFFFFF2Cu);
  // Rows 0 to 238 make 39 strips of six and a last one of five, rows 234 to 238. Each strip takes
  // ten words after the twelve of set-up.
  ASSERT_EQ(w.size(), 12u + 40 * 10);
  for (uint32_t strip = 0; strip < 40; ++strip) {
    const uint32_t top = 6 * strip, bottom = strip == 39 ? 238 : top + 5;
    EXPECT_EQ(w[12 + 10 * strip + 3].second, 0x07000000u | (1276u << 12) | (bottom * 4)) << strip;
    EXPECT_EQ(w[12 + 10 * strip + 7].second, top * 4) << strip;
  }
  // In turn: an area that ends at the left edge, one of zero width, and one wholly right of the
  // screen with its corners swapped. An empty area must leave out the set-up words too.
  for (const auto& [x0, y0, x1, y1] :
       {std::tuple{-10, -10, 0, 5}, std::tuple{5, 5, 5, 100}, std::tuple{400, 0, 330, 10}}) {
    reset_list();
    draw_previous_frame_rect(rdram, x0, y0, x1, y1, 255.0f);
    EXPECT_TRUE(words().empty()) << x0 << " " << x1;
  }
  // With no buffers listed the search finds none, yet the rectangle is still emitted. Index 12 is
  // the first strip's image word, right after the set-up.
  data::frame_buffer_count(rdram) = 0;
  reset_list();
  draw_previous_frame_rect(rdram, 0, 0, 4, 4, 255.0f);
  EXPECT_EQ(words()[12].second, 0u) << "no listed buffer: address 0";
}

// The pattern at one frame, word by word: the three shapes into the off-screen image,
// its four bands turned to intensity, the texture load, the clear and the dark layer.
TEST_F(TransitionStencil, ThePatternRendersConvertsLoadsClearsAndDarkens) {
  // The pattern borrows the start of the depth buffer as its off-screen image, so physical address
  // 0x400 turns up below as render target, as texture and in the final clear.
  data::depth_buffer(rdram) = 0x80000400;
  status.step_counter() = 10;
  data::stencil_pattern_pulse_base(rdram) = 1.0;
  data::stencil_pattern_pulse_depth_0(rdram) = 0.25;
  data::stencil_pattern_pulse_depth_1(rdram) = 0.5;
  data::stencil_pattern_min_zoom(rdram) = 0.25;
  draw_stencil_pattern(rdram, 1, 100, 80, 255.0f, 100.0f);
  // Slot 0 holds the projection, slot 1 the first shape's single matrix. The two pulsing shapes
  // take a pair each, 2 and 3, then 4 and 5, with the pulse scale in the odd one.
  const auto slot = [](uint32_t n) { return kOrtho + 64 * n; };
  Words expected = {{0xDA380007, kOrtho},     {0xE3001A01, 0},          {0xE3001201, 0},
                    {0xE3000C00, 0x00080000}, {0xFF18003F, 0x400},      {0xED000000, 0x00100100},
                    {0xDC080008, 0x0014ED98}, {0xFCFFFFFF, 0xFFFF7DBE}, {0xDA380002, slot(1)},
                    {0xDE000000, 0x0014EDE8}, {0xD8380002, 0x40},       {0xE7000000, 0},
                    {0xFCFFB7FF, 0xFF6F9FCF}};
  for (uint32_t i = 0; i < 2; ++i)
    append(expected, Words{{0xFA000000, 0xFFFFFFFF},
                           {0xDA380002, slot(2 + 2 * i)},
                           {0xDA380001, slot(3 + 2 * i)},
                           {0xDE000000, 0x0014EDE8},
                           {0xD8380002, 0x40}});
  // The target changes from 32-bit colour to 8-bit intensity at the same address, so the
  // conversion runs in place.
  append(
      expected,
      Words{{0xE7000000, 0}, {0xE3000C00, 0}, {0xFF88003F, 0x400}, {0xED000000, 0x00100100}, {0xFCFFFFFF, 0xFFFCFC7E}});
  // A band is 64 x 16 texels of 4 bytes, 0x1000 in all, which fills texture memory. The order must
  // ascend: band k writes 0x400 bytes at 0x400 * k, inside a part of the source already loaded, so
  // no unread band is overwritten.
  for (uint32_t k = 0; k < 4; ++k)
    append(expected, Words{{0xFD18003F, 0x400 + 0x1000 * k},
                           {0xF5182000, 0x07000000},
                           {0xE6000000, 0},
                           {0xF4000000, 0x070FC03C},
                           {0xE7000000, 0},
                           {0xF5182000, 0},
                           {0xF2000000, 0x000FC03C},
                           {0xE7000000, 0},
                           {0xE4000000 | (256 << 12) | (16 * k + 16) * 4, 16 * k * 4},
                           {0xE1000000, 0},
                           {0xF1000000, 0x04000400},
                           {0xE7000000, 0}});
  // The tile mirrors and clamps in both directions with a 64-texel mask. The second size word
  // widens it from 0..63 to 0..127, so the image is followed by its mirrored copy each way. The
  // tile's shift doubles coordinates, which puts 1024 (32 texels) on the seam at 64.
  append(expected, Words{{0xFD88003F, 0x400},
                         {0xF5881000, 0x070DBF6F},
                         {0xE6000000, 0},
                         {0xF4000000, 0x070FC0FC},
                         {0xE7000000, 0},
                         {0xF5881000, 0x000DBF6F},
                         {0xF2000000, 0x000FC0FC},
                         {0xF2000000, 0x001FC1FC},
                         {0xE7000000, 0}});
  // The borrowed 64 x 64 x 4 bytes are filled with 0xFFFC, the farthest depth value, twice per
  // word. Otherwise leftover pattern pixels would later be read as depths.
  append(expected, Words{{0xE3000A01, 0x00300000},
                         {0xE200001C, 0},
                         {0xFF18003F, 0x400},
                         {0xF7000000, 0xFFFCFFFC},
                         {0xF60FC0FC, 0},
                         {0xE7000000, 0}});
  // Mode 1 at P 255: centre (100, 80), d 0.5; alphas 25 and 75.
  append(expected, Words{{0xFF10013F, 0x00300000},
                         {0xED000000, 0x005003C0},
                         {0xE3000A01, 0},
                         {0xE3001801, 0},
                         {0xE3001A01, 0},
                         {0xE3001201, 0x00003000},
                         {0xE200001C, 0x00504340},
                         {0xFC619AC3, 0x1137F7FB},
                         {0xFA000000, 25},
                         {0xFB000000, 0xFFFFFF00 | 75},
                         {0xE4000000 | (440 << 12) | 280, (40 << 12) | 80},
                         {0xE1000000, uint32_t{static_cast<uint16_t>(-4800)} << 16 | static_cast<uint16_t>(-2048)},
                         {0xF1000000, 0x08000800}});
  // The dark layer's rectangle is the viewport. Its start is measured from the centre: s = (9 -
  // 100) * 32 / 0.5 + 1024 = -4800 and t = (32 - 80) * 32 / 0.5 + 1024 = -2048.
  EXPECT_EQ(words(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 6);
  const double pi = std::numbers::pi;
  // The scale is the base less depth times sine: 1 - 0.25 * 0.174 = 0.957 for the first pulsing
  // shape and 1 - 0.5 * 0.866 = 0.567 for the second.
  EXPECT_NEAR(slot_entry(3, 0), 1.0 - 0.25 * std::sin(10.0 * pi / 180.0), 2e-3) << "the pulses: sin 10 and sin 60";
  EXPECT_NEAR(slot_entry(5, 0), 1.0 - 0.5 * std::sin(60.0 * pi / 180.0), 2e-3);
  EXPECT_NEAR(slot_entry(4, 0), std::cos(70.0 * pi / 180.0), 2e-3);

  // Mode 0 at P 255 darkens evenly; P 200 and A 100 give alphas 19 and 80.
  reset_list();
  draw_stencil_pattern(rdram, 0, 100, 80, 255.0f, 100.0f);
  Words w = words();
  // Counting from the end avoids the long pattern part: the last six words are combine, two
  // colours, rectangle, texture start and step. Mode 0 has its own combine word, start offsets and
  // smallest divisor.
  EXPECT_EQ(w[w.size() - 6], (std::pair<uint32_t, uint32_t>{0xFCFFEBFF, 0xFFD7F7FB}));
  // d = 0.25: s = (12 - 100) x 128 + 16 + 1024, t = (19 - 80) x 128 + 16 + 1024.
  EXPECT_EQ(w.back().second, 0x10001000u);
  EXPECT_EQ(w[w.size() - 2].second,
            uint32_t{static_cast<uint16_t>(-88 * 128 + 1040)} << 16 | static_cast<uint16_t>(-61 * 128 + 1040));
  reset_list();
  draw_stencil_pattern(rdram, 1, 0, 0, 200.0f, 100.0f);
  w = words();
  // The first alpha is a quarter of 100 scaled by 200 / 255, 19.6, and the second is what remains
  // of 100, 80.4. Both are cut, so they need not add up to 100.
  EXPECT_EQ(w[w.size() - 5].second, 19u);
  EXPECT_EQ(w[w.size() - 4].second, 0xFFFFFF00u | 80);
  // Near P 0 the centre moves to the viewport's middle (50, 25): d = 9.5 x 254 / 255 + 0.5.
  reset_list();
  draw_stencil_pattern(rdram, 1, 0, 0, 1.0f, 100.0f);
  const float d = 254.0f * 9.5f / 255.0f + 0.5f;
  // The given point (0, 0) counts for 1 / 255 here and the viewport's middle for the rest: 50 *
  // 254 / 255 is cut to 49 and 25 * 254 / 255 to 24. The centre is made whole before the texture
  // start is worked out, so the cut cannot be moved to the end.
  const int32_t cx = static_cast<int32_t>(50.0f * 254.0f / 255.0f), cy = static_cast<int32_t>(25.0f * 254.0f / 255.0f);
  EXPECT_EQ(words().back().second >> 16, static_cast<uint32_t>(static_cast<int32_t>(1024.0f / d)));
  EXPECT_EQ(
      words()[words().size() - 2].second,
      uint32_t{static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>((9 - cx) * 32) / d + 1024.0f))} << 16 |
          static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>((32 - cy) * 32) / d + 1024.0f)));
  reset_list();
  draw_stencil_pattern(rdram, 1, 0, 0, 0.0f, 100.0f);
  EXPECT_TRUE(words().empty());
  EXPECT_EQ(data::matrix_slot_count(rdram), 0);
}

TEST_F(TransitionStencil, ThePatternTypesCallTheSetUpListThenThePatternAtTheirPoint) {
  data::depth_buffer(rdram) = 0x80000400;
  record(0, 0, 0, 10, 20, 30, 40, 255.0f);
  _render_transition_stencil(rdram, 11, 100.0f, kRecord);
  Words w = words();
  EXPECT_EQ(w[1], (std::pair<uint32_t, uint32_t>{0xDE000000, data::kStencilPatternSetupList - 0x80000000}));
  EXPECT_EQ(w.back(), (std::pair<uint32_t, uint32_t>{0xDA380007, kCameraTwoProjection}));
  // With the projection reload last, the texture start is third from the end. The record's opacity
  // of 255, not the amount of 100, sets the zoom and centre, so the divisor is 0.5 and s = (9 -
  // 30) * 64 + 1024 = -320.
  EXPECT_EQ(w[w.size() - 3].second >> 16,
            static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>((9 - 30) * 32) / 0.5f + 1024.0f)))
      << "point 1";
  // The stencil's own projection takes one slot and the pattern takes six more.
  EXPECT_EQ(data::matrix_slot_count(rdram), 7);
}

TEST_F(TransitionStencil, AWorldPointIsProjectedOntoTheCurrentViewport) {
  const FloatMatrix projection = cameras(rdram, 2).projection();
  // The matrix scales x and y by 0.01 and leaves w at 1, so the perspective divide changes nothing
  // and world 100 reaches the viewport's edge.
  for (int32_t i = 0; i < 16; ++i)
    projection.entry(i) = i == 0 || i == 5 ? 0.01f : i == 10 || i == 15 ? 1.0f : 0.0f;
  const ScreenOverlay back = screen_overlays(rdram, kScreenOverlayBack);
  screen_overlay_set_point_from_world(rdram, kScreenOverlayBack, 0, 0, 0, 0);
  EXPECT_EQ(std::make_pair(back.point0_x().get(), back.point0_y().get()), std::make_pair(60, 45))
      << "the viewport's centre";
  // x is 60 + 0.5 * 50 = 85. y is 45 - 0.2 * 25 = 40, subtracted because screen rows run downward.
  screen_overlay_set_point_from_world(rdram, kScreenOverlayBack, 1, 50, 20, 7);
  EXPECT_EQ(std::make_pair(back.point1_x().get(), back.point1_y().get()), std::make_pair(85, 40)) << "y grows downward";
  screen_overlay_set_point_from_world(rdram, kScreenOverlayBack, 1, -99, 0, 0);
  EXPECT_EQ(back.point1_x(), 10) << "10.5 truncates to 10";
  // Neither a point index of 2 nor overlay 3 may be folded onto a valid one. Point 0 keeping (60,
  // 45) shows that the index did not fall back to 0.
  screen_overlay_set_point_from_world(rdram, kScreenOverlayBack, 2, 50, 50, 0);
  screen_overlay_set_point_from_world(rdram, 3, 0, 50, 50, 0);
  EXPECT_EQ(std::make_pair(back.point0_x().get(), back.point0_y().get()), std::make_pair(60, 45)) << "nothing stored";
}

// A map exit of kind 0 drawn every step: the viewport fill's alpha follows the counter
// from nothing to opaque.
TEST_F(TransitionStencil, AMapExitDrawsItsFillStepByStep) {
  choose_map_transition(rdram, 0);
  const guest::Field<int16_t> progress(rdram, kRecord + 0x100);
  progress = 0;
  std::vector<uint32_t> alphas, modes;
  // Thirteen drawn steps are expected, so 20 leaves room for the empty first one and still ends
  // the loop if the transition never reports that it is done.
  for (int step = 0; step < 20; ++step) {
    reset_list();
    // The update has to come before the draw, since it sets the amount that the front overlay
    // shows in this step.
    const int32_t done = update_exit_map_screen_overlay(rdram, progress.address());
    screen_overlay_draw_front(rdram);
    const Words w = words();
    // A step whose amount is still 0 emits no words, so it is skipped here instead of being
    // indexed.
    if (!w.empty()) {
      modes.push_back(w[4].second);
      alphas.push_back(w[6].second & 0xFF);
      EXPECT_EQ(w[8].first, 0xF61B8118u) << "the viewport fill";
    }
    // The check follows the draw so that the finishing step's opaque fill is recorded too.
    if (done != 0)
      break;
  }
  std::vector<uint32_t> expected;
  // Steps of 20 give twelve values up to 240. The next would be 260, which is held at 255; without
  // that limit the byte would wrap to 4.
  for (uint32_t a = 20; a <= 240; a += 20)
    expected.push_back(a);
  expected.push_back(255);
  EXPECT_EQ(alphas, expected);
  // Only the last step reaches exactly 255 and so switches to the opaque mode, while the first is
  // blended.
  EXPECT_EQ(modes.back(), 0x0F0A4300u);
  EXPECT_EQ(modes.front(), 0x00504340u);
}

}  // namespace
}  // namespace transition_stencil_test
}  // namespace game

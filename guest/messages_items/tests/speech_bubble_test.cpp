// The speech bubble: the display-list words of its three quads and of its tail, written
// out from the command layouts apart from the encoders, its vertices and matrices, and
// where the tail points for speakers near, far, steeply aside and on either side.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calls/boot_core.h"
#include "data/messages_items.h"
#include "message_box_fixture.h"
#include "system_library/matrix.h"

namespace game {
namespace speech_bubble_test {
namespace {

using testing::Words;

// Host models of the angle, distance and sine the tail is placed with: angle 0 toward
// -z, 90 toward +x, 180 toward +z.
float host_angle(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double a = std::atan2(static_cast<double>(x2 - x1), -static_cast<double>(z2 - z1)) * 180.0 / std::numbers::pi;
  return static_cast<float>(a < 0 ? a + 360.0 : a);
}
float host_distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  return static_cast<float>(std::hypot(static_cast<double>(x2 - x1), static_cast<double>(z2 - z1)));
}
float host_sine(guest::Rdram, int16_t degrees) {
  return static_cast<float>(std::sin(degrees * std::numbers::pi / 180));
}

class SpeechBubbleTest : public testing::MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    recomp::overlays::replace_function(call::angle_to_point.address, guest::entry<&host_angle>);
    recomp::overlays::replace_function(call::planar_distance.address, guest::entry<&host_distance>);
    recomp::overlays::replace_function(call::sine_of_int_degrees.address, guest::entry<&host_sine>);
    // The tail's search fractions: left from 0.25 up by 0.125 to 0.6, right from 0.75 down.
    put_constants(guest::testing::kBubbleTailConstants);
    // The quads' stored fields, with a top-edge y of 77, which the bubble keeps.
    for (const guest::addr_t quad : {data::kBubbleLeftCap, data::kBubbleMiddle, data::kBubbleRightCap})
      testing::put_guest_bytes(rdram, quad, guest::testing::message_quad_vertices(quad, 77));
  }
  // Which of the four vertices of the quad at `quad`: {x, y}.
  std::array<std::pair<int16_t, int16_t>, 4> quad(guest::addr_t at) const {
    std::array<std::pair<int16_t, int16_t>, 4> v;
    for (uint32_t i = 0; i < 4; ++i)
      v[i] = {guest::load<int16_t>(rdram, at + 16 * i), guest::load<int16_t>(rdram, at + 16 * i + 2)};
    return v;
  }
  // The float form of the first matrix slot.
  std::array<float, 16> first_matrix() {
    const FloatMatrix m(rdram, 0x80450000);
    mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, kFirstSlot + 0x80000000u));
    std::array<float, 16> out;
    for (int i = 0; i < 16; ++i)
      out[i] = m.entry(i);
    return out;
  }
};

// The words of a 4-bit image loaded as a tile: caps 32 x 64 clamped, the middle 8 x 64
// repeating.
Words quad_words(bool cap, uint32_t image, uint32_t vertices) {
  return {{cap ? 0xFD48000Fu : 0xFD480003u, image},
          {cap ? 0xF5480400u : 0xF5480200u, cap ? 0x07098250u : 0x07018030u},
          {0xE6000000, 0},
          {0xF4000000, cap ? 0x0703E0FCu : 0x0700E0FCu},
          {0xE7000000, 0},
          {cap ? 0xF5400400u : 0xF5400200u, cap ? 0x00098250u : 0x00018030u},
          {0xF2000000, cap ? 0x0007C0FCu : 0x0001C0FCu},
          {0x01004008, vertices},
          {0x06000402, 0x00020406}};
}

Words bubble_words(uint32_t matrix, uint32_t filter, const Words& colour, uint32_t palette) {
  Words w = {{0xDA380002, matrix},     {0xE7000000, 0},          {0xE3000A01, 0},
             {0xD9FDF9FF, 0},          {0xD9FFFFFF, 0x00200004}, {0xE3001801, 0xC0},
             {0xD7000002, 0xFFFFFFFF}, {0xE3000C00, 0x80000},    {0xE3001201, filter}};
  w.insert(w.end(), colour.begin(), colour.end());
  const Words lut = {{0xE3001001, 0x8000}, {0xFD100000, palette},    {0xE8000000, 0}, {0xF5000100, 0x07000000},
                     {0xE6000000, 0},      {0xF0000000, 0x0703C000}, {0xE7000000, 0}};
  w.insert(w.end(), lut.begin(), lut.end());
  for (const Words& q :
       {quad_words(true, 0x802EB670, data::kBubbleLeftCap), quad_words(false, 0x802EBA70, data::kBubbleMiddle),
        quad_words(true, 0x802EBB70, data::kBubbleRightCap)})
    w.insert(w.end(), q.begin(), q.end());
  w.emplace_back(0xE7000000, 0);
  return w;
}

TEST_F(SpeechBubbleTest, TheBoxIsThreeTexturedQuadsUnderItsMatrix) {
  const MessagePrinter p = printer_on({0xFD});
  p.measured_page_lines() = 2;
  draw_state().frame_palette() = 3;
  msg_bubble_box_draw(rdram, p, 88, 68, 88, 24, 36, 1.0f, 1.0f, 255);
  EXPECT_EQ(list(), bubble_words(kFirstSlot, 0x2000, {{0xE200001C, 0x00551208}, {0xFCFFFFFF, 0xFFFCF279}},
                                 0x802EC3F0 + 3 * 32));
  using V = std::array<std::pair<int16_t, int16_t>, 4>;
  EXPECT_EQ(quad(data::kBubbleLeftCap), (V{{{1, 77}, {24, 77}, {1, -36}, {24, -36}}}));
  EXPECT_EQ(quad(data::kBubbleMiddle), (V{{{24, 77}, {112, 77}, {24, -36}, {112, -36}}}));
  EXPECT_EQ(quad(data::kBubbleRightCap), (V{{{112, 77}, {136, 77}, {112, -36}, {136, -36}}}));
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  EXPECT_EQ(first_matrix(), (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 88, -68, 0, 1}));

  // Translucent, on a three-line page (nearest texels), and scaled about its corner.
  clear_list();
  data::matrix_slot_count(rdram) = 0;
  p.measured_page_lines() = 3;
  msg_bubble_box_draw(rdram, p, 90, 110, 218, 32, 68, 0.07f, 0.3f, 96);
  EXPECT_EQ(list(),
            bubble_words(kFirstSlot, 0, {{0xE200001C, 0x00504B40}, {0xFCFF97FF, 0xFF2CFE7F}, {0xFA000000, 0x20202060}},
                         0x802EC3F0 + 3 * 32));
  const std::array<float, 16> m = first_matrix();
  const float expected[16] = {0.07f, 0, 0, 0, 0, 0.3f, 0, 0, 0, 0, 1, 0, 90, -110, 0, 1};
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(m[i], expected[i], 1.0 / 32768) << i;
}

// The tail's words at one vertex set.
Words tail_words(uint32_t vertices) {
  return {{0xE7000000, 0},          {0xE200001C, 0x0F0A4000}, {0xFCFFFFFF, 0xFFFCFC7E}, {0xE3001201, 0x2000},
          {0xFA000000, 0x202020FF}, {0xFD480007, 0x802EBF70}, {0xF5480200, 0x07010040}, {0xE6000000, 0},
          {0xF4000000, 0x0701E03C}, {0xE7000000, 0},          {0xF5400200, 0x00010040}, {0xF2000000, 0x0003C03C},
          {0xDA380003, 0x00175630}, {0x01004008, vertices},   {0x06000402, 0x00020406}};
}

TEST_F(SpeechBubbleTest, TheTailPointsFromTheBottomEdgeTowardTheSpeaker) {
  // A box at (40, 50), 160 x 36: the tail's base is 3 above its bottom (83), or 4 for the
  // fixed bubbles of styles 1-3 (82). Worked out from the search fractions above.
  struct Case {
    const char* what;
    uint8_t style;
    int16_t speaker_x, origin_x, origin_y;
    bool drawn;
    int16_t x[4], y[4];
  };
  const Case cases[] = {
      // Left of centre: the tail slides right from 0.3 until the speaker is within 45
      // degrees (0.425: x 108); the origin 10 away gives a tail of 10.
      {"near", 4, 100, 114, 91, true, {99, 117, 114, 115}, {-83, -83, -90, -90}},
      {"far", 4, 100, 108, 183, true, {99, 117, 108, 109}, {-83, -83, -108, -108}},
      {"too close", 4, 100, 108, 88, false, {}, {}},
      {"steeply aside", 4, 100, 208, 93, false, {}, {}},
      // Style 3 always searches from the right: 0.7 already sees the speaker (x 152).
      {"style 3 right", 3, 100, 152, 182, true, {143, 161, 152, 153}, {-82, -82, -107, -107}},
      // Style 2 always searches from the left: no fraction up to 0.6 sees a speaker at
      // 250, so the last one tried (0.55: x 128) stays.
      {"style 2 left", 2, 250, 128, 182, true, {119, 137, 128, 129}, {-82, -82, -107, -107}},
      {"no speaker", 4, 0, 108, 183, false, {}, {}},
  };
  for (const Case& c : cases) {
    clear_list();
    data::matrix_slot_count(rdram) = 0;
    data::display_list_pool_index(rdram) = 1;
    const MessagePrinter p = printer_on({0xFD});
    p.style() = c.style;
    p.box_x() = 40;
    p.box_y() = 50;
    p.box_width() = 160;
    p.box_height() = 36;
    p.measured_page_lines() = 1;
    p.speaker_x() = c.speaker_x;
    p.speaker_y() = 150;
    p.origin_x() = c.origin_x;
    p.origin_y() = c.origin_y;
    for (guest::addr_t v = 0x8014C480; v < 0x8014C500; v += 2)
      guest::store<int16_t>(rdram, v, 0);
    msg_bubble_tail_draw(rdram, p);
    if (!c.drawn) {
      EXPECT_TRUE(list().empty()) << c.what;
      continue;
    }
    EXPECT_EQ(list(), tail_words(0x8014C480)) << c.what;
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(guest::load<int16_t>(rdram, 0x8014C480 + 16 * i), c.x[i]) << c.what << " " << i;
      EXPECT_EQ(guest::load<int16_t>(rdram, 0x8014C482 + 16 * i), c.y[i]) << c.what << " " << i;
    }
    EXPECT_EQ(guest::load<int16_t>(rdram, 0x8014C4C0), 0) << "the other context's set is left alone";
    EXPECT_EQ(first_matrix(), (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  }

  // A search step of 0 never reaches its limit: the search gives up and the tail stays
  // at its first fraction (0.3: x 88) instead of hanging the frame.
  guest::store<double>(rdram, 0x80150A28, 0.0);
  clear_list();
  const MessagePrinter p = printer_on({0xFD});
  p.style() = 2;
  p.box_x() = 40;
  p.box_y() = 50;
  p.box_width() = 160;
  p.box_height() = 36;
  p.speaker_x() = 250;
  p.speaker_y() = 150;
  p.origin_x() = 88;
  p.origin_y() = 182;
  msg_bubble_tail_draw(rdram, p);
  EXPECT_EQ(guest::load<int16_t>(rdram, 0x8014C480 + 32), 88);
}

}  // namespace
}  // namespace speech_bubble_test
}  // namespace game

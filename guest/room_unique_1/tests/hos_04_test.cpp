// Room hos_04 with its section brought in: the easing curves against their formulas
// worked out apart from the code (host sines stand in for the game's table), the pulse and bob matrices, the
// camera glides and eases frame by frame, and the captions handed to the room's copy of
// the caption step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "data/room_unique_1.h"
#include "data/system_library.h"
#include "game_data/camera.h"
#include "room_shared_9/intro_messages.h"
#include "room_test.h"
#include "room_unique_1/hos_04.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace hos_04_test {
namespace {

using namespace game::testing;

constexpr double kRadians = std::numbers::pi / 180.0;
float sine_d(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float sine_r(guest::Rdram, float r) { return static_cast<float>(std::sin(static_cast<double>(r))); }
std::vector<addr_t> captions;
void caption_step(guest::Rdram, addr_t lists) { captions.push_back(lists); }

constexpr addr_t kOut = 0x80322000;

class Hos04 : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in_field_room(kHos04Section.value);
    using recomp::overlays::replace_function;
    replace_function(call::sine_degrees.address, &guest::entry<&sine_d>);
    replace_function(call::sine_radians.address, &guest::entry<&sine_r>);
    data::hos_04_curve5_divisor(rdram) = 2.0 * static_cast<double>(0.8660254f);
    data::current_camera_id(rdram) = 2;
  }
  float ease(int32_t curve, float start, float end, float t, float d) {
    call::hos_04_interp_value_with_easing(rdram, curve, start, end, t, d, kOut);
    return guest::load<float>(rdram, kOut);
  }
  // A 16.16 matrix element of a slot.
  double fixed(addr_t slot, int e) const {
    const uint32_t whole = guest::load<uint32_t>(rdram, slot + 4 * (e / 2));
    const uint32_t part = guest::load<uint32_t>(rdram, slot + 32 + 4 * (e / 2));
    const int shift = e % 2 == 0 ? 16 : 0;
    return static_cast<int16_t>(whole >> shift & 0xFFFF) + ((part >> shift) & 0xFFFF) / 65536.0;
  }
  CameraRecord camera() const { return cameras(rdram, 2); }
};

TEST_F(Hos04, TheCurvesEaseFromStartToEndAndClampTheirTime) {
  struct Case {
    int32_t curve;
    float t, d, expected;
  };
  const auto s = [](double degrees) { return static_cast<float>(std::sin(degrees * kRadians)); };
  // From 10 to 50 (a span of 40).
  const Case cases[] = {
      {1, 35.0f, 70.0f, 10.0f + 40.0f * s(45.0)},
      {2, 29.0f, 70.0f, 10.0f},  // holds for 30
      {2, 50.0f, 70.0f, 10.0f + 40.0f * (1.0f + s(45.0 - 90.0))},
      {3, 35.0f, 70.0f, 10.0f + 40.0f * static_cast<float>((s(0.0) + 1.0f) * 0.5)},
      {4, 35.0f, 70.0f, 10.0f + 40.0f * (s(-45.0) + 1.0f)},
      {5, 100.0f, 200.0f,
       10.0f + 40.0f * static_cast<float>(2.0 * (s(-30.0) + 0.8660254f) / (2.0 * static_cast<double>(0.8660254f)))},
      {0, 35.0f, 70.0f, 30.0f},
      {6, 7.0f, 70.0f, 14.0f},
      {-1, 70.0f, 70.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    EXPECT_FLOAT_EQ(ease(c.curve, 10.0f, 50.0f, c.t, c.d), c.expected);
  }
  // Past the duration every curve gives the end.
  for (int32_t curve = -1; curve <= 7; ++curve) {
    SCOPED_TRACE(curve);
    EXPECT_FLOAT_EQ(ease(curve, 10.0f, 50.0f, 500.0f, 200.0f), 50.0f);
  }
}

TEST_F(Hos04, ThePulseScalesAndTheBobLiftsTheModel) {
  data::hos_04_pulse_scale_factor(rdram) = 2.0;
  data::matrix_slot_count(rdram) = 3;
  for (const uint16_t phase : {uint16_t{0}, uint16_t{50}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(phase);
    data::hos_04_pulse_phase(rdram) = phase;
    data::display_list_head(rdram) = kTestList;
    const uint16_t first = data::matrix_slot_count(rdram);
    guest::call_pointer<void()>(rdram, call::hos_04_draw_pulse_scale.address);
    guest::call_pointer<void()>(rdram, call::hos_04_draw_bob_offset.address);
    EXPECT_EQ(data::matrix_slot_count(rdram), first + 2);
    const addr_t scale = matrix_slot(first), lift = matrix_slot(first + 1u);
    EXPECT_EQ(commands(),
              (std::vector<gbi::Command>{{0xDA380001, scale - 0x80000000}, {0xDA380001, lift - 0x80000000}}));
    // p = 0.75 + (sin(c / 32) + 1) / 4, h = 2 p + 0.5; y = 10 sin(c / 32) + 1.5 + 2.5 sin(c / 4).
    const double c = phase;
    const double p = 0.75 + (std::sin(c / 32) + 1) / 4, h = 2 * p + 0.5;
    EXPECT_NEAR(fixed(scale, 0), h, 1e-4);
    EXPECT_NEAR(fixed(scale, 5), p, 1e-4);
    EXPECT_NEAR(fixed(scale, 10), h, 1e-4);
    EXPECT_NEAR(fixed(lift, 13), 10 * std::sin(c / 32) + 1.5 + 2.5 * std::sin(c / 4), 1e-4);
    EXPECT_NEAR(fixed(lift, 0), 1.0, 1e-9);
  }
}

TEST_F(Hos04, TheGlideMovesOncePerDrawnFrameTowardItsEnd) {
  data::hos_04_glide_value(rdram) = 700.0f;
  data::hos_04_glide_frame_buffer(rdram) = 0;
  data::drawn_frame_buffer(rdram) = 0x80200000;
  EXPECT_EQ(run_native(call::hos_04_GlideCameraOncePerFrame.address, true), 0);
  EXPECT_EQ(data::hos_04_glide_value(rdram), 700.0f - 1.2f);
  EXPECT_EQ(camera().own_settings().distance(), 700.0f - 1.2f);
  EXPECT_EQ(camera().force_settings_change(), 1);
  // Again in the same drawn frame: nothing.
  camera().force_settings_change() = 0;
  EXPECT_EQ(run_native(call::hos_04_GlideCameraOncePerFrame.address, false), 0);
  EXPECT_EQ(data::hos_04_glide_value(rdram), 700.0f - 1.2f);
  EXPECT_EQ(camera().force_settings_change(), 0);
  // Near the end it stops at 300.
  data::hos_04_glide_value(rdram) = 300.5f;
  data::drawn_frame_buffer(rdram) = 0x80300000;
  EXPECT_EQ(run_native(call::hos_04_GlideCameraOncePerFrame.address, false), 0);
  EXPECT_EQ(data::hos_04_glide_value(rdram), 300.0f);
  EXPECT_EQ(camera().own_settings().distance(), 300.0f);
}

TEST_F(Hos04, TheEasesRunTheirFramesAndReportTheirEnds) {
  data::hos_04_ease_a_start(rdram) = 300.0f;
  for (int32_t call_number = 1; call_number <= 70; ++call_number) {
    SCOPED_TRACE(call_number);
    EXPECT_EQ(run_native(call::hos_04_EaseCameraValueA.address, call_number == 1), call_number == 70 ? 1 : 0);
    const float expected = 300.0f + 400.0f * static_cast<float>(std::sin(90.0 * (call_number - 1) / 70 * kRadians));
    EXPECT_NEAR(camera().own_settings().distance(), expected, 1e-3);
  }
  // Once more: the time clamped, the end itself, done again.
  EXPECT_EQ(run_native(call::hos_04_EaseCameraValueA.address, true), 1);
  EXPECT_EQ(camera().own_settings().distance(), 700.0f);

  data::hos_04_ease_b_start(rdram) = 20.0f;
  for (int32_t call_number = 1; call_number <= 200; ++call_number)
    ASSERT_EQ(run_native(call::hos_04_EaseCameraValueB.address, call_number == 1), call_number == 200 ? 2 : 0);
  // The last call's time is 199: f = 2 (sin(-0.3) + 0.866) / (2 0.866).
  const double f = (std::sin(-0.3 * kRadians) + 0.8660254) / 0.8660254;
  EXPECT_NEAR(camera().own_settings().view_pitch(), 20.0 - 100.0 * f, 1e-3);
  EXPECT_EQ(camera().force_settings_change(), 1);
  // Past 200 it never reports its end again.
  EXPECT_EQ(run_native(call::hos_04_EaseCameraValueB.address, true), 0);
  EXPECT_EQ(data::hos_04_ease_b_frames(rdram), 201);
}

TEST_F(Hos04, TheCaptionsGoToTheRoomsCaptionStepAndTheStubDoesNothing) {
  captions.clear();
  for (const auto& row : kUpdateIntroMessagesCopies)
    if (row.section == kHos04Section.value)
      recomp::overlays::replace_function(row.address, &guest::entry<&caption_step>);
  guest::call_pointer<void()>(rdram, call::hos_04_draw_intro_captions.address);
  EXPECT_EQ(captions, (std::vector<addr_t>{data::hos_04_caption_lists}));
  EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::hos_04_Nop.address), 0);
}

}  // namespace
}  // namespace hos_04_test
}  // namespace game

namespace game {
namespace hos_04_test {
namespace {

// The room as the game brings it in: its image copied from the cartridge by the game's
// own range copy, then its section made resident; its functions read their constants and
// first values from that image.
TEST_F(Hos04, TheRoomsImageBringsItsConstantsAndFirstValues) {
  install_test_cartridge(rdram);
  const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(kHos04Section.value));
  const auto at = [&](addr_t address) { return range.rom_address + (address - kRoomAddress); };
  const auto put_double = [&](addr_t address, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put_cartridge_word(at(address), static_cast<uint32_t>(bits >> 32));
    put_cartridge_word(at(address) + 4, static_cast<uint32_t>(bits));
  };
  const auto put_float = [&](addr_t address, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put_cartridge_word(at(address), bits);
  };
  put_double(data::hos_04_curve5_divisor.address, 2.0 * static_cast<double>(0.8660254f));
  put_float(data::hos_04_ease_b_start.address, 20.0f);
  put_float(data::hos_04_glide_value.address, 650.0f);
  put_cartridge_word(at(data::hos_04_glide_frame_buffer.address), 0x80100000);
  for (addr_t a = kRoomAddress; a < kRoomAddress + range.size; a += 4)
    guest::store<uint32_t>(rdram, a, 0xDEADBEEF);
  call::load_rom_range(rdram, range.rom_address, range.rom_address + range.size, kRoomAddress);
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos04Section.value));

  // The glide's last frame buffer is the image's: the same one changes nothing.
  data::drawn_frame_buffer(rdram) = 0x80100000;
  EXPECT_EQ(run_native(call::hos_04_GlideCameraOncePerFrame.address, true), 0);
  EXPECT_EQ(data::hos_04_glide_value(rdram), 650.0f);
  data::drawn_frame_buffer(rdram) = 0x80200000;
  EXPECT_EQ(run_native(call::hos_04_GlideCameraOncePerFrame.address, false), 0);
  EXPECT_EQ(camera().own_settings().distance(), 650.0f - 1.2f);
  // The second ease starts from the image's 20 with its counter at the image's 0.
  EXPECT_EQ(data::hos_04_ease_b_frames(rdram), 0);
  EXPECT_EQ(run_native(call::hos_04_EaseCameraValueB.address, true), 0);
  EXPECT_FLOAT_EQ(camera().own_settings().view_pitch(), 20.0f);
}

}  // namespace
}  // namespace hos_04_test
}  // namespace game

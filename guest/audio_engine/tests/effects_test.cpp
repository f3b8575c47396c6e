// The effects bus: presets, low-pass and chorus arithmetic, and the channel delay's
// commands in a frame.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/effects.h"
#include "audio_engine/instrument.h"
#include "audio_engine_fixture.h"

namespace game {
namespace effects_test {
namespace {

// The test that builds a frame writes its commands from kList upward; kCount lies 16 bytes below,
// outside the list the test scans.
constexpr uint32_t kList = 0x80280000;
constexpr uint32_t kCount = 0x8027FFF0;

class EffectsTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
  }
};

TEST_F(EffectsTest, PresetNumbersPickTheirBlocks) {
  // Each block names its tap count in its byte +3.
  const std::pair<uint32_t, uint8_t> blocks[] = {{0x8007EFE0, 1}, {0x8007F048, 2}, {0x8007F180, 3},
                                                 {0x8007F1A8, 4}, {0x8007F158, 3}, {0x8007F1D0, 0}};
  for (const auto& [block, taps] : blocks) {
    // Clearing 32 bytes stays inside each block: the closest pair, 0x8007F158 and 0x8007F180, are
    // 40 bytes apart. The tap count goes in afterwards, or the clearing would wipe it.
    for (uint32_t i = 0; i < 8; ++i)
      guest::store<uint32_t>(rdram, block + 4 * i, 0);
    guest::store<uint8_t>(rdram, block + 3, taps);
  }
  const FxUnit unit(rdram, au_synth_driver(rdram).bus(0).left_fx());
  // Presets 2 and 10 both end with two taps, and 200, past the last preset, gives the same empty
  // result as 0.
  const std::pair<uint8_t, uint8_t> cases[] = {{1, 1}, {2, 2}, {10, 2}, {4, 4}, {0, 0}, {200, 0}};
  for (const auto& [preset, taps] : cases) {
    au_fx_load_preset(rdram, unit, preset);
    EXPECT_EQ(unit.tap_count(), taps) << int{preset};
    // A load also puts the write position back at the start of the delay line, whatever the
    // preset.
    EXPECT_EQ(unit.write(), unit.line().get());
  }
}

TEST_F(EffectsTest, LowPassChorusAndDelayLengthArithmetic) {
  const FxUnit unit(rdram, au_synth_driver(rdram).bus(0).left_fx());
  const FxLowPass lowpass = unit.tap(0).lowpass();
  lowpass.cutoff() = 0;
  au_fx_lowpass_init(rdram, lowpass);
  EXPECT_EQ(lowpass.gain(), 0x4000);
  for (int32_t k = 0; k < 16; ++k)
    EXPECT_EQ(lowpass.coefficients(k), 0) << k;
  // Coefficients are fractions of 0x4000, so 0x1000 / 0x4000 = 1/4. From index 8 on each is the
  // one before times a: 4096, 1024, 256.
  lowpass.cutoff() = 0x2000;  // c = 0x1000, a = 1/4
  au_fx_lowpass_init(rdram, lowpass);
  EXPECT_EQ(lowpass.coefficients(8), 0x1000);
  EXPECT_EQ(lowpass.coefficients(9), 1024);  // (1/4)^2 x 16384
  EXPECT_EQ(lowpass.coefficients(10), 256);

  const FxTap tap = unit.tap(1);
  // 184 samples at 0.001 take the phase to 2.084; past 2 it wraps by 4 to -1.916. The offset
  // agrees with (|phase| - 1) x depth = 0.916 x 100.
  tap.chorus_phase() = 1.9f;
  tap.chorus_rate() = 0.001f;
  tap.chorus_depth() = 100.0f;
  EXPECT_NEAR(au_fx_chorus_step(rdram, tap, 184), 91.6f, 0.01f);
  EXPECT_NEAR(tap.chorus_phase(), -1.916f, 1e-5f);

  // Lengths are capped at 4, the number of slots in the ring.
  au_channel_delay_set_length(rdram, 7);
  EXPECT_EQ(data::au_delay_length(rdram), 4);
  au_channel_delay_set_left(rdram, 1);
  // A length of 1 would read back the slot just written, which is no delay; the mode reads 0
  // afterwards although the left side was just chosen.
  au_channel_delay_set_length(rdram, 1);
  EXPECT_EQ(data::au_delay_length(rdram), 1);
  EXPECT_EQ(data::au_delay_mode(rdram), 0);
}

TEST_F(EffectsTest, AnEchoTakesItsLineAndLowPassAndItsCutOffTurnsTheLowPassOnAndOff) {
  const EchoUnit echo(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, EchoUnit::kSize));
  // Non-zero values first, so the zeros checked below must come from the create call.
  echo.first_coefficient() = 7;
  echo.second_coefficient() = 9;
  au_echo_create(rdram, echo, au_heap(rdram));
  ASSERT_NE(echo.line(), 0u);
  ASSERT_NE(echo.lowpass_ptr(), 0u);
  // Line samples take two bytes each, hence the factor 2.
  EXPECT_GE(echo.lowpass_ptr(), echo.line() + 2 * kEchoLineSamples) << "the low-pass overlaps the line";
  EXPECT_EQ(echo.first_coefficient(), 0);
  EXPECT_EQ(echo.second_coefficient(), 0);
  EXPECT_EQ(echo.lowpass_in_use(), echo.lowpass_ptr().get());
  EXPECT_EQ(echo.lowpass().cutoff(), 0x5000);

  // Cut-off 0x2000: c = 0x1000, a = 1/4, as the effects' low-pass takes it.
  au_echo_set_params(rdram, echo, 0x1234, -5, 0x2000);
  EXPECT_EQ(echo.first_coefficient(), 0x1234);
  EXPECT_EQ(echo.second_coefficient(), -5);
  EXPECT_EQ(echo.lowpass().coefficients(8), 0x1000);
  EXPECT_EQ(echo.lowpass().coefficients(9), 1024);
  // Only the in-use pointer is cleared; the record keeps its last cut-off.
  au_echo_set_params(rdram, echo, 1, 2, 0);
  EXPECT_EQ(echo.lowpass_in_use(), 0u);
  EXPECT_EQ(echo.lowpass().cutoff(), 0x2000) << "a cut-off of 0 leaves the record alone";
}

TEST_F(EffectsTest, TheDelayedSideTradesPlacesWithItsRingSlotEveryUpdate) {
  const Instrument ins(rdram, au_heap_alloc(rdram, au_heap(rdram), 1, Instrument::kSize));
  ins.sample() = 0x80300000;
  ins.length() = 0x4000;
  ins.wave_type() = kWaveRaw16;
  for (int32_t n = 1; n < kVoiceCount; ++n)
    au_synth_voice_set_bus(rdram, static_cast<uint8_t>(n), 0xFF);
  au_synth_voice_start(rdram, 0, 1, ins.address(), 1.0f, 0x7FFF, 64, 0, 0);
  au_channel_delay_set_length(rdram, 4);
  au_channel_delay_set_left(rdram, 1);
  // Starting at 6 makes the second update wrap from slot 3 to slot 0. The 368 samples are two
  // updates of 184, each 0x170 bytes of 16-bit samples.
  data::au_delay_counter(rdram) = 6;
  const uint32_t end = au_build_audio_frame(rdram, kList, kCount, 0x00290000, 368);
  // Commands carry physical addresses, so the segment bits are masked off before comparing.
  const uint32_t main = data::au_delay_main_ring(rdram) & 0x1FFFFFFF, fx = data::au_delay_fx_ring(rdram) & 0x1FFFFFFF;
  std::vector<std::vector<uint32_t>> delays;
  for (uint32_t a = kList; a < end; a += 8) {
    const uint32_t w0 = guest::load<uint32_t>(rdram, a), w1 = guest::load<uint32_t>(rdram, a + 4);
    // 0x5C0 is four slots of 0x170 bytes.
    const bool in_ring = (w1 >= main && w1 < main + 0x5C0) || (w1 >= fx && w1 < fx + 0x5C0);
    // The mask drops the buffer offset and keeps the opcode and byte count: 0x06 saves a buffer to
    // RAM, 0x04 loads one. Each save precedes its load, and the slot loaded was last written three
    // updates earlier.
    if (in_ring && ((w0 & 0xFFFFF000) == 0x06170000 || (w0 & 0xFFFFF000) == 0x04170000))
      delays.push_back({w0, w1});
  }
  // Counter 6 then 7 with length 4: slots 2 and 3, then 3 and 0.
  const std::vector<std::vector<uint32_t>> expected = {{0x061704E0, main + 2 * 0x170}, {0x041704E0, main + 3 * 0x170},
                                                       {0x061707C0, fx + 2 * 0x170},   {0x041707C0, fx + 3 * 0x170},
                                                       {0x061704E0, main + 3 * 0x170}, {0x041704E0, main},
                                                       {0x061707C0, fx + 3 * 0x170},   {0x041707C0, fx}};
  EXPECT_EQ(delays, expected);
  // The counter runs on past the ring length; only the slot number wraps.
  EXPECT_EQ(data::au_delay_counter(rdram), 8);
}

}  // namespace
}  // namespace effects_test
}  // namespace game

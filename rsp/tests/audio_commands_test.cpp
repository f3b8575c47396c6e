// The audio commands against small independent models of their arithmetic, on
// synthetic buffers and guest records.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

#include "alist_fixture.h"
#include "platform/testing/child_process.h"
#include "rsp/audio_commands.h"
#include "rsp/task_dispatch.h"

namespace rsp::testing {
namespace {

// Saturates instead of wrapping; the 64-bit parameter lets callers pass sums wider than 32 bits
// without losing their sign first.
int16_t clamp(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }
// Adds half a unit before the arithmetic shift, so ties go upward: 0x4000 gives 1, while -0x4000
// gives 0.
int32_t round_q15(int32_t p) { return (p + 0x4000) >> 15; }

class AudioCommands : public ::testing::Test {
 protected:
  AlistFixture f;
  // The fixed seed makes failures repeatable. GoogleTest builds a new fixture for each test, so
  // every test starts from the same sequence whatever ran before it.
  std::mt19937 rng{12345};
  int16_t noise() { return static_cast<int16_t>(rng()); }
  void fill_noise(uint32_t buffer, uint32_t samples) {
    for (uint32_t k = 0; k < samples; ++k)
      f.set_sample(buffer, k, noise());
  }
  std::vector<int16_t> samples(uint32_t buffer, uint32_t count) {
    std::vector<int16_t> out(count);
    for (uint32_t k = 0; k < count; ++k)
      out[k] = f.sample(buffer, k);
    return out;
  }
};

// --- ADPCM -----------------------------------------------------------------------------

// Decodes 4-bit frames from a byte array with the codebook, from a 16-sample history.
std::vector<int16_t> model_adpcm(const std::vector<uint8_t>& frames, const int16_t* book, std::array<int16_t, 16> h) {
  // The result starts with the history, as the command's output does, so four frames yield 16 + 64
  // = 80 samples.
  std::vector<int16_t> out(h.begin(), h.end());
  // A frame is one header byte and eight bytes of nibbles, which give 16 samples; a trailing
  // partial frame is ignored.
  for (size_t at = 0; at + 9 <= frames.size(); at += 9) {
    const int scale = frames[at] >> 4;
    // The header's low nibble picks a codebook entry of 16 coefficients: eight weights for the
    // older history sample, then eight for the newer one.
    const int16_t* e = book + 16 * (frames[at] & 15);
    int32_t r[16];
    for (int i = 0; i < 16; ++i) {
      // Even samples come from the high nibble of a byte, odd ones from the low nibble.
      const int nibble = (frames[at + 1 + i / 2] >> ((i & 1) ? 0 : 4)) & 15;
      // The signed nibble lands in the top four bits of a 16-bit value, and the scale then shifts
      // it down. Nibble 15 is -1, hence -4096; scale 0 shifts that by 12 back to -1, and scales of
      // 12 or more leave it alone.
      const int32_t value = (nibble >= 8 ? nibble - 16 : nibble) * 4096;
      r[i] = scale >= 12 ? value : value >> (12 - scale);
    }
    std::array<int16_t, 16> next{};
    for (int half = 0; half < 2; ++half) {
      // The second half predicts from the last two samples of the first half, so the halves have
      // to be decoded in order.
      const int32_t older = half == 0 ? h[14] : next[6], newer = half == 0 ? h[15] : next[7];
      for (int k = 0; k < 8; ++k) {
        // The factor 2048 is unity for the final shift by 11, so with an all-zero codebook entry
        // the residual passes through unchanged.
        int64_t acc = int64_t{r[8 * half + k]} * 2048 + int64_t{e[k]} * older + int64_t{e[8 + k]} * newer;
        // Earlier samples of the same half enter through their residuals, not their decoded
        // values. For k = 2 this adds e[8] * r[1] + e[9] * r[0].
        for (int j = 0; j < k; ++j)
          acc += int64_t{e[8 + j]} * r[8 * half + k - 1 - j];
        // The sum is first cut to its low 32 bits and only then shifted and saturated, so a sum
        // beyond 32 bits wraps before the clamp sees it.
        next[8 * half + k] = clamp(static_cast<int32_t>(acc) >> 11);
      }
    }
    h = next;
    out.insert(out.end(), h.begin(), h.end());
  }
  return out;
}

TEST_F(AudioCommands, AdpcmDecodesFramesAsTheModel) {
  // Dividing by 4 keeps the random coefficients between -8192 and 8191.
  for (auto& c : f.state->coef_table)
    c = static_cast<int16_t>(static_cast<int16_t>(rng()) / 4);
  std::vector<uint8_t> frames(9 * 4);
  for (auto& b : frames)
    b = static_cast<uint8_t>(rng());
  frames[0] = (frames[0] & 0x0F) | 0xC0;  // scale 12: nibble times 4096
  frames[9] &= 0x0F;                      // scale 0: the nibble's signed value
  const uint32_t input = 0x4F0 + 0x8;
  // The image accessor puts each byte where the interpreter looks for it; a plain memcpy would
  // leave the bytes of every word in the wrong order.
  for (size_t i = 0; i < frames.size(); ++i)
    set_image_u8(f.state->audio_dmem, input + static_cast<uint32_t>(i), frames[i]);
  std::array<int16_t, 16> history;
  for (int k = 0; k < 16; ++k) {
    history[k] = noise();
    f.guest_s16(0x2000 + 2 * k, history[k]);
  }
  const uint32_t output = 0x200;                                             // field: 0x4F0 + 0x200
  cmd_adpcm(*f.state, 0x2000, (4u * 32 - 5) << 16 | (0x8u << 12) | output);  // count rounds up to 128
  const std::vector<int16_t> expected = model_adpcm(frames, f.state->coef_table, history);
  // Five blocks of 16 are compared: the history, which the command writes out first, and the four
  // decoded frames.
  EXPECT_EQ(samples(0x4F0 + output, 16 * 5), expected);
  // The last decoded frame, samples 64 to 79, is saved over the old history for the next command.
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(f.guest_s16(0x2000 + 2 * k), expected[64 + k]);
}

TEST_F(AudioCommands, AdpcmCountZeroAndLoopHistory) {
  // The two histories hold different values, so the output shows which one the command read.
  for (int k = 0; k < 16; ++k) {
    f.guest_s16(0x3000 + 2 * k, static_cast<int16_t>(100 + k));  // loop history
    f.guest_s16(0x2000 + 2 * k, static_cast<int16_t>(-1));
  }
  cmd_set_loop(*f.state, 0, 0x3000);
  // Even with no frames to decode, the command writes the 16 history samples to the output at
  // 0x4F0 + 0x100 = 0x5F0 and saves them.
  cmd_adpcm(*f.state, 0x2000, (1u << 29) | 0x100);  // loop flag, count 0
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(f.sample(0x5F0, k), 100 + k);
    EXPECT_EQ(f.guest_s16(0x2000 + 2 * k), 100 + k);  // the loop history became the voice's history
  }
  // The record now holds 100 to 115, so zeros at the start of the output prove that init ignores
  // it.
  cmd_adpcm(*f.state, 0x2000, (1u << 28) | (1u << 16) | 0x100);  // init, count 1 -> one frame
  EXPECT_EQ(f.sample(0x5F0, 0), 0);
  EXPECT_EQ(f.sample(0x5F0, 15), 0);
}

// --- Resampler ---------------------------------------------------------------------------

TEST_F(AudioCommands, ResamplerFollowsItsTableAndCarriesItsState) {
  const uint32_t input = 0x4F0 + 0x500;
  // The run advances by 162 whole samples and reads three further, so 200 input samples are
  // enough.
  fill_noise(input, 200);
  const std::vector<int16_t> in = samples(input, 200);
  int16_t state_in[4];
  for (int k = 0; k < 4; ++k) {
    state_in[k] = noise();
    f.guest_s16(0x4000 + 2 * k, state_in[k]);
  }
  // The fifth halfword of the state record is the fractional position, after the four samples of
  // history.
  f.guest_s16(0x4008, 0x1234);
  const uint32_t pitch_field = 0x7123;  // 0.88 in 16.16 after doubling
  // The pitch sits from bit 14 up and the input field from bit 2. The low value 1 sends the output
  // to 0x660 rather than 0x4F0, clear of the input.
  cmd_resample(*f.state, 0x4000, (pitch_field << 14) | (0x500u << 2) | 1);

  // Model: the four state samples precede the input.
  std::vector<int16_t> s(state_in, state_in + 4);
  s.insert(s.end(), in.begin(), in.end());
  uint32_t phase = 0x1234, pos = 0;
  std::vector<int16_t> expected;
  for (int n = 0; n < 184; ++n) {
    // The top six bits of the 16-bit phase choose one of 64 rows: 0x1234 >> 10 is row 4.
    const int16_t* row = resample_row(phase >> 10);
    int64_t acc = 0;
    for (int t = 0; t < 4; ++t)
      acc += int64_t{s[pos + t]} * row[t];
    // The filter sum is truncated by the shift, not rounded, after being cut to 32 bits.
    expected.push_back(clamp(static_cast<int32_t>(acc) >> 15));
    // The carry out of 16 bits moves the read position. The step is 0xE246, so phase 0x1234
    // becomes 0xF47A with no move, then 0x1D6C0, which moves one sample and leaves 0xD6C0.
    const uint32_t step = phase + pitch_field * 2;
    pos += step >> 16;
    phase = step & 0xFFFF;
  }
  EXPECT_EQ(samples(0x660, 184), expected);
  // The saved samples are the four that the next output would have read, so a following command
  // continues without a seam.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(f.guest_s16(0x4000 + 2 * k), s[pos + k]);
  // The phase ends at 0xB484, which a signed halfword reads as negative; the cast restores the
  // unsigned value before comparing.
  EXPECT_EQ(static_cast<uint16_t>(f.guest_s16(0x4008)), phase);

  // The table is symmetric: row 63 - k is row k reversed.
  for (unsigned k = 0; k < 32; ++k) {
    // Together with their mirror rows, these 32 rows cover the whole table of 64.
    for (unsigned t = 0; t < 4; ++t)
      EXPECT_EQ(resample_row(63 - k)[t], resample_row(k)[3 - t]);
  }
}

TEST_F(AudioCommands, ResamplerAtUnitPitchStepsOneSampleAndKeepsThePhase) {
  const uint32_t input = 0x4F0 + 0x100;
  fill_noise(input, 190);
  // The copy is needed because output and input overlap: output sample 128 falls on 0x5F0, the
  // first input sample.
  const std::vector<int16_t> in = samples(input, 190);
  // Bit 30 is init, and the pitch field 0x8000 doubles to 0x10000, exactly one input sample per
  // output.
  cmd_resample(*f.state, 0x4000, (1u << 30) | (0x8000u << 14) | (0x100u << 2));
  // The first four outputs still draw on the history samples; from n = 4 on, the four taps lie
  // wholly in the input.
  for (int n = 4; n < 184; ++n) {
    const int16_t* row = resample_row(0);
    int64_t acc = 0;
    for (int t = 0; t < 4; ++t)
      acc += int64_t{in[n - 4 + t]} * row[t];
    ASSERT_EQ(f.sample(0x4F0, n), clamp(static_cast<int32_t>(acc) >> 15)) << n;
  }
  EXPECT_EQ(f.guest_s16(0x4008), 0);
  // After 184 steps the position is 184, and the four history samples in front of the input make
  // that in[180].
  EXPECT_EQ(f.guest_s16(0x4000), in[180]);
}

// --- Envelope mixer ----------------------------------------------------------------------

struct EnvelopeModel {
  // Current volume, change per sample and target, all in 16.16 fixed point.
  int32_t v, r, t;
  int16_t step() {
    // Widened so that the sum cannot overflow before it is compared with the target.
    const int64_t next = int64_t{v} + r;
    // Rate 0 takes the falling test, so a volume at or below its target jumps to it, while one
    // above it stays where it is.
    if ((r > 0 && next >= t) || (r <= 0 && next <= t)) {
      // Clearing the rate holds the volume at the target and is what the saved record shows once a
      // ramp has ended.
      v = t;
      r = 0;
    } else {
      v = static_cast<int32_t>(next);
    }
    // The step comes before the use, so the first sample already has one increment in it.
    return static_cast<int16_t>(v >> 16);
  }
};

TEST_F(AudioCommands, EnvelopeMixesIntoFourBuffersAndSavesItsState) {
  fill_noise(0x4F0, 184);
  for (uint32_t b : {0x9D0u, 0xB40u, 0xCB0u, 0xE20u})
    fill_noise(b, 184);
  // Input and outputs are captured beforehand because the command adds into its output buffers in
  // place.
  const std::vector<int16_t> in = samples(0x4F0, 184);
  std::vector<std::vector<int16_t>> before;
  for (uint32_t b : {0x9D0u, 0xB40u, 0xCB0u, 0xE20u})
    before.push_back(samples(b, 184));
  // A recognisable filler in the record shows which halfwords the command leaves alone.
  for (uint32_t i = 0; i < 20; ++i)
    f.guest_u32(0x5000 + 4 * i, 0xA5A50000u + i);

  cmd_set_volume(*f.state, (1u << 18) | (1u << 17) | 0x1000, (0x6000u << 16) | 0x2000);  // left volume, dry, wet
  cmd_set_volume(*f.state, 0x7000, 0x00030000);                                          // left target and rate
  cmd_set_volume(*f.state, (1u << 18) | 0x0800, static_cast<uint32_t>(-0x8000));         // right target and rate
  cmd_envelope(*f.state, (1u << 16) | 0x3000, 0x5000);                                   // init, right volume 0x3000

  // The commands give rates per eight samples, hence the division by 8. Over 184 samples the left
  // volume rises by 69 and the right falls by 11.5, so neither reaches its target and both rates
  // are saved non-zero.
  EnvelopeModel left{0x1000 << 16, 0x30000 / 8, 0x7000 << 16}, right{0x3000 << 16, -0x8000 / 8, 0x0800 << 16};
  for (int k = 0; k < 184; ++k) {
    const int16_t vl = left.step(), vr = right.step();
    // Each gain is dry or wet times the volume, rounded. The first left volume is 0x1000, so its
    // dry gain is 0x6000 * 0x1000 >> 15 = 0xC00.
    const int16_t gains[4] = {clamp(round_q15(0x6000 * vl)), clamp(round_q15(0x6000 * vr)),
                              clamp(round_q15(0x2000 * vl)), clamp(round_q15(0x2000 * vr))};
    // Same order as the gains: dry left, dry right, wet left, wet right.
    const uint32_t buffers[4] = {0x9D0, 0xB40, 0xCB0, 0xE20};
    for (int b = 0; b < 4; ++b) {
      // Unlike the gains, the product with the input is truncated; the sum with the old content
      // then saturates.
      ASSERT_EQ(f.sample(buffers[b], k), clamp(before[b][k] + ((in[k] * gains[b]) >> 15))) << b << " " << k;
    }
  }
  // The wet level, dry level and both targets are stored as low halfwords, so the filler survives
  // in the upper halves.
  EXPECT_EQ(f.guest_u32(0x5000), 0xA5A52000u);
  EXPECT_EQ(f.guest_u32(0x5004), 0xA5A56000u);
  EXPECT_EQ(f.guest_u32(0x5008), 0xA5A57000u);
  EXPECT_EQ(f.guest_u32(0x500C), 0xA5A50800u);
  EXPECT_EQ(f.guest_u32(0x5010), static_cast<uint32_t>(left.r));
  EXPECT_EQ(f.guest_u32(0x5014), static_cast<uint32_t>(right.r));
  // Word 6 still holds its filler untouched.
  EXPECT_EQ(f.guest_u32(0x5018), 0xA5A50006u);
  EXPECT_EQ(f.guest_u32(0x5020), static_cast<uint32_t>(left.v));
  EXPECT_EQ(f.guest_u32(0x5024), static_cast<uint32_t>(right.v));

  // Without init the state record carries on where it stopped.
  const EnvelopeModel saved_left = left;
  // The left volume goes on from 0x10450000 and ends at 0x108A0000 after another 184 steps of
  // 0x6000.
  cmd_envelope(*f.state, 0, 0x5000);
  left = saved_left;
  for (int k = 0; k < 184; ++k)
    left.step();
  EXPECT_EQ(f.guest_u32(0x5020), static_cast<uint32_t>(left.v));
}

TEST_F(AudioCommands, EnvelopeRateZeroAndOvershoot) {
  // Rate 0 with the volume below its target jumps to the target at once; a rate that
  // overshoots stops at the target and is saved as 0.
  cmd_set_volume(*f.state, (1u << 18) | (1u << 17) | 0x1000, 0x7FFF7FFF);
  cmd_set_volume(*f.state, 0x2000, 0);
  // The right rate is 0x7FFFFFF0 / 8 = 0x0FFFFFFE a sample. From 0x30000000 the first step gives
  // 0x3FFFFFFE, just short of the target, and the second passes it and is held at 0x40000000.
  cmd_set_volume(*f.state, (1u << 18) | 0x4000, 0x7FFFFFF0);
  cmd_envelope(*f.state, (1u << 16) | 0x3000, 0x5000);
  EXPECT_EQ(f.guest_u32(0x5020), 0x20000000u);
  EXPECT_EQ(f.guest_u32(0x5024), 0x40000000u);
  EXPECT_EQ(f.guest_u32(0x5010), 0u);
  EXPECT_EQ(f.guest_u32(0x5014), 0u);
  // Above its target with rate 0, the volume stays... at the target, since V <= T fails.
  cmd_set_volume(*f.state, (1u << 18) | (1u << 17) | 0x3000, 0x7FFF7FFF);
  // Start 0x3000 and target 0x1000 with rate 0: neither end condition holds, so the saved volume
  // is still 0x30000000.
  cmd_set_volume(*f.state, 0x1000, 0);
  cmd_envelope(*f.state, (1u << 16) | 0x3000, 0x5000);
  EXPECT_EQ(f.guest_u32(0x5020), 0x30000000u);
}

// --- Buffers -------------------------------------------------------------------------------

TEST_F(AudioCommands, VolumeCommandBitsSelectTheirFields) {
  // With bits 18 and 17 set, the low half of the first word is the left volume, read as signed,
  // and the second word carries dry and wet.
  cmd_set_volume(*f.state, (1u << 18) | (1u << 17) | 0xFFFE, 0x12345678);
  EXPECT_EQ(f.state->volume[0], -2);
  EXPECT_EQ(f.state->dry, 0x1234);
  EXPECT_EQ(f.state->wet, 0x5678);
  EXPECT_EQ(f.state->volume[1], 0);
  EXPECT_EQ(f.state->target[1], 0);
  // Just the low 16 bits of the word reach the right rate; 0xABCD is dropped.
  cmd_set_rate_low(*f.state, 0, 0xABCDEF01);
  EXPECT_EQ(static_cast<uint32_t>(f.state->rate[1]), 0xEF01u);
  // Bit 18 alone sets the right target and the full rate, whose upper half the following command
  // keeps.
  cmd_set_volume(*f.state, 1u << 18, 0x00110000);
  cmd_set_rate_low(*f.state, 0, 0x2222);
  EXPECT_EQ(static_cast<uint32_t>(f.state->rate[1]), 0x00112222u);
}

TEST_F(AudioCommands, MoveOverlappingUpwardRepeatsTheFirstBytes) {
  for (uint32_t i = 0; i < 16; ++i)
    set_image_u8(f.state->audio_dmem, 0x4F0 + i, static_cast<uint8_t>(i + 1));
  // The destination starts two bytes above the source and the copy runs upward, so byte 4 reads
  // byte 2 after it was overwritten. A memmove would give 1, 2, 1, 2, 3, 4 instead.
  cmd_move(*f.state, 0, (2u << 16) | 10);  // n = 12
  const uint8_t expected[14] = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
  for (uint32_t i = 0; i < 14; ++i)
    EXPECT_EQ(image_u8(f.state->audio_dmem, 0x4F0 + i), expected[i]) << i;
  EXPECT_EQ(image_u8(f.state->audio_dmem, 0x4F0 + 14), 15);
}

TEST_F(AudioCommands, MixSaturatesAndGainMinusOneSubtracts) {
  f.set_sample(0x4F0, 0, 100);
  f.set_sample(0x4F0, 1, -32768);
  f.set_sample(0x660, 0, 30000);
  f.set_sample(0x660, 1, 30000);
  // Gain 0x8000 is -32768, exactly -1 in Q15. The second sample would be -62768 and saturates at
  // -32768.
  cmd_mix(*f.state, 0x8000, (0x170u << 16) | 0);  // out 0x4F0 += in 0x660 * -1
  EXPECT_EQ(f.sample(0x4F0, 0), 100 - 30000);
  EXPECT_EQ(f.sample(0x4F0, 1), -32768);
  f.set_sample(0x4F0, 2, 30000);
  f.set_sample(0x660, 2, 30000);
  cmd_mix(*f.state, 0x7FFF, (0x170u << 16) | 0);
  EXPECT_EQ(f.sample(0x4F0, 2), 32767);
}

TEST_F(AudioCommands, InterleaveAndGain) {
  for (int k = 0; k < 184; ++k) {
    f.set_sample(0x9D0, k, static_cast<int16_t>(k));
    f.set_sample(0xB40, k, static_cast<int16_t>(-k));
  }
  // With both words zero the command uses its fixed buffers: left from 0x9D0, right from 0xB40,
  // pairs to 0x4F0.
  cmd_interleave(*f.state, 0, 0);
  for (int k = 0; k < 184; ++k) {
    ASSERT_EQ(f.sample(0x4F0, 2 * k), k);
    ASSERT_EQ(f.sample(0x4F0, 2 * k + 1), -k);
  }
  f.set_sample(0x4F0, 0, 20000);
  f.set_sample(0x4F0, 1, -3);
  // The saturation lies between the two factors: 20000 doubles to 40000, is held at 32767 and
  // halves to 16383, so it does not return to 20000.
  cmd_gain(*f.state, 0, (0x8000u << 16) | 2);  // x2 saturating, then x 0.5
  EXPECT_EQ(f.sample(0x4F0, 0), 32767 / 2);
  EXPECT_EQ(f.sample(0x4F0, 1), -3);
}

TEST_F(AudioCommands, LoadAndSaveMoveRawBytesWithAlignedAddresses) {
  for (uint32_t i = 0; i < 32; ++i)
    f.rdram[0x6000 + i] = static_cast<uint8_t>(i);
  // The length 13 rounds up to 16, and DMEM offset 0x4F0 + 0x13 = 0x503 rounds down to 0x500.
  cmd_load(*f.state, (13u << 12) | 0x13, 0x6005);  // 16 bytes from 0x6000 to 0x500
  // Raw memory is compared because both images keep the same byte order within a word, so the
  // transfer swaps nothing.
  EXPECT_EQ(std::memcmp(f.state->audio_dmem + 0x500, &f.rdram[0x6000], 16), 0);
  cmd_save(*f.state, (16u << 12) | 0x10, 0x7003);
  EXPECT_EQ(std::memcmp(&f.rdram[0x7000], f.state->audio_dmem + 0x500, 16), 0);
}

// --- Filters -------------------------------------------------------------------------------

TEST_F(AudioCommands, FilterChoosesPoleOrIirByTheFirstTwoCoefficients) {
  // Zeros in the first two coefficients select the pole filter; a non-zero one would select the
  // IIR filter.
  for (int k = 0; k < 16; ++k)
    f.state->coef_table[k] = static_cast<int16_t>(k < 2 ? 0 : 1000 + 10 * k);
  fill_noise(0x4F0, 184);
  const std::vector<int16_t> in = samples(0x4F0, 184);
  int16_t h2[8];
  // Saved now because the command overwrites the second half of the table with its scaled values.
  for (int k = 0; k < 8; ++k)
    h2[k] = f.state->coef_table[8 + k];
  const uint16_t gain = 0x3000;
  cmd_filter(*f.state, (1u << 16) | gain, 0x8000);  // init, main buffer (w1 < 0x1000000)

  // Pole-filter model.
  int16_t scaled[8];
  // The shift by 14 makes 0x3000 a gain of 0.75, so the first coefficient goes from 1080 to 810.
  for (int k = 0; k < 8; ++k)
    scaled[k] = static_cast<int16_t>((h2[k] * gain) >> 14);
  std::vector<int16_t> out(184);
  int32_t l1 = 0, l2 = 0;
  for (int block = 0; block < 23; ++block) {
    for (int k = 0; k < 8; ++k) {
      // The two carried outputs use the unscaled coefficients, whereas the terms from earlier
      // inputs of the block use the scaled ones.
      int64_t acc = int64_t{in[8 * block + k]} * gain + int64_t{f.state->coef_table[k]} * l1 + int64_t{h2[k]} * l2;
      for (int j = 0; j < k; ++j)
        acc += int64_t{scaled[j]} * in[8 * block + k - 1 - j];
      out[8 * block + k] = clamp(static_cast<int32_t>(acc) >> 14);
    }
    // Just the last two outputs of a block feed the next; init makes them zero for the first.
    l1 = out[8 * block + 6];
    l2 = out[8 * block + 7];
  }
  EXPECT_EQ(samples(0x4F0, 184), out);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(f.state->coef_table[8 + k], scaled[k]);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(f.guest_s16(0x8000 + 2 * k), out[180 + k]);

  // A second command scales the coefficients again.
  cmd_filter(*f.state, gain, 0x8000);
  // The scaling accumulates in the table: 1080 became 810, and now 810 * 0.75 truncates to 607.
  EXPECT_EQ(f.state->coef_table[8], static_cast<int16_t>((scaled[0] * gain) >> 14));
}

TEST_F(AudioCommands, IirFilterMatchesTheModelAndWrapsIn16Bits) {
  int16_t* t = f.state->coef_table;
  // A non-zero value here selects the IIR filter.
  t[0] = 0x2000;
  t[1] = 0x4000;
  t[8] = 0x3000;
  t[9] = -0x1000;
  fill_noise(0x660, 184);
  const std::vector<int16_t> in = samples(0x660, 184);
  // The record holds the two previous outputs at offsets 4 and 6 and the two previous inputs at 8
  // and 10, the older of each pair first.
  f.guest_s16(0x9004, 11);
  f.guest_s16(0x9006, -22);
  f.guest_s16(0x9008, 333);
  f.guest_s16(0x900A, -444);
  cmd_filter(*f.state, 0, 0x1009000);  // second buffer (w1 >= 0x1000000)
  int16_t y2 = 11, y1 = -22, x2 = 333, x1 = -444;
  for (int i = 0; i < 184; ++i) {
    // Each product is rounded on its own, and the feedback terms are doubled after rounding. The
    // sum is cut to 16 bits without saturation, so 40000 would become -25536.
    const int16_t y = static_cast<int16_t>(round_q15(t[0] * in[i]) + round_q15(t[1] * x1) + round_q15(t[0] * x2) +
                                           2 * round_q15(t[8] * y1) + 2 * round_q15(t[9] * y2));
    ASSERT_EQ(f.sample(0x660, i), y) << i;
    // The older value has to be replaced first, or the previous sample would be lost.
    x2 = x1;
    x1 = in[i];
    y2 = y1;
    y1 = y;
  }
  EXPECT_EQ(f.guest_s16(0x9004), y2);
  EXPECT_EQ(f.guest_s16(0x9006), y1);
  EXPECT_EQ(f.guest_s16(0x9008), x2);
  EXPECT_EQ(f.guest_s16(0x900A), x1);
}

// --- Guest-memory bounds ---------------------------------------------------------------

TEST(AudioCommandBounds, RecordsOutsideGuestMemoryAreRefusedWithoutChanges) {
  // The messages go to standard error, which the child process lets the test read back.
  const auto child = platform::testing::run_in_child([] {
    AlistFixture f;
    std::memset(f.state->audio_dmem, 0x5A, 4096);
    // Guest memory ends at 0x800000. Some records start beyond it, others start inside and run
    // over: the envelope's 80 bytes from 0x7FFFC0 would end at 0x800010.
    cmd_adpcm(*f.state, 0xFFFFF0, 1u << 16);
    cmd_resample(*f.state, 0x7FFFFA, 0);
    cmd_envelope(*f.state, 0, 0x7FFFC0);
    cmd_load(*f.state, (32u << 12), 0x7FFFF0);
    cmd_save(*f.state, (32u << 12), 0x800000);
    cmd_filter(*f.state, 0, 0xFFFFFC);
    for (uint32_t i = 0; i < 4096; ++i)
      ASSERT_EQ(f.state->audio_dmem[i], 0x5A) << i;
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  // The messages give the aligned addresses: 0x7FFFFA is reported as 0x7ffff8 and 0xFFFFFC as
  // 0xfffff8.
  for (const char* what : {"ADPCM history at 0xfffff0", "resampler state at 0x7ffff8", "envelope state at 0x7fffc0",
                           "load source at 0x7ffff0", "save target at 0x800000", "pole-filter state at 0xfffff8"}) {
    EXPECT_NE(child.err.find(std::string("[rsp-hle] error: ") + what), std::string::npos) << what << "\n" << child.err;
  }
}

// State records and codebooks move by DMA in whole 8-byte units from 8-byte-aligned
// addresses: a record named at an address plus 1 to 7 is the record at the address,
// also at the very end of guest memory, where the halfword accessors of an odd address
// once reached past it (the sanitizer build checks that nothing does now).
TEST(AudioCommandBounds, RecordAddressesAreAlignedAsTheTransferAlignsThem) {
  struct Case {
    const char* name;
    uint32_t bytes;  // the record as the transfer moves it
    void (*run)(AlistState&, uint32_t address);
  };
  const Case cases[] = {
      {"ADPCM history", 32, [](AlistState& s, uint32_t a) { cmd_adpcm(s, a, 2u << 16); }},
      {"ADPCM loop history", 32,
       [](AlistState& s, uint32_t a) {
         cmd_set_loop(s, 0, a);
         cmd_adpcm(s, a, (1u << 29) | (2u << 16));
       }},
      {"resampler state", 16, [](AlistState& s, uint32_t a) { cmd_resample(s, a, (0x6000u << 14) | 4); }},
      {"envelope state", 80, [](AlistState& s, uint32_t a) { cmd_envelope(s, 0x1234, a); }},
      {"pole-filter state", 8, [](AlistState& s, uint32_t a) { cmd_filter(s, 0x4000, a); }},
      {"IIR-filter state", 16,
       [](AlistState& s, uint32_t a) {
         // Coefficient 0 stays set after this case, so the pole-filter case has to come earlier in
         // the list, or it would run the IIR filter.
         s.coef_table[0] = 0x1000;
         cmd_filter(s, 0, a);
       }},
      {"codebook", 24, [](AlistState& s, uint32_t a) { cmd_load_codebook(s, 22, a); }},
  };
  AlistFixture f;
  std::mt19937 rng(99);
  for (const Case& c : cases) {
    // The second base puts the record's last byte on the last byte of guest memory.
    for (const uint32_t base : {0x4000u, recomp::kRamSize - c.bytes}) {
      // Random guest bytes from 0x80 before the record to its end, random DMEM.
      const auto window = f.rdram.begin() + (base - 0x80);
      std::vector<uint8_t> near(0x80 + c.bytes);
      for (uint8_t& b : near)
        b = static_cast<uint8_t>(rng());
      // Copying the live state keeps its memory pointers valid; the coefficients carry over from
      // the previous case.
      AlistState start = *f.state;
      for (uint8_t& b : start.audio_dmem)
        b = static_cast<uint8_t>(rng());
      std::vector<uint8_t> aligned_dram;
      auto aligned = std::make_unique<AlistState>();
      for (uint32_t offset = 0; offset < 8; ++offset) {
        // The commands write to the record and the state, so both are restored before each offset;
        // otherwise later offsets would start from different input.
        std::copy(near.begin(), near.end(), window);
        *f.state = start;
        c.run(*f.state, base + offset);
        const std::vector<uint8_t> dram(window, window + static_cast<std::ptrdiff_t>(near.size()));
        // The aligned run comes first and is the reference for offsets 1 to 7.
        if (offset == 0) {
          *aligned = *f.state;
          aligned_dram = dram;
          continue;
        }
        EXPECT_EQ(std::memcmp(f.state->audio_dmem, aligned->audio_dmem, 4096), 0) << c.name << " +" << offset;
        EXPECT_EQ(std::memcmp(f.state->coef_table, aligned->coef_table, sizeof aligned->coef_table), 0)
            << c.name << " +" << offset;
        EXPECT_EQ(dram, aligned_dram) << c.name << " +" << offset;
      }
    }
  }
}

TEST(AudioCommandBounds, CodebookLoadIsBoundedByItsTable) {
  const auto child = platform::testing::run_in_child([] {
    AlistFixture f;
    // Each halfword holds its index plus one, so a coefficient's value tells where it was read
    // from.
    for (uint32_t i = 0; i < 400; ++i)
      f.guest_s16(0x1000 + 2 * i, static_cast<int16_t>(i + 1));
    cmd_load_codebook(*f.state, 800, 0x1000);
    EXPECT_EQ(f.state->coef_table[255], 256);
    EXPECT_EQ(f.state->loop, 0u);  // the record after the table is untouched
    // Address 0x1100 is halfword 0x80, whose value is 0x81. Four bytes replace two coefficients,
    // so coefficient 2 keeps the 3 from the first load.
    cmd_load_codebook(*f.state, 4, 0x1100);
    EXPECT_EQ(f.state->coef_table[0], 0x81);
    EXPECT_EQ(f.state->coef_table[2], 3);
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_NE(child.err.find("[rsp-hle] warning: Codebook of 800 bytes exceeds the table's 512; loading 512"),
            std::string::npos)
      << child.err;
}

}  // namespace
}  // namespace rsp::testing

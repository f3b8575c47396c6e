// The signal-processing routines of the audio commands written sample by sample, as
// their arithmetic is stated: the reference the block forms of the interpreter are
// compared with.

#include "scalar_audio_dsp.h"

#include <algorithm>
#include <cstring>

#include "recomp/rdram.h"
#include "rsp/audio_commands.h"
#include "rsp/memory_image.h"

namespace rsp::testing::scalar_audio {

namespace {

int16_t sat16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }
// Keeps the low 32 bits, so an accumulator overflows as a 32-bit register would: 0x80000000
// becomes -2147483648.
int32_t wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
// Adding half rounds to nearest: 0x4000 gives 1 and 0x3FFF gives 0. Two factors of -32768 give
// 32768, which is why callers saturate the result.
int32_t q15(int32_t product) { return (product + 0x4000) >> 15; }
// The sum is taken in 64 bits, so an address near the top of the 32-bit range cannot wrap and
// pass.
bool guest_span_ok(const AlistState&, uint32_t address, uint32_t size) {
  return uint64_t{address} + size <= recomp::kRamSize;
}
// Guest halfwords and words of the records; DMEM samples by the byte rule.
int16_t guest_s16(const AlistState& state, uint32_t p) {
  return static_cast<int16_t>(recomp::guest_half(state.dram, p));
}
void set_guest_s16(AlistState& state, uint32_t p, int16_t v) {
  recomp::set_guest_half(state.dram, p, static_cast<uint16_t>(v));
}
uint32_t guest_u32(const AlistState& state, uint32_t p) { return recomp::guest_word(state.dram, p); }
void set_guest_u32(AlistState& state, uint32_t p, uint32_t v) { recomp::set_guest_word(state.dram, p, v); }
int16_t sample(const AlistState& state, uint32_t b, uint32_t k) {
  return static_cast<int16_t>(image_u16(state.audio_dmem, b + 2 * k));
}
void set_sample(AlistState& state, uint32_t b, uint32_t k, int16_t v) {
  set_image_u16(state.audio_dmem, b + 2 * k, static_cast<uint16_t>(v));
}

}  // namespace

namespace {

// Sixteen residuals of one frame; returns the number of bytes consumed.
uint32_t unpack_adpcm(const AlistState& state, uint32_t input, unsigned scale, bool two_bit, int16_t* residuals) {
  if (two_bit) {
    // Each field is placed in the top bits to get its sign, then shifted down, which multiplies it
    // by two to the power of scale. Bits 3 at scale 12 become -16384 >> 2 = -4096. From scale 14
    // up there is no shift.
    const unsigned shift = scale < 14 ? 14 - scale : 0;
    for (uint32_t b = 0; b < 4; ++b) {
      const uint8_t byte = image_u8(state.audio_dmem, input + b);
      for (unsigned part = 0; part < 4; ++part) {
        const unsigned bits = (byte >> (6 - 2 * part)) & 3;
        residuals[4 * b + part] = static_cast<int16_t>(static_cast<int16_t>(bits << 14) >> shift);
      }
    }
    return 4;
  }
  // The same scheme for nibbles, high one first: 0xF at scale 3 becomes -4096 >> 9 = -8.
  const unsigned shift = scale < 12 ? 12 - scale : 0;
  for (uint32_t b = 0; b < 8; ++b) {
    const uint8_t byte = image_u8(state.audio_dmem, input + b);
    residuals[2 * b] = static_cast<int16_t>(static_cast<int16_t>((byte & 0xF0) << 8) >> shift);
    residuals[2 * b + 1] = static_cast<int16_t>(static_cast<int16_t>((byte & 0x0F) << 12) >> shift);
  }
  return 8;
}

// Predicts eight samples from the two before them. The first eight coefficients weight the older
// sample, the next eight the newer one and also the residuals already passed in this half.
void predict_adpcm_half(int16_t* out, const int16_t* r, const int16_t* entry, int16_t older, int16_t newer) {
  for (int k = 0; k < 8; ++k) {
    // Coefficients have 11 fraction bits, 2048 being 1.0, so the residual is raised to the same
    // scale.
    int64_t acc = (int64_t{r[k]} << 11) + int64_t{entry[k]} * older + int64_t{entry[8 + k]} * newer;
    // Earlier residuals are used, not earlier outputs, so clipping one output does not affect the
    // rest of the half. For k = 2 this adds entry[8] * r[1] and entry[9] * r[0].
    for (int j = 0; j < k; ++j)
      acc += int64_t{entry[8 + j]} * r[k - 1 - j];
    out[k] = sat16(wrap32(acc) >> 11);
  }
}

}  // namespace

// Returns false before writing anything if a needed guest span is outside RAM. The codebook must
// hold 256 values, since the header's low nibble selects one of 16 entries of 16.
bool decode_adpcm(AlistState& state, bool init, bool loop, bool two_bit, uint16_t output, uint16_t input,
                  uint32_t count, const int16_t* codebook, uint32_t loop_address, uint32_t history_address) {
  const uint32_t source = loop ? loop_address : history_address;
  if (!init && !guest_span_ok(state, source, 32))
    return false;
  if (!guest_span_ok(state, history_address, 32))
    return false;
  int16_t history[16] = {};
  if (!init) {
    for (uint32_t k = 0; k < 16; ++k)
      history[k] = guest_s16(state, source + 2 * k);
  }
  uint32_t out = output;
  uint32_t in = input;
  // The starting history goes out first, so decoded sound begins 32 bytes after output, and a
  // count of zero still writes this frame.
  for (uint32_t k = 0; k < 16; ++k)
    set_sample(state, out, k, history[k]);
  out += 32;
  while (count != 0) {
    const uint8_t header = image_u8(state.audio_dmem, in);
    in += 1;
    const int16_t* entry = codebook + 16 * (header & 0x0F);
    int16_t residuals[16];
    in += unpack_adpcm(state, in, header >> 4, two_bit, residuals);
    int16_t next[16];
    predict_adpcm_half(next, residuals, entry, history[14], history[15]);
    // The second half continues from the last two samples of the first, so the halves must run in
    // this order.
    predict_adpcm_half(next + 8, residuals + 8, entry, next[6], next[7]);
    std::memcpy(history, next, sizeof history);
    for (uint32_t k = 0; k < 16; ++k)
      set_sample(state, out, k, history[k]);
    out += 32;
    // A partial frame is decoded whole: a count of 40 produces two frames.
    count = count >= 32 ? count - 32 : 0;
  }
  // The last frame is saved to the history address even when decoding started from the loop
  // address.
  for (uint32_t k = 0; k < 16; ++k)
    set_guest_s16(state, history_address + 2 * k, history[k]);
  return true;
}

bool alist_resample(AlistState& state, bool init, bool /*flag2*/, uint16_t output, uint16_t input, uint32_t count,
                    uint32_t pitch, uint32_t address) {
  // The saved record is ten bytes: four samples and the phase.
  if (!guest_span_ok(state, address, 10))
    return false;
  // Sample positions are 16-bit and index the 4 KiB image (2,048 samples).
  uint16_t ipos = static_cast<uint16_t>(input / 2 - 4);
  uint16_t opos = static_cast<uint16_t>(output / 2);
  uint32_t phase = 0;
  // The four saved samples go just before the input, giving the first filter steps their past;
  // init uses silence instead.
  for (uint16_t k = 0; k < 4; ++k) {
    const int16_t value = init ? 0 : guest_s16(state, address + 2 * k);
    set_sample(state, 0, static_cast<uint16_t>(ipos + k), value);
  }
  if (!init)
    phase = static_cast<uint16_t>(guest_s16(state, address + 8));
  for (uint32_t n = count / 2; n != 0; --n) {
    // The phase stays below 0x10000, so its top six bits select one of 64 rows; 0x8000 selects row
    // 32.
    const int16_t* row = resample_row(phase >> 10);
    int64_t acc = 0;
    for (uint16_t tap = 0; tap < 4; ++tap)
      acc += int64_t{sample(state, 0, static_cast<uint16_t>(ipos + tap))} * row[tap];
    set_sample(state, 0, opos, sat16(wrap32(acc) >> 15));
    opos = static_cast<uint16_t>(opos + 1);
    // Pitch is 16.16 input samples per output sample. With pitch 0x18000, phase 0 moves on by one
    // sample and leaves 0x8000; the next step moves by two and leaves 0.
    const uint32_t step = phase + pitch;
    ipos = static_cast<uint16_t>(ipos + (step >> 16));
    phase = step & 0xFFFF;
  }
  // Saves the samples at the next filter position, so a following call can continue without a gap.
  for (uint16_t k = 0; k < 4; ++k)
    set_guest_s16(state, address + 2 * k, sample(state, 0, static_cast<uint16_t>(ipos + k)));
  set_guest_s16(state, address + 8, static_cast<int16_t>(phase));
  return true;
}

bool mix_envelope(AlistState& state, bool init, uint16_t dry_left, uint16_t dry_right, uint16_t wet_left,
                  uint16_t wet_right, uint16_t input, uint32_t count, uint32_t address) {
  if (!guest_span_ok(state, address, 80))
    return false;
  uint32_t w[20];
  // The record is read even on init, because the words and upper halves not updated below are
  // written back as they were.
  for (uint32_t i = 0; i < 20; ++i)
    w[i] = guest_u32(state, address + 4 * i);
  // Per side (left, right): the 16.16 volume, the rate and the 16.16 target.
  int32_t volume[2], rate[2], target[2];
  for (int side = 0; side < 2; ++side) {
    volume[side] = init ? state.volume[side] * 65536 : static_cast<int32_t>(w[8 + side]);
    rate[side] = init ? state.rate[side] / 8 : static_cast<int32_t>(w[4 + side]);
    target[side] = (init ? state.target[side] : static_cast<int16_t>(w[2 + side])) * 65536;
  }
  const int16_t wet = init ? state.wet : static_cast<int16_t>(w[0]);
  const int16_t dry = init ? state.dry : static_cast<int16_t>(w[1]);
  for (uint32_t k = 0; k < count / 2; ++k) {
    int16_t v[2];
    for (int side = 0; side < 2; ++side) {
      int64_t next = int64_t{volume[side]} + rate[side];
      // The sign of the rate tells which side the target is reached from. Volume 8, rate 3 and
      // target 10 give 11, which is cut to 10 and stops the ramp. The 64-bit sum cannot overflow
      // before this test, and what remains fits 32 bits.
      if (rate[side] > 0 ? next >= target[side] : next <= target[side]) {
        next = target[side];
        rate[side] = 0;
      }
      volume[side] = static_cast<int32_t>(next);
      v[side] = static_cast<int16_t>(volume[side] >> 16);
    }
    // The input is read before any output is written, so all four mixes use the same value even if
    // a buffer is shared.
    const int32_t x = sample(state, input, k);
    const struct {
      uint16_t buffer;
      int16_t gain;
    } outputs[4] = {{dry_left, sat16(q15(dry * v[0]))},
                    {dry_right, sat16(q15(dry * v[1]))},
                    {wet_left, sat16(q15(wet * v[0]))},
                    {wet_right, sat16(q15(wet * v[1]))}};
    // Outputs are updated in turn, so two that name the same buffer both add to it.
    for (const auto& out : outputs)
      set_sample(state, out.buffer, k, sat16(sample(state, out.buffer, k) + ((x * out.gain) >> 15)));
  }
  // Replaces only the low half of a record word: 0x12345678 with -1 becomes 0x1234FFFF.
  auto low = [](uint32_t word, int32_t value) {
    return (word & 0xFFFF0000u) | (static_cast<uint32_t>(value) & 0xFFFF);
  };
  w[0] = low(w[0], wet);
  w[1] = low(w[1], dry);
  for (int side = 0; side < 2; ++side) {
    w[2 + side] = low(w[2 + side], target[side] >> 16);
    w[4 + side] = static_cast<uint32_t>(rate[side]);
    w[8 + side] = static_cast<uint32_t>(volume[side]);
  }
  for (uint32_t i = 0; i < 20; ++i)
    set_guest_u32(state, address + 4 * i, w[i]);
  return true;
}

void mix_scaled(AlistState& state, uint16_t output, uint16_t input, uint32_t count, int16_t gain) {
  for (uint32_t j = 0; j < count / 2; ++j) {
    const int32_t in = image_raw_s16(state.audio_dmem, input + 2 * j);
    const int32_t out = image_raw_s16(state.audio_dmem, output + 2 * j);
    // The product is shifted without rounding, so small negative values go to -1. A gain of 0x4000
    // adds half the input: 100 adds 50.
    set_image_raw_s16(state.audio_dmem, output + 2 * j, sat16(out + ((in * gain) >> 15)));
  }
}

// The count is in bytes per channel: 16 gives eight pairs, or 32 bytes of output. Pairs are
// written as they are read, so an output overlapping an input changes samples still to come.
void interleave_stereo(AlistState& state, uint16_t output, uint16_t left, uint16_t right, uint32_t count) {
  for (uint32_t k = 0; k < count / 2; ++k) {
    set_sample(state, output, 2 * k, sample(state, left, k));
    set_sample(state, output, 2 * k + 1, sample(state, right, k));
  }
}

}  // namespace rsp::testing::scalar_audio

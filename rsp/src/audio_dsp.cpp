#include <cstring>

#include "alist_memory.h"
#include "rsp/audio_commands.h"

namespace rsp {

using namespace alist_detail;

namespace {

constexpr int16_t kResampleRows[32][4] = {
    {3129, 26285, 3398, -33},   {2873, 26262, 3679, -40},   {2628, 26217, 3971, -48},   {2394, 26150, 4276, -56},
    {2173, 26061, 4592, -65},   {1963, 25950, 4920, -74},   {1764, 25817, 5260, -84},   {1576, 25663, 5611, -95},
    {1399, 25487, 5974, -106},  {1233, 25291, 6347, -118},  {1077, 25075, 6732, -130},  {932, 24838, 7127, -143},
    {796, 24583, 7532, -156},   {671, 24309, 7947, -170},   {554, 24016, 8371, -184},   {446, 23706, 8804, -198},
    {347, 23379, 9246, -212},   {257, 23036, 9696, -226},   {174, 22678, 10153, -240},  {99, 22304, 10618, -254},
    {31, 21917, 11088, -268},   {-30, 21517, 11564, -280},  {-84, 21104, 12045, -293},  {-132, 20679, 12531, -304},
    {-173, 20244, 13020, -314}, {-210, 19799, 13512, -323}, {-241, 19345, 14006, -330}, {-267, 18882, 14501, -336},
    {-289, 18413, 14997, -340}, {-306, 17937, 15493, -341}, {-320, 17456, 15988, -340}, {-330, 16970, 16480, -337},
};

struct ResampleTable {
  int16_t rows[64][4];
  constexpr ResampleTable() : rows{} {
    for (int k = 0; k < 32; ++k) {
      for (int tap = 0; tap < 4; ++tap) {
        rows[k][tap] = kResampleRows[k][tap];
        rows[63 - k][tap] = kResampleRows[k][3 - tap];
      }
    }
  }
};
constexpr ResampleTable kTable{};

// Sixteen residuals of one frame; returns the number of bytes consumed.
uint32_t unpack_adpcm(const AlistState& state, uint32_t input, unsigned scale, bool two_bit, int16_t* residuals) {
  if (two_bit) {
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
  const unsigned shift = scale < 12 ? 12 - scale : 0;
  for (uint32_t b = 0; b < 8; ++b) {
    const uint8_t byte = image_u8(state.audio_dmem, input + b);
    residuals[2 * b] = static_cast<int16_t>(static_cast<int16_t>((byte & 0xF0) << 8) >> shift);
    residuals[2 * b + 1] = static_cast<int16_t>(static_cast<int16_t>((byte & 0x0F) << 12) >> shift);
  }
  return 8;
}

void predict_adpcm_half(int16_t* out, const int16_t* r, const int16_t* entry, int16_t older, int16_t newer) {
  for (int k = 0; k < 8; ++k) {
    int64_t acc = (int64_t{r[k]} << 11) + int64_t{entry[k]} * older + int64_t{entry[8 + k]} * newer;
    for (int j = 0; j < k; ++j)
      acc += int64_t{entry[8 + j]} * r[k - 1 - j];
    out[k] = sat16(wrap32(acc) >> 11);
  }
}

}  // namespace

const int16_t* resample_row(unsigned row) { return kTable.rows[row & 63]; }

bool decode_adpcm(AlistState& state, bool init, bool loop, bool two_bit, uint16_t output, uint16_t input,
                  uint32_t count, const int16_t* codebook, uint32_t loop_address, uint32_t history_address) {
  const uint32_t source = loop ? loop_address : history_address;
  if (!init && !guest_span_ok(state, source, 32, "ADPCM history"))
    return false;
  if (!guest_span_ok(state, history_address, 32, "ADPCM history"))
    return false;
  int16_t history[16] = {};
  if (!init) {
    for (uint32_t k = 0; k < 16; ++k)
      history[k] = guest_s16(state, source + 2 * k);
  }
  uint32_t out = output;
  uint32_t in = input;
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
    predict_adpcm_half(next + 8, residuals + 8, entry, next[6], next[7]);
    std::memcpy(history, next, sizeof history);
    for (uint32_t k = 0; k < 16; ++k)
      set_sample(state, out, k, history[k]);
    out += 32;
    count = count >= 32 ? count - 32 : 0;
  }
  for (uint32_t k = 0; k < 16; ++k)
    set_guest_s16(state, history_address + 2 * k, history[k]);
  return true;
}

bool alist_resample(AlistState& state, bool init, bool /*flag2*/, uint16_t output, uint16_t input, uint32_t count,
                    uint32_t pitch, uint32_t address) {
  if (!guest_span_ok(state, address, 10, "resampler state"))
    return false;
  // Sample positions are 16-bit and index the 4 KiB image (2,048 samples).
  uint16_t ipos = static_cast<uint16_t>(input / 2 - 4);
  uint16_t opos = static_cast<uint16_t>(output / 2);
  uint32_t phase = 0;
  for (uint16_t k = 0; k < 4; ++k) {
    const int16_t value = init ? 0 : guest_s16(state, address + 2 * k);
    set_sample(state, 0, static_cast<uint16_t>(ipos + k), value);
  }
  if (!init)
    phase = static_cast<uint16_t>(guest_s16(state, address + 8));
  for (uint32_t n = count / 2; n != 0; --n) {
    const int16_t* row = kTable.rows[phase >> 10];
    int64_t acc = 0;
    for (uint16_t tap = 0; tap < 4; ++tap)
      acc += int64_t{sample(state, 0, static_cast<uint16_t>(ipos + tap))} * row[tap];
    set_sample(state, 0, opos, sat16(wrap32(acc) >> 15));
    opos = static_cast<uint16_t>(opos + 1);
    const uint32_t step = phase + pitch;
    ipos = static_cast<uint16_t>(ipos + (step >> 16));
    phase = step & 0xFFFF;
  }
  for (uint16_t k = 0; k < 4; ++k)
    set_guest_s16(state, address + 2 * k, sample(state, 0, static_cast<uint16_t>(ipos + k)));
  set_guest_s16(state, address + 8, static_cast<int16_t>(phase));
  return true;
}

namespace {

struct EnvelopeSide {
  int32_t volume;  // 16.16
  int32_t rate;
  int32_t target;  // 16.16

  int16_t step() {
    int64_t next = int64_t{volume} + rate;
    if ((rate > 0 && next >= target) || (rate <= 0 && next <= target)) {
      next = target;
      rate = 0;
    }
    volume = static_cast<int32_t>(next);
    return static_cast<int16_t>(volume >> 16);
  }
};

int16_t low_half(uint32_t word) { return static_cast<int16_t>(word & 0xFFFF); }
uint32_t with_low_half(uint32_t word, int32_t value) {
  return (word & 0xFFFF0000u) | (static_cast<uint32_t>(value) & 0xFFFF);
}

}  // namespace

bool mix_envelope(AlistState& state, bool init, uint16_t dry_left, uint16_t dry_right, uint16_t wet_left,
                  uint16_t wet_right, uint16_t input, uint32_t count, uint32_t address) {
  if (!guest_span_ok(state, address, 80, "envelope state"))
    return false;
  uint32_t record[20];
  for (uint32_t i = 0; i < 20; ++i)
    record[i] = guest_u32(state, address + 4 * i);
  EnvelopeSide left, right;
  int16_t dry, wet;
  if (init) {
    left = {state.volume[0] * 65536, state.rate[0] / 8, state.target[0] * 65536};
    right = {state.volume[1] * 65536, state.rate[1] / 8, state.target[1] * 65536};
    dry = state.dry;
    wet = state.wet;
  } else {
    left = {static_cast<int32_t>(record[8]), static_cast<int32_t>(record[4]), low_half(record[2]) * 65536};
    right = {static_cast<int32_t>(record[9]), static_cast<int32_t>(record[5]), low_half(record[3]) * 65536};
    wet = low_half(record[0]);
    dry = low_half(record[1]);
  }
  const uint16_t outputs[4] = {dry_left, dry_right, wet_left, wet_right};
  for (uint32_t k = 0; k < count / 2; ++k) {
    const int16_t v_left = left.step();
    const int16_t v_right = right.step();
    const int16_t gains[4] = {sat16(q15(dry * v_left)), sat16(q15(dry * v_right)), sat16(q15(wet * v_left)),
                              sat16(q15(wet * v_right))};
    const int32_t x = sample(state, input, k);
    for (int b = 0; b < 4; ++b) {
      set_sample(state, outputs[b], k, sat16(sample(state, outputs[b], k) + ((x * gains[b]) >> 15)));
    }
  }
  record[0] = with_low_half(record[0], wet);
  record[1] = with_low_half(record[1], dry);
  record[2] = with_low_half(record[2], left.target >> 16);
  record[3] = with_low_half(record[3], right.target >> 16);
  record[4] = static_cast<uint32_t>(left.rate);
  record[5] = static_cast<uint32_t>(right.rate);
  record[8] = static_cast<uint32_t>(left.volume);
  record[9] = static_cast<uint32_t>(right.volume);
  for (uint32_t i = 0; i < 20; ++i)
    set_guest_u32(state, address + 4 * i, record[i]);
  return true;
}

void mix_scaled(AlistState& state, uint16_t output, uint16_t input, uint32_t count, int16_t gain) {
  for (uint32_t j = 0; j < count / 2; ++j) {
    const int32_t in = image_raw_s16(state.audio_dmem, input + 2 * j);
    const int32_t out = image_raw_s16(state.audio_dmem, output + 2 * j);
    set_image_raw_s16(state.audio_dmem, output + 2 * j, sat16(out + ((in * gain) >> 15)));
  }
}

void interleave_stereo(AlistState& state, uint16_t output, uint16_t left, uint16_t right, uint32_t count) {
  for (uint32_t k = 0; k < count / 2; ++k) {
    set_sample(state, output, 2 * k, sample(state, left, k));
    set_sample(state, output, 2 * k + 1, sample(state, right, k));
  }
}

void scale_and_attenuate(AlistState& state, uint16_t offset, uint32_t samples, int16_t factor, uint16_t attenuation) {
  for (uint32_t j = 0; j < samples; ++j) {
    int32_t s = image_raw_s16(state.audio_dmem, offset + 2 * j);
    s = sat16(s * factor);
    s = (s * int32_t{attenuation}) >> 16;
    set_image_raw_s16(state.audio_dmem, offset + 2 * j, static_cast<int16_t>(s));
  }
}

bool filter_pole(AlistState& state, bool init, uint16_t output, uint16_t input, uint32_t count, uint16_t gain,
                 int16_t* table, uint32_t address) {
  if (!guest_span_ok(state, address, 8, "pole-filter state"))
    return false;
  count = (count + 15) & ~15u;
  int32_t l1 = init ? 0 : guest_s16(state, address + 4);
  int32_t l2 = init ? 0 : guest_s16(state, address + 6);
  int16_t h2_old[8];
  for (int k = 0; k < 8; ++k) {
    h2_old[k] = table[8 + k];
    table[8 + k] = static_cast<int16_t>((int32_t{table[8 + k]} * gain) >> 14);
  }
  uint32_t in = input, out = output;
  for (uint32_t block = 0; block < count / 16; ++block) {
    int16_t f[8];
    for (uint32_t k = 0; k < 8; ++k)
      f[k] = sample(state, in, k);
    int16_t y[8];
    for (int k = 0; k < 8; ++k) {
      int64_t acc = int64_t{f[k]} * gain + int64_t{table[k]} * l1 + int64_t{h2_old[k]} * l2;
      for (int j = 0; j < k; ++j)
        acc += int64_t{table[8 + j]} * f[k - 1 - j];
      y[k] = sat16(wrap32(acc) >> 14);
    }
    for (uint32_t k = 0; k < 8; ++k)
      set_sample(state, out, k, y[k]);
    l1 = y[6];
    l2 = y[7];
    in += 16;
    out += 16;
  }
  for (uint32_t i = 0; i < 8; i += 4)
    set_guest_u32(state, address + i, image_u32(state.audio_dmem, out - 8 + i));
  return true;
}

bool filter_iir(AlistState& state, bool init, uint16_t output, uint16_t input, uint32_t count, const int16_t* table,
                uint32_t address) {
  if (!guest_span_ok(state, address, 12, "IIR-filter state"))
    return false;
  count = (count + 15) & ~15u;
  int16_t y2 = 0, y1 = 0, x2 = 0, x1 = 0;
  if (!init) {
    y2 = guest_s16(state, address + 4);
    y1 = guest_s16(state, address + 6);
    x2 = guest_s16(state, address + 8);
    x1 = guest_s16(state, address + 10);
  }
  for (uint32_t i = 0; i < count / 2; ++i) {
    const int16_t x = sample(state, input, i);
    const int32_t sum =
        q15(table[0] * x) + q15(table[1] * x1) + q15(table[0] * x2) + 2 * q15(table[8] * y1) + 2 * q15(table[9] * y2);
    const int16_t y = static_cast<int16_t>(sum);
    set_sample(state, output, i, y);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
  }
  set_guest_s16(state, address + 4, y2);
  set_guest_s16(state, address + 6, y1);
  set_guest_s16(state, address + 8, x2);
  set_guest_s16(state, address + 10, x1);
  return true;
}

}  // namespace rsp

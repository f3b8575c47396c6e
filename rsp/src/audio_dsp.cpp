// The audio commands' signal processing. Each routine works on blocks of eight samples
// at a time (SSE2) where its samples are independent, and keeps the order of the
// sample-by-sample arithmetic wherever one sample's result feeds another.

#include <emmintrin.h>

#include <algorithm>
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

// --- Blocks of eight samples.

using V = __m128i;

V zero() { return _mm_setzero_si128(); }

// A DMEM word holds samples 2m and 2m + 1 of a buffer (at a word-aligned offset) as its
// high and low halves; swapping the halves of each word gives sample order.
V swap_pairs(V v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1); }

enum class Order { kSample, kImage };

bool whole_line(uint32_t at) { return at <= kImageSize - 16 && (at & 3) == 0; }

// Eight halfwords from DMEM byte offset `at` on (wrapping at 4 KiB): samples in sample
// order, or raw halfwords in image order.
template <Order kOrder = Order::kSample>
[[gnu::always_inline]] inline V load_block(const uint8_t* dmem, uint32_t at) {
  at &= kImageMask;
  if (whole_line(at)) {
    const V raw = _mm_loadu_si128(reinterpret_cast<const V*>(dmem + at));
    return kOrder == Order::kSample ? swap_pairs(raw) : raw;
  }
  alignas(16) int16_t lanes[8];
  for (uint32_t i = 0; i < 8; ++i) {
    lanes[i] =
        kOrder == Order::kSample ? static_cast<int16_t>(image_u16(dmem, at + 2 * i)) : image_raw_s16(dmem, at + 2 * i);
  }
  return _mm_load_si128(reinterpret_cast<const V*>(lanes));
}

// Stores the first `count` (1 to 8) halfwords of `block`.
template <Order kOrder = Order::kSample>
[[gnu::always_inline]] inline void store_block(uint8_t* dmem, uint32_t at, V block, uint32_t count = 8) {
  at &= kImageMask;
  if (count == 8 && whole_line(at)) {
    _mm_storeu_si128(reinterpret_cast<V*>(dmem + at), kOrder == Order::kSample ? swap_pairs(block) : block);
    return;
  }
  alignas(16) int16_t lanes[8];
  _mm_store_si128(reinterpret_cast<V*>(lanes), block);
  for (uint32_t i = 0; i < count; ++i) {
    if constexpr (kOrder == Order::kSample) {
      set_image_u16(dmem, at + 2 * i, static_cast<uint16_t>(lanes[i]));
    } else {
      set_image_raw_s16(dmem, at + 2 * i, lanes[i]);
    }
  }
}

// Buffers that are read and written sample by sample can be worked on a block at a
// time when no two of them start closer than two blocks apart (the same offset is fine:
// each sample still sees the others' steps in order); otherwise a block is one sample.
uint32_t block_samples(std::initializer_list<uint16_t> buffers) {
  for (auto a = buffers.begin(); a != buffers.end(); ++a) {
    for (auto b = a + 1; b != buffers.end(); ++b) {
      const uint32_t d = static_cast<uint32_t>(*a - *b) & kImageMask;
      if (d != 0 && std::min(d, kImageSize - d) < 32)
        return 1;
    }
  }
  return 8;
}

// Eight lanes widened to 32 bits (lanes 0 to 3, 4 to 7).
struct Wide {
  V low, high;
  V narrow() const { return _mm_packs_epi32(low, high); }  // saturated to 16 bits
};
Wide operator+(Wide a, Wide b) { return {_mm_add_epi32(a.low, b.low), _mm_add_epi32(a.high, b.high)}; }
template <int kShift>
Wide shifted(Wide w) {
  return {_mm_srai_epi32(w.low, kShift), _mm_srai_epi32(w.high, kShift)};
}
// With P = a x b and h = P >> 16 (the high half of the product), P >> 15 is 2h plus bit
// 15 of P, and rounding adds bit 14: (P + 0x4000) >> 15.

// sat16(q15(a x b)); only -32768 x -32768 saturates (2h = 32768).
V rounded_q15(V a, V b) {
  const V high = _mm_mulhi_epi16(a, b), low = _mm_mullo_epi16(a, b);
  const V bits = _mm_add_epi16(_mm_srli_epi16(low, 15), _mm_srli_epi16(_mm_slli_epi16(low, 1), 15));
  return _mm_adds_epi16(_mm_adds_epi16(high, high), bits);
}
// sat16(out + ((in x gain) >> 15)), the mixers' step: P >> 15 added as h and then h plus
// bit 15, both in 16 bits with saturation, which saturates as the whole sum would.
V mix(V out, V in, V gain) {
  const V high = _mm_mulhi_epi16(in, gain);
  const V second = _mm_add_epi16(high, _mm_srli_epi16(_mm_mullo_epi16(in, gain), 15));
  return _mm_adds_epi16(_mm_adds_epi16(out, high), second);
}

// --- ADPCM.

// Sixteen residuals of a 4-bit frame (its eight bytes, the first in the low byte of
// `packed`): the high then the low nibble of each byte, in bits 12 to 15, shifted right
// arithmetically by 12 - scale (not at all from 12 on).
void unpack_4bit(uint64_t packed, unsigned scale, V& first, V& second) {
  const V doubled = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>(packed)),
                                      _mm_cvtsi64_si128(static_cast<int64_t>(packed)));
  const V nibble_mask = _mm_set1_epi16(static_cast<int16_t>(0xF000));
  const V high = _mm_and_si128(doubled, nibble_mask);
  const V low = _mm_and_si128(_mm_slli_epi16(doubled, 4), nibble_mask);
  const V shift = _mm_cvtsi32_si128(scale < 12 ? static_cast<int>(12 - scale) : 0);
  first = _mm_sra_epi16(_mm_unpacklo_epi16(high, low), shift);
  second = _mm_sra_epi16(_mm_unpackhi_epi16(high, low), shift);
}

// Sixteen residuals of a 2-bit frame (its four bytes as for 4-bit frames): bits 6-7,
// 4-5, 2-3, 0-1 of each byte, in bits 14 and 15, shifted right arithmetically by
// 14 - scale (not at all from 14 on).
void unpack_2bit(uint64_t packed, unsigned scale, V& first, V& second) {
  alignas(16) int16_t residuals[16];
  const unsigned shift = scale < 14 ? 14 - scale : 0;
  for (uint32_t b = 0; b < 4; ++b) {
    for (unsigned part = 0; part < 4; ++part) {
      const unsigned bits = (packed >> (8 * b + 6 - 2 * part)) & 3;
      residuals[4 * b + part] = static_cast<int16_t>(static_cast<int16_t>(bits << 14) >> shift);
    }
  }
  first = _mm_load_si128(reinterpret_cast<const V*>(residuals));
  second = _mm_load_si128(reinterpret_cast<const V*>(residuals + 8));
}

// The header of the frame at DMEM byte `at` (wrapping at 4 KiB) and the eight bytes
// after it, the first in the low byte of `bytes` (a 2-bit frame uses four of them).
// Away from the end of DMEM the bytes come out of three whole words, whose first byte
// is their most significant.
uint8_t frame(const uint8_t* dmem, uint32_t at, uint64_t& bytes) {
  at &= kImageMask;
  if (at <= kImageSize - 12) {
    const uint32_t word = at & ~3u, skip = 8 * (at & 3) + 8;  // the bits before the residual bytes
    const uint64_t high = uint64_t{image_u32(dmem, word)} << 32 | image_u32(dmem, word + 4);
    const uint64_t low = image_u32(dmem, word + 8);
    bytes = __builtin_bswap64(high << skip | low >> (32 - skip));
    return static_cast<uint8_t>(high >> (64 - skip));
  }
  bytes = 0;
  for (uint32_t b = 0; b < 8; ++b)
    bytes |= uint64_t{image_u8(dmem, at + 1 + b)} << (8 * b);
  return image_u8(dmem, at);
}

// The prediction of one codebook entry E as pairs of coefficients per output lane k:
// (E[k], E[8 + k]) for the two previous samples, and for residuals (m, m + 1) the
// coefficients of r[m] and r[m + 1] in output k: 2048 for r[k], E[8 + k - 1 - m] below
// it, 0 above.
struct Predictor {
  V previous[2];  // lanes 0-3 and 4-7
  V residual[4][2];
  explicit Predictor(const int16_t* entry) {
    const V e0 = _mm_loadu_si128(reinterpret_cast<const V*>(entry));
    const V e1 = _mm_loadu_si128(reinterpret_cast<const V*>(entry + 8));
    previous[0] = _mm_unpacklo_epi16(e0, e1);
    previous[1] = _mm_unpackhi_epi16(e0, e1);
    // Column m is (2048, E[8], E[9], ...) moved up by m lanes.
    const V first = _mm_insert_epi16(_mm_slli_si128(e1, 2), 2048, 0);
    const V column[8] = {first,
                         _mm_slli_si128(first, 2),
                         _mm_slli_si128(first, 4),
                         _mm_slli_si128(first, 6),
                         _mm_slli_si128(first, 8),
                         _mm_slli_si128(first, 10),
                         _mm_slli_si128(first, 12),
                         _mm_slli_si128(first, 14)};
    for (int m = 0; m < 4; ++m) {
      residual[m][0] = _mm_unpacklo_epi16(column[2 * m], column[2 * m + 1]);
      residual[m][1] = _mm_unpackhi_epi16(column[2 * m], column[2 * m + 1]);
    }
  }
  // Eight samples from eight residuals and the two samples before them (lane 3 of
  // `before`, older first): sat16(acc >> 11), acc summed in 32 bits.
  V half(V residuals, V before) const {
    const V older_newer = _mm_shuffle_epi32(before, 0xFF);
    Wide acc{_mm_madd_epi16(older_newer, previous[0]), _mm_madd_epi16(older_newer, previous[1])};
    const V pairs[4] = {_mm_shuffle_epi32(residuals, 0x00), _mm_shuffle_epi32(residuals, 0x55),
                        _mm_shuffle_epi32(residuals, 0xAA), _mm_shuffle_epi32(residuals, 0xFF)};
    for (int m = 0; m < 4; ++m)
      acc = acc + Wide{_mm_madd_epi16(pairs[m], residual[m][0]), _mm_madd_epi16(pairs[m], residual[m][1])};
    return shifted<11>(acc).narrow();
  }
};

}  // namespace

const int16_t* resample_row(unsigned row) { return kTable.rows[row & 63]; }

bool decode_adpcm(AlistState& state, bool init, bool loop, bool two_bit, uint16_t output, uint16_t input,
                  uint32_t count, const int16_t* codebook, uint32_t loop_address, uint32_t history_address) {
  const uint32_t source = loop ? loop_address : history_address;
  if (!init && !guest_span_ok(state, source, 32, "ADPCM history"))
    return false;
  if (!guest_span_ok(state, history_address, 32, "ADPCM history"))
    return false;
  // Guest halfwords at a word-aligned address lie as in a DMEM buffer.
  auto guest_block = [&state](uint32_t address) { return reinterpret_cast<V*>(state.dram + address); };
  alignas(16) int16_t history[16] = {};
  V first = zero(), second = zero();
  if (!init && source % 4 == 0) {
    first = swap_pairs(_mm_loadu_si128(guest_block(source)));
    second = swap_pairs(_mm_loadu_si128(guest_block(source + 16)));
  } else if (!init) {
    for (uint32_t k = 0; k < 16; ++k)
      history[k] = guest_s16(state, source + 2 * k);
    first = _mm_load_si128(reinterpret_cast<const V*>(history));
    second = _mm_load_si128(reinterpret_cast<const V*>(history + 8));
  }
  uint32_t out = output;
  uint32_t in = input;
  const uint32_t frame_bytes = two_bit ? 4 : 8;
  // The codebook entry of the previous frame stays built for the next that uses it.
  uint32_t entry = count == 0 ? 0 : image_u8(state.audio_dmem, in) & 0x0F;
  Predictor predictor(codebook + 16 * entry);
  for (;;) {
    store_block(state.audio_dmem, out, first);
    store_block(state.audio_dmem, out + 16, second);
    out += 32;
    if (count == 0)
      break;
    // A frame: its header, then its residual bytes, all read before its samples are
    // written.
    uint64_t bytes = 0;
    const uint8_t header = frame(state.audio_dmem, in, bytes);
    in += 1 + frame_bytes;
    V residuals_first, residuals_second;
    if (two_bit) {
      unpack_2bit(bytes, header >> 4, residuals_first, residuals_second);
    } else {
      unpack_4bit(bytes, header >> 4, residuals_first, residuals_second);
    }
    if ((header & 0x0Fu) != entry) {
      entry = header & 0x0F;
      predictor = Predictor(codebook + 16 * entry);
    }
    first = predictor.half(residuals_first, second);
    second = predictor.half(residuals_second, first);
    count = count >= 32 ? count - 32 : 0;
  }
  if (history_address % 4 == 0) {
    _mm_storeu_si128(guest_block(history_address), swap_pairs(first));
    _mm_storeu_si128(guest_block(history_address + 16), swap_pairs(second));
    return true;
  }
  _mm_store_si128(reinterpret_cast<V*>(history), first);
  _mm_store_si128(reinterpret_cast<V*>(history + 8), second);
  for (uint32_t k = 0; k < 16; ++k)
    set_guest_s16(state, history_address + 2 * k, history[k]);
  return true;
}

namespace {

// Outputs of the resampler worked on a block at a time; a task's buffer is 184.
constexpr uint32_t kMaxBlockOutputs = 512;

// The resampler's sample positions (2,048 samples in the 4 KiB image).
uint32_t sample_at(uint32_t position) { return 2 * (position & 0x7FF); }

// The dot product of the four samples at `samples` with a table row, shifted and
// saturated as the resampler rounds it.
int16_t resampled(const int16_t* samples, const int16_t* row) {
  int32_t acc = 0;
  for (int tap = 0; tap < 4; ++tap)
    acc = static_cast<int32_t>(static_cast<uint32_t>(acc) + static_cast<uint32_t>(samples[tap] * row[tap]));
  return sat16(acc >> 15);
}

// One run of the resampler: n outputs from first_out, output j reading the four samples
// from first_in + (phase + j * pitch) >> 16 with the table row of bits 10 to 15 of that
// sum's low half.
struct ResampleRun {
  uint16_t first_in;
  uint16_t first_out;
  uint32_t phase;
  uint32_t pitch;
  uint32_t n;

  uint32_t advance(uint32_t j) const { return static_cast<uint32_t>((phase + uint64_t{j} * pitch) >> 16); }
  const int16_t* row_of(uint32_t j) const {
    return resample_row(static_cast<uint32_t>((phase + uint64_t{j} * pitch) >> 10));
  }
};

// The outputs can be computed from a copy of the input when no output is written before a
// later output reads its position: with d(j) the distance from the first output to the
// first sample output j reads, no d(j) < j for j > 0. The reads advance by at most one
// sample per output or by at least one, so j - d(j) is monotonic and only j = 1 and
// j = n - 1 need a look, unless the distances wrap around DMEM.
bool outputs_independent(const ResampleRun& run) {
  const uint32_t n = run.n;
  bool independent = n <= kMaxBlockOutputs && run.pitch < 0x20000;
  const uint32_t base = (run.first_in - run.first_out) & 0x7FF;
  if (independent && n > 1 && base + run.advance(n - 1) <= 0x7FC) {
    return base + run.advance(1) >= 1 && base + run.advance(n - 1) >= n - 1;
  }
  for (uint32_t j = 0, total = run.phase; independent && j < n; ++j, total += run.pitch) {
    const uint32_t d = (base + (total >> 16)) & 0x7FF;
    independent = d >= j && !(d > 0x7FC && j > 0);
  }
  return independent;
}

// Eight outputs at a time from a copy of the input. The copy reaches seven outputs past the
// last (each output advances less than two samples), which the last block computes in its
// lanes past the end.
void resample_blocks(uint8_t* dmem, const ResampleRun& run) {
  alignas(16) int16_t window[2 * kMaxBlockOutputs + 32];
  const uint32_t span = run.advance(run.n + 6) + 4;
  for (uint32_t m = 0; m < span; m += 8)
    _mm_store_si128(reinterpret_cast<V*>(window + m), load_block(dmem, sample_at(run.first_in + m)));
  // The products of outputs a and b: lanes (a's taps 0 and 1, 2 and 3, b's 0 and 1, 2
  // and 3), each output given by its 16.16 position.
  auto pair = [&window](uint32_t a, uint32_t b) {
    auto halves = [](const int16_t* low, const int16_t* high) {
      return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const V*>(low)),
                                _mm_loadl_epi64(reinterpret_cast<const V*>(high)));
    };
    const V samples = halves(window + (a >> 16), window + (b >> 16));
    const V taps = halves(resample_row(a >> 10), resample_row(b >> 10));
    return _mm_madd_epi16(samples, taps);
  };
  // Four outputs from the products of two pairs, summed in wrapping 32 bits.
  auto quad = [](V x, V y) {
    const __m128 fx = _mm_castsi128_ps(x), fy = _mm_castsi128_ps(y);
    const V even = _mm_castps_si128(_mm_shuffle_ps(fx, fy, _MM_SHUFFLE(2, 0, 2, 0)));
    const V odd = _mm_castps_si128(_mm_shuffle_ps(fx, fy, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_srai_epi32(_mm_add_epi32(even, odd), 15);
  };
  const uint32_t pitch = run.pitch;
  uint32_t total = run.phase;
  for (uint32_t j = 0; j < run.n; j += 8) {
    const uint32_t t0 = total, t1 = t0 + pitch, t2 = t1 + pitch, t3 = t2 + pitch, t4 = t3 + pitch, t5 = t4 + pitch,
                   t6 = t5 + pitch, t7 = t6 + pitch;
    total = t7 + pitch;
    const V low = quad(pair(t0, t1), pair(t2, t3)), high = quad(pair(t4, t5), pair(t6, t7));
    store_block(dmem, sample_at(run.first_out + j), _mm_packs_epi32(low, high), std::min(8u, run.n - j));
  }
}

// One output at a time, each reading what the ones before it wrote.
void resample_serially(uint8_t* dmem, const ResampleRun& run) {
  for (uint32_t j = 0; j < run.n; ++j) {
    int16_t samples[4];
    for (uint32_t tap = 0; tap < 4; ++tap)
      samples[tap] = static_cast<int16_t>(image_u16(dmem, sample_at(run.first_in + run.advance(j) + tap)));
    set_image_u16(dmem, sample_at(run.first_out + j), static_cast<uint16_t>(resampled(samples, run.row_of(j))));
  }
}

}  // namespace

bool alist_resample(AlistState& state, bool init, bool /*flag2*/, uint16_t output, uint16_t input, uint32_t count,
                    uint32_t pitch, uint32_t address) {
  if (!guest_span_ok(state, address, 10, "resampler state"))
    return false;
  uint8_t* dmem = state.audio_dmem;
  // Positions are 16-bit; the input starts four samples early with the carried ones.
  const uint32_t phase = init ? 0 : static_cast<uint16_t>(guest_s16(state, address + 8));
  const ResampleRun run = {static_cast<uint16_t>(input / 2 - 4), static_cast<uint16_t>(output / 2), phase, pitch,
                           count / 2};
  for (uint16_t k = 0; k < 4; ++k) {
    const int16_t value = init ? 0 : guest_s16(state, address + 2 * k);
    set_image_u16(dmem, sample_at(run.first_in + k), static_cast<uint16_t>(value));
  }
  if (outputs_independent(run))
    resample_blocks(dmem, run);
  else
    resample_serially(dmem, run);
  const uint32_t last = run.first_in + run.advance(run.n);
  for (uint16_t k = 0; k < 4; ++k)
    set_guest_s16(state, address + 2 * k, static_cast<int16_t>(image_u16(dmem, sample_at(last + k))));
  set_guest_s16(state, address + 8, static_cast<int16_t>((run.phase + uint64_t{run.n} * run.pitch) & 0xFFFF));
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

// The volumes (16.16) of the next `steps` (1 to 8) samples of one side, samples 0 to 3
// and 4 to 7 in 32-bit lanes: a straight line until the step that reaches the target,
// the target from then on (lanes past `steps` are 0).
[[gnu::always_inline]] inline Wide envelope_block(EnvelopeSide& side, uint32_t steps) {
  if (side.rate == 0) {
    // The first step settles the volume (on the target when it is at or above it).
    side.step();
    const V volume = _mm_set1_epi32(side.volume);
    return {volume, volume};
  }
  const int64_t last = int64_t{side.volume} + 8 * int64_t{side.rate};
  const bool reaches = (side.rate > 0 && last >= side.target) || (side.rate <= 0 && last <= side.target);
  if (!reaches && steps == 8) {
    // Not reached within these eight steps: every volume fits in 32 bits, so the line
    // V + i R (i = 1 to 8) comes out exact in wrapping 32-bit lanes.
    const uint32_t r = static_cast<uint32_t>(side.rate);
    const V low = _mm_add_epi32(_mm_set1_epi32(side.volume),
                                _mm_set_epi32(static_cast<int32_t>(4 * r), static_cast<int32_t>(3 * r),
                                              static_cast<int32_t>(2 * r), static_cast<int32_t>(r)));
    side.volume = static_cast<int32_t>(last);
    return {low, _mm_add_epi32(low, _mm_set1_epi32(static_cast<int32_t>(4 * r)))};
  }
  alignas(16) int32_t volumes[8] = {};
  for (uint32_t i = 0; i < steps; ++i) {
    side.step();
    volumes[i] = side.volume;
  }
  return {_mm_load_si128(reinterpret_cast<const V*>(volumes)), _mm_load_si128(reinterpret_cast<const V*>(volumes + 4))};
}

// The eight volumes as s16 (bits 16 to 31 of each), in sample order.
V volume_samples(Wide volumes) { return shifted<16>(volumes).narrow(); }

// The eight volumes in image order, each as the pair (volume, 1) of a 32-bit lane, and
// the gain g as the pairs (g, 0x4000): a multiply-add of the two is g x volume + 0x4000,
// so that sat16(q15(g x volume)) is one multiply-add, a shift and a saturating pack.
V volume_pairs(V image_order) { return _mm_or_si128(_mm_srli_epi32(image_order, 16), _mm_set1_epi32(0x10000)); }
V gain_pairs(int16_t gain) {
  return _mm_set1_epi32(static_cast<int32_t>((0x4000u << 16) | static_cast<uint16_t>(gain)));
}
V pair_gain(Wide pairs, V gain) {
  return shifted<15>(Wide{_mm_madd_epi16(pairs.low, gain), _mm_madd_epi16(pairs.high, gain)}).narrow();
}

// One side's volume pairs block by block in image order (samples 1, 0, 3, 2, ...). While
// the side's line goes on past a block, its volumes are V plus a ramp of its first rate,
// laid out in that order once; a rate only ever changes to 0.
class ImageVolumes {
 public:
  explicit ImageVolumes(EnvelopeSide& side) : side_(side) {
    const uint32_t r = static_cast<uint32_t>(side.rate);
    ramp_ = _mm_set_epi32(static_cast<int32_t>(3 * r), static_cast<int32_t>(4 * r), static_cast<int32_t>(r),
                          static_cast<int32_t>(2 * r));
    four_ = _mm_set1_epi32(static_cast<int32_t>(4 * r));
  }
  [[gnu::always_inline]] Wide next() {
    const int64_t last = int64_t{side_.volume} + 8 * int64_t{side_.rate};
    const bool reaches = (side_.rate > 0 && last >= side_.target) || (side_.rate <= 0 && last <= side_.target);
    if (side_.rate != 0 && !reaches) {
      const V low = _mm_add_epi32(_mm_set1_epi32(side_.volume), ramp_);
      side_.volume = static_cast<int32_t>(last);
      return {volume_pairs(low), volume_pairs(_mm_add_epi32(low, four_))};
    }
    const Wide volumes = envelope_block(side_, 8);
    return {volume_pairs(_mm_shuffle_epi32(volumes.low, 0xB1)), volume_pairs(_mm_shuffle_epi32(volumes.high, 0xB1))};
  }

 private:
  EnvelopeSide& side_;
  V ramp_, four_;
};

// The envelope mixer on word-aligned buffers that do not wrap, eight samples at a time
// in image order.
void mix_envelope_image(uint8_t* dmem, const uint16_t* outputs, uint16_t input, uint32_t samples, EnvelopeSide& left,
                        EnvelopeSide& right, int16_t dry, int16_t wet) {
  const V dry_gain = gain_pairs(dry), wet_gain = gain_pairs(wet);
  auto at = [dmem](uint32_t offset) { return reinterpret_cast<V*>(dmem + offset); };
  V* const dry_left = at(outputs[0]);
  V* const dry_right = at(outputs[1]);
  V* const wet_left = at(outputs[2]);
  V* const wet_right = at(outputs[3]);
  const V* in = at(input);
  auto mix_into = [](V* out, V x, V gain) { _mm_storeu_si128(out, mix(_mm_loadu_si128(out), x, gain)); };
  ImageVolumes left_volumes(left), right_volumes(right);
  for (uint32_t block = 0; block < samples / 8; ++block) {
    const Wide l = left_volumes.next(), r = right_volumes.next();
    const V x = _mm_loadu_si128(in + block);
    mix_into(dry_left + block, x, pair_gain(l, dry_gain));
    mix_into(dry_right + block, x, pair_gain(r, dry_gain));
    mix_into(wet_left + block, x, pair_gain(l, wet_gain));
    mix_into(wet_right + block, x, pair_gain(r, wet_gain));
  }
}

// The envelope mixer in sample order, `block` (8 or 1) samples at a time.
void mix_envelope_samples(uint8_t* dmem, const uint16_t* outputs, uint16_t input, uint32_t samples, uint32_t block,
                          EnvelopeSide& left, EnvelopeSide& right, int16_t dry, int16_t wet) {
  const V dry_gain = _mm_set1_epi16(dry), wet_gain = _mm_set1_epi16(wet);
  alignas(16) int16_t volumes[2][8];
  for (uint32_t k = 0; k < samples; k += block) {
    // The volumes of the next eight samples (used one by one when a block is one).
    if (k % 8 == 0) {
      const uint32_t steps = std::min(8u, samples - k);
      _mm_store_si128(reinterpret_cast<V*>(volumes[0]), volume_samples(envelope_block(left, steps)));
      _mm_store_si128(reinterpret_cast<V*>(volumes[1]), volume_samples(envelope_block(right, steps)));
    }
    V v_left, v_right;
    if (block == 8) {
      v_left = _mm_load_si128(reinterpret_cast<const V*>(volumes[0]));
      v_right = _mm_load_si128(reinterpret_cast<const V*>(volumes[1]));
    } else {
      v_left = _mm_set1_epi16(volumes[0][k % 8]);
      v_right = _mm_set1_epi16(volumes[1][k % 8]);
    }
    const V gains[4] = {rounded_q15(dry_gain, v_left), rounded_q15(dry_gain, v_right), rounded_q15(wet_gain, v_left),
                        rounded_q15(wet_gain, v_right)};
    const V x = load_block(dmem, input + 2 * k);
    const uint32_t n = std::min(block, samples - k);
    for (int b = 0; b < 4; ++b) {
      const uint32_t at = outputs[b] + 2 * k;
      store_block(dmem, at, mix(load_block(dmem, at), x, gains[b]), n);
    }
  }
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
  const uint32_t samples = count / 2;
  const uint32_t block = block_samples({dry_left, dry_right, wet_left, wet_right, input});
  // Word-aligned buffers that do not wrap are worked on in image order, with the
  // volumes swapped pair by pair to match.
  bool image_order = block == 8 && samples % 8 == 0;
  for (const uint16_t b : {dry_left, dry_right, wet_left, wet_right, input})
    image_order = image_order && (b & 3) == 0 && b + 2 * samples <= kImageSize;
  if (image_order) {
    mix_envelope_image(state.audio_dmem, outputs, input, samples, left, right, dry, wet);
  } else {
    mix_envelope_samples(state.audio_dmem, outputs, input, samples, block, left, right, dry, wet);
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
  const uint32_t block = block_samples({output, input});
  const uint32_t halves = count / 2;
  const V factor = _mm_set1_epi16(gain);
  for (uint32_t j = 0; j < halves; j += block) {
    const uint32_t at = output + 2 * j;
    const V in = load_block<Order::kImage>(state.audio_dmem, input + 2 * j);
    const V mixed = mix(load_block<Order::kImage>(state.audio_dmem, at), in, factor);
    store_block<Order::kImage>(state.audio_dmem, at, mixed, std::min(block, halves - j));
  }
}

void interleave_stereo(AlistState& state, uint16_t output, uint16_t left, uint16_t right, uint32_t count) {
  const uint32_t samples = count / 2;
  // The output (twice as long as each side) must not meet the sides it is read from;
  // where it does, each sample is read after the one before it was written.
  auto meets = [count](uint32_t out, uint32_t side) {
    return ((side - out) & kImageMask) < 2 * count + 32 || ((out - side) & kImageMask) < count + 32;
  };
  if (meets(output, left) || meets(output, right)) {
    for (uint32_t k = 0; k < samples; ++k) {
      set_sample(state, output, 2 * k, sample(state, left, k));
      set_sample(state, output, 2 * k + 1, sample(state, right, k));
    }
    return;
  }
  for (uint32_t k = 0; k < samples; k += 8) {
    const V l = load_block(state.audio_dmem, left + 2 * k);
    const V r = load_block(state.audio_dmem, right + 2 * k);
    const uint32_t n = std::min(8u, samples - k);
    const uint32_t at = output + 4 * k;
    store_block(state.audio_dmem, at, _mm_unpacklo_epi16(l, r), std::min(8u, 2 * n));
    if (n > 4)
      store_block(state.audio_dmem, at + 16, _mm_unpackhi_epi16(l, r), 2 * n - 8);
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

/*
 * Decodes audio list commands: each handler takes the command's two words, unpacks bit fields into
 * DMEM offsets, guest addresses, flags and gains, and either moves the data itself or hands it to
 * a signal-processing routine. AlistState carries everything between commands: the DMEM image,
 * volumes and rates, the codebook and the loop address. Setup commands therefore have to run
 * before the decoder, mixer or filter that uses their values. Handlers return nothing, so a
 * command whose guest range is refused has no further effect and the list goes on.
 */
#include "rsp/audio_commands.h"

#include <algorithm>
#include <cstring>

#include "alist_memory.h"

namespace rsp {

using namespace alist_detail;

namespace {

// A DMEM offset field plus the buffer base, in 16-bit arithmetic.
uint16_t field_offset(uint32_t field) { return static_cast<uint16_t>(field + kAlistBase); }
uint32_t guest_address(uint32_t word) { return word & 0xFFFFFF; }
// The address of a state record or codebook: the RSP's DMA moves whole 8-byte units
// from an 8-byte-aligned address, so the low three bits of the guest's address are not
// used. The records' halfwords then stay inside the words the range check covers.
uint32_t record_address(uint32_t word) { return word & 0xFFFFF8; }
// A record's size as the transfer moves it: whole 8-byte units.
uint32_t transfer_size(uint32_t bytes) { return (bytes + 7) & ~7u; }

}  // namespace

void cmd_noop(AlistState&, uint32_t, uint32_t) {}

void cmd_adpcm(AlistState& state, uint32_t w0, uint32_t w1) {
  // Output is decoded in frames of 32 bytes (16 samples), so a count of 0x164 becomes 0x180, or 12
  // frames. The decoder first writes the 32 bytes of history, so the output takes up 32 bytes more
  // than this count.
  const uint32_t count = ((w1 >> 16) & 0xFFF);
  decode_adpcm(state, (w1 >> 28) & 1, (w1 >> 29) & 1, false, field_offset(w1 & 0xFFF), field_offset((w1 >> 12) & 0xF),
               (count + 31) & ~31u, state.coef_table, state.loop, record_address(w0));
}

void cmd_clear(AlistState& state, uint32_t w0, uint32_t w1) {
  const uint16_t offset = field_offset(w0 & 0xFFFF);
  for (uint32_t i = 0; i < (w1 & 0xFFF); ++i)
    set_image_u8(state.audio_dmem, static_cast<uint16_t>(offset + i), 0);
}

void cmd_envelope(AlistState& state, uint32_t w0, uint32_t w1) {
  // Set before the mixer runs, because with the init flag the right side starts from this volume;
  // without the flag the mixer resumes from its saved record instead.
  state.volume[1] = static_cast<int16_t>(w0 & 0xFFFF);
  mix_envelope(state, (w0 >> 16) & 1, kAlistDryLeft, kAlistDryRight, kAlistWetLeft, kAlistWetRight, kAlistMain,
               kAlistBufferBytes, record_address(w1));
}

// cmd_load and cmd_save copy raw bytes in pieces that end at the end of DMEM.
void cmd_load(AlistState& state, uint32_t w0, uint32_t w1) {
  const uint32_t count = (((w0 >> 12) & 0xFFF) + 7) & ~7u;
  const uint32_t source = guest_address(w1) & ~7u;
  // Raw copying keeps the byte order inside DMEM words only if both sides are word-aligned, hence
  // the rounding down.
  const uint32_t target = field_offset(w0 & 0xFFF) & ~3u;
  if (!guest_span_ok(state, source, count, "load source"))
    return;
  for (uint32_t i = 0; i < count;) {
    // Sixteen bytes for offset 0xFF8 go as 8 bytes there and 8 at offset 0.
    const uint32_t at = (target + i) & kImageMask, piece = std::min(count - i, kImageSize - at);
    std::memcpy(state.audio_dmem + at, state.dram + source + i, piece);
    i += piece;
  }
}

void cmd_save(AlistState& state, uint32_t w0, uint32_t w1) {
  const uint32_t count = (((w0 >> 12) & 0xFFF) + 7) & ~7u;
  const uint32_t target = guest_address(w1) & ~7u;
  const uint32_t source = field_offset(w0 & 0xFFF) & ~3u;
  if (!guest_span_ok(state, target, count, "save target"))
    return;
  for (uint32_t i = 0; i < count;) {
    const uint32_t at = (source + i) & kImageMask, piece = std::min(count - i, kImageSize - at);
    std::memcpy(state.dram + target + i, state.audio_dmem + at, piece);
    i += piece;
  }
}

void cmd_resample(AlistState& state, uint32_t w0, uint32_t w1) {
  const uint16_t output = (w1 & 3) == 0 ? kAlistMain : kAlistSecond;
  const uint32_t address = record_address(w0);
  if (!guest_span_ok(state, address, transfer_size(10), "resampler state"))
    return;
  // The doubled pitch is a 16.16 step: 0x8000 becomes 0x10000, one input sample per output. The
  // largest, 0x1FFFE, stays below two samples, as the block resampler requires.
  alist_resample(state, (w1 >> 30) & 1, false, output, field_offset((w1 >> 2) & 0xFFF), kAlistBufferBytes,
                 ((w1 >> 14) & 0xFFFF) * 2, address);
}

void cmd_unknown(AlistState& state, uint32_t w0, uint32_t w1) {
  rsp_hle_warning(state.warning_context, "Unknown audio command %d: %08x %08x", static_cast<int>(w0 >> 24), w0, w1);
}

void cmd_set_volume(AlistState& state, uint32_t w0, uint32_t w1) {
  const int16_t value = static_cast<int16_t>(w0 & 0xFFFF);
  // Bit 18 clear sets the left target and rate, whatever bit 17 holds. With bit 18 set, bit 17
  // chooses between the left volume with the dry and wet gains, and the right target and rate.
  if (!(w0 & (1u << 18))) {
    state.target[0] = value;
    state.rate[0] = static_cast<int32_t>(w1);
  } else if (w0 & (1u << 17)) {
    state.volume[0] = value;
    state.dry = static_cast<int16_t>(w1 >> 16);
    state.wet = static_cast<int16_t>(w1 & 0xFFFF);
  } else {
    state.target[1] = value;
    state.rate[1] = static_cast<int32_t>(w1);
  }
}

void cmd_move(AlistState& state, uint32_t w0, uint32_t w1) {
  const uint16_t source = field_offset(w0 & 0xFFFF);
  const uint16_t target = field_offset(w1 >> 16);
  // Rounds up to whole words within 16 bits: 0x16D gives 0x170, while 0xFFFD and above wrap to 0
  // and move nothing.
  const uint32_t count = (w1 + 3) & 0xFFFC;
  // Bytes go in ascending order, so a target 4 bytes above its source repeats the first word
  // through the overlap.
  for (uint32_t i = 0; i < count; ++i) {
    set_image_u8(state.audio_dmem, static_cast<uint16_t>(target + i),
                 image_u8(state.audio_dmem, static_cast<uint16_t>(source + i)));
  }
}

void cmd_load_codebook(AlistState& state, uint32_t w0, uint32_t w1) {
  const uint32_t address = record_address(w1);
  // The size is in bytes; an odd last byte is dropped, and table entries past the loaded ones keep
  // their old values.
  uint32_t entries = (w0 & 0xFFFF) / 2;
  constexpr uint32_t kEntries = sizeof state.coef_table / sizeof state.coef_table[0];
  if (entries > kEntries) {
    rsp_hle_warning(state.warning_context, "Codebook of %u bytes exceeds the table's %u; loading %u", entries * 2,
                    kEntries * 2, kEntries * 2);
    entries = kEntries;
  }
  if (!guest_span_ok(state, address, transfer_size(entries * 2), "codebook"))
    return;
  for (uint32_t i = 0; i < entries; ++i)
    state.coef_table[i] = guest_s16(state, address + 2 * i);
}

void cmd_mix(AlistState& state, uint32_t w0, uint32_t w1) {
  // The gain is a signed fraction of 32768: 0x4000 adds half of the input to the output.
  mix_scaled(state, field_offset(w1 & 0xFFFF), field_offset(w1 >> 16), kAlistBufferBytes,
             static_cast<int16_t>(w0 & 0xFFFF));
}

void cmd_interleave(AlistState& state, uint32_t, uint32_t) {
  interleave_stereo(state, kAlistMain, kAlistDryLeft, kAlistDryRight, kAlistBufferBytes);
}

void cmd_set_rate_low(AlistState& state, uint32_t, uint32_t w1) {
  // Replaces the low half of the right rate only, so it must follow the cmd_set_volume that writes
  // the whole rate.
  state.rate[1] = static_cast<int32_t>((static_cast<uint32_t>(state.rate[1]) & 0xFFFF0000u) | (w1 & 0xFFFF));
}

void cmd_set_loop(AlistState& state, uint32_t, uint32_t w1) { state.loop = record_address(w1); }

void cmd_gain(AlistState& state, uint32_t w0, uint32_t w1) {
  // The factor is applied first and saturates, then the attenuation scales by 65536ths: 1000 with
  // factor 40 clips to 32767, and 0x8000 then gives 16383.
  scale_and_attenuate(state, field_offset(w0 & 0xFFF), kAlistBufferBytes, static_cast<int16_t>(w1 & 0xFFFF),
                      static_cast<uint16_t>(w1 >> 16));
}

void cmd_filter(AlistState& state, uint32_t w0, uint32_t w1) {
  // The top byte of w1 only selects the buffer, which is filtered in place; record_address drops
  // it from the state address.
  const uint16_t buffer = w1 < 0x1000000 ? kAlistMain : kAlistSecond;
  const bool init = (w0 >> 16) & 1;
  const uint32_t address = record_address(w1);
  if (state.coef_table[0] != 0 || state.coef_table[1] != 0) {
    if (!guest_span_ok(state, address, transfer_size(12), "IIR-filter state"))
      return;
    filter_iir(state, init, buffer, buffer, kAlistBufferBytes, state.coef_table, address);
  } else {
    // This filter scales table entries 8 to 15 by the gain in place (0x4000 leaves them
    // unchanged), so the codebook must be loaded again before a command that needs the original
    // values.
    filter_pole(state, init, buffer, buffer, kAlistBufferBytes, static_cast<uint16_t>(w0 & 0xFFFF), state.coef_table,
                address);
  }
}

}  // namespace rsp

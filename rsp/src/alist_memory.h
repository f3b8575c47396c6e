#pragma once

// Guest-memory and DMEM access of the audio-list interpreter.

#include <cstdint>
#include <cstring>

#include "recomp/rdram.h"
#include "rsp/alist.h"
#include "rsp/memory_image.h"
#include "rsp/task_dispatch.h"

namespace rsp::alist_detail {

inline int16_t sat16(int32_t value) {
  return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}
inline int16_t sat16(int64_t value) {
  return static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}
// Wrapping 32-bit result of an integer sum, as the RSP's 32-bit arithmetic gives it.
inline int32_t wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
inline int32_t q15(int32_t product) { return (product + 0x4000) >> 15; }

// True when `size` bytes from physical `address` lie inside guest memory; otherwise
// reports the record and the command is skipped.
inline bool guest_span_ok(AlistState& state, uint32_t address, uint32_t size, const char* what) {
  if (static_cast<uint64_t>(address) + size <= recomp::kRamSize)
    return true;
  rsp_hle_error(state.warning_context, "%s at 0x%06x (%u bytes) lies outside guest memory; command skipped", what,
                address, size);
  return false;
}

// Guest halfword at physical address p (checked by the caller).
inline int16_t guest_s16(const AlistState& state, uint32_t p) {
  return static_cast<int16_t>(recomp::guest_half(state.dram, p));
}
inline void set_guest_s16(AlistState& state, uint32_t p, int16_t value) {
  recomp::set_guest_half(state.dram, p, static_cast<uint16_t>(value));
}
inline uint32_t guest_u32(const AlistState& state, uint32_t p) { return recomp::guest_word(state.dram, p); }
inline void set_guest_u32(AlistState& state, uint32_t p, uint32_t value) {
  recomp::set_guest_word(state.dram, p, value);
}

// Sample k of the 16-bit buffer at DMEM offset b, in sample order.
inline int16_t sample(const AlistState& state, uint32_t b, uint32_t k) {
  return static_cast<int16_t>(image_u16(state.audio_dmem, b + 2 * k));
}
inline void set_sample(AlistState& state, uint32_t b, uint32_t k, int16_t value) {
  set_image_u16(state.audio_dmem, b + 2 * k, static_cast<uint16_t>(value));
}

}  // namespace rsp::alist_detail

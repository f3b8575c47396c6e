#pragma once

// An audio-list interpreter state of its own over an 8 MiB guest memory image, with
// helpers to place command lists and guest records.

#include <cstdint>
#include <memory>
#include <vector>

#include "recomp/memory.h"
#include "rsp/alist.h"
#include "rsp/memory_image.h"

namespace rsp::testing {

struct AlistFixture {
  std::vector<uint8_t> rdram = std::vector<uint8_t>(recomp::kRamSize);
  std::unique_ptr<AlistState> state = std::make_unique<AlistState>();
  alignas(16) uint8_t task_dmem[4096] = {};
  alignas(16) uint8_t imem[4096] = {};

  AlistFixture() {
    state->dram = rdram.data();
    state->task_dmem = task_dmem;
    state->imem = imem;
  }

  static gpr virt(uint32_t physical) { return 0x80000000u + physical; }
  void guest_s16(uint32_t p, int16_t v) { recomp::store<int16_t>(rdram.data(), virt(p), v); }
  int16_t guest_s16(uint32_t p) { return recomp::load<int16_t>(rdram.data(), virt(p)); }
  void guest_u32(uint32_t p, uint32_t v) { recomp::store<uint32_t>(rdram.data(), virt(p), v); }
  uint32_t guest_u32(uint32_t p) { return recomp::load<uint32_t>(rdram.data(), virt(p)); }

  int16_t sample(uint32_t buffer, uint32_t k) const {
    return static_cast<int16_t>(image_u16(state->audio_dmem, buffer + 2 * k));
  }
  void set_sample(uint32_t buffer, uint32_t k, int16_t v) {
    set_image_u16(state->audio_dmem, buffer + 2 * k, static_cast<uint16_t>(v));
  }

  // Places a list of (w0, w1) pairs at `address` and names it in the task record.
  void set_list(uint32_t address, const std::vector<uint32_t>& words, uint32_t size_bytes = ~0u) {
    for (size_t i = 0; i < words.size(); ++i)
      guest_u32(address + 4 * static_cast<uint32_t>(i), words[i]);
    set_image_u32(task_dmem, 0xFF0, 0x80000000u | address);
    set_image_u32(task_dmem, 0xFF4, size_bytes == ~0u ? static_cast<uint32_t>(words.size() * 4) : size_bytes);
  }
};

}  // namespace rsp::testing

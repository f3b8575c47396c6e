#pragma once

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/state.h"

namespace Vyre::Testing {

inline constexpr uint32_t kRamSize = 0x800000;
inline constexpr uint32_t kTextAddress = 0x1000;
inline constexpr uint32_t kDataAddress = 0x2000;
inline constexpr uint32_t kSegmentBytes = 128;

// 8 MiB of guest memory written the way the guest writes it: words in host order,
// halfwords at address ^ 2, bytes at address ^ 3.
struct GuestMemory {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kRamSize, 0);

  uint8_t* base() { return bytes.data(); }
  void word(uint32_t address, uint32_t value) { std::memcpy(&bytes[address], &value, 4); }
  uint32_t word(uint32_t address) const {
    uint32_t value;
    std::memcpy(&value, &bytes[address], 4);
    return value;
  }
  void half(uint32_t address, uint16_t value) { std::memcpy(&bytes[address ^ 2], &value, 2); }
  void byte(uint32_t address, uint8_t value) { bytes[address ^ 3] = value; }
  void command(uint32_t address, uint32_t w0, uint32_t w1) {
    word(address, w0);
    word(address + 4, w1);
  }
  // A guest 16.16 matrix from floats (row-major).
  void matrix(uint32_t address, const float (&m)[16]) {
    for (uint32_t i = 0; i < 16; ++i) {
      const int32_t fixed = static_cast<int32_t>(m[i] * 65536.0f);
      half(address + 2 * i, static_cast<uint16_t>(static_cast<uint32_t>(fixed) >> 16));
      half(address + 32 + 2 * i, static_cast<uint16_t>(fixed & 0xFFFF));
    }
  }
};

// A display list written command by command at a guest address.
struct ListWriter {
  GuestMemory& memory;
  uint32_t address;
  ListWriter& operator()(uint32_t w0, uint32_t w1) {
    memory.command(address, w0, w1);
    address += 8;
    return *this;
  }
};

// Synthetic microcode segments and databases that name them as one descriptor.
struct SyntheticMicrocode {
  GBIDescriptor descriptor;
  GBIDatabase databases;

  SyntheticMicrocode(GuestMemory& memory, uint32_t familyId, uint8_t seed = 1) {
    descriptor = {"synthetic", familyId, {0, 0, 0, 0}, 0};
    for (uint32_t i = 0; i < kSegmentBytes; ++i) {
      memory.bytes[kTextAddress + i] = static_cast<uint8_t>(i * 7 + seed);
      memory.bytes[kDataAddress + i] = static_cast<uint8_t>(i * 13 + seed);
    }
    databases.text.push_back({kSegmentBytes, XXH3_64bits(memory.base() + kTextAddress, kSegmentBytes), {&descriptor}});
    databases.data.push_back({kSegmentBytes, XXH3_64bits(memory.base() + kDataAddress, kSegmentBytes), {&descriptor}});
  }
};

// A State and interpreter wired together the way the renderer set-up wires them, with
// the synthetic microcode of one family (2 unless named) recognised.
struct HleFixture {
  GuestMemory memory;
  SyntheticMicrocode microcode{memory, 2};
  uint32_t miInterrupt = 0;
  WorkloadRing ring;
  UserConfiguration user;
  EmulatorConfiguration emulator;
  EnhancementConfiguration enhancement;
  DisplayListInterpreter interpreter{microcode.databases};
  std::unique_ptr<State> state;

  explicit HleFixture(uint32_t familyId = 2) : microcode(memory, familyId) {
    state = std::make_unique<State>(memory.base(), kRamSize, &miInterrupt, nullptr);
    interpreter.setState(state.get());
    state->setup(baseSetup());
    state->rdp().bindRDPCommandSet(interpreter.registry().getRDPCommandSet());
    startTask();
  }

  // The fixture's own interpreter, ring and configurations.
  StateSetup baseSetup() {
    StateSetup setup;
    setup.interpreter = &interpreter;
    setup.workloadRing = &ring;
    setup.userConfiguration = &user;
    setup.emulatorConfiguration = &emulator;
    setup.enhancementConfiguration = &enhancement;
    return setup;
  }

  void startTask() {
    state->rsp().reset();
    interpreter.loadUCodeGBI(kTextAddress, kDataAddress, true);
  }

  // Stores n guest vertices at an address: x = 4 * i, y = 8 * i, z = i, s = 32 * i, t = 64 * i,
  // colour or normal bytes 0x10 + i, 0x20 + i, 0x30 + i, 0xFF.
  void vertices(uint32_t address, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t v = address + 16 * i;
      memory.half(v, static_cast<uint16_t>(4 * i));
      memory.half(v + 2, static_cast<uint16_t>(8 * i));
      memory.half(v + 4, static_cast<uint16_t>(i));
      memory.half(v + 8, static_cast<uint16_t>(32 * i));
      memory.half(v + 10, static_cast<uint16_t>(64 * i));
      memory.word(v + 12, ((0x10 + i) << 24) | ((0x20 + i) << 16) | ((0x30 + i) << 8) | 0xFF);
    }
  }

  void run(uint32_t address) { interpreter.runDL(address, memory.base() + address); }

  // Runs one command followed by an end of list.
  void runCommand(uint32_t w0, uint32_t w1, uint32_t at = 0x10000) {
    memory.command(at, w0, w1);
    memory.command(at + 8, 0xB8000000, 0);
    run(at);
  }
};

}  // namespace Vyre::Testing

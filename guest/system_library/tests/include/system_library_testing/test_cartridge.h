#pragma once

// A cartridge that a test lays out byte by byte at cartridge offsets, served to the
// game's cartridge reads through the PI transfer service at its guest address; offsets
// nobody laid out read as 0.

#include <cstdint>
#include <map>
#include <vector>

#include "recomp/guest_memory.h"
#include "recomp/overlays.h"
#include "recomp/sdk_records.h"
#include "system_library/boot.h"
#include "zuvududezi/message_queue.h"

namespace game::testing {

inline std::map<uint32_t, uint8_t>& test_cartridge() {
  static std::map<uint32_t, uint8_t> bytes;
  return bytes;
}

inline void put_cartridge_bytes(uint32_t offset, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    test_cartridge()[offset + static_cast<uint32_t>(i)] = bytes[i];
}

inline void put_cartridge_word(uint32_t offset, uint32_t word) {
  put_cartridge_bytes(offset, {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                               static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)});
}

// A whole image's nonzero bytes (the others read as 0 all the same).
inline void put_cartridge_image(const std::vector<uint8_t>& image) {
  for (size_t i = 0; i < image.size(); ++i) {
    if (image[i] != 0)
      test_cartridge()[static_cast<uint32_t>(i)] = image[i];
  }
}

// The transfer service: copies the request's bytes and reports it done at once.
inline void serve_test_cartridge(uint8_t* rdram, recomp_context* ctx) {
  const recomp::PiRequest request(rdram, static_cast<uint32_t>(ctx->r5));
  for (uint32_t i = 0; i < request.size(); ++i) {
    const auto byte = test_cartridge().find(request.device_address() + i);
    guest::store<uint8_t>(rdram, request.ram_address() + i, byte == test_cartridge().end() ? 0 : byte->second);
  }
  zuvududezi::guest_queue_send(rdram, request.completion_queue(), 0, 0);
  ctx->r2 = 0;
}

// An empty cartridge behind the game's cartridge handle.
inline void install_test_cartridge(guest::Rdram rdram) {
  test_cartridge().clear();
  recomp::overlays::replace_function(0x80060E20, serve_test_cartridge);
  data::cart_handle(rdram) = recomp::kCartHandleAddress;
}

}  // namespace game::testing

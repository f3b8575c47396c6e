#pragma once

// A cartridge that a test lays out byte by byte at cartridge offsets, served to the
// game's cartridge reads through the PI transfer service at its guest address; offsets
// nobody laid out read as 0.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "recomp/guest_memory.h"
#include "recomp/overlays.h"
#include "recomp/sdk_records.h"
#include "system_library/boot.h"
#include "zuvududezi/message_queue.h"

namespace game::testing {

// The laid-out bytes in pages of 4 KiB, a page made (all 0) by the first byte laid out
// in it, so that a transfer looks up each page it reaches once.
class TestCartridge {
 public:
  static constexpr uint32_t kPageBytes = 0x1000;

  uint8_t& operator[](uint32_t offset) {
    std::vector<uint8_t>& page = pages_[offset / kPageBytes];
    if (page.empty())
      page.resize(kPageBytes);
    return page[offset % kPageBytes];
  }
  void clear() { pages_.clear(); }
  // Hands each stretch of size bytes from offset to emit(first offset, bytes or null
  // where nothing was laid out, count), in order.
  template <typename Emit>
  void read(uint32_t offset, uint32_t size, Emit emit) const {
    while (size > 0) {
      const uint32_t in_page = offset % kPageBytes;
      const uint32_t count = std::min(size, kPageBytes - in_page);
      const auto page = pages_.find(offset / kPageBytes);
      emit(offset, page == pages_.end() ? nullptr : page->second.data() + in_page, count);
      offset += count;
      size -= count;
    }
  }

 private:
  std::unordered_map<uint32_t, std::vector<uint8_t>> pages_;
};

inline TestCartridge& test_cartridge() {
  static TestCartridge bytes;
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
  const uint32_t device = request.device_address(), ram = request.ram_address();
  test_cartridge().read(device, request.size(), [&](uint32_t from, const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      guest::store<uint8_t>(rdram, ram + (from - device) + i, bytes == nullptr ? 0 : bytes[i]);
  });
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

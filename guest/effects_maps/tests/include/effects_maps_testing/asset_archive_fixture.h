#pragma once

// The cartridge's asset archive as tests lay it out: the table of contents, then each
// asset packed in the game's LZ format with literals only.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "effects_maps/asset_archive.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

inline void put_big_endian_word(std::vector<uint8_t>& out, size_t at, uint32_t word) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (24 - 8 * i));
}

// The payload as an LZ asset of literals only: every control bit set, no links.
inline std::vector<uint8_t> literal_lz_asset(const std::vector<uint8_t>& payload) {
  const uint32_t control_words = static_cast<uint32_t>((payload.size() + 31) / 32);
  const uint32_t data = 16 + 4 * control_words;
  std::vector<uint8_t> asset(data + payload.size());
  put_big_endian_word(asset, 0, 0x59617930);
  put_big_endian_word(asset, 4, static_cast<uint32_t>(payload.size()));
  put_big_endian_word(asset, 8, data);   // no links
  put_big_endian_word(asset, 12, data);  // the bytes
  for (uint32_t w = 0; w < control_words; ++w)
    put_big_endian_word(asset, 16 + 4 * w, 0xFFFFFFFFu);
  std::copy(payload.begin(), payload.end(), asset.begin() + data);
  return asset;
}

// Writes the archive onto the test cartridge, the assets in name order.
inline void build_asset_archive(const std::map<std::string, std::vector<uint8_t>>& assets) {
  std::vector<uint8_t> out(ArchiveTocEntry::kSize * assets.size(), 0);
  size_t entry = 0;
  for (const auto& [name, payload] : assets) {
    const std::vector<uint8_t> packed = literal_lz_asset(payload);
    std::copy(name.begin(), name.end(), out.begin() + static_cast<ptrdiff_t>(entry));
    put_big_endian_word(out, entry + 16, static_cast<uint32_t>(out.size()));
    put_big_endian_word(out, entry + 20, static_cast<uint32_t>(packed.size()));
    put_big_endian_word(out, entry + 24, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    entry += ArchiveTocEntry::kSize;
  }
  put_cartridge_bytes(kAssetArchiveRom, out);
}

}  // namespace game::testing

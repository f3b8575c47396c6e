/*
 * Turns an XWD frame-buffer file into pixel colours and compares them within a tolerance. The
 * constructor checks the header and finds the pixels, and at() then cuts the channels out by the
 * header's masks. A file that can't be read gives an invalid image, whose pixels are empty and
 * match no colour.
 */
#include "program_screen.h"

#include <bit>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace frontend::testing::program_road {

ScreenImage::ScreenImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
  // The size test must come first, since word() checks no bounds.
  if (bytes_.size() < 100 || word(4) != 7)  // the format's version
    return;
  const uint32_t header = word(0), colours = word(76);
  width_ = word(16);
  height_ = word(20);
  bits_ = word(44);
  line_ = word(48);
  lsb_first_ = word(28) == 0;
  masks_ = {word(56), word(60), word(64)};
  // Each colour-map entry takes 12 bytes: a 160-byte header and 256 entries put the first pixel at
  // 3232.
  pixels_ = size_t{header} + size_t{colours} * 12;
  valid_ = bits_ == 32 && width_ > 0 && height_ > 0 && pixels_ + size_t{line_} * height_ <= bytes_.size();
}

std::optional<Colour> ScreenImage::at(int x, int y) const {
  if (!valid_ || x < 0 || y < 0 || static_cast<uint32_t>(x) >= width_ || static_cast<uint32_t>(y) >= height_)
    return std::nullopt;
  const uint8_t* p = bytes_.data() + pixels_ + size_t{line_} * static_cast<size_t>(y) + 4 * static_cast<size_t>(x);
  const uint32_t value = lsb_first_ ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24)
                                    : (uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]);
  Colour colour{};
  for (size_t c = 0; c < 3; ++c) {
    const uint32_t mask = masks_[c];
    // An empty mask would make the shift below 32 bits, which is undefined for a 32-bit value.
    if (mask == 0)
      return std::nullopt;
    // With mask 0x00FF0000 the shift is 16, so 0x00E71234 gives 0xE7, or 231.
    colour[c] = static_cast<uint8_t>((value & mask) >> std::countr_zero(mask));
  }
  return colour;
}

uint32_t ScreenImage::word(size_t at) const {
  return uint32_t{bytes_[at]} << 24 | bytes_[at + 1] << 16 | bytes_[at + 2] << 8 | bytes_[at + 3];
}

std::vector<uint8_t> read_bytes(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error)
    return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream stream(file, std::ios::binary);
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps only what was really read, in case the file shrank after its size was taken.
  bytes.resize(static_cast<size_t>(stream.gcount()));
  return bytes;
}

ScreenImage read_screen(const fs::path& file) {
  return ScreenImage(settled_bytes([&] { return read_bytes(file); }));
}

bool near(const std::optional<Colour>& seen, const Colour& expected) {
  if (!seen)
    return false;
  for (size_t c = 0; c < 3; ++c) {
    // The limit is inclusive: an expected 231 accepts 219 to 243.
    if (std::abs(int{(*seen)[c]} - int{expected[c]}) > kColourTolerance)
      return false;
  }
  return true;
}

std::string describe(const std::optional<Colour>& colour) {
  if (!colour)
    return "nothing";
  return std::to_string((*colour)[0]) + ", " + std::to_string((*colour)[1]) + ", " + std::to_string((*colour)[2]);
}

}  // namespace frontend::testing::program_road

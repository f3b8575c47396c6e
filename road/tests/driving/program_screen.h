#pragma once

// The screen of the program built for the tests as it shows under Xvfb, read straight
// from the server's frame-buffer file, and the colours its pixels show.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frontend::testing::program_road {

namespace fs = std::filesystem;
using Colour = std::array<uint8_t, 3>;

inline constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
inline constexpr int kColourTolerance = 12;

// A screen image in the XWD layout the server keeps (a big-endian header, then the
// colour map and the pixels): the pixel at (x, y), red, green, blue.
class ScreenImage {
 public:
  explicit ScreenImage(std::vector<uint8_t> bytes);

  bool valid() const { return valid_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  std::optional<Colour> at(int x, int y) const;

 private:
  uint32_t word(size_t at) const;

  std::vector<uint8_t> bytes_;
  bool valid_ = false, lsb_first_ = true;
  uint32_t width_ = 0, height_ = 0, bits_ = 0, line_ = 0;
  std::array<uint32_t, 3> masks_{};
  size_t pixels_ = 0;
};

// The file's bytes, read in one piece.
std::vector<uint8_t> read_bytes(const fs::path& file);

// The server writes each picture the program presents into its memory while this test
// may be reading it: a read that spans the write holds the rows of the picture before
// above those of the new one (the logos' light grey over the intro's room, say, where
// the program went from one straight to the other). Two reads in a row that agree hold
// one picture; while the screen keeps changing the reads go on, until a deadline only a
// hang reaches, after which there is no picture.
template <class Read>
std::vector<uint8_t> settled_bytes(Read read) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<uint8_t> bytes = read();
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<uint8_t> again = read();
    if (again == bytes)
      return bytes;
    bytes = std::move(again);
  }
  return {};
}

ScreenImage read_screen(const fs::path& file);

bool near(const std::optional<Colour>& seen, const Colour& expected);

std::string describe(const std::optional<Colour>& colour);

}  // namespace frontend::testing::program_road

/*
 * Keeps a copy of the last presented picture and a count of those presented, and compares the copy
 * with probes, points that must show a given colour. The renderer's side hands pictures to
 * present, which wakes the waiters; they judge the copy under the same mutex. The remaining
 * functions work out probes and colours from world points, the room's floor, text and blended
 * boxes.
 */
#include "road_pictures.h"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "boot_core/camera.h"
#include "game_data/camera.h"
#include "guest/frame.h"
#include "road/road_messages.h"

namespace game::road_test {

std::string OffProbe::text() const {
  const auto colour = [](const Colour& c) {
    return std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]);
  };
  return "(" + std::to_string(probe.x) + ", " + std::to_string(probe.y) + ") shows " + colour(seen) +
         " where it should show " + colour(probe.colour);
}

bool Pictures::present(const uint8_t* bgra, uint32_t width, uint32_t height) {
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    bgra_.assign(bgra, bgra + size_t{width} * height * 4);
    first = frames_++ == 0;
    // Judged here, as each picture arrives, because a waiter that wakes late finds only the last
    // one.
    if (film_) {
      film_->pictures += 1;
      std::optional<OffProbe> off;
      bool known = false;
      for (const std::vector<Probe>& moment : filmed_moments_) {
        const std::optional<OffProbe> missed = off_colour_locked(moment);
        // One moment with all its probes in colour is enough; the miss kept for the report is that
        // of the first moment that failed.
        known = known || !missed;
        off = off ? off : missed;
      }
      // The note is asked for only at the first stray picture, and with the mutex held, so it must
      // not call a method here that locks.
      if (!known && off && film_->pictures_of_neither++ == 0)
        film_->first_of_neither =
            "picture " + std::to_string(film_->pictures) + " of the film, " + film_note_() + ": " + off->text();
    }
  }
  presented_.notify_all();
  return first;
}

uint64_t Pictures::count() {
  std::lock_guard lock(mutex_);
  return frames_;
}

Colour Pictures::seen_at(uint32_t x, uint32_t y) const {
  const size_t at = (size_t{y} * kOutputWidth + x) * 4;
  // Before the first picture every point reads as black, so a match on black probes says something
  // only together with the count.
  if (at + 4 > bgra_.size())
    return {0, 0, 0};
  return {bgra_[at + 2], bgra_[at + 1], bgra_[at]};
}

// The caller holds the mutex. Each channel may differ by up to 12, so an expected 100 accepts 88
// to 112; an empty list matches any picture.
std::optional<OffProbe> Pictures::off_colour_locked(const std::vector<Probe>& probes) const {
  constexpr int kTolerance = 12;
  for (const Probe& probe : probes) {
    const Colour seen = seen_at(probe.x, probe.y);
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int{seen[c]} - int{probe.colour[c]}) > kTolerance)
        return OffProbe{probe, seen};
    }
  }
  return std::nullopt;
}

Pictures::Look Pictures::look(const std::vector<Probe>& probes) {
  std::lock_guard lock(mutex_);
  // Count and verdict come from under one lock, so both speak of the same picture.
  return {frames_, off_colour_locked(probes)};
}

void Pictures::film(std::vector<std::vector<Probe>> moments, std::function<std::string()> note) {
  std::lock_guard lock(mutex_);
  filmed_moments_ = std::move(moments);
  film_note_ = std::move(note);
  film_ = Film{};
}

Pictures::Film Pictures::end_film() {
  std::lock_guard lock(mutex_);
  const Film film = film_.value_or(Film{});
  film_.reset();
  return film;
}

bool Pictures::keep(const std::string& name) {
  const std::filesystem::path folder = "road_pictures";
  // An error here is not looked at: without the folder the write below fails and the result is
  // false.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::vector<uint8_t> rgba(size_t{kOutputWidth} * kOutputHeight * 4);
  {
    // Only the copy is made under the lock; encoding and writing the file would otherwise hold up
    // present. Red and blue change places, and alpha is forced opaque.
    std::lock_guard lock(mutex_);
    for (size_t at = 0; at + 4 <= rgba.size() && at + 4 <= bgra_.size(); at += 4) {
      rgba[at] = bgra_[at + 2];
      rgba[at + 1] = bgra_[at + 1];
      rgba[at + 2] = bgra_[at];
      rgba[at + 3] = 255;
    }
  }
  const std::string file = (folder / (name + ".png")).string();
  return stbi_write_png(file.c_str(), kOutputWidth, kOutputHeight, 4, rgba.data(), kOutputWidth * 4) != 0;
}

std::optional<Probe> screen_probe(uint8_t* rdram, float wx, float wy, float wz, uint16_t colour, int32_t camera) {
  const int32_t id = camera >= 0 ? camera : data::current_camera_id(rdram);
  const uint16_t flags = cameras(rdram, id).flags();
  if (flags == 0 || (flags & (kCameraDisabled | kCameraNotDrawn)) != 0)
    return std::nullopt;
  // The projection writes its results to guest addresses, so the three words are taken from a
  // guest frame and read back from there.
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), depth = frame.bytes(4);
  project_to_screen(rdram, id, wx, wy, wz, x, y, depth);
  const int32_t sx = guest::load<int32_t>(rdram, x), sy = guest::load<int32_t>(rdram, y);
  if (sx < 0 || sx >= static_cast<int32_t>(kOutputWidth) || sy < 0 || sy >= static_cast<int32_t>(kOutputHeight))
    return std::nullopt;
  return Probe{static_cast<uint32_t>(sx), static_cast<uint32_t>(sy), colour16(colour)};
}

std::vector<Probe> floor_probes(bool sky) {
  const Colour floor = colour16(guest::testing::road::kRoomFloorTexel);
  std::vector<Probe> probes = {{190, 150, floor}, {130, 185, floor}};
  if (sky)
    probes.push_back({160, 40, kBlack});
  return probes;
}

std::vector<Probe> text_probes(std::string_view text, uint32_t x, uint32_t y, uint32_t inside, const Colour& box) {
  namespace road_data = guest::testing::road;
  const Colour glyph = colour16(road_data::kGlyphColour);
  std::vector<Probe> probes;
  // Runs one cell past the end, where the box must show, so that a longer text left behind is
  // noticed: "A B" gives glyph, box, glyph, box.
  for (uint32_t i = 0; i <= text.size(); ++i) {
    const bool drawn = i < text.size() && text[i] != ' ';
    probes.push_back({x + road_data::kGlyphAdvance * i + inside, y + inside, drawn ? glyph : box});
  }
  return probes;
}

Colour over(const Colour& colour, int opacity, const Colour& below) {
  const auto part = [&](int c) {
    // The division drops the fraction: 200 at opacity 128 over 100 is (25600 + 12700) / 255, which
    // gives 150.
    return static_cast<uint8_t>((colour[c] * opacity + below[c] * (255 - opacity)) / 255);
  };
  return {part(0), part(1), part(2)};
}

}  // namespace game::road_test

#pragma once

// The pictures the road's renderer presents, as the road's stops read them: each
// presented frame's pixels kept as the last picture, the game pixels a stop's picture
// must show in their colours (probes), the probe where the game's own projection puts a
// world point, and the pictures kept as files for a look.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "road/road_cartridge.h"

namespace game::road_test {

using guest::testing::road::Colour;
using guest::testing::road::colour16;

// The road is drawn at the game's own size: a presented pixel is a game pixel.
inline constexpr uint32_t kOutputWidth = 320, kOutputHeight = 240;
inline constexpr Colour kWhite = {255, 255, 255}, kBlack = {0, 0, 0};
// A colour of three 8-bit channels, as the road's cartridge names many.
inline Colour rgb(const uint8_t* c) { return {c[0], c[1], c[2]}; }
inline Colour rgb(const std::array<uint8_t, 4>& c) { return rgb(c.data()); }

// At most as many pictures of frames the game drew before a moment as can be on their
// way to the screen then: the graphics tasks in flight (3), the buffers drawn and not yet
// shown (2) and the presents queued (3), more on a busy machine than on an idle one.
inline constexpr uint64_t kPicturesInFlight = 8;

// A game pixel a stop's picture shows in a colour (red, green, blue).
struct Probe {
  uint32_t x, y;
  Colour colour;
};
// A probe the picture does not show, with what it shows there.
struct OffProbe {
  Probe probe;
  Colour seen;
  std::string text() const;
};

class Pictures {
 public:
  // The renderer's frame sink: keeps the frame as the last picture; true for the first.
  bool present(const uint8_t* bgra, uint32_t width, uint32_t height);
  uint64_t count();
  // Waits until `ready` holds (called with the pictures' lock held) or the deadline
  // passes, woken by every presented picture and every 20 ms besides; `between` runs
  // unlocked at each wake.
  template <class Ready, class Between>
  bool wait(std::chrono::steady_clock::time_point deadline, Ready ready, Between between);
  template <class Ready>
  bool wait(std::chrono::steady_clock::time_point deadline, Ready ready) {
    return wait(deadline, ready, [] {});
  }

  // With the lock held (within `wait`'s `ready`): the pictures presented so far, and
  // the first probe the last picture does not show in its colour.
  uint64_t count_locked() const { return frames_; }
  std::optional<OffProbe> off_colour_locked(const std::vector<Probe>& probes) const;
  // The pictures presented so far and the first probe the last one does not show.
  struct Look {
    uint64_t count;
    std::optional<OffProbe> off;
  };
  Look look(const std::vector<Probe>& probes);
  // Whether the last picture shows every probe in its colour.
  bool shows(const std::vector<Probe>& probes) { return !look(probes).off; }
  // Writes the last picture as road_pictures/<name>.png in the working folder; false when
  // it could not be written.
  bool keep(const std::string& name);

  // Films the pictures presented from now on: each is to show every probe of one of the
  // moments given (a load's moment left behind and the one it restores). What the film
  // saw once it ends: the pictures presented meanwhile and those that showed neither
  // moment, with the first of them described, `note` telling when it came.
  struct Film {
    uint64_t pictures = 0;
    uint64_t pictures_of_neither = 0;
    std::string first_of_neither;
  };
  void film(std::vector<std::vector<Probe>> moments, std::function<std::string()> note);
  Film end_film();

 private:
  Colour seen_at(uint32_t x, uint32_t y) const;
  std::mutex mutex_;
  std::condition_variable presented_;
  uint64_t frames_ = 0;
  std::vector<uint8_t> bgra_;
  std::vector<std::vector<Probe>> filmed_moments_;
  std::function<std::string()> film_note_;
  std::optional<Film> film_;
};

template <class Ready, class Between>
bool Pictures::wait(std::chrono::steady_clock::time_point deadline, Ready ready, Between between) {
  std::unique_lock lock(mutex_);
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    presented_.wait_for(lock, std::chrono::milliseconds(20));
    lock.unlock();
    between();
    lock.lock();
  }
  return true;
}

// A world point in a colour (RGBA 5-5-5-1) where the game's own projection through the
// current camera (or the one given) puts it on the screen; none while that camera does
// not draw, or off the screen. Called on the game's thread.
std::optional<Probe> screen_probe(uint8_t* rdram, float wx, float wy, float wz, uint16_t colour, int32_t camera = -1);

// The room's floor in its texel's colour where the field's camera shows it beside and
// below the player; with `sky`, the black above the floor's far edge too.
std::vector<Probe> floor_probes(bool sky = false);

// A line of the road's texts where the game draws it from (x, y), every character of its
// font's block glyphs kGlyphAdvance further on: at each character, `inside` in from its
// place on both axes (a point of its own glyph's block that no other glyph covers), the
// glyph's colour for a glyph and the box's for a space; and the box's one place past the
// end. The probes tell the text from another of other words or of another length.
std::vector<Probe> text_probes(std::string_view text, uint32_t x, uint32_t y, uint32_t inside, const Colour& box);
// Font 1's blocks in their 8-texel cells (the lists' names and header): the block's middle.
inline constexpr uint32_t kNameGlyphInside = 3;
// Font 0's blocks in their 16-texel cells (the descriptions), each reaching over the next
// character's place: past the block of the character before.
inline constexpr uint32_t kTextGlyphInside = 7;

// A colour at an opacity (of 255) over what lies below it.
Colour over(const Colour& colour, int opacity, const Colour& below);

}  // namespace game::road_test

#pragma once

// The black pictures the road's renderer presents while a battle begins and runs, each
// told apart by what the game drew: the game's own (its front overlay covers the screen
// in opaque black, or its drawing is off and the picture before stays, as when the
// encounter hands over to the battle and the battle fades in from black) and the others,
// pictures the game did not draw black (a frame presented before its lists were drawn).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace game::road_test {

// Whether the game draws its picture black now: its front overlay covers the screen in
// opaque black, or its drawing is off and the picture before stays.
bool game_draws_black(uint8_t* rdram);

class BlackPictures {
 public:
  struct Count {
    uint64_t own = 0, others = 0;
    // Where the game was when the first other one was presented, and which picture that
    // was: its place in the count, after the game last drew black, after a state's load.
    std::string first_other;
  };
  // From now on every presented picture is looked at (what was counted before is forgotten).
  void start();
  // Stops looking and says what was counted.
  Count stop();
  // The renderer's frame sink, after the picture was kept: the `count`-th picture
  // presented, its BGRA pixels; `where` says where the game is.
  void presented(uint8_t* rdram, uint64_t count, const uint8_t* bgra, uint32_t width, uint32_t height,
                 const std::function<std::string()>& where);

 private:
  std::string which_picture(uint64_t count) const;
  std::mutex mutex_;
  bool looking_ = false;
  Count count_;
  // The first picture presented since the count began.
  uint64_t first_at_ = 0;
  // The picture presented when the game last drew black; none yet.
  uint64_t black_drawn_at_ = 0;
  bool black_drawn_ = false;
  // The states loaded so far, and the first picture presented after the last of them
  // since the count began (none yet).
  uint64_t loads_ = 0;
  uint64_t loaded_at_ = 0;
};

}  // namespace game::road_test

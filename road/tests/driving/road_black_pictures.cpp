/*
 * Sorts the wholly black pictures presented between start() and stop() into the game's own and the
 * others. For each picture, presented() first notes whether the game's memory says it is drawing
 * black, then scans the pixels, and last judges a black one by how recently the game drew black.
 * One mutex guards the state these calls share.
 */
#include "road_black_pictures.h"

#include "game_data/display_list.h"
#include "messages_items/screen_overlays.h"
#include "recomp/save_state.h"
#include "road_pictures.h"

namespace game::road_test {

bool game_draws_black(uint8_t* rdram) {
  // The amount must be exactly 255, so a front overlay still fading does not count as black.
  const ScreenOverlay front = screen_overlays(rdram, kScreenOverlayFront);
  const bool covered = data::screen_overlay_front_type(rdram) == kStencilFillScreen &&
                       data::screen_overlay_front_amount(rdram) == 255.0f && front.color_r() == 0 &&
                       front.color_g() == 0 && front.color_b() == 0;
  return covered || (data::game_flags(rdram) & kFlagDrawNothing) != 0;
}

void BlackPictures::start() {
  std::lock_guard lock(mutex_);
  looking_ = true;
  count_ = {};
  first_at_ = 0;
  black_drawn_ = false;
  loads_ = recomp::loaded_state_count();
  loaded_at_ = 0;
}

BlackPictures::Count BlackPictures::stop() {
  std::lock_guard lock(mutex_);
  looking_ = false;
  return count_;
}

void BlackPictures::presented(uint8_t* rdram, uint64_t count, const uint8_t* bgra, uint32_t width, uint32_t height,
                              const std::function<std::string()>& where) {
  std::lock_guard lock(mutex_);
  if (!looking_ || rdram == nullptr)
    return;
  if (first_at_ == 0)
    first_at_ = count;
  if (const uint64_t loads = recomp::loaded_state_count(); loads != loads_) {
    loads_ = loads;
    loaded_at_ = count;
  }
  // The state read now is a few steps past the frame the picture shows: a black picture
  // is the game's own while the pictures of the frames it drew black may still be on
  // their way.
  if (game_draws_black(rdram)) {
    black_drawn_at_ = count;
    black_drawn_ = true;
  }
  const size_t bytes = size_t{width} * height * 4;
  // Alpha, the fourth byte, is not looked at; one lit colour byte ends the scan.
  for (size_t at = 0; at < bytes; at += 4) {
    if ((bgra[at] | bgra[at + 1] | bgra[at + 2]) != 0)
      return;
  }
  // start() leaves black_drawn_at_ as it was, so black_drawn_ must be tested too, or black from an
  // earlier count could excuse this picture.
  if (black_drawn_ && count <= black_drawn_at_ + kPicturesInFlight) {
    count_.own += 1;
    return;
  }
  if (count_.others++ == 0)
    count_.first_other = where() + "; " + which_picture(count);
}

// Runs with the mutex already held by presented(), so it must not lock again. Places count from
// one: with first_at_ 100, count 104 is picture 5.
std::string BlackPictures::which_picture(uint64_t count) const {
  std::string text = "picture " + std::to_string(count - first_at_ + 1) + " of the count";
  text += black_drawn_ ? ", " + std::to_string(count - black_drawn_at_) + " after the game last drew black"
                       : ", the game having drawn no black since the count began";
  if (loaded_at_ != 0)
    text += ", picture " + std::to_string(count - loaded_at_ + 1) + " since a state's load";
  return text;
}

}  // namespace game::road_test

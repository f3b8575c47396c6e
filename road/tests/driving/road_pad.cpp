/*
 * Works out what the controller holds at each read from layers put down in order: a standing press
 * for the current step, the menus' hold, then the feed, which can change either. The setters and
 * the game's reads meet at one mutex. The same standing presses decide whether a state's step may
 * run yet.
 */
#include "road_pad.h"

#include "calls/game_states.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"

namespace game::road_test {

// Odd counter values are the press frames: 6 reads released, 7 pressed, 8 released, so each press
// is a new one.
bool press_frame(uint8_t* rdram) { return (game_status(rdram).step_counter() & 1) != 0; }

StandingPress skip_the_intro() { return {call::state_step_intro.address, -1, kStartButton}; }
StandingPress start_on_the_title() { return {call::state_step_title_screen.address, 2, kStartButton}; }

namespace {

guest::addr_t current_step(uint8_t* rdram) { return game_mode_slots(rdram, 0).step(); }

bool applies(const StandingPress& p, guest::addr_t step, uint8_t* rdram) {
  return p.step == step && (p.sub_state < 0 || p.sub_state == game_status(rdram).state_step());
}

}  // namespace

void RoadPad::feed(Feed feed) {
  std::lock_guard lock(mutex_);
  feed_ = std::move(feed);
}

void RoadPad::stand_on(std::vector<StandingPress> presses) {
  std::lock_guard lock(mutex_);
  presses_ = std::move(presses);
}

void RoadPad::hold_in_menus(PadInput input) {
  std::lock_guard lock(mutex_);
  menus_ = input;
}

PadInput RoadPad::read(uint8_t* rdram) {
  Feed feed;
  PadInput input;
  const guest::addr_t step = current_step(rdram);
  {
    std::lock_guard lock(mutex_);
    for (const StandingPress& p : presses_) {
      if (applies(p, step, rdram) && press_frame(rdram))
        input.buttons = p.buttons;
    }
    // The stick is copied in every frame, but an empty button hold leaves a standing press's
    // buttons as they are.
    if (step == call::state_step_pause_menu.address || step == call::state_step_battle.address) {
      input.x = menus_.x, input.y = menus_.y;
      if (press_frame(rdram) && menus_.buttons != 0)
        input.buttons = menus_.buttons;
    }
    feed = feed_;
  }
  // Called on a copy with the mutex released, so a slow feed holds up no setter and may itself
  // call one.
  if (feed)
    feed(rdram, input);
  return input;
}

bool RoadPad::holds_back(guest::addr_t step, uint8_t* rdram) {
  std::lock_guard lock(mutex_);
  if (press_read_)
    return false;
  for (const StandingPress& p : presses_) {
    if (applies(p, step, rdram)) {
      // Any one of the press's buttons read as pressed is enough to let the step go.
      if ((game_status(rdram).buttons_pressed(0) & p.buttons) == 0)
        return true;
      press_read_ = true;
    }
  }
  return false;
}

void RoadPad::state_entered() {
  std::lock_guard lock(mutex_);
  // Without this, the Start read in the intro would also count for the title, whose step would
  // then run unheld.
  press_read_ = false;
}

void nothing_held(uint8_t*, PadInput&) {}

void run_in_the_field(uint8_t* rdram, PadInput& input) {
  if (current_step(rdram) == call::state_step_field.address)
    input.x = 1.0f, input.y = 0.0f;
}

// The feed keeps only the pointer, so the errand must outlive it.
RoadPad::Feed into_the_room_feed(const guest::testing::road::FileErrand* errand) {
  return [errand](uint8_t* rdram, PadInput& input) {
    if (current_step(rdram) == call::state_step_file_select.address && press_frame(rdram))
      input = guest::testing::road::file_menu_pad(rdram, errand);
    run_in_the_field(rdram, input);
  };
}

RoadPad::Feed press_in(guest::addr_t step, uint16_t buttons) {
  return [step, buttons](uint8_t* rdram, PadInput& input) {
    if (current_step(rdram) == step && press_frame(rdram))
      input.buttons = buttons;
  };
}

}  // namespace game::road_test

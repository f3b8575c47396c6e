/*
 * A waiting thread arms a stop, and the game's thread turns it into a hold in holds, copying what
 * it needs from the stop. One mutex guards the exchange, so a stop's callbacks, run under it, must
 * not call back into arm, probes or watch.
 */
#include "road_stops.h"

namespace game::road_test {

void StopHold::arm(const Stop* stop) {
  std::lock_guard lock(mutex_);
  armed_ = stop;
  held_ = false;
}

bool StopHold::holds(guest::addr_t function, uint8_t* rdram, uint64_t pictures) {
  std::lock_guard lock(mutex_);
  if (!held_) {
    if (armed_ == nullptr || armed_->function != function || !armed_->reached(rdram))
      return false;
    held_function_ = armed_->function;
    held_probes_ = armed_->probes;
    if (armed_->probes_at_hold) {
      const std::vector<Probe> more = armed_->probes_at_hold(rdram);
      held_probes_.insert(held_probes_.end(), more.begin(), more.end());
    }
    // Marks the split before the moving probes are appended: 6 fixed, 2 at the hold and 3 moving
    // make 11, of which steady_probes returns the first 8.
    steady_probes_ = held_probes_.size();
    if (armed_->moving_probes_at_hold) {
      const std::vector<Probe> moving = armed_->moving_probes_at_hold(rdram);
      held_probes_.insert(held_probes_.end(), moving.begin(), moving.end());
    }
    held_updates_ = armed_->holds_updates;
    held_at_ = pictures;
    // Set last, since updates_held reads without the lock: whoever sees the hold also sees its
    // updates flag.
    held_ = true;
  }
  if (held_function_ != function)
    return false;
  if (watch_ && !watched_ && watch_(rdram))
    watched_ = true;
  return true;
}

std::vector<Probe> StopHold::probes() {
  std::lock_guard lock(mutex_);
  return held_probes_;
}

std::vector<Probe> StopHold::steady_probes() {
  std::lock_guard lock(mutex_);
  return {held_probes_.begin(), held_probes_.begin() + static_cast<std::ptrdiff_t>(steady_probes_)};
}

void StopHold::watch(std::function<bool(uint8_t*)> condition) {
  std::lock_guard lock(mutex_);
  watched_ = false;
  watch_ = std::move(condition);
}

}  // namespace game::road_test

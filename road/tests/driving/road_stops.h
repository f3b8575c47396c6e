#pragma once

// The road's stops and their hold. A stop names a state function and the condition on
// guest memory under which the road takes it as reached; once the function is entered
// with its condition met, the function is held (not run) until the next stop is armed,
// so that the state stays on the screen while the picture is read however slowly the
// renderer draws; the picture must then show the stop's probes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "road_pictures.h"

namespace game::road_test {

struct Stop {
  std::string name;
  guest::addr_t function;
  // Whether the stop is reached as its function is entered, on the game's thread.
  std::function<bool(uint8_t* rdram)> reached;
  // The game pixels its picture shows in their colours, and those worked out on the
  // game's thread as the hold begins (where the game's projection puts a character).
  std::vector<Probe> probes = {};
  std::function<std::vector<Probe>(uint8_t* rdram)> probes_at_hold = nullptr;
  // More of them, worked out as the hold begins, that the game's frames under the hold
  // may cover (a step that runs under a held draw moves the characters): a state's load
  // at the stop is filmed without them.
  std::function<std::vector<Probe>(uint8_t* rdram)> moving_probes_at_hold = nullptr;
  // The name its picture is kept under once its probes show, or none.
  std::string picture = {};
  // Whether the hold stops the frame's other updates too (the scripts and the action
  // command's), so that neither a script waiting out frames nor an action command's
  // window runs on past what the held step shows.
  bool holds_updates = false;
};

// The armed stop and its hold. The armed stop is read only until its hold begins, while
// its waiter keeps it alive; the hold, which lasts until the next stop is armed, keeps
// the stop's function, its probes and whether it holds the frame's updates.
class StopHold {
 public:
  void arm(const Stop* stop);
  // On the game's thread, as `function` is entered: whether it is held now. `pictures`
  // counts the pictures presented so far.
  bool holds(guest::addr_t function, uint8_t* rdram, uint64_t pictures);
  bool held() const { return held_; }
  bool updates_held() const { return held_ && held_updates_; }
  // The pictures presented when the hold began, and the held stop's probes: all of them,
  // and those the frames under the hold leave as they are.
  uint64_t held_at() const { return held_at_; }
  std::vector<Probe> probes();
  std::vector<Probe> steady_probes();
  // What to watch for while the hold lasts, checked on the game's thread each time the
  // held function is entered; `watched` once it held.
  void watch(std::function<bool(uint8_t*)> condition);
  bool watched() const { return watched_; }

 private:
  std::mutex mutex_;
  const Stop* armed_ = nullptr;
  guest::addr_t held_function_ = 0;
  std::vector<Probe> held_probes_;
  size_t steady_probes_ = 0;  // the first of held_probes_
  std::atomic<bool> held_updates_{false};
  std::atomic<bool> held_{false};
  std::atomic<uint64_t> held_at_{0};
  std::function<bool(uint8_t*)> watch_;
  std::atomic<bool> watched_{false};
};

}  // namespace game::road_test

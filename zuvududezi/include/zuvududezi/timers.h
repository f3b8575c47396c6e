#pragma once

// Guest timers: armed on guest threads, kept and fired by the Timer Thread, which
// posts each expiry's message as a host-thread message.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <variant>

namespace zuvududezi {

struct AddTimerAction {
  uint32_t timer;
};
struct RemoveTimerAction {
  uint32_t timer;
};
using TimerAction = std::variant<AddTimerAction, RemoveTimerAction>;

// Both return 0.
int32_t guest_set_timer(uint8_t* rdram, uint32_t timer, uint64_t countdown, uint64_t interval, uint32_t queue,
                        uint32_t message);
int32_t guest_stop_timer(uint8_t* rdram, uint32_t timer);

void queue_timer_action(const TimerAction& action);
// Starts the Timer Thread and detaches it.
void start_timer_thread(uint8_t* rdram);

// The Timer Thread's armed timers and its loop. Entries are ordered by the expiry
// read when the timer was added, kept here rather than re-read from guest memory, so
// a timer the guest re-arms while it is armed moves to its new place instead of
// breaking the order, and a remove always finds it.
class TimerScheduler {
 public:
  // The time and the actions the loop waits on; the thread uses the real ones.
  class Source {
   public:
    virtual ~Source() = default;
    virtual uint64_t now_ticks() = 0;
    virtual bool take_action(TimerAction& out) = 0;
    // Waits up to `timeout_us` (without limit when negative) for an action.
    virtual bool wait_action(TimerAction& out, int64_t timeout_us) = 0;
  };

  explicit TimerScheduler(uint8_t* rdram) : rdram_(rdram) {}

  void apply(const TimerAction& action);
  // One pass: apply what is waiting, then wait for the first timer or the next action,
  // and fire the timer when its time came first.
  void step(Source& source);

  size_t size() const { return by_expiry_.size(); }

 private:
  void insert(uint32_t timer, uint64_t expiry);
  void erase(uint32_t timer);
  void fire(uint32_t timer, uint64_t now);

  uint8_t* rdram_;
  std::set<std::pair<uint64_t, uint32_t>> by_expiry_;
  std::map<uint32_t, uint64_t> expiry_of_;
};

}  // namespace zuvududezi

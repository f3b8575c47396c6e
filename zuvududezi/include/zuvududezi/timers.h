#pragma once

// Guest timers: armed on guest threads, kept and fired by the Timer Thread, which
// posts each expiry's message as a host-thread message.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace zuvududezi {

struct AddTimerAction {
  uint32_t timer;
};
struct RemoveTimerAction {
  uint32_t timer;
};
// Nothing to apply: the Timer Thread looks at its timers again (the clocks were let go,
// or another thread changed its timers or applied the actions queued for them).
struct WakeTimerAction {};
using TimerAction = std::variant<AddTimerAction, RemoveTimerAction, WakeTimerAction>;

// Both return 0.
int32_t guest_set_timer(uint8_t* rdram, uint32_t timer, uint64_t countdown, uint64_t interval, uint32_t queue,
                        uint32_t message);
int32_t guest_stop_timer(uint8_t* rdram, uint32_t timer);

void queue_timer_action(const TimerAction& action);
// Starts the Timer Thread, with no timers armed (one already running is stopped
// first). It runs until stop_timer_thread, or until the process ends: an exit waits for
// it nowhere, on whichever thread it is called (this one's too), and all it works on
// lives to the process's end.
void start_timer_thread(uint8_t* rdram);
// Ends the Timer Thread and waits for it: nothing fires from then on. The timers stay
// as they are (armed_timers lists them), and actions queued meanwhile wait for the next
// look at them. Does nothing without a Timer Thread.
void stop_timer_thread();
// Test aid: a routine each firing calls, on the thread that fires (the Timer Thread, with
// its lock held), before the timer's message goes (null: none).
void set_timer_firing_hook(void (*hook)(uint32_t timer));

// While the timers are held (the clocks are, for a save state), the Timer Thread fires
// none: a timer that falls due stays armed and due, and fires once they are let go.
// Actions are still applied. A firing under way when the hold begins has posted its
// message once hold_timers returns.
void hold_timers();
void release_timers();

// An armed timer: its record and the ticks left until it is due (0 once due).
struct ArmedTimer {
  uint32_t timer;
  uint64_t countdown;
  bool operator==(const ArmedTimer&) const = default;
};
// The Timer Thread's timers now, by record, once every action queued so far is applied
// to them (here, on the calling thread, which then wakes the Timer Thread to look at them
// again); none without a Timer Thread. With the timers held, nothing fires meanwhile, so
// the answer stands until they are let go. It, replace_armed_timers and
// keep_armed_timers may be called on any thread at any time, the timers held or not.
std::vector<ArmedTimer> armed_timers();
// Makes the Timer Thread's timers the given ones and no others: each is due its
// countdown from now, its record's expiry written so; the actions not applied yet are
// dropped. For a loaded state, whose timers these are.
void replace_armed_timers(const std::vector<ArmedTimer>& timers);
// What a timer was armed with, as its record held it when the Timer Thread took the
// timer in: the queue its message goes to, the message and the interval.
struct TimerArming {
  uint32_t queue;
  uint32_t message;
  uint64_t interval;
  bool operator==(const TimerArming&) const = default;
};
// Keeps each of the Timer Thread's timers that `keeps` takes (given its record and what
// it was armed with), due as it was, its record's expiry written so, and disarms the
// others; the actions not applied yet are dropped. For a loaded state that does not say
// which timers it had armed: a timer of this run whose record the restored memory still
// has as it was armed goes on, the others belong to the timeline left behind and would
// send to whatever the restored memory holds where their queues were.
void keep_armed_timers(const std::function<bool(uint32_t timer, const TimerArming& arming)>& keeps);

// The Timer Thread's armed timers and its loop. Entries are ordered by the expiry
// read when the timer was added, kept here rather than re-read from guest memory, so
// a timer the guest re-arms while it is armed moves to its new place instead of
// breaking the order, and a remove always finds it; each keeps what it was armed with.
class TimerScheduler {
 public:
  // The time, the actions the loop waits on and the hold; the thread uses the real ones.
  class Source {
   public:
    virtual ~Source() = default;
    virtual uint64_t now_ticks() = 0;
    virtual bool take_action(TimerAction& out) = 0;
    // Waits up to `timeout_us` (without limit when negative) for an action.
    virtual bool wait_action(TimerAction& out, int64_t timeout_us) = 0;
    virtual bool held() = 0;
  };

  explicit TimerScheduler(uint8_t* rdram) : rdram_(rdram) {}

  void apply(const TimerAction& action);
  // One pass: apply what is waiting, then wait for the first timer or the next action,
  // and fire the timer when its time came first, it is still the first (the timers may
  // be replaced or kept from another thread during the wait) and the timers are not
  // held. Held, the pass waits for an action (a release brings one).
  void step(Source& source);

  size_t size() const { return by_expiry_.size(); }
  std::vector<ArmedTimer> armed(uint64_t now) const;
  // Drops every timer, then arms each given one due its countdown from `now`, armed as
  // its record has it.
  void replace(const std::vector<ArmedTimer>& timers, uint64_t now);
  // Drops every timer that `keeps` does not take; the others stay due as they were.
  void keep(const std::function<bool(uint32_t timer, const TimerArming& arming)>& keeps);

 private:
  struct Entry {
    uint64_t expiry;
    TimerArming arming;
  };
  void insert(uint32_t timer, const Entry& entry);
  void erase(uint32_t timer);
  void fire(uint32_t timer, uint64_t now);
  TimerArming arming_of(uint32_t timer) const;

  uint8_t* rdram_;
  std::set<std::pair<uint64_t, uint32_t>> by_expiry_;
  std::map<uint32_t, Entry> entry_of_;
};

}  // namespace zuvududezi

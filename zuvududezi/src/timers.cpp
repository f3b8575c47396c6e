#include "zuvududezi/timers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/thread.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {

namespace {

// The Timer Thread's timers and the actions queued for them. The thread holds the mutex
// except while it waits, so that a look at its timers from another thread finds every
// action queued before it applied and never a firing half done: a timer is either still
// armed or its message posted. Whatever has a destructor here is made once and never
// destroyed: the thread runs on while the process exits, and an exit called on it (from
// a signal's handler, say) or under it must find all it uses whole.
std::mutex timer_mutex;
std::condition_variable& action_queued = *new std::condition_variable;
std::deque<TimerAction>& timer_actions = *new std::deque<TimerAction>;
bool timers_held = false;
std::optional<TimerScheduler>& timer_scheduler = *new std::optional<TimerScheduler>;
// The Timer Thread while it runs (under its own mutex), and the request that it end,
// which the loop looks at after each pass without the timers' mutex: a loop whose
// timers are always due may hold that one for long.
std::mutex timer_thread_mutex;
std::thread& timer_thread = *new std::thread;
std::atomic<bool> timer_thread_ends{false};
std::atomic<void (*)(uint32_t)> firing_hook{nullptr};

// With the lock held by the Timer Thread's loop.
class LockedTimerSource : public TimerScheduler::Source {
 public:
  explicit LockedTimerSource(std::unique_lock<std::mutex>& lock) : lock_(lock) {}

  uint64_t now_ticks() override { return tick_count_now(); }
  bool take_action(TimerAction& out) override {
    if (timer_actions.empty())
      return false;
    out = timer_actions.front();
    timer_actions.pop_front();
    return true;
  }
  bool wait_action(TimerAction& out, int64_t timeout_us) override {
    const auto woken = [] { return !timer_actions.empty() || timer_thread_ends; };
    if (timeout_us < 0) {
      action_queued.wait(lock_, woken);
      return take_woken(out);
    }
    // A far timer is waited for a day at a time: the steady clock's time point a few
    // thousand years on is out of its range.
    constexpr int64_t kLongestWaitUs = int64_t{86'400} * 1'000'000;
    for (int64_t left = timeout_us;; left -= kLongestWaitUs) {
      if (action_queued.wait_for(lock_, std::chrono::microseconds(std::min(left, kLongestWaitUs)), woken))
        return take_woken(out);
      if (left <= kLongestWaitUs)
        return false;
    }
  }
  bool held() override { return timers_held; }

 private:
  // Woken by an action, else by the request to end, which wakes the wait as an action
  // that changes nothing does: the loop then fires nothing more and ends.
  bool take_woken(TimerAction& out) {
    if (!take_action(out))
      out = WakeTimerAction{};
    return true;
  }

  std::unique_lock<std::mutex>& lock_;
};

void timer_thread_body() {
  set_host_thread_name("Timer Thread");
  set_host_thread_priority(3);
  std::unique_lock lock(timer_mutex);
  LockedTimerSource source(lock);
  while (!timer_thread_ends)
    timer_scheduler->step(source);
}

// With the lock held, once another thread changed the timers or applied the actions
// queued: one wake-up stands in place of the actions, so that the Timer Thread looks at
// its timers again rather than sleep on for a timer it may no longer hold, or past one
// it was never woken for.
void wake_timer_thread_to_look_again() {
  timer_actions.assign(1, WakeTimerAction{});
  action_queued.notify_one();
}

}  // namespace

int32_t guest_set_timer(uint8_t* rdram, uint32_t timer, uint64_t countdown, uint64_t interval, uint32_t queue,
                        uint32_t message) {
  const GuestTimerRecord t(rdram, timer);
  t.set_expiry(tick_count_now() + (countdown != 0 ? countdown : interval));
  t.set_interval(interval);
  t.queue() = queue;
  t.message() = message;
  queue_timer_action(AddTimerAction{timer});
  return 0;
}

int32_t guest_stop_timer(uint8_t* /*rdram*/, uint32_t timer) {
  queue_timer_action(RemoveTimerAction{timer});
  return 0;
}

void queue_timer_action(const TimerAction& action) {
  {
    std::lock_guard lock(timer_mutex);
    timer_actions.push_back(action);
  }
  action_queued.notify_one();
}

void start_timer_thread(uint8_t* rdram) {
  stop_timer_thread();
  std::lock_guard handle(timer_thread_mutex);
  {
    std::lock_guard lock(timer_mutex);
    timer_scheduler.emplace(rdram);
  }
  timer_thread_ends = false;
  timer_thread = platform::start_thread(timer_thread_body);
}

void stop_timer_thread() {
  std::lock_guard handle(timer_thread_mutex);
  if (!timer_thread.joinable())
    return;
  timer_thread_ends = true;
  // Taken once the loop waits, or has seen the request after its pass and ended: a
  // wait that began before the request is woken below.
  { std::lock_guard lock(timer_mutex); }
  action_queued.notify_one();
  timer_thread.join();
}

void set_timer_firing_hook(void (*hook)(uint32_t timer)) { firing_hook.store(hook); }

void hold_timers() {
  std::lock_guard lock(timer_mutex);
  timers_held = true;
}

void release_timers() {
  {
    std::lock_guard lock(timer_mutex);
    timers_held = false;
    if (!timer_scheduler)
      return;
  }
  queue_timer_action(WakeTimerAction{});
}

std::vector<ArmedTimer> armed_timers() {
  std::lock_guard lock(timer_mutex);
  if (!timer_scheduler)
    return {};
  if (!timer_actions.empty()) {
    for (const TimerAction& action : timer_actions)
      timer_scheduler->apply(action);
    wake_timer_thread_to_look_again();
  }
  return timer_scheduler->armed(tick_count_now());
}

void replace_armed_timers(const std::vector<ArmedTimer>& timers) {
  std::lock_guard lock(timer_mutex);
  timer_actions.clear();
  if (!timer_scheduler)
    return;
  timer_scheduler->replace(timers, tick_count_now());
  wake_timer_thread_to_look_again();
}

void keep_armed_timers(const std::function<bool(uint32_t timer, const TimerArming& arming)>& keeps) {
  std::lock_guard lock(timer_mutex);
  timer_actions.clear();
  if (!timer_scheduler)
    return;
  timer_scheduler->keep(keeps);
  wake_timer_thread_to_look_again();
}

std::vector<ArmedTimer> TimerScheduler::armed(uint64_t now) const {
  std::vector<ArmedTimer> timers;
  for (const auto& [timer, entry] : entry_of_)
    timers.push_back({timer, entry.expiry > now ? entry.expiry - now : 0});
  return timers;
}

void TimerScheduler::replace(const std::vector<ArmedTimer>& timers, uint64_t now) {
  by_expiry_.clear();
  entry_of_.clear();
  for (const ArmedTimer& armed : timers) {
    const uint64_t expiry = armed.countdown <= UINT64_MAX - now ? now + armed.countdown : UINT64_MAX;
    GuestTimerRecord(rdram_, armed.timer).set_expiry(expiry);
    insert(armed.timer, {expiry, arming_of(armed.timer)});
  }
}

void TimerScheduler::keep(const std::function<bool(uint32_t timer, const TimerArming& arming)>& keeps) {
  for (auto at = entry_of_.begin(); at != entry_of_.end();) {
    const auto [timer, entry] = *at++;
    if (keeps(timer, entry.arming))
      GuestTimerRecord(rdram_, timer).set_expiry(entry.expiry);
    else
      erase(timer);
  }
}

TimerArming TimerScheduler::arming_of(uint32_t timer) const {
  const GuestTimerRecord t(rdram_, timer);
  return {t.queue(), t.message(), t.interval()};
}

void TimerScheduler::insert(uint32_t timer, const Entry& entry) {
  erase(timer);
  by_expiry_.emplace(entry.expiry, timer);
  entry_of_[timer] = entry;
}

void TimerScheduler::erase(uint32_t timer) {
  const auto found = entry_of_.find(timer);
  if (found == entry_of_.end())
    return;
  by_expiry_.erase({found->second.expiry, timer});
  entry_of_.erase(found);
}

void TimerScheduler::apply(const TimerAction& action) {
  if (const auto* add = std::get_if<AddTimerAction>(&action)) {
    insert(add->timer, {GuestTimerRecord(rdram_, add->timer).expiry(), arming_of(add->timer)});
  } else if (const auto* remove = std::get_if<RemoveTimerAction>(&action)) {
    erase(remove->timer);
  }
}

void TimerScheduler::fire(uint32_t timer, uint64_t now) {
  const TimerArming arming = entry_of_.at(timer).arming;
  erase(timer);
  // The record is done with before the message goes: the guest may arm the timer again
  // as soon as it has the message.
  const GuestTimerRecord t(rdram_, timer);
  const uint32_t queue = t.queue();
  const uint32_t message = t.message();
  const uint64_t interval = t.interval();
  if (interval != 0) {
    t.set_expiry(now + interval);
    insert(timer, {now + interval, arming});
  }
  if (auto* hook = firing_hook.load())
    hook(timer);
  if (queue != 0)
    guest_queue_send(rdram_, queue, message, 0);
}

void TimerScheduler::step(Source& source) {
  TimerAction action;
  while (source.take_action(action))
    apply(action);
  if (by_expiry_.empty() || source.held()) {
    if (source.wait_action(action, -1))
      apply(action);
    return;
  }
  const std::pair<uint64_t, uint32_t> first = *by_expiry_.begin();
  const int64_t delta_us =
      static_cast<int64_t>(tick_span_to_us(first.first)) - static_cast<int64_t>(tick_span_to_us(source.now_ticks()));
  if (delta_us >= 0 && source.wait_action(action, delta_us)) {
    apply(action);
    return;
  }
  // The wait ran out, but another thread may have changed the timers meanwhile (a load
  // replaces them or keeps some): the timer fires only while it is still the first, due
  // when it was, and the next pass looks at the timers otherwise. A hold that began
  // during the wait keeps the timer armed and due.
  if (!source.held() && !by_expiry_.empty() && *by_expiry_.begin() == first)
    fire(first.second, source.now_ticks());
}

}  // namespace zuvududezi

#include "zuvududezi/timers.h"

#include <thread>

#include "platform/thread.h"
#include "wait_queue.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/threads.h"

namespace zuvududezi {

namespace {

WaitQueue<TimerAction> timer_actions;

class RealTimerSource : public TimerScheduler::Source {
 public:
  uint64_t now_ticks() override { return tick_count_now(); }
  bool take_action(TimerAction& out) override { return timer_actions.try_dequeue(out); }
  bool wait_action(TimerAction& out, int64_t timeout_us) override {
    if (timeout_us < 0) {
      timer_actions.wait_dequeue(out);
      return true;
    }
    return timer_actions.wait_dequeue_timed(out, timeout_us);
  }
};

void timer_thread_body(uint8_t* rdram) {
  set_host_thread_name("Timer Thread");
  set_host_thread_priority(3);
  mark_clock_thread();
  TimerScheduler scheduler(rdram);
  RealTimerSource source;
  for (;;)
    scheduler.step(source);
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

void queue_timer_action(const TimerAction& action) { timer_actions.enqueue(action); }

void start_timer_thread(uint8_t* rdram) { platform::start_thread(timer_thread_body, rdram).detach(); }

void TimerScheduler::insert(uint32_t timer, uint64_t expiry) {
  erase(timer);
  by_expiry_.emplace(expiry, timer);
  expiry_of_[timer] = expiry;
}

void TimerScheduler::erase(uint32_t timer) {
  const auto found = expiry_of_.find(timer);
  if (found == expiry_of_.end())
    return;
  by_expiry_.erase({found->second, timer});
  expiry_of_.erase(found);
}

void TimerScheduler::apply(const TimerAction& action) {
  if (const auto* add = std::get_if<AddTimerAction>(&action)) {
    insert(add->timer, GuestTimerRecord(rdram_, add->timer).expiry());
  } else {
    erase(std::get<RemoveTimerAction>(action).timer);
  }
}

void TimerScheduler::fire(uint32_t timer, uint64_t now) {
  erase(timer);
  const GuestTimerRecord t(rdram_, timer);
  if (t.queue() != 0)
    guest_queue_send(rdram_, t.queue(), t.message(), 0);
  if (t.interval() != 0) {
    t.set_expiry(now + t.interval());
    insert(timer, t.expiry());
  }
}

void TimerScheduler::step(Source& source) {
  TimerAction action;
  while (source.take_action(action))
    apply(action);
  if (by_expiry_.empty()) {
    source.wait_action(action, -1);
    apply(action);
    return;
  }
  const auto [expiry, timer] = *by_expiry_.begin();
  const int64_t delta_us =
      static_cast<int64_t>(tick_span_to_us(expiry)) - static_cast<int64_t>(tick_span_to_us(source.now_ticks()));
  if (delta_us >= 0 && source.wait_action(action, delta_us)) {
    apply(action);
    return;
  }
  fire(timer, source.now_ticks());
}

}  // namespace zuvududezi

#pragma once

// The notice over the game's picture that tells the player a request of theirs waits,
// and for what. The code that waits for the request sets it for as long as it waits
// (WaitNotice); whoever draws the game window's menu bar draws it once the request has
// waited kWaitNoticeDelay, so that a request answered at once shows none, until the
// wait ends, before the request's answer is told.

#include <chrono>
#include <cstdint>
#include <string>

namespace frontend {

// How long a request waits before its notice shows.
inline constexpr std::chrono::milliseconds kWaitNoticeDelay{300};

// The notice `text` of a request that waits from now on, until its end. A later one
// stands in for it until the later one's end. Each has a number of its own.
class WaitNotice {
 public:
  explicit WaitNotice(std::string text);
  ~WaitNotice();
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  uint64_t number() const { return number_; }

 private:
  uint64_t number_;
};

// The notice to show at `now`: empty while no request waits, or before the one that
// waits has waited kWaitNoticeDelay.
std::string wait_notice_at(std::chrono::steady_clock::time_point now);
// The number of the notice to show now, 0 while none is.
uint64_t due_wait_notice();

// Draws notice number `notice` in the current Dear ImGui frame, centred under the menu
// bar's place (nothing once it has ended). The frame shows it as "wait notice", and its
// place in the window as "wait notice place": "x y width height".
void draw_wait_notice(uint64_t notice);

}  // namespace frontend

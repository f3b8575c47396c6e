#include "frontend/wait_notice.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "platform/gui.h"

namespace frontend {
namespace {

using Clock = std::chrono::steady_clock;

// The notice of the request that waits (number 0: none), made once and never destroyed:
// a request's thread may end its wait while the process exits.
struct Notice {
  uint64_t number = 0;
  std::string text;
  Clock::time_point since;
};
std::mutex notice_mutex;
Notice& notice = *new Notice;
uint64_t last_number = 0;

// The notice at `now`, none (number 0) before it is due.
Notice notice_at(Clock::time_point now) {
  std::lock_guard lock(notice_mutex);
  if (notice.number == 0 || now - notice.since < kWaitNoticeDelay)
    return {};
  return notice;
}

// The gap between the menu bar's place and the notice.
constexpr float kNoticeMargin = 8.0f;

}  // namespace

WaitNotice::WaitNotice(std::string text) {
  std::lock_guard lock(notice_mutex);
  number_ = ++last_number;
  notice = {number_, std::move(text), Clock::now()};
}

WaitNotice::~WaitNotice() {
  std::lock_guard lock(notice_mutex);
  if (notice.number == number_)
    notice = {};
}

std::string wait_notice_at(Clock::time_point now) { return notice_at(now).text; }

uint64_t due_wait_notice() { return notice_at(Clock::now()).number; }

void draw_wait_notice(uint64_t number) {
  std::string text;
  {
    std::lock_guard lock(notice_mutex);
    if (number == 0 || notice.number != number)
      return;
    text = notice.text;
  }
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  const ImGuiStyle& style = ImGui::GetStyle();
  const float window_width = ImGui::GetIO().DisplaySize.x;
  // One line where the window is wide enough, else wrapped inside it.
  const float wrap = std::max(1.0f, window_width - 2 * (kNoticeMargin + style.WindowPadding.x));
  const ImVec2 text_size = ImGui::CalcTextSize(text.c_str(), nullptr, false, wrap);
  // A size of its own: a window that fits itself to its text is hidden in its first
  // frame, and the frames behind a box draw what changed in a frame or two.
  const ImVec2 size(std::ceil(text_size.x + 2 * style.WindowPadding.x),
                    std::ceil(text_size.y + 2 * style.WindowPadding.y));
  const ImVec2 place(std::floor((window_width - size.x) / 2), std::floor(ImGui::GetFrameHeight() + kNoticeMargin));
  ImGui::SetNextWindowPos(place);
  ImGui::SetNextWindowSize(size);
  if (ImGui::Begin("##wait notice", nullptr, kFlags)) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
  }
  ImGui::End();
  platform::gui::show_in_frame("wait notice", text);
  platform::gui::show_in_frame("wait notice place", std::to_string(static_cast<int>(place.x)) + " " +
                                                        std::to_string(static_cast<int>(place.y)) + " " +
                                                        std::to_string(static_cast<int>(size.x)) + " " +
                                                        std::to_string(static_cast<int>(size.y)));
}

}  // namespace frontend

#include "frontend/save_slots.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/message_boxes.h"
#include "frontend/modal_wait.h"
#include "frontend/runtime_link.h"
#include "frontend/state_request_hold.h"
#include "frontend/user_folder.h"
#include "frontend/wait_notice.h"
#include "recomp/save_state.h"
#include "recomp/state_bounds.h"

namespace frontend {
namespace {

struct SlotTexts {
  recomp::SaveStateResult (*request)(const std::filesystem::path&);
  const char* queued;     // "Queued save state slot "
  const char* pending;    // ". It will capture on the next game frame."
  const char* refused;    // "Could not save state slot "
  const char* waiting;    // "Save state slot "
  const char* waits_for;  // ": waiting for the game to reach a point where it can be saved..."
  bool held_by_quit;      // a quit waits for its outcome
};

// A save answers once the state is on the disk; a load once it is read and queued.
constexpr SlotTexts kSave{recomp::request_save_state,
                          "Saved state slot ",
                          ".",
                          "Could not save state slot ",
                          "Save state slot ",
                          ": waiting for the game to reach a point where it can be saved...",
                          true};
constexpr SlotTexts kLoad{recomp::request_load_state,
                          "Queued load state slot ",
                          ". It will apply on the next game frame.",
                          "Could not load state slot ",
                          "Load state slot ",
                          ": waiting for the game to reach a point where it can be loaded...",
                          false};

// The slots of the saves asked for whose outcome is not told yet, one entry per save,
// and how many outcomes are being told. Made once and never destroyed: the threads that
// wait for the saves' answers tell them while the process exits.
std::mutex flights_mutex;
std::condition_variable& flight_told = *new std::condition_variable;
std::vector<int>& flights = *new std::vector<int>;
int telling = 0;

void begin_flight(int slot) {
  std::lock_guard lock(flights_mutex);
  flights.push_back(slot);
}

// The outcome of a save of `slot` is about to be told: false when the quit's end told it
// already (settle_slot_saves).
bool begin_telling(int slot) {
  std::lock_guard lock(flights_mutex);
  const auto it = std::find(flights.begin(), flights.end(), slot);
  if (it == flights.end())
    return false;
  flights.erase(it);
  ++telling;
  return true;
}

void end_telling() {
  std::lock_guard lock(flights_mutex);
  --telling;
  flight_told.notify_all();
}

// The answer of a request, and whether the thread that waited for it left before it came.
struct SlotAnswer {
  std::mutex mutex;
  std::optional<recomp::SaveStateResult> result;
  bool waiter_gone = false;
};

// Standard error alone: the player quit, and the program puts up no box for it.
void tell_quietly(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

std::string refusal(const SlotTexts& texts, int slot, recomp::SaveStateResult result) {
  return texts.refused + std::to_string(slot) + ": " + std::string(recomp::save_state_result_text(result));
}

void tell(const SlotTexts& texts, int slot, recomp::SaveStateResult result) {
  if (texts.held_by_quit && !begin_telling(slot))
    return;
  // A save no frame took before the quit is refused by the quit itself: one line, and
  // nothing the quit's end holds as an error of its own.
  const bool overtaken = result == recomp::SaveStateResult::QuitFirst ||
                         (result == recomp::SaveStateResult::NotSafe && quit_was_requested());
  if (result == recomp::SaveStateResult::Ok)
    show_info_box(texts.queued + std::to_string(slot) + texts.pending);
  else if (overtaken)
    tell_quietly(refusal(texts, slot, result));
  else
    show_error_box(refusal(texts, slot, result));
  if (texts.held_by_quit)
    end_telling();
}

void queue_slot(const SlotTexts& texts, int slot) {
  std::filesystem::path path;
  try {
    path = state_slot_path(slot);
  } catch (const std::filesystem::filesystem_error& error) {
    show_error_box(texts.refused + std::to_string(slot) + ": " + error.what());
    return;
  }
  if (texts.held_by_quit)
    begin_flight(slot);
  // A save waits for the game's next frame to write the state: a quit meanwhile is taken
  // at once, and waits in turn for the save's answer (slot_save_in_flight), which the
  // request's own thread then tells. The player sees that the request waits until its
  // wait ends, before its answer is told.
  const auto answer = std::make_shared<SlotAnswer>();
  const SlotTexts* request = &texts;
  bool waited = false;
  {
    const WaitNotice notice(texts.waiting + std::to_string(slot) + texts.waits_for);
    waited = wait_modally([answer, request, path, slot] {
      hold_state_request();
      const recomp::SaveStateResult result = request->request(path);
      bool waiter_gone = false;
      {
        std::lock_guard lock(answer->mutex);
        answer->result = result;
        waiter_gone = answer->waiter_gone;
      }
      if (waiter_gone)
        tell(*request, slot, result);
    });
  }
  if (!waited) {
    std::lock_guard lock(answer->mutex);
    if (!answer->result) {
      answer->waiter_gone = true;
      return;
    }
  }
  tell(texts, slot, *answer->result);
}

}  // namespace

std::filesystem::path states_folder() {
  std::filesystem::path folder = get_user_folder() / "states";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

std::filesystem::path state_slot_path(int slot) {
  return states_folder() / ("slot" + std::to_string(slot) + ".qvvtstate");
}

void queue_save_slot(int slot) { queue_slot(kSave, slot); }
void queue_load_slot(int slot) { queue_slot(kLoad, slot); }

bool slot_save_in_flight() {
  std::lock_guard lock(flights_mutex);
  return !flights.empty() || telling > 0;
}

void settle_slot_saves() {
  std::vector<int> untold;
  {
    std::unique_lock lock(flights_mutex);
    const auto told = [] { return flights.empty() && telling == 0; };
    flight_told.wait_for(lock, recomp::kMostAnswerWaitAtEnd, told);
    untold.swap(flights);
    // An outcome being told is a line by now: the program puts up no more boxes.
    flight_told.wait_for(lock, recomp::kMostAnswerWaitAtEnd, told);
  }
  for (const int slot : untold)
    tell_quietly(refusal(kSave, slot, recomp::SaveStateResult::QuitFirst));
}

}  // namespace frontend

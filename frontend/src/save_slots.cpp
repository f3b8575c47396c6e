#include "frontend/save_slots.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/message_boxes.h"
#include "frontend/modal_wait.h"
#include "frontend/user_folder.h"
#include "recomp/save_state.h"

namespace frontend {
namespace {

struct SlotTexts {
  recomp::SaveStateResult (*request)(const std::filesystem::path&);
  const char* queued;   // "Queued save state slot "
  const char* pending;  // ". It will capture on the next game frame."
  const char* refused;  // "Could not save state slot "
  bool held_by_quit;    // a quit waits for its outcome
};

// A save answers once the state is on the disk; a load once it is read and queued.
constexpr SlotTexts kSave{recomp::request_save_state, "Saved state slot ", ".", "Could not save state slot ", true};
constexpr SlotTexts kLoad{recomp::request_load_state, "Queued load state slot ",
                          ". It will apply on the next game frame.", "Could not load state slot ", false};

// A save with no answer a moment after the last frame that could take it never has one.
constexpr std::chrono::milliseconds kMostAnswerWaitAtEnd{100};

// The slots of the saves asked for whose outcome is not told yet, one entry per save.
std::mutex flights_mutex;
std::condition_variable flight_told;
std::vector<int> flights;

void begin_flight(int slot) {
  std::lock_guard lock(flights_mutex);
  flights.push_back(slot);
}

void end_flight(int slot) {
  std::lock_guard lock(flights_mutex);
  if (const auto it = std::find(flights.begin(), flights.end(), slot); it != flights.end())
    flights.erase(it);
  flight_told.notify_all();
}

// The answer of a request, and whether the thread that waited for it left before it came.
struct SlotAnswer {
  std::mutex mutex;
  std::optional<recomp::SaveStateResult> result;
  bool waiter_gone = false;
};

void tell(const SlotTexts& texts, int slot, recomp::SaveStateResult result) {
  if (result == recomp::SaveStateResult::Ok) {
    show_info_box(texts.queued + std::to_string(slot) + texts.pending);
  } else {
    show_error_box(texts.refused + std::to_string(slot) + ": " + std::string(recomp::save_state_result_text(result)));
  }
  if (texts.held_by_quit)
    end_flight(slot);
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
  // request's own thread then tells.
  const auto answer = std::make_shared<SlotAnswer>();
  const SlotTexts* request = &texts;
  const bool waited = wait_modally([answer, request, path, slot] {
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
  return !flights.empty();
}

void settle_slot_saves() {
  std::vector<int> untold;
  {
    std::unique_lock lock(flights_mutex);
    flight_told.wait_for(lock, kMostAnswerWaitAtEnd, [] { return flights.empty(); });
    untold.swap(flights);
  }
  for (const int slot : untold) {
    show_error_box(kSave.refused + std::to_string(slot) +
                   ": The program quit before the game reached a frame that could save it.");
  }
}

}  // namespace frontend

#include "frontend/save_slots.h"

#include <memory>
#include <string>
#include <system_error>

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
};

// A save answers once the state is on the disk; a load once it is read and queued.
constexpr SlotTexts kSave{recomp::request_save_state, "Saved state slot ", ".", "Could not save state slot "};
constexpr SlotTexts kLoad{recomp::request_load_state, "Queued load state slot ",
                          ". It will apply on the next game frame.", "Could not load state slot "};

void queue_slot(const SlotTexts& texts, int slot) {
  std::filesystem::path path;
  try {
    path = state_slot_path(slot);
  } catch (const std::filesystem::filesystem_error& error) {
    show_error_box(texts.refused + std::to_string(slot) + ": " + error.what());
    return;
  }
  // A save waits for the game's next frame to write the state: a quit meanwhile is
  // taken at once, and the quit waits for a write that has begun (finish_state_work).
  const auto answer = std::make_shared<recomp::SaveStateResult>(recomp::SaveStateResult::NotRunning);
  if (!wait_modally([answer, request = texts.request, path] { *answer = request(path); }))
    return;
  const recomp::SaveStateResult result = *answer;
  if (result == recomp::SaveStateResult::Ok) {
    show_info_box(texts.queued + std::to_string(slot) + texts.pending);
  } else {
    show_error_box(texts.refused + std::to_string(slot) + ": " + std::string(recomp::save_state_result_text(result)));
  }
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

}  // namespace frontend

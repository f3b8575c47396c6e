#include "frontend/runtime_callbacks.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "frontend/frame_views_aid.h"
#include "frontend/menu_overlay.h"
#include "frontend/message_boxes.h"
#include "frontend/state_write_hold.h"
#include "frontend/vyre_context.h"
#include "platform/error_report.h"
#include "platform/thread.h"
#include "recomp/overlays.h"
#include "recomp/save_state.h"
#include "zuvududezi/restored_state.h"

namespace frontend {
namespace {
std::atomic<recomp_func_t*> replaced_frame_step{nullptr};
// Held while the game thread takes a queued save or load, and by the quit from its end
// on.
std::mutex state_work;

// The player saw the load queued: a load refused at its frame is told in a box of its
// own, from a thread of its own, so that the game's frames go on while it is up.
void show_refused_load(const std::string& message) {
  platform::start_thread([message] { show_error_box(message); }).detach();
}

std::string settle_for_state(uint8_t* rdram, std::chrono::nanoseconds game_step) {
  return zuvududezi::settle_for_state(rdram, game_step).why;
}

// The host goes on after a state's moment; a save captured there has its file written
// next, which the test aid may hold (frontend/state_write_hold.h).
void resume_after_state(bool restored) {
  zuvududezi::resume_after_state(restored);
  hold_captured_state_write();
}
}  // namespace

recomp::RspMicrocode* find_rsp_program(const zuvududezi::OSTask* task) {
  const uint32_t type = task != nullptr ? task->type : 0;
  // The audio microcode is not part of this build either; the task dispatcher
  // reports audio tasks it cannot run.
  if (type != zuvududezi::kAudioTask)
    std::fprintf(stderr, "Unknown non-graphics RSP task type: %u\n", type);
  return nullptr;
}

void create_render_context(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                           const zuvududezi::WindowHandle* window, bool developer_mode) {
  // The menu bar is drawn into the renderer's frames: the game window has one presenter.
  install_menu_overlay();
  out = std::make_unique<Vyre::VyreContext>(rdram, *window, developer_mode);
}

void install_save_state_hook(uint8_t*, recomp_context*) {
  replaced_frame_step.store(get_function(static_cast<int32_t>(kFrameStepAddress)));
  recomp::overlays::replace_function(kFrameStepAddress, save_state_hook);
  // A state is taken at a moment the OS services bring the guest and the host to, where
  // they agree with it; a restored one's run queue follows its records.
  recomp::set_state_services({.settle = settle_for_state,
                              .resume = resume_after_state,
                              .host_records = zuvududezi::host_records_for_state,
                              .load_blocker = zuvududezi::restore_mismatch,
                              .adopt = zuvududezi::adopt_restored_threads,
                              .load_refused = show_refused_load});
}

void save_state_hook(uint8_t* rdram, recomp_context* ctx) {
  {
    std::lock_guard lock(state_work);
    recomp::perform_queued_state(rdram);
  }
  if (recomp_func_t* step = replaced_frame_step.load())
    step(rdram, ctx);
  show_game_step();
}

void finish_state_work() {
  // Never let go: the process ends with it held, and no frame takes a state from here on.
  state_work.lock();
  recomp::withdraw_queued_state();
  recomp::wait_until_states_written();
}

}  // namespace frontend

#pragma once

// Start-up of the guest operating system, the Gfx and SP Task Threads, RSP task
// routing, the guest's event messages and the renderer status the Gfx Thread publishes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zuvududezi/callbacks.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/renderer_context.h"
#include "zuvududezi/vi_registers.h"

namespace zuvududezi {

struct MemoryWorkDone;

// Guest event numbers that carry a registered message.
inline constexpr uint32_t kEventSp = 4;
inline constexpr uint32_t kEventSi = 5;
inline constexpr uint32_t kEventAi = 6;
inline constexpr uint32_t kEventDp = 9;

// On the Game Start Thread: marks it a game thread, starts the event threads and the
// Timer Thread, and presets the audio rate.
void prepare_guest_os(uint8_t* rdram, const WindowHandle& window);
void start_event_threads(uint8_t* rdram, const WindowHandle& window);
// Once the exit flag is set: lets the Gfx Thread leave its wait and tear the renderer down.
void release_gfx_teardown();
void join_event_threads();

void dispatch_rsp_task(uint8_t* rdram, uint32_t task_address);
// Until the renderer has read every graphics task's list handed to it so far, or until
// `deadline`; true when it has. A task counts as host work until then too.
bool wait_graphics_tasks_read(SteadyTime deadline);
// Until the renderer has done with guest memory all it was handed when it was asked
// (RendererContext::finish_memory_work): `asked` is the answer an earlier wait left to
// come, or none, and the renderer is then asked now. True once the answer came, `asked`
// let go so that the next wait asks anew; false once `goes_on` (asked every 10 ms) no
// longer holds, the answer left in `asked` for the next wait, so that a renderer that
// takes longer than one wait answers a later one. True at once where no Gfx Thread runs.
bool wait_renderer_memory_work(std::shared_ptr<MemoryWorkDone>& asked, const std::function<bool()>& goes_on);

void register_event_message(uint32_t event, uint32_t queue, uint32_t message);
// Each event whose registered message the services send (SP, SI, AI, DP), by its name,
// with the queue it is sent to now: 0 where none is registered.
struct RegisteredEvent {
  const char* name;
  uint32_t queue;
};
std::vector<RegisteredEvent> registered_events();
void send_sp_done_message();
void send_dp_done_message();
void send_si_message(uint8_t* rdram);

// The renderer's VI register block: the Gfx Thread copies each screen update's
// registers here before it asks the renderer to present.
ViRegisterValues* vi_register_block();

std::string graphics_api_name(int api);
void show_startup_error(const std::string& text);
// The report for a renderer set-up result; empty when the result has none.
std::string startup_error_text(int setup_result, int api);

int query_setup_result();
int query_graphics_api();
renderer::TextureDumpStatus query_texture_dump_status();
bool query_pack_loaded();
bool query_dumping_active();
uint32_t query_display_rate();
uint64_t query_presenter_value();
float query_resolution_scale();
uint32_t query_target_rate(uint32_t default_rate);

}  // namespace zuvududezi

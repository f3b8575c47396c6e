/*
 * Runs the host threads that carry out the guest's graphics and other RSP tasks, and sends the
 * event messages the guest registered for them. dispatch_rsp_task queues graphics tasks for the
 * Gfx Thread, as renderer actions, and other tasks for the SP Task Thread. start_event_threads
 * must come first, as it stores the guest memory that the done messages use; at the end
 * release_gfx_teardown comes before join_event_threads. Renderer results reach other threads
 * through atomics, which the query functions read.
 */
#include "zuvududezi/events.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "event_table.h"
#include "fatal.h"
#include "platform/error_report.h"
#include "platform/fatal_exit.h"
#include "platform/thread.h"
#include "recomp/guest_memory.h"
#include "try_wait.h"
#include "wait_queue.h"
#include "zuvududezi/audio_interface.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/timers.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {

namespace {

struct EventMessage {
  uint32_t queue = 0;
  uint32_t message = 0;
};

std::mutex event_mutex;
EventMessage event_messages[10];  // indexed by event number; only the kept events' are set

// The events whose registered message the services send, with their names.
struct KeptEvent {
  uint32_t event;
  const char* name;
};
constexpr KeptEvent kKeptEvents[] = {{kEventSp, "SP"}, {kEventSi, "SI"}, {kEventAi, "AI"}, {kEventDp, "DP"}};

bool is_kept_event(uint32_t event) {
  return std::any_of(std::begin(kKeptEvents), std::end(kKeptEvents),
                     [event](const KeptEvent& kept) { return kept.event == event; });
}

std::atomic<uint8_t*> events_rdram{nullptr};

// The SP Task Thread's queue and both threads' std::threads are made once and never
// destroyed: the threads run on while the process exits, and a running std::thread
// destroyed ends the process with std::terminate.
WaitQueue<OSTask*>& sp_tasks = *new WaitQueue<OSTask*>;
std::thread& gfx_thread = *new std::thread;
std::thread& sp_thread = *new std::thread;

// Written on the Gfx Thread just before each present and handed out by address through
// vi_register_block, without a lock.
ViRegisterValues vi_block;

std::atomic<int> setup_result{renderer::kSetupSuccess};
std::atomic<int> chosen_api{0};
std::atomic<bool> pack_loaded{false};
std::atomic<uint32_t> dump_known{0};
std::atomic<uint32_t> dump_dumped{0};
std::atomic<uint32_t> dump_third{0};
std::atomic<bool> dump_active{false};
std::atomic<uint32_t> display_rate{60};
std::atomic<uint64_t> presenter{0};
std::atomic<float> resolution_scale{1.0f};

// Graphics tasks handed to the Gfx Thread whose lists the renderer has not yet read to
// their end. The guest is told a task is done before its list is read, and frees what
// the list names a few frames later; the VI Thread holds its passes while one is unread
// (and may wait so while the process exits: the condition is never destroyed).
std::mutex unread_mutex;
std::condition_variable& unread_changed = *new std::condition_variable;
int unread_tasks = 0;

// Closes what dispatch_rsp_task opened for a graphics task: one count of unread tasks and one
// piece of host work. It must run exactly once for each task, also for one dropped at quitting, or
// wait_graphics_tasks_read would run into its deadline.
void note_graphics_task_read() {
  {
    std::lock_guard lock(unread_mutex);
    unread_tasks -= 1;
  }
  unread_changed.notify_all();
  end_host_work();
}

// Inherits the call operator of each lambda given, so std::visit picks the one for the action's
// type; an action type that no lambda takes does not compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

void refresh_dump_status(renderer::RendererContext& context) {
  const renderer::TextureDumpStatus status = context.texture_dump_status();
  dump_known.store(status.known_textures);
  dump_dumped.store(status.dumped_textures);
  dump_third.store(status.third_counter);
  dump_active.store(status.active);
}

void load_startup_pack(renderer::RendererContext& context) {
  const std::filesystem::path pack = startup_texture_pack();
  if (pack.empty())
    return;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(pack, error);
  // A missing pack may set the error too, but is no failure: it passes on, is no directory and so
  // loads nothing.
  if (error && status.type() != std::filesystem::file_type::not_found) {
    // Reported and skipped: the renderer still starts, so start-up cannot hang on it.
    const std::string text = "Could not read the start-up texture pack " + pack.string() + ": " + error.message();
    platform::report_error_message(text.c_str());
    return;
  }
  if (std::filesystem::is_directory(status))
    pack_loaded.store(context.load_texture_pack(pack));
}

// Runs one action on the Gfx Thread. accepted and announced outlive the call: the first is the
// last configuration the renderer took, the second whether it has been told that the game started.
void serve_action(renderer::RendererContext& context, renderer::GraphicsConfig& accepted, bool& announced,
                  RendererAction& action) {
  std::visit(Overloaded{
                 [&](SpTaskAction& task) {
                   if (!announced && game_started()) {
                     announced = true;
                     context.on_game_started();
                   }
                   // SP is reported before the list goes to the renderer, DP once the submit
                   // returns; only then does the task count as read, which lets
                   // wait_graphics_tasks_read go on.
                   send_sp_done_message();
                   context.submit_graphics_task(&task.task);
                   send_dp_done_message();
                   note_graphics_task_read();
                 },
                 [&](ScreenUpdateAction& update) {
                   serve_screen_update([&] {
                     // Set before the present, so that a reader of the block during it finds this
                     // update's registers, not the previous one's.
                     vi_block = update.registers;
                     context.present_vi_frame();
                   });
                   display_rate.store(context.display_refresh_rate());
                   presenter.store(context.present_count());
                   resolution_scale.store(context.resolution_scale());
                   refresh_dump_status(context);
                 },
                 [&](UpdateConfigAction&) {
                   const renderer::GraphicsConfig next = current_graphics_config();
                   // A refused configuration is not kept, so the next change is compared with the
                   // last one accepted.
                   if (context.apply_config(accepted, next))
                     accepted = next;
                 },
                 [&](LoadTextureReplacementsAction& load) { pack_loaded.store(context.load_texture_pack(load.path)); },
                 [&](ClearTextureReplacementsAction&) {
                   context.clear_texture_packs();
                   pack_loaded.store(false);
                 },
                 [&](StartTextureDumpingAction& start) {
                   dump_active.store(context.start_texture_dump(start.path));
                   refresh_dump_status(context);
                 },
                 [&](StopTextureDumpingAction&) {
                   context.stop_texture_dump();
                   refresh_dump_status(context);
                 },
                 [](TeardownAction&) {},
                 [&](RestoredStateAction&) { context.on_state_restored(); },
                 [&](FinishMemoryWorkAction& finish) {
                   context.finish_memory_work();
                   {
                     // The flag is set under the mutex that wait_renderer_memory_work holds to
                     // test it, so the wake-up cannot fall between its test and its sleep.
                     std::lock_guard lock(finish.done->mutex);
                     finish.done->done = true;
                   }
                   finish.done->changed.notify_all();
                 },
             },
             action);
}

// Sets the renderer up, then serves its actions until the teardown. ready is signalled once,
// whether or not the setup worked, after the results are stored, and must not be touched again: it
// lives on the stack of start_event_threads, which may return as soon as it is woken.
void gfx_thread_body(uint8_t* rdram, moodycamel::LightweightSemaphore* ready, WindowHandle window) {
  set_host_thread_name("Gfx Thread");
  set_host_thread_priority(1);
  renderer::GraphicsConfig accepted = current_graphics_config();
  std::unique_ptr<renderer::RendererContext> context =
      renderer::create_render_context(rdram, window, accepted.developer_mode);
  if (!context)
    ZUVU_FAIL("The renderer context could not be created");
  chosen_api.store(static_cast<int>(context->active_graphics_api()));
  if (!context->is_ready()) {
    setup_result.store(static_cast<int>(context->setup_result()));
    ready->signal();
    return;
  }
  load_startup_pack(*context);
  const ServiceCallbacks& callbacks = service_callbacks();
  if (callbacks.events.graphics_initialised)
    callbacks.events.graphics_initialised();
  if (callbacks.rsp.init_rsp)
    callbacks.rsp.init_rsp();
  ready->signal();

  // The thread sleeps until an action comes; once the game is quitting it serves none,
  // and the teardown's own action ends it.
  bool announced = false;
  for (;;) {
    RendererAction action;
    wait_renderer_action(action, -1);
    if (std::holds_alternative<TeardownAction>(action))
      break;
    if (!exit_requested())
      serve_action(*context, accepted, announced, action);
    else if (std::holds_alternative<SpTaskAction>(action))
      note_graphics_task_read();  // never read: nothing waits for it once the game quits
  }
  context->teardown();
}

// Runs the tasks that are not graphics, one at a time, until a null task ends it. A missing
// callback counts as a failed task, and a failed task ends the process.
void task_thread_func(uint8_t* rdram, moodycamel::LightweightSemaphore* ready) {
  set_host_thread_name("SP Task Thread");
  set_host_thread_priority(1);
  ready->signal();
  for (;;) {
    OSTask* task = nullptr;
    sp_tasks.wait_dequeue(task);
    if (task == nullptr)
      return;
    auto* execute = service_callbacks().rsp.execute_rsp_task;
    if (execute == nullptr || !execute(rdram, task)) {
      std::fprintf(stderr, "Failed to execute task type: %u\n", task->type);
      platform::exit_with_error_location("task_thread_func", 1);
    }
    send_sp_done_message();
    end_host_work();
  }
}

EventMessage registered_event(uint32_t event) {
  std::lock_guard lock(event_mutex);
  return event_messages[event];
}

}  // namespace

std::mutex& events_mutex() { return event_mutex; }

void send_registered_event_locked(uint8_t* rdram, uint32_t event) {
  const EventMessage& entry = event_messages[event];
  if (entry.queue != 0)
    guest_queue_send(rdram, entry.queue, entry.message, 0);
}

void prepare_guest_os(uint8_t* rdram, const WindowHandle& window) {
  mark_game_thread();
  start_event_threads(rdram, window);
  start_timer_thread(rdram);
  preset_audio_rate();
}

// Gives an empty text for results it does not know, for which start_event_threads shows no message
// and only writes to stderr.
std::string startup_error_text(int result, int api) {
  static const std::string drivers = "\nPlease make sure your GPU drivers and your OS are up to date.";
  switch (result) {
    case renderer::kSetupDynamicLibrariesMissing:
      return "Failed to load dynamic libraries. Make sure the DLLs are next to the recomp executable.";
    case renderer::kSetupApiNotSupported:
      return graphics_api_name(api) + " is not supported on this platform. Please select a different graphics API.";
    case renderer::kSetupApiNotInitialised:
      return "Unable to initialize " + graphics_api_name(api) + "." + drivers;
    case renderer::kSetupNoCompatibleDevice:
      return "Unable to find compatible graphics device." + drivers;
    default:
      return {};
  }
}

void start_event_threads(uint8_t* rdram, const WindowHandle& window) {
  events_rdram.store(rdram);
  moodycamel::LightweightSemaphore gfx_ready;
  moodycamel::LightweightSemaphore sp_ready;
  gfx_thread = platform::start_thread(gfx_thread_body, rdram, &gfx_ready, window);
  sp_thread = platform::start_thread(task_thread_func, rdram, &sp_ready);
  // Waited for before setup_result is read: that starts out as success, so an early read would
  // take a renderer that fails for a working one.
  gfx_ready.wait();
  sp_ready.wait();
  const int result = setup_result.load();
  if (result == renderer::kSetupSuccess) {
    start_vi_thread(rdram);
    return;
  }
  const std::string text = startup_error_text(result, chosen_api.load());
  if (!text.empty())
    show_startup_error(text);
  std::fputs("Failed to initialize the renderer\n", stderr);
  platform::fatal_exit(1);
}

void release_gfx_teardown() { queue_renderer_action(TeardownAction{}); }

// Needs release_gfx_teardown first: a Gfx Thread in its loop leaves it only for a TeardownAction,
// and without one the first join would not return. The null task then ends the SP Task Thread in
// the same way, after the VI Thread has ended.
void join_event_threads() {
  gfx_thread.join();
  join_vi_thread();
  sp_tasks.enqueue(nullptr);
  sp_thread.join();
}

// A graphics task is copied out of guest memory word by word, so its action stays whole if the
// guest reuses the record; other tasks are passed as a pointer into guest memory and must stay
// unchanged there until they have run.
void dispatch_rsp_task(uint8_t* rdram, uint32_t task_address) {
  if (guest::load<uint32_t>(rdram, task_address) != kGraphicsTask) {
    // Begun before the task is queued: the SP Task Thread may finish it at once, and would
    // otherwise end work not yet begun.
    begin_host_work();
    sp_tasks.enqueue(reinterpret_cast<OSTask*>(guest_address_to_host(rdram, task_address)));
    return;
  }
  uint32_t words[sizeof(OSTask) / 4];
  for (uint32_t i = 0; i < std::size(words); ++i)
    words[i] = guest::load<uint32_t>(rdram, task_address + 4 * i);
  SpTaskAction action;
  std::memcpy(&action.task, words, sizeof words);
  begin_host_work();
  {
    // Counted before queueing too: the Gfx Thread's decrement could otherwise come first and take
    // the count from 0 to -1.
    std::lock_guard lock(unread_mutex);
    unread_tasks += 1;
  }
  queue_renderer_action(action);
}

bool wait_graphics_tasks_read(SteadyTime deadline) {
  std::unique_lock lock(unread_mutex);
  return unread_changed.wait_until(lock, deadline, [] { return unread_tasks == 0; });
}

// Asks the Gfx Thread to finish its memory work and waits for the answer. A call that returns
// false leaves the request in asked, so that the next call with it waits for the same answer
// instead of queueing another; an answer clears it. True when there is no Gfx Thread to ask.
bool wait_renderer_memory_work(std::shared_ptr<MemoryWorkDone>& asked, const std::function<bool()>& goes_on) {
  // A Gfx Thread that quits serves no more actions, and nothing tells the wait.
  if (!gfx_thread.joinable())
    return true;
  if (!asked) {
    asked = std::make_shared<MemoryWorkDone>();
    queue_renderer_action(FinishMemoryWorkAction{asked});
  }
  MemoryWorkDone& done = *asked;
  const bool answered = wait_in_try(goes_on, [&](std::chrono::milliseconds wait) {
    std::unique_lock lock(done.mutex);
    return done.changed.wait_for(lock, wait, [&] { return done.done; });
  });
  if (answered)
    asked.reset();
  return answered;
}

// Drops events that are not kept. The check also guards the index, so the numbers in kKeptEvents
// must stay below the ten entries of event_messages. Registering again replaces the entry, and
// queue 0 silences the event.
void register_event_message(uint32_t event, uint32_t queue, uint32_t message) {
  if (!is_kept_event(event))
    return;
  std::lock_guard lock(event_mutex);
  event_messages[event] = EventMessage{queue, message};
}

std::vector<RegisteredEvent> registered_events() {
  std::lock_guard lock(event_mutex);
  std::vector<RegisteredEvent> events;
  for (const KeptEvent& kept : kKeptEvents)
    events.push_back({kept.name, event_messages[kept.event].queue});
  return events;
}

// The Gfx and SP Task Threads call this with no guest turn to lose, so the send is made with the
// mutex held and no registration can change the entry midway.
void send_sp_done_message() {
  std::lock_guard lock(event_mutex);
  send_registered_event_locked(events_rdram.load(), kEventSp);
}

void send_dp_done_message() {
  std::lock_guard lock(event_mutex);
  send_registered_event_locked(events_rdram.load(), kEventDp);
}

void send_si_message(uint8_t* rdram) {
  // Sent on the calling guest thread, which may lose its turn in the send: the entry
  // is read under the mutex, the send is made without it.
  const EventMessage entry = registered_event(kEventSi);
  if (entry.queue != 0)
    guest_queue_send(rdram, entry.queue, entry.message, 0);
}

ViRegisterValues* vi_register_block() { return &vi_block; }

std::string graphics_api_name(int api) {
  if (auto* name = service_callbacks().renderer.graphics_api_name) {
    std::string text;
    name(text, api);
    return text;
  }
  static const char* const names[] = {"Auto", "D3D12", "Vulkan", "Metal"};
  return api >= 0 && api < 4 ? names[api] : "[Unknown graphics API]";
}

void show_startup_error(const std::string& text) {
  const std::string report = "An error has been encountered on startup: " + text;
  platform::report_error_message(report.c_str());
}

int query_setup_result() { return setup_result.load(); }
int query_graphics_api() { return chosen_api.load(); }

// The four values are loaded one by one, so a refresh on the Gfx Thread may fall between them and
// mix old and new counts.
renderer::TextureDumpStatus query_texture_dump_status() {
  return renderer::TextureDumpStatus{dump_known.load(), dump_dumped.load(), dump_third.load(), dump_active.load()};
}

bool query_pack_loaded() { return pack_loaded.load(); }
bool query_dumping_active() { return dump_active.load(); }
uint32_t query_display_rate() { return display_rate.load(); }
uint64_t query_presenter_value() { return presenter.load(); }
float query_resolution_scale() { return resolution_scale.load(); }

uint32_t query_target_rate(uint32_t default_rate) {
  const renderer::GraphicsConfig config = current_graphics_config();
  switch (config.refresh_rate) {
    case renderer::RefreshRate::Display:
      // Still 60 until the first screen update has been served, which stores the rate the renderer
      // reports.
      return query_display_rate();
    case renderer::RefreshRate::Manual:
      return static_cast<uint32_t>(config.refresh_rate_target);
    default:
      return default_rate;
  }
}

}  // namespace zuvududezi

#pragma once

// The callback records through which the operating-system services reach the front
// end, the renderer and the RSP task code. They are registered once, on the main
// thread, before any service thread starts, and never change afterwards.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "zuvududezi/os_task.h"

namespace zuvududezi {

namespace renderer {
class RendererContext;
}

// The game window as the front end hands it out: two 64-bit words, {null, -1} while
// there is no window.
struct WindowHandle {
  void* window;
  uint64_t thread_id;
};
static_assert(sizeof(WindowHandle) == 16);

using GraphicsHandle = void*;

// The runtime's own RSP routines.
struct RspExecutionSet {
  void (*init_rsp)();
  bool (*execute_rsp_task)(uint8_t* rdram, OSTask* task);
};

struct RendererCallbackSet {
  // Mandatory. Stores the new context in `out` (null when it could not be allocated).
  void (*create_render_context)(std::unique_ptr<renderer::RendererContext>& out, uint8_t* rdram,
                                const WindowHandle* window, bool developer_mode);
  void (*graphics_api_name)(std::string& out, int api);
};

struct AudioCallbackSet {
  // Host pointer to 16-bit samples as guest memory holds them, and their count.
  void (*push_samples)(const int16_t* samples, size_t count);
  uint32_t (*frames_pending)();
  void (*set_rate)(uint32_t frames_per_second);
};

struct InputCallbackSet {
  void (*poll_pads)();
  bool (*read_pad)(int index, uint16_t& buttons, float& x, float& y);
  void (*set_pad_rumble)(uint32_t channel, bool on);
  // Low 32 bits: device kind (0 none, 1 standard controller); high 32 bits: non-zero
  // when an accessory is plugged in.
  uint64_t (*describe_pad)(int index);
};

// Used only by the runtime start; passed to the registration but not kept.
struct WindowCallbackSet {
  GraphicsHandle (*init_gfx_system)();
  WindowHandle (*open_game_window)(GraphicsHandle graphics);
  void (*pump_gfx_events)(GraphicsHandle graphics);
};

// The front end's error display; the services hand it to platform's error report.
struct ErrorCallbackSet {
  void (*show_message)(const char* text);
};

struct EventCallbackSet {
  void (*retrace)();
  void (*graphics_initialised)();
};

struct ThreadCallbackSet {
  // The name for the guest thread whose record `record` points at (guest_thread_name).
  void (*name_guest_thread)(std::string& out, const uint8_t* record);
};

struct ServiceCallbacks {
  RspExecutionSet rsp;
  RendererCallbackSet renderer;
  AudioCallbackSet audio;
  InputCallbackSet input;
  EventCallbackSet events;
  ErrorCallbackSet error;
  ThreadCallbackSet threads;
};

// Copies the records, in this order. The window record is not stored.
void register_service_callbacks(const RspExecutionSet& rsp, const RendererCallbackSet& renderer,
                                const AudioCallbackSet& audio, const InputCallbackSet& input,
                                const WindowCallbackSet& window, const EventCallbackSet& events,
                                const ErrorCallbackSet& error, const ThreadCallbackSet& threads);

const ServiceCallbacks& service_callbacks();

}  // namespace zuvududezi

#pragma once

// The small callbacks the front end hands the runtime besides windows, audio and
// input: the RSP microcode choice, the renderer factory and the save-state hook.

#include <cstdint>
#include <memory>

#include "recomp/context.h"
#include "recomp/runtime.h"
#include "zuvududezi/renderer_context.h"

namespace frontend {

inline constexpr uint32_t kGameEntryAddress = 0x80025C00;
inline constexpr uint32_t kFrameStepAddress = 0x80026740;

// The microcode routine for a non-graphics task; null (with a message for a type
// that is not audio) when this build has none.
recomp::RspMicrocode* find_rsp_program(const zuvududezi::OSTask* task);

// The renderer factory. The renderer is not part of this build: it reports that
// through the runtime's error path and hands back no context.
void create_render_context(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                           const zuvududezi::WindowHandle* window, bool developer_mode);

// The game's on-init callback: puts `save_state_hook` in front of the per-frame step.
void install_save_state_hook(uint8_t* rdram, recomp_context* ctx);
// Performs a queued save or load, then runs the per-frame step it replaced (and shows
// the step done to a test that observes the frames).
void save_state_hook(uint8_t* rdram, recomp_context* ctx);
// The quit's last step before the process ends: waits until a save or load the game
// thread is taking is done and a save's file is written, and keeps any other from
// beginning, so that no state is cut off half-way through its write; a save or load no
// frame has taken is withdrawn (a save answered QuitFirst at once).
void finish_state_work();

}  // namespace frontend

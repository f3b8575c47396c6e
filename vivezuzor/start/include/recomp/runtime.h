#pragma once

// The runtime start: the front end registers the game, then hands the main thread to
// runtime_start, which opens the window, scans the mods, reserves guest memory,
// starts the "Game Start Thread" and pumps window events until the quit request.
// The Game Start Thread boots the registered game when request_game_start names it.

#include <cstdint>

#include "recomp/context.h"
#include "recomp/game_status.h"
#include "recomp/rsp_callbacks.h"
#include "recomp/version.h"
#include "zuvududezi/callbacks.h"

namespace recomp {

// Returns after the quit request, once the saves are written. `window` is filled
// through the window callbacks when it is still empty ({null, -1}).
//
// Guest threads blocked in their waits and the detached Timer Thread cannot be
// joined, and the renderer is not waited for (it may still be making a frame on the
// window), so guest memory stays mapped and the window open when this returns: the
// process must then end through platform::fatal_exit, never by returning from main.
void runtime_start(const Version& project_version, zuvududezi::WindowHandle* window, const RspCallbackSet& rsp,
                   const zuvududezi::RendererCallbackSet& renderer, const zuvududezi::AudioCallbackSet& audio,
                   const zuvududezi::InputCallbackSet& input, const zuvududezi::WindowCallbackSet& window_callbacks,
                   const zuvududezi::EventCallbackSet& events, const zuvududezi::ErrorCallbackSet& error,
                   const zuvududezi::ThreadCallbackSet& threads);

// Any thread: sets the exit flag, wakes the VI waiters and the save writer, ends a
// wait for a start that never came and clears the current game id.
void request_quit();

// One pass of the Game Start Thread: waits for a start request and boots the game.
// False when the boot stopped and the next start request is to be waited for.
bool boot_game_once(uint8_t* rdram, recomp_context* ctx);

// Runs a guest thread's code on its fiber: the entry with its argument and stack.
void run_guest_thread_entry(uint8_t* rdram, uint32_t entry, uint32_t argument, uint32_t stack_top);

}  // namespace recomp

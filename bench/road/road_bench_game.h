#pragma once

// What the road's benchmarks share: the road's cartridge started from the game's entry
// on the real runtime, OS services, scheduler and RSP task path, drawn by the renderer
// on lavapipe into an offscreen swap chain of 640 x 480 with the road's uber pipelines;
// the controller's way from the intro to the room (Start skips the intro and leaves the
// title, the road's presses play the file select's menu to a new file); and the
// processor time of the process's threads by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "recomp/context.h"
#include "zuvududezi/renderer_context.h"

namespace road_bench {

int64_t now_ns();
// The calling thread's processor time.
int64_t thread_cpu_ns();
// The processor time of the process's threads whose name starts with `prefix` (all of
// them for an empty one), from each thread's scheduler statistics: a thread that ended
// takes its time with it.
uint64_t threads_cpu_ns(std::string_view prefix);

// The game's state step of its first mode slot.
uint32_t current_step(uint8_t* rdram);

// Replaces the intro's step with one that waits until the controller's Start press has
// been read, so that the game cannot run the intro on into its rooms (which the
// cartridge lacks) before the press skips it. Called from the game's init.
void gate_the_intro();

// The controller's presses on the way into the room: Start on every second poll during
// the intro; Start, down in every second game frame, on the title where `leave_title`
// holds; the road's presses on the file select's menu. False elsewhere, with nothing
// pressed.
bool pad_on_the_way_to_the_room(uint8_t* rdram, bool leave_title, uint16_t& buttons, float& x, float& y);

// The renderer of the benchmarks' road, on the runtime's window.
std::unique_ptr<zuvududezi::renderer::RendererContext> road_renderer(uint8_t* rdram,
                                                                    const zuvududezi::WindowHandle& window);

struct RoadGame {
  recomp_func_t* on_init;  // the game's init, where the benchmark replaces functions
  void (*create_renderer)(std::unique_ptr<zuvududezi::renderer::RendererContext>&, uint8_t*,
                          const zuvududezi::WindowHandle*, bool);
  bool (*read_pad)(int index, uint16_t& buttons, float& x, float& y);
  // The retraces a second the game paces itself by (the console's 60 where 0).
  uint32_t retrace_rate = 0;
};

// Runs the benchmarks (already registered) on a thread of their own beside the road's
// game, from its entry, in a scratch folder; ends the process once they have run.
[[noreturn]] void run_benchmarks_beside_the_game(const RoadGame& game);

}  // namespace road_bench

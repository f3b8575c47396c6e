#pragma once

// What the road's benchmarks share: the road's cartridge started from the game's entry
// on the real runtime, OS services, scheduler and RSP task path, drawn by the renderer
// on lavapipe into an offscreen swap chain of 640 x 480 with the road's uber pipelines;
// the controller's way from the intro to the room (Start skips the intro and leaves the
// title, the road's presses play the file select's menu to a new file); the game's frame
// steps counted; the pace of the game and the busy processes beside it; and the
// processor time of the process's threads by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "recomp/context.h"
#include "zuvududezi/renderer_context.h"

namespace benchmark {
class State;
}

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

// Counts the game's frame steps. Called from the game's init, after the replacements of
// the step that are to run inside each counted one (the save-state hook's).
void count_frame_steps();
uint64_t frame_steps();
// Waits until `done` holds after a frame step, or until a deadline only a hang reaches
// (false then). `done` runs with the steps' lock held: it reads frame_steps() and guest
// memory, and takes no lock of its own.
bool wait_for_steps(const std::function<bool()>& done);
// Waits until `at_stop` holds of guest memory after a frame step, then for `settle_steps`
// steps more, and checks that it still holds; `at_stop` runs as wait_for_steps's `done`
// does. Else the benchmark's run is skipped with the error that the road did not reach
// the stop `name` or did not stay there, and false.
bool reach_and_stand(benchmark::State& state, const char* name, uint64_t settle_steps,
                     const std::function<bool(uint8_t* rdram)>& at_stop);

// The game's pace and the machine's load: with `console_pace` the game paces itself by
// the console's own retraces, as a player's game does (30 steps a second in the room);
// else by sixteen times as many, the road tests' pace, so that it steps as fast as its
// frames are made and drawn. `busy_loops` processes spin beside it on the processors it
// may run on, at its own priority, for as long as it runs.
struct Pace {
  bool console_pace = false;
  long busy_loops = 0;
};
// Initialises the benchmark library with the arguments, and takes --console_pace and
// --busy_loops=N out of what it leaves; false, with the reason on standard error, for a
// count that is no number from 0 to 1024 or an argument neither knows.
bool initialize_with_pace(int& argc, char** argv, Pace& pace);
// Names the pace and the loops in the benchmarks' context and starts the loops (before
// the game's threads); the retrace rate for RoadGame.
uint32_t start_pace(const Pace& pace);

// The renderer of the benchmarks' road, on the runtime's window; guest_memory() gives
// `rdram` from then on (null before).
std::unique_ptr<zuvududezi::renderer::RendererContext> road_renderer(uint8_t* rdram,
                                                                    const zuvududezi::WindowHandle& window);
uint8_t* guest_memory();
// A RoadGame's renderer factory that takes the road's renderer as it is.
void create_road_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                          const zuvududezi::WindowHandle* window, bool developer_mode);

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

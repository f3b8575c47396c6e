#pragma once

// One run of the game's road in this process: the game's own code from its entry on the
// road's cartridge, on the real runtime, OS services, scheduler and RSP task path, drawn
// by the real renderer on lavapipe into an offscreen swap chain and heard through the
// program's audio output, its controller the road's pad. Every state function of the
// game-mode table goes through the run on its way in, so that a stop holds it and a
// report names the last one entered; the frame's updates beside the state's step (the
// scripts and the action command's) wait while a stop that asks for it holds.
//
// The runtime's hooks reach the run through `RoadRun::current()`: one run to a process,
// made in a road test's child.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "guest/section_binding.h"
#include "heard_audio.h"
#include "platform/testing/temp_folder.h"
#include "recomp/context.h"
#include "road_black_pictures.h"
#include "road_pad.h"
#include "road_pictures.h"
#include "road_stops.h"
#include "road_watch.h"

namespace game::road_test {

class RoadRun {
 public:
  RoadRun();
  ~RoadRun();
  RoadRun(const RoadRun&) = delete;
  RoadRun& operator=(const RoadRun&) = delete;
  static RoadRun& current();

  // Starts the runtime on the road's cartridge (its configuration in `folder`) and runs
  // `drive` on a thread of its own; the game quits once it returns. Returns once the
  // runtime has ended.
  void run(const platform::testing::TempFolder& folder, const std::function<void()>& drive);

  // Guest memory, once the renderer exists (null before).
  uint8_t* rdram() const { return rdram_.load(); }
  // Where the road is, in words (road_where.h).
  std::string where();
  // A line of the road's timeline: how long after the run's start it was written.
  void tell(const std::string& text);
  // Tells of every change of the game state, so that the output shows where the road was
  // when the process ended on a guest fault.
  void report_state_change();
  // The run's scratch folder, the test's own.
  const std::filesystem::path& folder() const { return folder_; }
  // What the cartridge's catalogues bound at start-up.
  const std::vector<guest::SectionBinding>& bindings() const { return bindings_; }

  // Whether the game's frames take the program's save states (its hook before the frame's
  // step, and the OS services' checks): set before the run.
  bool save_states = false;

  RoadPad pad;
  Pictures pictures;
  BlackPictures black_pictures;
  frontend::testing::HeardAudio heard;
  StopHold hold;
  RoadWatch watch;

  // The runtime's hooks.
  void renderer_made(uint8_t* rdram) { rdram_ = rdram; }
  void state_function_entered(size_t index, uint8_t* rdram, recomp_context* ctx);
  bool frame_updates_wait() const { return hold.updates_held(); }
  void bind(std::vector<guest::SectionBinding> bindings) { bindings_ = std::move(bindings); }

 private:
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::atomic<uint8_t*> rdram_{nullptr};
  std::atomic<guest::addr_t> last_state_function_{0};
  guest::addr_t reported_step_ = 0;
  std::vector<guest::SectionBinding> bindings_;
  std::filesystem::path folder_;
};

}  // namespace game::road_test

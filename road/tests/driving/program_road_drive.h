#pragma once

// The program built for the tests taken along the road's stops from outside, as the
// window tests that drive it there do: the screen read from the server's memory (its
// frame-buffer file) until it shows a stop, each stop's press held until it shows the
// next, the game's steps read from the program's frame views, and the screen a failed
// wait saw kept as a PNG file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game_picture.h"
#include "program_screen.h"
#include "program_stops.h"
#include "window_tools.h"

namespace frontend::testing::program_road {

class RoadDrive {
 public:
  // What the drive reads, held by the test, which may change them between the sessions
  // of the program it starts: the program's frame-views file, the server's frame-buffer
  // file, where the game's picture lies and the program (none between sessions); and
  // the folder where a failed wait keeps the screen.
  RoadDrive(const fs::path& views, const fs::path& screen_file, const Picture& picture,
            const std::unique_ptr<ChildProcess>& program, const fs::path& kept)
      : views_(views), screen_file_(screen_file), picture_(picture), program_(program), kept_(kept) {}

  // The game's steps so far, as its frame view shows them; 0 before it shows one.
  uint64_t steps() const;
  ScreenImage screen() const { return read_screen(screen_file_); }
  // The screen as it is now, kept as `name`.png beside the test's files and under
  // VELT_SCREENSHOT_DIR when it is set: the picture a failed wait saw last.
  void keep_screen(const std::string& name) const;

  // Until the screen shows the stop; what it showed last when it never did.
  std::string wait_for(const Stop& stop) const;
  // The stop's press until the screen shows `next`: a press goes down, is held until the
  // screen shows `next` or the game has taken kStepsPerPress steps, and goes up. A menu
  // that opens takes no input until its windows are at rest, so a press may come too
  // soon; kPresses of them never do.
  std::string press_into(const Stop& from, const Stop& next) const;
  // The road's stops from `from` to `to`, each press once its stop is shown.
  std::string follow_road(const std::string& from, const std::string& to) const;

 private:
  bool ended() const { return program_ == nullptr || program_->ended(); }

  const fs::path& views_;
  const fs::path& screen_file_;
  const Picture& picture_;
  const std::unique_ptr<ChildProcess>& program_;
  const fs::path& kept_;
};

}  // namespace frontend::testing::program_road

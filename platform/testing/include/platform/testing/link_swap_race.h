#pragma once

// A race for a writer that must keep beneath a pack's folder. Beneath `root` stands the
// file the writer writes, `models/unassigned/x.png`, and beside the folder and the file
// stand links out of the root: `models/away` to `outside`, and `models/unassigned/x-away`
// to `outside/victim.png`. While the race runs, a thread exchanges, again and again, the
// folder with its link and the file with its link, and a kernel watch on `outside` takes
// note of any change there. `pause()` holds the swaps, with the folder and the file back in
// their places, until `resume()`: a write then has nothing racing it. `untouched_outside()`
// ends the race, puts the folder and the file back in their places and says whether the
// outside stayed as it was.

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform::testing {

class LinkSwapRace {
 public:
  static constexpr const char* kWrittenFile = "models/unassigned/x.png";

  LinkSwapRace(const std::filesystem::path& root, const std::filesystem::path& outside)
      : root_(root), outside_(outside) {
    namespace fs = std::filesystem;
    if (outside.parent_path() != root.parent_path())
      throw std::invalid_argument("the root and the outside folder must stand side by side");
    fs::create_directories(root / "models" / "unassigned");
    fs::create_directories(outside);
    std::ofstream(root / kWrittenFile) << "first";
    std::ofstream(outside / "victim.png") << kVictimText;
    fs::create_directory_symlink("../../" + outside.filename().string(), root / "models" / "away");
    fs::create_symlink("../../../" + outside.filename().string() + "/victim.png",
                       root / "models" / "unassigned" / "x-away");
    models_ = ::open((root / "models").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    images_ = ::open((root / "models" / "unassigned").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (models_ < 0 || images_ < 0 || watch_ < 0 ||
        inotify_add_watch(watch_, outside.c_str(),
                          IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE |
                              IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
      close_all();
      throw std::runtime_error("the race's folders cannot be opened or watched");
    }
    swapper_ = std::thread([this] {
      for (uint32_t swap = 0; racing_.load(); ++swap) {
        if (pausing_.load()) {
          put_back();
          std::unique_lock lock(mutex_);
          paused_ = true;
          changed_.notify_all();
          changed_.wait(lock, [this] { return !pausing_.load() || !racing_.load(); });
          paused_ = false;
          continue;
        }
        if (swap % 2 == 0)
          renameat2(models_, "unassigned", models_, "away", RENAME_EXCHANGE);
        else
          renameat2(images_, "x.png", images_, "x-away", RENAME_EXCHANGE);
      }
    });
  }
  LinkSwapRace(const LinkSwapRace&) = delete;
  LinkSwapRace& operator=(const LinkSwapRace&) = delete;
  ~LinkSwapRace() {
    stop();
    close_all();
  }

  // Returns once the swaps are held and the folder and the file stand in their places.
  void pause() {
    std::unique_lock lock(mutex_);
    pausing_.store(true);
    changed_.wait(lock, [this] { return paused_; });
  }
  // Lets the swaps go on.
  void resume() {
    std::unique_lock lock(mutex_);
    pausing_.store(false);
    changed_.notify_all();
  }

  // Ends the race and puts the folder and the file back in their places; true when the
  // watch saw no change outside, the victim keeps its text and nothing was added there.
  bool untouched_outside() {
    namespace fs = std::filesystem;
    stop();
    char events[4096];
    const bool no_change = ::read(watch_, events, sizeof events) < 0;
    put_back();
    std::ifstream victim(outside_ / "victim.png", std::ios::binary);
    std::stringstream text;
    text << victim.rdbuf();
    return no_change && text.str() == kVictimText &&
           std::distance(fs::directory_iterator(outside_), fs::directory_iterator()) == 1;
  }

 private:
  static constexpr const char* kVictimText = "keep";

  // The folder and the file back in their places, where a swap left their links.
  void put_back() {
    namespace fs = std::filesystem;
    if (fs::is_symlink(root_ / "models" / "unassigned"))
      renameat2(models_, "unassigned", models_, "away", RENAME_EXCHANGE);
    if (fs::is_symlink(root_ / kWrittenFile))
      renameat2(images_, "x.png", images_, "x-away", RENAME_EXCHANGE);
  }
  void stop() {
    {
      std::unique_lock lock(mutex_);
      racing_.store(false);
      changed_.notify_all();
    }
    if (swapper_.joinable())
      swapper_.join();
  }
  void close_all() {
    for (int* descriptor : {&models_, &images_, &watch_}) {
      if (*descriptor >= 0)
        ::close(*descriptor);
      *descriptor = -1;
    }
  }

  std::filesystem::path root_, outside_;
  int models_ = -1, images_ = -1, watch_ = -1;
  std::atomic<bool> racing_{true};
  std::atomic<bool> pausing_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool paused_ = false;  // the swapper is held (under mutex_)
  std::thread swapper_;
};

}  // namespace platform::testing

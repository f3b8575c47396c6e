#pragma once

// A scene of a process-exit test: a child sets up the threads its row asks for, and one
// of them calls exit while the others work (the exit's tail, exit_tail.h, holds the exit
// until they have stepped past the destroyed statics). The test checks that the child
// ended by that exit, with the row's status. A file of such rows derives its row from
// ExitRow with what picks its scene, and names its cases after the rows:
//   struct Row : platform::testing::ExitRow {
//     Caller caller;
//   };
//   constexpr Row kRows[] = {{{"MainThreadWhileTheWriterWrites", 51}, Caller::kMain}};
//   ...
//   INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitFromAnyThread, ::testing::ValuesIn(kRows),
//                            platform::testing::ExitRowName());

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"

namespace platform::testing {

// How a scene ends that never came to its exit: what its row needs was not set up.
inline constexpr int kSceneNotSet = 2;
[[noreturn]] inline void scene_never_set() { std::_Exit(kSceneNotSet); }

// Where a thread of the scene waits once it has nothing more to do: the process ends
// meanwhile, by the exit another thread calls.
[[noreturn]] inline void park_until_the_exit() {
  for (;;)
    std::this_thread::sleep_for(std::chrono::hours(1));
}

// Runs `scene` in a child and checks that it ended by its own exit with `status`, not
// hung nor by a signal; a scene that never came to its exit fails the test fatally,
// saying `never_set` (what it waited for in vain) and what the child wrote to standard
// error. The child's limit lies past the deadline of the scene's own waits, so that a
// wait in vain says so before the child is taken for hung. Returns how the child ended,
// for the checks a test has beyond these (under ASSERT_NO_FATAL_FAILURE).
inline ChildResult run_exit_scene(const std::function<void()>& scene, int status, std::string_view never_set) {
  const ChildResult child = run_in_child(scene, kHangDeadline + std::chrono::seconds(30));
  [&] {
    ASSERT_NE(child.exit_code, kSceneNotSet) << never_set << "\n" << child.err;
    expect_ended_with(child, status);
  }();
  return child;
}

// What every row of a process-exit test has: its name, which names its test case (and
// so stays the same from build to build), and the status its exit ends the process with,
// a status of its own so that an end by another path shows.
struct ExitRow {
  const char* name;
  int status;
};

// GoogleTest prints a row, a file's own derived one too, by its name.
inline std::ostream& operator<<(std::ostream& os, const ExitRow& row) { return os << row.name; }

// Names each case of INSTANTIATE_TEST_SUITE_P after its row.
struct ExitRowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace platform::testing

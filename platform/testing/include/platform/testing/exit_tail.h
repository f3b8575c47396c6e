#pragma once

// The last of a test program's statics to go when its process exits. A scenario in a
// child that calls exit arms it with what must still happen once every other static of
// the program has been destroyed (the threads the exit leaves running taking another
// step of their work), so that a thread that goes on with a destroyed static does so
// while the process still runs, not by chance in the moment before it ends. A test file
// that uses it defines its own instance at namespace scope with the lowest priority a
// program may give, which makes it before every other static and so destroys it after
// all of them (several files of one program may each have one: a scenario arms its
// file's, and the others do nothing):
//   platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

#include <unistd.h>

#include <cstdio>

#include "platform/testing/eventually.h"

namespace platform::testing {

class ExitTail {
 public:
  void arm(void (*after_the_statics)()) { after_the_statics_ = after_the_statics; }
  ~ExitTail() {
    if (after_the_statics_ != nullptr)
      after_the_statics_();
  }

 private:
  void (*after_the_statics_)() = nullptr;
};

// What an armed routine holds the exit for: until `done` holds. When a hang's deadline
// passes first, the process ends there with kStoodStill, saying so.
inline constexpr int kStoodStill = 99;
template <typename Done>
void hold_the_exit_until(Done done) {
  if (eventually(done))
    return;
  std::fputs("a thread stood still at the exit\n", stderr);
  _exit(kStoodStill);
}

}  // namespace platform::testing

// A fuzz target for the run loop's own tests: an input that starts with 'L' computes
// for good, one that starts with 'S' waits two seconds without computing, any other
// returns at once.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 'L') {
    volatile uint64_t turns = 0;
    for (;;)
      turns = turns + 1;
  }
  if (size > 0 && data[0] == 'S')
    std::this_thread::sleep_for(std::chrono::seconds(2));
  return 0;
}

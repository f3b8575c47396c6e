#pragma once

// Executable memory for compiled RSP code: one reserved address range handed out in
// whole pages. Code pages become execute-only once written. When the range is full the
// owner drops all compiled code and calls reset(), so the range is reused from its start.

#include <cstddef>
#include <cstdint>

namespace rsp {

class RspCodeAllocator {
 public:
  // Reserves `range_size` bytes (rounded up to whole pages) without committing them;
  // a failed reservation ends the process.
  explicit RspCodeAllocator(size_t range_size);
  ~RspCodeAllocator();
  RspCodeAllocator(const RspCodeAllocator&) = delete;
  RspCodeAllocator& operator=(const RspCodeAllocator&) = delete;

  // Writable pages for `bytes` bytes, or null when the range has no room left.
  uint8_t* allocate(size_t bytes);
  // Makes the pages of a written allocation execute-only; a failure ends the process.
  void make_executable(uint8_t* code, size_t bytes);
  // Forgets every allocation; the caller must no longer run any code from the range.
  void reset();

  size_t used() const { return used_; }
  size_t capacity() const { return size_; }

 private:
  uint8_t* base_ = nullptr;
  size_t size_ = 0;
  size_t used_ = 0;
};

}  // namespace rsp

/*
 * Hands out page-rounded pieces of one address range that is reserved up front, in rising order. A
 * piece starts writable, becomes execute-only through make_executable once its code is written,
 * and is given up only by reset, which withdraws the whole used part at once, so pointers from
 * before a reset must not be used again.
 */
#include "rsp/code_allocator.h"

#include <cstdio>
#include <sys/mman.h>

#include "platform/fatal_exit.h"

namespace rsp {

namespace {

constexpr size_t kPage = 4096;
size_t round_to_page(size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "[rsp] %s\n", what);
  platform::fatal_exit(1);
}

}  // namespace

RspCodeAllocator::RspCodeAllocator(size_t range_size) : size_(round_to_page(range_size)) {
  void* range = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED)
    fail("Could not reserve memory for compiled RSP code.");
  base_ = static_cast<uint8_t*>(range);
}

RspCodeAllocator::~RspCodeAllocator() {
  if (base_ != nullptr)
    munmap(base_, size_);
}

uint8_t* RspCodeAllocator::allocate(size_t bytes) {
  const size_t request = round_to_page(bytes);
  // Subtracting keeps the test free of overflow, and a refused request leaves used_ unchanged.
  if (request > size_ - used_)
    return nullptr;
  uint8_t* pages = base_ + used_;
  if (mprotect(pages, request, PROT_READ | PROT_WRITE) != 0)
    return nullptr;
  used_ += request;
  return pages;
}

void RspCodeAllocator::make_executable(uint8_t* code, size_t bytes) {
  if (mprotect(code, round_to_page(bytes), PROT_EXEC) != 0)
    fail("Could not make compiled RSP code executable.");
}

void RspCodeAllocator::reset() {
  if (used_ != 0 && mprotect(base_, used_, PROT_NONE) != 0)
    fail("Could not release compiled RSP code.");
  used_ = 0;
}

}  // namespace rsp

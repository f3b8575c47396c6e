/*
 * Places assembled code in mapped memory, either as a block with its own pages or as a run of
 * pages in a shared arena. Both paths lay out the assembly, copy it while the pages are writable,
 * and then make the code executable. A block keeps its slot pages writable afterwards; the arena
 * turns the whole allocation read-execute.
 */
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <utility>

#include "platform/codegen.h"
#include "platform/fatal_exit.h"

namespace platform::codegen {

namespace {

constexpr size_t kPage = 4096;
// Works because kPage is a power of two: 1 gives 4096, 4096 stays, 4097 gives 8192.
size_t round_to_page(size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "[codegen] %s\n", what);
  platform::fatal_exit(1);
}

}  // namespace

CodeBlock CodeBlock::place(Assembly& assembly) {
  const size_t size = assembly.layout();
  if (size == 0)
    return {};
  const size_t mapped = round_to_page(size);
  void* pages = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED)
    return {};
  // The block owns the mapping from here on, so the failure return below unmaps it through the
  // destructor.
  CodeBlock block;
  block.memory_ = static_cast<uint8_t*>(pages);
  block.size_ = size;
  block.mapped_ = mapped;
  block.data_offset_ = assembly.data_offset();
  // With 100 bytes of code and one slot, data starts at 4096 and the size is 4104: the first page
  // becomes read-execute and the second stays writable.
  const size_t code_pages = round_to_page(block.data_offset_);
  if (!assembly.copy_to(block.memory_, size) || mprotect(block.memory_, code_pages, PROT_READ | PROT_EXEC) != 0)
    return {};
  return block;
}

CodeBlock::~CodeBlock() { release(); }

// The source is left empty, so the mapping is unmapped once.
CodeBlock::CodeBlock(CodeBlock&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)),
      data_offset_(std::exchange(other.data_offset_, 0)) {}

CodeBlock& CodeBlock::operator=(CodeBlock&& other) noexcept {
  if (this != &other) {
    release();
    memory_ = std::exchange(other.memory_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
    data_offset_ = std::exchange(other.data_offset_, 0);
  }
  return *this;
}

void CodeBlock::release() {
  if (memory_ != nullptr)
    munmap(memory_, mapped_);
  memory_ = nullptr;
  size_ = mapped_ = data_offset_ = 0;
}

// Slots live on the data pages, which stay writable: rewriting one is a plain store.
void CodeBlock::set_slot(uint64_t slot_offset, uint64_t target) {
  if (memory_ != nullptr && slot_offset >= data_offset_ && slot_offset + 8 <= size_)
    std::memcpy(memory_ + slot_offset, &target, 8);
}

// Returns 0 for an empty block or an offset outside the slot data.
uint64_t CodeBlock::slot(uint64_t slot_offset) const {
  uint64_t target = 0;
  if (memory_ != nullptr && slot_offset >= data_offset_ && slot_offset + 8 <= size_)
    std::memcpy(&target, memory_ + slot_offset, 8);
  return target;
}

ExecutableArena::ExecutableArena(size_t range_size) : size_(round_to_page(range_size)) {
  void* range = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED)
    fail("Could not reserve memory for compiled code.");
  base_ = static_cast<uint8_t*>(range);
}

ExecutableArena::~ExecutableArena() {
  if (base_ != nullptr)
    munmap(base_, size_);
}

uint8_t* ExecutableArena::allocate(size_t bytes) {
  const size_t request = round_to_page(bytes);
  // Comparing with the remaining room avoids adding to used_, which could overflow.
  if (request > size_ - used_)
    return nullptr;
  uint8_t* pages = base_ + used_;
  if (mprotect(pages, request, PROT_READ | PROT_WRITE) != 0)
    return nullptr;
  used_ += request;
  return pages;
}

// Takes the pointer and byte count given to allocate, so that rounding covers the same pages.
void ExecutableArena::make_executable(uint8_t* code, size_t bytes) {
  if (mprotect(code, round_to_page(bytes), PROT_READ | PROT_EXEC) != 0)
    fail("Could not make compiled code executable.");
}

void ExecutableArena::reset() {
  // Removing access makes a leftover jump into the range fault instead of running old code. The
  // reservation itself stays for reuse.
  if (used_ != 0 && mprotect(base_, used_, PROT_NONE) != 0)
    fail("Could not release compiled code.");
  used_ = 0;
}

uint8_t* ExecutableArena::place(Assembly& assembly, size_t& size) {
  size = assembly.layout();
  if (size == 0)
    return nullptr;
  uint8_t* memory = allocate(size);
  if (memory == nullptr)
    return nullptr;
  if (!assembly.copy_to(memory, size))
    return nullptr;
  make_executable(memory, size);
  return memory;
}

}  // namespace platform::codegen

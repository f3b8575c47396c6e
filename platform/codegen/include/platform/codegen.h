#pragma once

// The program's one code-generator layer: host x86-64 code assembled with asmjit, laid
// out, and placed into executable memory. Callers choose instructions through the
// assembler itself; this layer owns what every code generator needs around it: an
// assembly that records emission errors instead of stopping, calls and jumps to host
// functions, call sites whose target can be rewritten after the code is placed, and
// executable memory (one block per piece of code, or an arena that hands out pages).

#include <asmjit/x86.h>

#include <cstddef>
#include <cstdint>

namespace platform::codegen {

namespace x86 = asmjit::x86;

// An 8-byte target slot of a rewritable call, named by its label.
struct CallSlot {
  asmjit::Label label;
};

// One piece of code under assembly. Emission errors are recorded (`failed`) and the
// assembly carries on; such an assembly never lays out.
class Assembly {
 public:
  Assembly();
  ~Assembly();
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  x86::Assembler& as() { return assembler_; }
  asmjit::Label new_label() { return assembler_.newLabel(); }
  // Binds `label` here; binding a label twice is an emission error.
  void bind(const asmjit::Label& label) { assembler_.bind(label); }
  bool is_bound(const asmjit::Label& label) const { return code_.isLabelBound(label); }
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }

  // Calls or jumps to a host address through `scratch` (any address, no range limit).
  void call_host(const void* function, const x86::Gp& scratch = x86::rax);
  void jump_host(const void* target, const x86::Gp& scratch = x86::rax);
  // A call through a slot in the code's data page; the slot holds `initial` until it
  // is rewritten (CodeBlock::set_slot).
  CallSlot call_through_slot(uint64_t initial);

  // Lays the code out (its labels get their offsets) and returns its size in bytes,
  // or 0 when emission failed or the layout does not resolve.
  size_t layout();
  // After layout: relocates the code for `memory` and copies it there (`size` bytes,
  // the size layout returned). False when the code cannot be placed there.
  bool copy_to(uint8_t* memory, size_t size);
  // After layout: the offset of a bound label from the code's start.
  uint64_t label_offset(const asmjit::Label& label) const { return code_.labelOffsetFromBase(label); }
  // After layout: where the data page starts (the code's size when there is none).
  size_t data_offset() const;

 private:
  class ErrorRecorder : public asmjit::ErrorHandler {
   public:
    explicit ErrorRecorder(bool& failed) : failed_(failed) {}
    void handleError(asmjit::Error, const char*, asmjit::BaseEmitter*) override { failed_ = true; }

   private:
    bool& failed_;
  };

  bool failed_ = false;
  bool laid_out_ = false;
  ErrorRecorder recorder_{failed_};
  asmjit::CodeHolder code_;
  x86::Assembler assembler_;
  asmjit::Section* data_ = nullptr;
};

// Host code placed on pages of its own: the code read-execute, the data page (call
// slots) read-write. Owned; released with the block.
class CodeBlock {
 public:
  CodeBlock() = default;
  // Lays `assembly` out and places it; an empty block when that fails.
  static CodeBlock place(Assembly& assembly);
  ~CodeBlock();
  CodeBlock(CodeBlock&& other) noexcept;
  CodeBlock& operator=(CodeBlock&& other) noexcept;
  CodeBlock(const CodeBlock&) = delete;
  CodeBlock& operator=(const CodeBlock&) = delete;

  explicit operator bool() const { return memory_ != nullptr; }
  const uint8_t* code() const { return memory_; }
  size_t size() const { return size_; }
  // Offsets come from the assembly the block was placed from (label_offset).
  const void* at(uint64_t offset) const { return memory_ + offset; }
  // Rewrites the target of the call whose slot sits at `slot_offset`.
  void set_slot(uint64_t slot_offset, uint64_t target);
  uint64_t slot(uint64_t slot_offset) const;

 private:
  void release();

  uint8_t* memory_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;
  size_t data_offset_ = 0;
};

// Executable memory handed out from one reserved range in whole pages. Pages become
// executable once written; when the range is full its owner drops every piece of
// code placed in it and calls reset(), so the range is used again from its start.
class ExecutableArena {
 public:
  // Reserves `range_size` bytes (rounded up to whole pages) without committing them;
  // a failed reservation ends the process.
  explicit ExecutableArena(size_t range_size);
  ~ExecutableArena();
  ExecutableArena(const ExecutableArena&) = delete;
  ExecutableArena& operator=(const ExecutableArena&) = delete;

  // Writable pages for `bytes` bytes, or null when the range has no room left.
  uint8_t* allocate(size_t bytes);
  // Makes the pages of a written allocation executable; a failure ends the process.
  void make_executable(uint8_t* code, size_t bytes);
  // Forgets every allocation; the caller must no longer run any code from the range.
  void reset();
  // Lays `assembly` out and places it in the arena; null when it does not fit or
  // cannot be laid out. `size` receives the code's size.
  uint8_t* place(Assembly& assembly, size_t& size);

  size_t used() const { return used_; }
  size_t capacity() const { return size_; }

 private:
  uint8_t* base_ = nullptr;
  size_t size_ = 0;
  size_t used_ = 0;
};

}  // namespace platform::codegen

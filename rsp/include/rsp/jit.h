#pragma once

// The RSP code generator and block cache: IMEM is cut into blocks that are compiled to
// host code on first dispatch, keyed by their start and a hash of their words, and
// found again through a table of block starts. Control passes from block to block
// inside compiled code and returns to the host only with an exit code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/codegen.h"
#include "rsp/core.h"

namespace rsp {

inline constexpr size_t kRspCodeRange = size_t{1} << 30;

// Hash of the n words of IMEM from word index s.
uint64_t rsp_block_hash(const uint8_t* imem, uint32_t s, uint32_t n);
// The word index after the last word of the block that starts at word s.
uint32_t rsp_find_block_end(const uint8_t* imem, uint32_t s, uint32_t bound);
// The bound of a block starting at byte address pc: the end of the 64-word chunk after
// its own, at most the end of IMEM.
uint32_t rsp_block_bound(uint32_t pc);

// Test aid: blocks compiled from now on emit the inline vector code in its SSE2 forms
// only (false) or in its AVX forms where the processor has them (true, the default).
void rsp_use_avx_vector_forms(bool use);

// Called by the dispatch point of the entry code.
const void* rsp_lookup_block(RspCpuState* state, uint32_t pc);

class RspJit {
 public:
  explicit RspJit(RspCpu& cpu, size_t code_range = kRspCodeRange);
  ~RspJit();
  RspJit(const RspJit&) = delete;
  RspJit& operator=(const RspJit&) = delete;

  RspExit enter(RspCpuState& state);
  const void* lookup_block(RspCpuState& state, uint32_t pc);
  // Clears the 64 block-table entries of 256-byte chunk k; the block maps keep their code.
  void drop_chunk(uint32_t chunk);

  uint32_t compiled_blocks() const { return compiled_; }
  uint32_t flushes() const { return flushes_; }
  const void* table_entry(uint32_t index) const { return table_[index & 1023]; }
  // Test aid: replaces the code range (drops every compiled block).
  void set_code_range(size_t bytes);

 private:
  void generate_entry();
  const void* compile_block(uint32_t s, uint32_t n);
  void flush();

  RspCpu& cpu_;
  std::array<const void*, 1024> table_{};
  std::array<std::unordered_map<uint64_t, const void*>, 1024> maps_;
  std::unique_ptr<platform::codegen::ExecutableArena> code_;
  platform::codegen::ExecutableArena entry_memory_;
  uint32_t (*entry_)(RspCpuState*) = nullptr;
  const void* dispatch_ = nullptr;  // inside the entry code: next pc in eax
  const void* exit_ = nullptr;      // inside the entry code: next pc in eax, exit code in edx
  uint32_t compiled_ = 0;
  uint32_t flushes_ = 0;
};

}  // namespace rsp

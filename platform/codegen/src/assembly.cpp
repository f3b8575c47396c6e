/*
 * Emits host code into a text section and, on demand, a data section for call slots, then fixes it
 * to an address. Emission comes first, layout assigns section offsets and resolves links, and
 * copy_to relocates for the destination. A failure recorded in emission or layout blocks both
 * later steps.
 */
#include <cstring>

#include "platform/codegen.h"

namespace platform::codegen {

namespace {
constexpr uint32_t kPage = 4096;
}

Assembly::Assembly() {
  code_.init(asmjit::Environment::host());
  code_.setErrorHandler(&recorder_);
  code_.attach(&assembler_);
}

Assembly::~Assembly() = default;

void Assembly::call_host(const void* function, const x86::Gp& scratch) {
  assembler_.mov(scratch.r64(), reinterpret_cast<uint64_t>(function));
  assembler_.call(scratch.r64());
}

void Assembly::jump_host(const void* target, const x86::Gp& scratch) {
  assembler_.mov(scratch.r64(), reinterpret_cast<uint64_t>(target));
  assembler_.jmp(scratch.r64());
}

CallSlot Assembly::call_through_slot(uint64_t initial) {
  // The section is created by the first slot and shared by later ones. Page alignment lets its
  // pages be protected separately from the code.
  if (data_ == nullptr && code_.newSection(&data_, ".data", SIZE_MAX, asmjit::SectionFlags::kNone, kPage) != 0) {
    failed_ = true;
    return {};
  }
  CallSlot slot{assembler_.newLabel()};
  assembler_.call(x86::qword_ptr(slot.label));
  assembler_.section(data_);
  assembler_.bind(slot.label);
  assembler_.embedUInt64(initial);
  // Without this switch back, the caller's next instructions would land in the data section.
  assembler_.section(code_.textSection());
  return slot;
}

size_t Assembly::layout() {
  if (failed_)
    return 0;
  // Repeated calls skip the flattening and return the size again.
  if (!laid_out_) {
    if (code_.flatten() != asmjit::kErrorOk || code_.resolveUnresolvedLinks() != asmjit::kErrorOk ||
        code_.hasUnresolvedLinks()) {
      failed_ = true;
      return 0;
    }
    laid_out_ = true;
  }
  return code_.codeSize();
}

bool Assembly::copy_to(uint8_t* memory, size_t size) {
  if (!laid_out_ || failed_ || size < code_.codeSize())
    return false;
  if (code_.relocateToBase(reinterpret_cast<uint64_t>(memory)) != asmjit::kErrorOk)
    return false;
  return code_.copyFlattenedData(memory, size, asmjit::CopySectionFlags::kPadSectionBuffer) == asmjit::kErrorOk;
}

size_t Assembly::data_offset() const {
  return data_ != nullptr ? static_cast<size_t>(data_->offset()) : code_.codeSize();
}

}  // namespace platform::codegen

#pragma once

// The C back end: every generator operation as C text, one recompiled function after
// another, following the conventions of the program's recompiled code (RECOMP_FUNC
// functions of rdram and ctx, guest registers as fields of ctx, guest memory through
// accessor macros, calls through LOOKUP_FUNC, traps by the runtime's names). Whoever
// compiles the text supplies the macros and functions it names. Faults throw a
// std::runtime_error with their message.

#include <ostream>
#include <string>

#include "OrvRecomp/generator.h"

namespace OrvRecomp {

class CGenerator final : public Generator {
 public:
  explicit CGenerator(std::ostream& output) : output_(output) {}

  // Every operation of the generator interface.
  ORVRECOMP_GENERATOR_OPERATIONS(, override)

 private:
  std::ostream& output_;
};

// The text pieces of the back end, for its tests and for whoever writes C the same way.
std::string gpr_text(int reg);
std::string low32_fpr_text(int fpr);
std::string reloc_macro_text(const InstructionFields& fields);
std::string reloc_macro_text_s16(const InstructionFields& fields);
std::string operand_text(OperandSource source, ValueTransform transform, const InstructionFields& fields);
std::string combine_text(CombineKind kind, const ValueTransform (&transforms)[2], const OperandSource (&inputs)[2],
                         const InstructionFields& fields, const std::string& output_text);

}  // namespace OrvRecomp

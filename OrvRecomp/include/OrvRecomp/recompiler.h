#pragma once

// The function recompiler: one function of a mod's context into code-generator
// operations. It decodes the function's words, asks the analysis for its jump tables,
// places labels and walks the instructions in address order, translating each with its
// relocation, its delay slot and its calls. The same walk serves both back ends.
//
// Delay slots: every control transfer translates its delay slot in place before the
// transfer, and the walk meets the same instruction again afterwards. A branch-likely
// brackets the second copy with a goto to "skip_{n}" and that label, so the fall-through
// path skips it; a call jumps to "after_{n}" when it returns, a label the walk places
// behind the second copy; a plain branch runs its delay slot inside the taken block.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvRecomp/context.h"
#include "OrvRecomp/generator.h"

namespace OrvRecomp {

class LiveGenerator;

// Per section of the context, the targets of calls that no known function starts at.
using StaticFunctionLists = std::vector<std::vector<uint32_t>>;

// The label of a branch or jump-table target: "L_" and the address in eight hex digits.
std::string branch_label(uint32_t address);

// Runs the walk with any generator; the recompiler's own layout text goes to `output`.
// True when every instruction was translated and the function was ended.
bool translate_function(Generator& generator, const RecompilerContext& context, size_t function_index,
                        std::ostream& output, StaticFunctionLists& static_function_lists, bool mark_reference_relocs);

// The C text of one function, appended to `output` only when the function translated
// completely. The C back end's faults (a runtime error) also fail the function.
bool translate_function_text(const RecompilerContext& context, size_t function_index, std::ostream& output,
                             StaticFunctionLists& static_function_lists, bool mark_reference_relocs);

// One function into a caller's live generator (its text is thrown away).
bool translate_function_live(LiveGenerator& generator, const RecompilerContext& context, size_t function_index,
                             std::ostream& output, StaticFunctionLists& static_function_lists,
                             bool mark_reference_relocs);

// Switches off the decoder's pseudo forms beqz, bnez, move, not and bal, so that the
// instructions they stand for reach the operation tables; b and negu stay on. The
// runtime calls it once at start-up, before any mod is recompiled.
void disable_decoder_pseudos();

}  // namespace OrvRecomp

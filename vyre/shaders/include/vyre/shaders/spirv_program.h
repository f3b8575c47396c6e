#pragma once

// A SPIR-V module read once for specialisation: its instructions indexed, the results
// they define, the specialisation constants by SpecId, and a dependency graph between
// instructions with the order in which specialisation evaluates them. Only the subset
// of SPIR-V that the raster modules use is taken, and only modules without loops
// carried by phis (the graph must be acyclic).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vyre {

class SpirvProgram {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // The largest id bound taken: the SPIR-V limit on ids (ids are below 0x400000).
  static constexpr uint32_t kMaxBound = 0x400000u;
  static constexpr uint32_t kMaxVersion = 0x10600u;

  struct Instruction {
    uint32_t wordOffset = 0;
    int32_t firstEdge = -1;  // -1: no users
  };
  // An edge from A to B: B depends on A. A's edges form a list from its first edge.
  struct Edge {
    uint32_t target = 0;
    int32_t nextEdge = -1;
  };
  struct Specialization {
    uint32_t constantInstruction = kNone;
    uint32_t decorationInstruction = kNone;
  };
  // A block from its label to its terminator, with the blocks its merges and branches
  // name and the innermost region it lies in (kNone: none).
  struct Block {
    uint32_t first = 0, last = 0;
    uint32_t successorsStart = 0;  // into successors, up to the next block's
    uint32_t region = kNone;
  };
  // A successor that is no block (a label that starts none, or no label at all) is its
  // label id with this bit.
  static constexpr uint32_t kLabelSuccessor = 0x80000000u;
  // An instruction of `evaluated`, with what evaluating it reads: the value slots of its
  // id operands (slot k + 1 holds the result of evaluations[k]; slot 0 every result that
  // is never constant, whatever the key).
  struct Evaluation {
    uint32_t instruction = 0;
    uint16_t opcode = 0, operandCount = 0;
    uint32_t operandsStart = 0;  // into evaluationOperands
    // OpConstant and OpSpecConstant: the instruction of their type when it is a 32-bit
    // integer type, else kNone; an OpConstant's value word.
    uint32_t integerType = kNone, literal = 0;
    uint32_t phi = kNone;  // an OpPhi's index in `phis`
  };
  // The blocks a block dominates over the references between blocks (where no cycle of
  // them leads): once nothing names the block they go with it, as long as no reference
  // from them to a block outside was released. A block (the root) that dominates others,
  // all standing one after the other in the module, has a region: their instructions,
  // the successors they name outside it and their indices.
  struct Region {
    uint32_t first = 0, last = 0;
    uint32_t successorsStart = 0;  // into regionSuccessors, up to the next region's
    uint32_t root = 0, lowestBlock = 0, highestBlock = 0;
    uint32_t outer = kNone;  // the innermost region around it
  };
  // A phi's (value, parent) pair: the parent's label, the terminator of the block that
  // label starts (kNone when it starts none) and whether that terminator, as the module
  // has it, names the phi's own block.
  struct PhiParent {
    uint32_t label = 0, terminator = kNone;
    bool namesBlock = false;
  };

  // Reads a module of byteSize bytes (the words are not copied: they must outlive the
  // program). False, with the reason on standard error, when the module is rejected;
  // the program must then not be specialised.
  bool parse(const void* words, size_t byteSize);

  const uint32_t* words = nullptr;
  size_t wordCount = 0;
  std::vector<Instruction> instructions;
  std::vector<uint32_t> inDegrees;
  std::vector<uint32_t> useCounts;
  std::vector<uint32_t> order;
  // The instructions of `order` whose result specialisation may find constant (operations
  // it folds over such results, phis with such a value) and the branches they decide: the only ones it
  // evaluates, since every other result is never constant, whatever the key.
  std::vector<uint32_t> evaluated;
  std::vector<uint32_t> results;                // instruction defining each id below the bound, or kNone
  std::vector<Specialization> specializations;  // by SpecId
  std::vector<uint32_t> decorations;
  std::vector<uint32_t> phis;
  std::vector<Edge> edges;
  // The instructions defining each instruction's id operands, in the order of the
  // operands: those of instruction i from operandStart[i] to operandStart[i + 1].
  std::vector<uint32_t> operandStart;
  std::vector<uint32_t> operandDefinitions;
  uint32_t switchReplacement = kNone;  // an integer OpConstant's result id
  // The blocks (and one past the last, where the last one's lists end); each instruction's
  // block, kNone outside blocks.
  std::vector<Block> blocks;
  std::vector<uint32_t> blockOf;
  std::vector<uint32_t> successors;      // the blocks each block's merges and branches name, in their order
  std::vector<uint32_t> successorOf;     // by id below the bound: the successor a branch to it names
  std::vector<uint32_t> blockInDegrees;  // each block's label's in-degree
  std::vector<Evaluation> evaluations;   // one per instruction of `evaluated`
  std::vector<uint32_t> evaluationOperands;
  // The regions (and one past the last); a module whose branches do not all name blocks
  // has none.
  std::vector<Region> regions;
  std::vector<uint32_t> regionSuccessors;
  // The pairs of the phi phis[n], from phiParentStart[n] to phiParentStart[n + 1], and
  // the label of its block (kNone outside blocks).
  std::vector<uint32_t> phiParentStart;
  std::vector<uint32_t> phiLabels;
  std::vector<PhiParent> phiParents;
  std::vector<uint32_t> decorationTargets;  // the instruction each decoration names
  std::vector<uint32_t> debugInstructions;  // OpSource, OpName and OpMemberName
  // Per instruction, not 0 when no removal of other instructions can leave it without
  // uses: it has none, it is a function (one without callers keeps its body), or a use
  // of it is never released (a result type, a phi's parent, a branch's target, a
  // decoration outside the blocks); kAnchoredUser when it also has operands that are not
  // anchored.
  static constexpr uint8_t kAnchored = 1, kAnchoredUser = 2;
  std::vector<uint8_t> anchored;
  // The operands of each instruction whose definitions are not anchored, as in
  // operandStart and operandDefinitions.
  std::vector<uint32_t> unanchoredStart;
  std::vector<uint32_t> unanchoredOperands;

  uint32_t bound() const { return static_cast<uint32_t>(results.size()); }
  // The block whose label is the instruction, kNone when it starts none.
  uint32_t blockStartedBy(uint32_t instruction) const;
  const uint32_t* instructionWords(uint32_t index) const { return words + instructions[index].wordOffset; }

 private:
  void clear();
  bool readInstructions();
  bool buildGraph();
  // The steps of the graph: the instruction defining an id (kNone after printing why
  // there is none), an instruction's edges from its type, operands, targets and phi
  // parents, and a specialisation constant's SpecId.
  uint32_t definitionOf(uint32_t id, const char* invalidId) const;
  bool addInstructionEdges(uint32_t i);
  bool recordSpecialization(uint32_t i);
  bool sortInstructions();
  void selectEvaluated();
  void describeEvaluations();
  void indexBlocks();
  void anchorInstructions();
  void indexRegions();
  void describePhis();
  void addEdge(uint32_t from, uint32_t to);
};

}  // namespace Vyre

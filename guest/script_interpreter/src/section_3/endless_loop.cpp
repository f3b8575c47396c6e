#include "endless_loop.h"

#include "script_fatal.h"
#include "script_interpreter/opcodes.h"

namespace game {

namespace {

// Commands that always go straight on and move only within the blocks they open: labels,
// loops, conditional and select blocks, assignments, arithmetic, the word buffers, array
// attachments, bit operations and the no-ops. Everything else can end the step (a native,
// a wait, a spawn, a stop) or jump where a walk over the body cannot follow (a jump, a
// loop or select exit), so a body that holds one is never called endless.
bool goes_straight_on(uint32_t opcode) {
  switch (opcode) {
    case op::LABEL_MARK:
    case op::REPEAT:
    case op::REPEAT_END:
    case op::NO_OP_90:
    case op::MARK_WORD:
    case op::NO_OP_93:
      return true;
    default:
      return (opcode >= op::WHEN_EQUAL && opcode <= op::SELECT_END && opcode != op::SELECT_EXIT) ||
             (opcode >= op::ASSIGN && opcode <= op::BIT_OR_RAW && opcode != op::ALLOC_ARRAY);
  }
}

bool opens_block(uint32_t opcode) {
  return opcode == op::REPEAT || (opcode >= op::WHEN_EQUAL && opcode <= op::WHEN_NO_BIT) || opcode == op::SELECT ||
         opcode == op::SELECT_RAW;
}
bool closes_block(uint32_t opcode) {
  return opcode == op::REPEAT_END || opcode == op::WHEN_END || opcode == op::SELECT_END;
}
// Commands that belong to a block opened before them: at depth 0 the block is not the body's.
bool inside_block(uint32_t opcode) {
  return opcode == op::OTHERWISE || (opcode >= op::CHOICE_EQUAL && opcode <= op::CHOICE_IN_RANGE);
}

// Walks the body from `start` to the command that closes the loop, which `closes` names at
// depth 0. Answers the closing command's address when every command on the way goes
// straight on and stays in the body; 0 when some command may leave or give up the step.
template <class Closes>
guest::addr_t endless_body_end(guest::Rdram rdram, guest::addr_t start, const Closes& closes) {
  int32_t depth = 0;
  for (CommandWalk walk(rdram, start);;) {
    const uint32_t opcode = walk.opcode_word();
    if (depth == 0 && closes(walk))
      return walk.address();
    if (!goes_straight_on(opcode))
      return 0;
    if (opens_block(opcode)) {
      ++depth;
    } else if (closes_block(opcode)) {
      if (--depth < 0)
        return 0;
    } else if (depth == 0 && inside_block(opcode)) {
      return 0;
    }
    if (!walk.advance())
      return 0;
  }
}

bool within(guest::addr_t address, guest::addr_t from, guest::addr_t to) { return address >= from && address <= to; }

}  // namespace

bool in_endless_loop(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t at = script.currentCommand();
  // Open loops of count 0, innermost first: their body runs from the return point to
  // their closing command.
  for (int32_t level = script.loopLevel(); level >= 0 && level < ScriptInstance::kNestingLevels; --level) {
    if (script.loopCounts(level) != 0)
      continue;
    const guest::addr_t body = script.loopReturnPoints(level);
    const guest::addr_t end =
        endless_body_end(rdram, body, [](const CommandWalk& walk) { return walk.opcode_word() == op::REPEAT_END; });
    if (end != 0 && within(at, body - 12, end))
      return true;
  }
  // Labels whose body ends in an unconditional jump back to them.
  for (int i = 0; i < ScriptInstance::kLabels; ++i) {
    const uint8_t id = script.labelIds(i);
    if (id == 0xFF)
      continue;
    const guest::addr_t body = script.labelTargets(i);
    const int32_t label = static_cast<int8_t>(id);
    const guest::addr_t end = endless_body_end(rdram, body, [label](const CommandWalk& walk) {
      return walk.opcode_word() == op::GO_TO_LABEL && walk.count_word() != 0 && walk.first_argument() == label;
    });
    // The label command itself (opcode, count 1, id) is part of the loop.
    if (end != 0 && within(at, body - 12, end))
      return true;
  }
  return false;
}

}  // namespace game

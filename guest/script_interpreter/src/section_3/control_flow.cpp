// Opcodes 2 to 19: the end of a script, labels and jumps, loops, waits and conditional
// blocks, with the forward scanners that find where a skipped block ends.

#include "calls/script_interpreter.h"
#include "command_args.h"
#include "guest/resident_sections.h"
#include "script_fatal.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/opcodes.h"

namespace game {

namespace {

// Label values below this are guest addresses to jump to.
constexpr int32_t kLabelAddressMax = -270000000;  // exclusive
// Loop counts below this name the variable that holds the count.
constexpr int32_t kLoopCountVariableMax = -10000000;  // exclusive

struct BlockScan {
  uint32_t opens_from, opens_to;  // opcodes that open a nested block
  uint32_t closes;                // the opcode that closes one
  bool has_stop;                  // whether a further opcode ends the scan at depth 0:
  uint32_t stop;
};

// Walks from the command after the one in progress; answers the address after the
// command that ends the scan.
guest::addr_t scan_forward(guest::Rdram rdram, ScriptInstance script, const BlockScan& scan) {
  int32_t depth = 0;
  for (CommandWalk walk(rdram, script.nextCommand());;) {
    const uint32_t opcode = walk.opcode_word();
    if (opcode == op::CODE_END_MARK)
      stop_script_thread(rdram, "a block scanner reached the end marker", script);
    if (opcode >= scan.opens_from && opcode <= scan.opens_to) {
      ++depth;
    } else if (scan.has_stop && opcode == scan.stop && depth == 0) {
      return walk.following();
    } else if (opcode == scan.closes && --depth < 0) {
      return walk.following();
    }
    if (!walk.advance())
      stop_script_thread(rdram, "a block scanner found no end", script);
  }
}

int32_t open_loop_level(guest::Rdram rdram, ScriptInstance script) {
  const int32_t level = script.loopLevel();
  if (level < 0)
    stop_script_thread(rdram, "a loop command with no loop open", script);
  return level;
}

// The conditional commands: the block runs when the condition holds, else execution goes
// on in the else block or after the block's end.
template <class Test>
int32_t when(guest::Rdram rdram, ScriptInstance script, const Test& holds) {
  if (!holds())
    script.nextCommand() = call::evt_skip_if(rdram, script);
  return kScriptDoneGoOn;
}

template <class Compare>
int32_t when_compare(guest::Rdram rdram, ScriptInstance script, Compare compare) {
  return when(rdram, script, [&] {
    const int32_t a = int_arg(script, 0);
    return compare(a, int_arg(script, 1));
  });
}

int32_t pause_steps(ScriptInstance script) {
  const guest::Field<uint32_t> left = script.scratch(0);
  if (left == 0)
    return kScriptDoneGoOn;
  left -= 1;
  return left == 0 ? kScriptDone : kScriptBlocked;
}

}  // namespace

guest::addr_t evt_skip_if(guest::Rdram rdram, ScriptInstance script) {
  return scan_forward(rdram, script, {op::WHEN_EQUAL, op::WHEN_NO_BIT, op::WHEN_END, true, op::OTHERWISE});
}
GUEST_FUNCTION(guest::kSection3, 0x802C88FC, evt_skip_if)

guest::addr_t evt_skip_else(guest::Rdram rdram, ScriptInstance script) {
  return scan_forward(rdram, script, {op::WHEN_EQUAL, op::WHEN_NO_BIT, op::WHEN_END, false, 0});
}
GUEST_FUNCTION(guest::kSection3, 0x802C8978, evt_skip_else)

guest::addr_t evt_skip_past_repeat_end(guest::Rdram rdram, ScriptInstance script) {
  return scan_forward(rdram, script, {op::REPEAT, op::REPEAT, op::REPEAT_END, false, 0});
}
GUEST_FUNCTION(guest::kSection3, 0x802C8AE4, evt_skip_past_repeat_end)

guest::addr_t evt_find_label(guest::Rdram rdram, ScriptInstance script, int32_t label) {
  if (label < kLabelAddressMax)
    return static_cast<guest::addr_t>(label);
  for (int i = 0; i < ScriptInstance::kLabels; ++i) {
    if (static_cast<int8_t>(script.labelIds(i).get()) == label)
      return script.labelTargets(i);
  }
  stop_script_thread(rdram, "a jump to a label that is not in the label index", script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C8890, evt_find_label)

int32_t evt_handle_finish(guest::Rdram rdram, ScriptInstance script) {
  call::terminate_script(rdram, script);
  return kScriptEnded;
}
GUEST_FUNCTION(guest::kSection3, 0x802C4998, evt_handle_finish)

int32_t evt_handle_label_mark(guest::Rdram, ScriptInstance) { return kScriptDoneGoOn; }
GUEST_FUNCTION(guest::kSection3, 0x802C49B8, evt_handle_label_mark)

int32_t evt_handle_go_to_label(guest::Rdram rdram, ScriptInstance script) {
  script.nextCommand() = call::evt_find_label(rdram, script, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C49C0, evt_handle_go_to_label)

int32_t evt_handle_repeat(guest::Rdram rdram, ScriptInstance script) {
  const int32_t level = script.loopLevel() + 1;
  if (level >= ScriptInstance::kNestingLevels)
    stop_script_thread(rdram, "loops nested deeper than 8", script);
  script.loopLevel() = static_cast<int8_t>(level);
  script.loopReturnPoints(level) = script.argPointer() + 4;
  script.loopCounts(level) = raw_arg(script, 0);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C4A00, evt_handle_repeat)

// A count of 0 loops for good; a count that names a variable counts that variable down;
// any other count is counted down in the loop's own entry. The loop ends when the count
// reaches 0 this way, so a negative count never ends it.
int32_t evt_handle_repeat_end(guest::Rdram rdram, ScriptInstance script) {
  const int32_t level = open_loop_level(rdram, script);
  const int32_t count = script.loopCounts(level);
  if (count == 0) {
    script.nextCommand() = script.loopReturnPoints(level);
    return kScriptDoneGoOn;
  }
  int32_t remaining;
  if (count < kLoopCountVariableMax) {
    remaining = static_cast<int32_t>(static_cast<uint32_t>(call::evt_resolve_int(rdram, script, count)) - 1);
    call::evt_store_int(rdram, script, count, remaining);
  } else {
    remaining = count - 1;
    script.loopCounts(level) = remaining;
  }
  if (remaining == 0)
    script.loopLevel() = static_cast<int8_t>(level - 1);
  else
    script.nextCommand() = script.loopReturnPoints(level);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C4A48, evt_handle_repeat_end)

int32_t evt_handle_repeat_exit(guest::Rdram rdram, ScriptInstance script) {
  const int32_t level = open_loop_level(rdram, script);
  script.nextCommand() = call::evt_skip_past_repeat_end(rdram, script);
  script.loopLevel() = static_cast<int8_t>(level - 1);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C4B0C, evt_handle_repeat_exit)

// A wait of n steps ends its own command at the n-th step; a wait of 0 goes straight on.
int32_t evt_handle_pause_frames(guest::Rdram, ScriptInstance script) {
  if (script.callInProgress() == 0) {
    script.scratch(0) = static_cast<uint32_t>(int_arg(script, 0));
    script.callInProgress() = 1;
  }
  return pause_steps(script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C4B5C, evt_handle_pause_frames)

// Seconds count as 30 steps each, rounded half up from the single-precision product.
int32_t evt_handle_pause_seconds(guest::Rdram, ScriptInstance script) {
  if (script.callInProgress() == 0) {
    const float steps = float_arg(script, 0) * 30.0f;
    script.scratch(0) = static_cast<uint32_t>(guest::trunc_w(static_cast<double>(steps) + 0.5));
    script.callInProgress() = 1;
  }
  return pause_steps(script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C4BB8, evt_handle_pause_seconds)

int32_t evt_handle_when_equal(guest::Rdram rdram, ScriptInstance script) {
  return when_compare(rdram, script, [](int32_t a, int32_t b) { return a == b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4C40, evt_handle_when_equal)

int32_t evt_handle_when_not_equal(guest::Rdram rdram, ScriptInstance script) {
  return when_compare(rdram, script, [](int32_t a, int32_t b) { return a != b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4CA0, evt_handle_when_not_equal)

int32_t evt_handle_when_less(guest::Rdram rdram, ScriptInstance script) {
  return when_compare(rdram, script, [](int32_t a, int32_t b) { return a < b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4D00, evt_handle_when_less)

int32_t evt_handle_when_greater(guest::Rdram rdram, ScriptInstance script) {
  return when_compare(rdram, script, [](int32_t a, int32_t b) { return a > b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4D64, evt_handle_when_greater)

int32_t evt_handle_when_less_or_equal(guest::Rdram rdram, ScriptInstance script) {
  return when_compare(rdram, script, [](int32_t a, int32_t b) { return a <= b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4DC8, evt_handle_when_less_or_equal)

int32_t evt_handle_when_greater_or_equal(guest::Rdram rdram, ScriptInstance script) {
  return when_compare(rdram, script, [](int32_t a, int32_t b) { return a >= b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4E2C, evt_handle_when_greater_or_equal)

int32_t evt_handle_when_any_bit(guest::Rdram rdram, ScriptInstance script) {
  return when(rdram, script, [&] { return (int_arg(script, 0) & raw_arg(script, 1)) != 0; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4E90, evt_handle_when_any_bit)

int32_t evt_handle_when_no_bit(guest::Rdram rdram, ScriptInstance script) {
  return when(rdram, script, [&] { return (int_arg(script, 0) & raw_arg(script, 1)) == 0; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C4EE8, evt_handle_when_no_bit)

// Reached only by running off the end of a taken block: skips the else block.
int32_t evt_handle_otherwise(guest::Rdram rdram, ScriptInstance script) {
  script.nextCommand() = call::evt_skip_else(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C4F40, evt_handle_otherwise)

int32_t evt_handle_when_end(guest::Rdram, ScriptInstance) { return kScriptDoneGoOn; }
GUEST_FUNCTION(guest::kSection3, 0x802C4F6C, evt_handle_when_end)

}  // namespace game

// Opcodes 20 to 35: select blocks. One subject is compared with a series of choices and
// the body of the first choice that matches runs; no body falls through into the next.
// Each open level keeps its subject and a phase:
//    1  still looking for a matching choice
//    0  a choice has been taken: every further choice command leaves the block
//   -1  inside a choice group whose test has matched so far
//   -2  an and-test of the current choice group has failed

#include "calls/script_interpreter.h"
#include "command_args.h"
#include "guest/resident_sections.h"
#include "script_fatal.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/opcodes.h"

namespace game {

namespace {

constexpr int8_t kLooking = 1;
constexpr int8_t kTaken = 0;
constexpr int8_t kGroupMatching = -1;
constexpr int8_t kGroupFailed = -2;

// Walks from the command after the one in progress to the command that ends the scan
// (which then runs next).
guest::addr_t scan_select(guest::Rdram rdram, ScriptInstance script, bool stop_at_choice) {
  int32_t depth = 1;
  for (CommandWalk walk(rdram, script.nextCommand());;) {
    const uint32_t opcode = walk.opcode_word();
    if (opcode == op::CODE_END_MARK)
      stop_script_thread(rdram, "a block scanner reached the end marker", script);
    if (opcode == op::SELECT || opcode == op::SELECT_RAW) {
      ++depth;
    } else if (opcode == op::SELECT_END) {
      if (--depth == 0)
        return walk.address();
    } else if (stop_at_choice && depth == 1 && opcode >= op::CHOICE_EQUAL && opcode <= op::CHOICE_IN_RANGE) {
      return walk.address();
    }
    if (!walk.advance())
      stop_script_thread(rdram, "a block scanner found no end", script);
  }
}

struct Level {
  guest::Field<int8_t> phase;
  int32_t subject;
};

Level open_level(guest::Rdram rdram, ScriptInstance script) {
  const int32_t level = script.switchLevel();
  if (level < 0)
    stop_script_thread(rdram, "a choice command with no select block open", script);
  return {script.switchPhase(level), script.switchSubjects(level)};
}

int32_t leave(guest::Rdram rdram, ScriptInstance script) {
  script.nextCommand() = call::evt_skip_to_select_end(rdram, script);
  return kScriptDoneGoOn;
}

int32_t next_case(guest::Rdram rdram, ScriptInstance script) {
  script.nextCommand() = call::evt_goto_next_case(rdram, script);
  return kScriptDoneGoOn;
}

int32_t open_select(guest::Rdram rdram, ScriptInstance script, int32_t subject) {
  const int32_t level = script.switchLevel() + 1;
  if (level >= ScriptInstance::kNestingLevels)
    stop_script_thread(rdram, "select blocks nested deeper than 8", script);
  script.switchLevel() = static_cast<int8_t>(level);
  script.switchSubjects(level) = subject;
  script.switchPhase(level) = kLooking;
  return kScriptDoneGoOn;
}

// A plain choice: once the level has taken a choice it leaves the block; otherwise a
// match takes this choice (its body follows) and a miss goes on to the next choice.
template <class Matches>
int32_t choice(guest::Rdram rdram, ScriptInstance script, const Matches& matches) {
  const Level level = open_level(rdram, script);
  if (level.phase <= kTaken)
    return leave(rdram, script);
  if (!matches(level.subject))
    return next_case(rdram, script);
  level.phase = kTaken;
  return kScriptDoneGoOn;
}

template <class Compare>
int32_t compare_choice(guest::Rdram rdram, ScriptInstance script, Compare compare) {
  return choice(rdram, script, [&](int32_t subject) { return compare(subject, int_arg(script, 0)); });
}

}  // namespace

guest::addr_t evt_skip_to_select_end(guest::Rdram rdram, ScriptInstance script) {
  return scan_select(rdram, script, false);
}
GUEST_FUNCTION(guest::kSection3, 0x802C89E4, evt_skip_to_select_end)

guest::addr_t evt_goto_next_case(guest::Rdram rdram, ScriptInstance script) { return scan_select(rdram, script, true); }
GUEST_FUNCTION(guest::kSection3, 0x802C8A60, evt_goto_next_case)

int32_t evt_handle_select(guest::Rdram rdram, ScriptInstance script) {
  return open_select(rdram, script, int_arg(script, 0));
}
GUEST_FUNCTION(guest::kSection3, 0x802C4F74, evt_handle_select)

int32_t evt_handle_select_raw(guest::Rdram rdram, ScriptInstance script) {
  return open_select(rdram, script, raw_arg(script, 0));
}
GUEST_FUNCTION(guest::kSection3, 0x802C4FE4, evt_handle_select_raw)

int32_t evt_handle_choice_equal(guest::Rdram rdram, ScriptInstance script) {
  return compare_choice(rdram, script, [](int32_t s, int32_t v) { return s == v; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5030, evt_handle_choice_equal)

int32_t evt_handle_choice_not_equal(guest::Rdram rdram, ScriptInstance script) {
  return compare_choice(rdram, script, [](int32_t s, int32_t v) { return s != v; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C50BC, evt_handle_choice_not_equal)

int32_t evt_handle_choice_less(guest::Rdram rdram, ScriptInstance script) {
  return compare_choice(rdram, script, [](int32_t s, int32_t v) { return s < v; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5148, evt_handle_choice_less)

int32_t evt_handle_choice_greater(guest::Rdram rdram, ScriptInstance script) {
  return compare_choice(rdram, script, [](int32_t s, int32_t v) { return s > v; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5268, evt_handle_choice_greater)

int32_t evt_handle_choice_less_or_equal(guest::Rdram rdram, ScriptInstance script) {
  return compare_choice(rdram, script, [](int32_t s, int32_t v) { return s <= v; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C51D8, evt_handle_choice_less_or_equal)

int32_t evt_handle_choice_greater_or_equal(guest::Rdram rdram, ScriptInstance script) {
  return compare_choice(rdram, script, [](int32_t s, int32_t v) { return s >= v; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C52F8, evt_handle_choice_greater_or_equal)

int32_t evt_handle_choice_else(guest::Rdram rdram, ScriptInstance script) {
  return choice(rdram, script, [](int32_t) { return true; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5444, evt_handle_choice_else)

// Alternatives of an or-group: the first match enters the group's body, and later
// alternatives of the group then let execution run on into it.
int32_t evt_handle_choice_equal_or(guest::Rdram rdram, ScriptInstance script) {
  const Level level = open_level(rdram, script);
  if (level.phase == kTaken)
    return leave(rdram, script);
  if (level.subject == int_arg(script, 0)) {
    level.phase = kGroupMatching;
    return kScriptDoneGoOn;
  }
  return level.phase == kGroupMatching ? kScriptDoneGoOn : next_case(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C5518, evt_handle_choice_equal_or)

// Tests of an and-group: the first failing test passes the search on to the group's end.
int32_t evt_handle_choice_equal_and(guest::Rdram rdram, ScriptInstance script) {
  const Level level = open_level(rdram, script);
  if (level.phase == kTaken)
    return leave(rdram, script);
  if (level.phase == kGroupFailed)
    return next_case(rdram, script);
  if (level.subject == int_arg(script, 0)) {
    level.phase = kGroupMatching;
    return kScriptDoneGoOn;
  }
  level.phase = kGroupFailed;
  return next_case(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C55B8, evt_handle_choice_equal_and)

int32_t evt_handle_choice_any_bit(guest::Rdram rdram, ScriptInstance script) {
  return choice(rdram, script, [&](int32_t subject) { return (subject & raw_arg(script, 0)) != 0; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C549C, evt_handle_choice_any_bit)

// After a group's body: a group that ran its body leaves the block; one that did not
// match looks on for the next choice.
int32_t evt_handle_choice_group_end(guest::Rdram rdram, ScriptInstance script) {
  const Level level = open_level(rdram, script);
  if (level.phase == kTaken)
    return leave(rdram, script);
  if (level.phase == kGroupMatching) {
    level.phase = kTaken;
    return leave(rdram, script);
  }
  level.phase = kLooking;
  return next_case(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C565C, evt_handle_choice_group_end)

int32_t evt_handle_choice_in_range(guest::Rdram rdram, ScriptInstance script) {
  return choice(rdram, script, [&](int32_t subject) {
    const int32_t low = int_arg(script, 0);
    return low <= subject && subject <= int_arg(script, 1);
  });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5388, evt_handle_choice_in_range)

int32_t evt_handle_select_exit(guest::Rdram rdram, ScriptInstance script) {
  open_level(rdram, script);
  return leave(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C56D4, evt_handle_select_exit)

int32_t evt_handle_select_end(guest::Rdram rdram, ScriptInstance script) {
  const Level level = open_level(rdram, script);
  level.phase = kTaken;
  script.switchLevel() = static_cast<int8_t>(script.switchLevel() - 1);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C5718, evt_handle_select_end)

}  // namespace game

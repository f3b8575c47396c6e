// Opcodes 36 to 47 and 63 to 66: assignment, integer and float arithmetic, and bitwise
// and/or. The first argument is the raw word naming the target variable; the second
// operand is resolved first, then the target's current value is read.

#include "calls/script_interpreter.h"
#include "command_args.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "script_interpreter/opcode_handlers.h"

namespace game {

namespace {

constexpr guest::addr_t kDivideBreak = 0x802C5934;     // the integer division handler
constexpr guest::addr_t kRemainderBreak = 0x802C59BC;  // the remainder handler

// The caller resolves the operand and passes it by value, which lets the raw and the resolved
// forms of a command share this code. When operand and target are the same variable, both reads
// happen before the store, so adding a variable to itself doubles it.
template <class Operation>
int32_t int_operation(guest::Rdram rdram, ScriptInstance script, int32_t operand, Operation operation) {
  // The word must stay unresolved, because it is needed twice: to read the variable and to write
  // it back.
  const int32_t target = raw_arg(script, 0);
  const int32_t current = call::evt_resolve_int(rdram, script, target);
  // The store narrows the result to the target's shape: 100 + 100 in a save byte is kept as -56,
  // and a flag is set by any nonzero result. A word variable holding an encoded 2.5 was read as 2,
  // so adding 1 leaves a plain 3 there.
  call::evt_store_int(rdram, script, target, operation(current, operand));
  return kScriptDoneGoOn;
}

// Unlike int_operation, this resolves the operand itself, since each float command takes it the
// same way.
template <class Operation>
int32_t float_operation(guest::Rdram rdram, ScriptInstance script, Operation operation) {
  const int32_t target = raw_arg(script, 0);
  const float operand = float_arg(script, 1);
  const float current = call::evt_resolve_float(rdram, script, target);
  // A word variable receives the result in fixed point. A save byte keeps only the integer part,
  // so 2 * 0.75 leaves 1.
  call::evt_store_float(rdram, script, target, operation(current, operand));
  return kScriptDoneGoOn;
}

// Integer arithmetic wraps at 32 bits.
int32_t wrap(uint32_t value) { return static_cast<int32_t>(value); }
// The sum is formed on unsigned values because signed overflow is undefined in C++; 2147483647 + 1
// becomes -2147483648.
uint32_t bits(int32_t value) { return static_cast<uint32_t>(value); }

// Both operands are rounded half up before the remainder is taken, so a negative
// integer n counts as n + 1.
int32_t biased(int32_t value) { return guest::trunc_w(static_cast<double>(value) + 0.5); }

}  // namespace

int32_t evt_handle_assign(guest::Rdram rdram, ScriptInstance script) {
  // The source is resolved to an integer first, so a fixed-point source loses its fraction here.
  call::evt_store_int(rdram, script, raw_arg(script, 0), int_arg(script, 1));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C5744, evt_handle_assign)

int32_t evt_handle_assign_raw(guest::Rdram rdram, ScriptInstance script) {
  // The second word is stored without being resolved. If it names a variable, a word target then
  // holds that reference itself, and evt_resolve_int returns it without following it further.
  call::evt_store_int(rdram, script, raw_arg(script, 0), raw_arg(script, 1));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C5790, evt_handle_assign_raw)

int32_t evt_handle_assign_float(guest::Rdram rdram, ScriptInstance script) {
  // A plain integer source is converted on the way: 3 becomes 3.0 and is stored in a word variable
  // as fixed point.
  call::evt_store_float(rdram, script, raw_arg(script, 0), float_arg(script, 1));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C57B8, evt_handle_assign_float)

int32_t evt_handle_add_int(guest::Rdram rdram, ScriptInstance script) {
  return int_operation(rdram, script, int_arg(script, 1), [](int32_t a, int32_t b) { return wrap(bits(a) + bits(b)); });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5804, evt_handle_add_int)

int32_t evt_handle_subtract_int(guest::Rdram rdram, ScriptInstance script) {
  // The target is the left operand, so the command computes target minus operand.
  return int_operation(rdram, script, int_arg(script, 1), [](int32_t a, int32_t b) { return wrap(bits(a) - bits(b)); });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5868, evt_handle_subtract_int)

int32_t evt_handle_multiply_int(guest::Rdram rdram, ScriptInstance script) {
  // The low 32 bits of a product are the same for signed and unsigned factors; 65536 * 65536
  // leaves 0.
  return int_operation(rdram, script, int_arg(script, 1), [](int32_t a, int32_t b) { return wrap(bits(a) * bits(b)); });
}
GUEST_FUNCTION(guest::kSection3, 0x802C58CC, evt_handle_multiply_int)

// A zero divisor, and the most negative value divided by -1, stop at the guest's break.
int32_t evt_handle_divide_int(guest::Rdram rdram, ScriptInstance script) {
  return int_operation(rdram, script, int_arg(script, 1), [](int32_t a, int32_t b) {
    return guest::divide_or_break(a, b, kDivideBreak, kDivideBreak).quotient;
  });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5934, evt_handle_divide_int)

int32_t evt_handle_remainder_int(guest::Rdram rdram, ScriptInstance script) {
  // The divisor is biased here and the current value inside the lambda. A divisor of -1 becomes
  // trunc(-0.5) = 0 and so stops at the break just as 0 does.
  return int_operation(rdram, script, biased(int_arg(script, 1)), [](int32_t a, int32_t d) {
    // With -7 and 3 the operands become -6 and 3, so the remainder is 0. The bias also turns the
    // most negative integer into -2147483647, so the overflowing division by -1 cannot arise.
    return guest::divide_or_break(biased(a), d, kRemainderBreak).remainder;
  });
}
GUEST_FUNCTION(guest::kSection3, 0x802C59BC, evt_handle_remainder_int)

int32_t evt_handle_add_float(guest::Rdram rdram, ScriptInstance script) {
  return float_operation(rdram, script, [](float a, float b) { return a + b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5A84, evt_handle_add_float)

int32_t evt_handle_subtract_float(guest::Rdram rdram, ScriptInstance script) {
  return float_operation(rdram, script, [](float a, float b) { return a - b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5AEC, evt_handle_subtract_float)

int32_t evt_handle_multiply_float(guest::Rdram rdram, ScriptInstance script) {
  return float_operation(rdram, script, [](float a, float b) { return a * b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5B54, evt_handle_multiply_float)

// IEEE division: a zero divisor gives an infinity or a NaN.
int32_t evt_handle_divide_float(guest::Rdram rdram, ScriptInstance script) {
  // The target is the dividend, as in the integer form.
  return float_operation(rdram, script, [](float a, float b) { return a / b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C5BC0, evt_handle_divide_float)

int32_t evt_handle_bit_and(guest::Rdram rdram, ScriptInstance script) {
  return int_operation(rdram, script, int_arg(script, 1), [](int32_t a, int32_t b) { return a & b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C6270, evt_handle_bit_and)

int32_t evt_handle_bit_and_raw(guest::Rdram rdram, ScriptInstance script) {
  // The mask is used bit for bit, even when its pattern would otherwise read as a variable or a
  // fixed-point number. The target's current value still goes through evt_resolve_int, so a
  // fixed-point word there is truncated to its number before the bits are combined.
  return int_operation(rdram, script, raw_arg(script, 1), [](int32_t a, int32_t b) { return a & b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C62D4, evt_handle_bit_and_raw)

int32_t evt_handle_bit_or(guest::Rdram rdram, ScriptInstance script) {
  return int_operation(rdram, script, int_arg(script, 1), [](int32_t a, int32_t b) { return a | b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C632C, evt_handle_bit_or)

int32_t evt_handle_bit_or_raw(guest::Rdram rdram, ScriptInstance script) {
  // As in evt_handle_bit_and_raw, only the operand is raw; the target is still resolved.
  return int_operation(rdram, script, raw_arg(script, 1), [](int32_t a, int32_t b) { return a | b; });
}
GUEST_FUNCTION(guest::kSection3, 0x802C6390, evt_handle_bit_or_raw)

}  // namespace game

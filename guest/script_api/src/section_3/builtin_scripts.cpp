/*
 * Launches one of two built-in scripts in a fixed group and priority, then passes the caller's
 * values in through the new instance's local words, starting at word 0.
 */
#include "script_api/builtin_scripts.h"

#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

constexpr int32_t kBuiltinPriority = 1;
constexpr int32_t kBuiltinGroup = 4;

}  // namespace

ScriptInstance launch_builtin_script_3i(guest::Rdram rdram, int32_t a, int32_t b, int32_t c) {
  const ScriptInstance script =
      call::launch_script_in_group(rdram, data::kBuiltinScript3i, kBuiltinPriority, 0, kBuiltinGroup);
  // The words can be filled only after the launch, which supplies the instance that holds them.
  script.localWords(0) = a;
  script.localWords(1) = b;
  script.localWords(2) = c;
  return script;
}
GUEST_FUNCTION(guest::kSection3, 0x802CB56C, launch_builtin_script_3i)

void launch_builtin_script_3i1f(guest::Rdram rdram, int32_t a, int32_t b, int32_t c, float f) {
  const ScriptInstance script =
      call::launch_script_in_group(rdram, data::kBuiltinScript3i1f, kBuiltinPriority, 0, kBuiltinGroup);
  // Builds the script word that names local variable i, so the stores go through the interpreter's
  // variable writers, which have separate int and float forms.
  const auto local = [](int32_t i) { return ScriptArgWord::variable(VarSpace::LocalWords, i).word; };
  call::evt_store_int(rdram, script, local(0), a);
  call::evt_store_int(rdram, script, local(1), b);
  call::evt_store_int(rdram, script, local(2), c);
  call::evt_store_float(rdram, script, local(3), f);
}
GUEST_FUNCTION(guest::kSection3, 0x802CB5C8, launch_builtin_script_3i1f)

}  // namespace game

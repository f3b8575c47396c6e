// The argument cursor of the natives and the variables it names, through the typed calls
// of the argument functions.

#include "calls/script_interpreter.h"
#include "script_interpreter/native.h"

namespace game {

int32_t ScriptVar::get_int() const { return call::evt_resolve_int(script.rdram(), script, word); }
float ScriptVar::get_float() const { return call::evt_resolve_float(script.rdram(), script, word); }
int32_t ScriptVar::set_int(int32_t value) const { return call::evt_store_int(script.rdram(), script, word, value); }
float ScriptVar::set_float(float value) const { return call::evt_store_float(script.rdram(), script, word, value); }

int32_t ScriptArgs::next_int() { return call::evt_resolve_int(script_.rdram(), script_, next_raw()); }
float ScriptArgs::next_float() { return call::evt_resolve_float(script_.rdram(), script_, next_raw()); }

}  // namespace game

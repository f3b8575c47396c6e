#pragma once

// Native script functions: the guest functions that a script's CALL_NATIVE command calls
// by guest address. A native is written as
//
//   int32_t SetCamSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
//     ScriptArgs args(script);
//     const int32_t camera = args.next_int();
//     const float speed = args.next_float();
//     ...
//     return kScriptDoneGoOn;
//   }
//   GUEST_SCRIPT_NATIVE(guest::kSection3, <its guest address>, SetCamSpeed)
//
// isInitialCall is true on the first call of each execution of the command and false on
// every repeat. The status is one of the codes below; every opcode handler answers with
// the same codes. A native that runs over several steps keeps its state in the script's
// `scratch` words (or where its owner says, in `localWords`) and reads its arguments
// afresh on each call: the argument words stay where they are. Other guest code calls a
// native by its typed call, `call::SetCamSpeed(rdram, script, true)`, which the build
// gives every declared native.

#include <type_traits>

#include "guest/section.h"
#include "script_interpreter/arguments.h"

namespace game {

inline constexpr int32_t kScriptBlocked = 0;    // not finished: called again at the script's next step
inline constexpr int32_t kScriptDone = 1;       // finished; the script's step ends here
inline constexpr int32_t kScriptDoneGoOn = 2;   // finished; the next command runs at once
inline constexpr int32_t kScriptRepeat = 3;     // called again at once (so is any other value not named here)
inline constexpr int32_t kScriptEnded = 255;    // the native ended its own script; the record is gone
inline constexpr int32_t kScriptStopPass = -1;  // any negative value: no further script runs this frame

using ScriptNative = int32_t (*)(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// A variable named by an argument word, for results.
struct ScriptVar {
  ScriptInstance script;
  int32_t word;

  int32_t get_int() const;
  float get_float() const;
  int32_t set_int(int32_t value) const;
  float set_float(float value) const;
};

// Reads the argument words of the command in progress one after another, each resolved
// through the lookup at the argument functions' addresses (evt_resolve_int and the
// others). The cursor is the native's own: the script's `argPointer` is left alone, so a
// fresh cursor on the next call sees the same words.
class ScriptArgs {
 public:
  explicit ScriptArgs(ScriptInstance script) : script_(script), next_(script.argPointer()) {}

  int32_t next_raw() {
    const int32_t word = guest::load<int32_t>(script_.rdram(), next_);
    next_ += 4;
    return word;
  }
  int32_t next_int();
  float next_float();
  bool next_bool() { return next_int() != 0; }
  guest::addr_t next_address() { return static_cast<guest::addr_t>(next_int()); }
  ScriptVar next_var() { return ScriptVar{script_, next_raw()}; }
  void skip(uint32_t words = 1) { next_ += 4 * words; }

  guest::addr_t position() const { return next_; }

 private:
  ScriptInstance script_;
  guest::addr_t next_;
};

}  // namespace game

// Declares a native at its guest address in its section, with its registered entry.
#define GUEST_SCRIPT_NATIVE(section, address, native)                                                   \
  GUEST_HOST_FORM(static_assert(std::is_same_v<decltype(&native), ::game::ScriptNative>,                \
                                #native " is not a native: (rdram, script, isInitialCall) -> status");) \
  GUEST_FUNCTION(section, address, native)

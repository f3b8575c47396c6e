/*
 * Reports a fatal script error to stderr, with either a given guest address or the script's
 * current command, and then pauses the calling thread.
 */
#include "script_fatal.h"

#include <cstdio>

#include "system_library/sdk.h"

namespace game {

void stop_script_thread(guest::Rdram rdram, const char* condition, const char* what, guest::addr_t address) {
  std::fprintf(stderr, "[script] %s (%s at 0x%08X); the script thread stops here\n", condition, what, address);
  // The select handlers put no return after this call, so they rely on it not coming back.
  sdk::pause_self(rdram);
}

void stop_script_thread(guest::Rdram rdram, const char* condition, ScriptInstance script) {
  std::fprintf(stderr, "[script] %s (script 0x%08X at command 0x%08X); the script thread stops here\n", condition,
               script.address(), script.currentCommand().get());
  sdk::pause_self(rdram);
}

}  // namespace game

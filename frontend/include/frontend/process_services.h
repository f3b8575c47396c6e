#pragma once

// Restart, thread names and the crash report.

#include <cstdint>
#include <string>

namespace frontend {

// The Restart menu entry: asks the runtime to quit; once the runtime has quit,
// `finish_restart` replaces the process with a new instance of the program.
void restart_program();
bool restart_requested();
// Runs the program file again in its own folder with no arguments. Returns only when
// that failed (the program file moved or deleted while it ran), after reporting it as an
// error of the quit: the program then ends with a failing status once it has shown it.
void finish_restart();

// "QV " and the guest thread's id; the id is 0 without a record.
std::string guest_thread_name(const uint8_t* record);
void name_guest_thread(std::string& out, const uint8_t* record);

}  // namespace frontend

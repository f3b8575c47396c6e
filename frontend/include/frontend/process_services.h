#pragma once

// Restart, thread names and the crash report.

#include <cstdint>
#include <string>

namespace frontend {

// The Restart menu entry. The program runs again from the path it was started from
// (platform::program_file_path), whatever file stands there now: an update renames a
// new program over the old one. What can be known before the program quits is looked at
// first: without a path of its own, with no file at that path, or a file it may not run
// or that the system would not run (platform::run_obstacle: a program image of another
// machine, cut short or whose interpreter is missing, or a script whose interpreter it may
// not run), or with its folder not one it may enter, the program says so, and what is
// wrong, in a box and the session goes on. Otherwise it asks the runtime to quit; once
// the runtime has quit, `finish_restart` replaces the process with a new instance of the
// program. What passes the look can still fail to start (the system weighs the new
// process's arguments, environment and memory only when it starts it).
void restart_program();
bool restart_requested();
// Runs the file at that path again in its own folder with no arguments. Returns only
// when that failed after the look (the file went meanwhile, or the system refused the
// new instance, which the box says passed the look), once it has shown so in a box,
// answered or ended by a quit: the program then ends with a failing status.
bool finish_restart();

// "QV " and the guest thread's id; the id is 0 without a record.
std::string guest_thread_name(const uint8_t* record);
void name_guest_thread(std::string& out, const uint8_t* record);

}  // namespace frontend

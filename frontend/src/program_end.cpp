#include "frontend/program_end.h"

#include "frontend/message_boxes.h"
#include "frontend/process_services.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/save_slots.h"
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"

namespace frontend {

void end_program() {
  finish_state_work();
  settle_slot_saves();
  // What is left is bounded: a further quit signal ends a box shown from here on, as a
  // close request does, and no longer ends the process before the boxes' processes.
  set_quit_signals_ending();
  bool failed = show_quit_errors();
  // A quit signal asks for the end (the system's shut-down, say), not for a new instance.
  if (restart_requested() && !quit_signal_pending())
    failed = finish_restart() || failed;
  platform::end_message_boxes();
  ignore_quit_signals();
  // Guest threads that cannot be joined may still touch guest memory.
  platform::fatal_exit(failed ? 1 : 0);
}

}  // namespace frontend

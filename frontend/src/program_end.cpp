#include "frontend/program_end.h"

#include "frontend/message_boxes.h"
#include "frontend/process_services.h"
#include "frontend/runtime_callbacks.h"
#include "platform/dialogs.h"
#include "platform/fatal_exit.h"

namespace frontend {

void end_program() {
  finish_state_work();
  if (restart_requested())
    finish_restart();
  const bool failed = show_quit_errors();
  platform::end_message_boxes();
  // Guest threads that cannot be joined may still touch guest memory.
  platform::fatal_exit(failed ? 1 : 0);
}

}  // namespace frontend

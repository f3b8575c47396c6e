#include "frontend/runtime_link.h"

#include "recomp/game_status.h"
#include "recomp/runtime.h"

namespace frontend {

void quit_program() { recomp::request_quit(); }

bool quit_was_requested() { return recomp::exit_requested(); }

}  // namespace frontend

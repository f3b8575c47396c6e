#include "frontend/runtime_link.h"

#include "recomp/runtime.h"

namespace frontend {

void quit_program() { recomp::request_quit(); }

}  // namespace frontend

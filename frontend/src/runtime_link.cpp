#include "frontend/runtime_link.h"

#include <atomic>

#include "recomp/game_status.h"
#include "recomp/runtime.h"

namespace frontend {
namespace {
std::atomic<uint64_t> quit_requests{0};
}  // namespace

void quit_program() {
  quit_requests.fetch_add(1);
  recomp::request_quit();
}

bool quit_was_requested() { return recomp::exit_requested(); }

uint64_t quit_request_count() { return quit_requests.load(); }

}  // namespace frontend

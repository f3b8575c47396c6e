#include "recomp/game_status.h"

#include <mutex>

namespace recomp {

namespace {

std::atomic<uint32_t> status{static_cast<uint32_t>(GameStatus::Idle)};
std::atomic<uint8_t> exit_flag{0};
std::mutex game_id_mutex;
// Made once and never destroyed: the Game Start Thread reads it while the process exits.
std::string& game_id = *new std::string;

}  // namespace

void request_game_start(const std::string& id) {
  std::lock_guard lock(game_id_mutex);
  game_id = id;
  status.store(static_cast<uint32_t>(GameStatus::Running));
  status.notify_all();
}

bool is_game_started() { return status.load() != static_cast<uint32_t>(GameStatus::Idle); }

GameStatus game_status() { return static_cast<GameStatus>(status.load()); }

GameStatus wait_for_game_status() {
  status.wait(static_cast<uint32_t>(GameStatus::Idle));
  return game_status();
}

void reset_game_status() {
  status.store(static_cast<uint32_t>(GameStatus::Idle));
  // A quit request that came while the status was still Running found nothing to
  // end; it set the exit flag first, so it is seen here.
  uint32_t idle = static_cast<uint32_t>(GameStatus::Idle);
  if (exit_flag.load())
    status.compare_exchange_strong(idle, static_cast<uint32_t>(GameStatus::QuitBeforeStart));
  status.notify_all();
}

std::string current_game_id() {
  std::lock_guard lock(game_id_mutex);
  return game_id;
}

void mark_quit_requested() {
  exit_flag.store(1);
  uint32_t idle = static_cast<uint32_t>(GameStatus::Idle);
  if (status.compare_exchange_strong(idle, static_cast<uint32_t>(GameStatus::QuitBeforeStart)))
    status.notify_all();
  std::lock_guard lock(game_id_mutex);
  game_id.clear();
}

bool exit_requested() { return exit_flag.load() != 0; }

}  // namespace recomp

#pragma once

// Whether the game was asked to start, which game, and whether the program is
// quitting. Any thread may ask; the Game Start Thread waits on the status.

#include <atomic>
#include <cstdint>
#include <string>

namespace recomp {

enum class GameStatus : uint32_t {
  Idle = 0,     // no start asked for yet
  Running = 1,  // start requested, and from then on running
  QuitBeforeStart = 2,
};

// Under the game-id mutex: sets the current game id and the status to Running.
void request_game_start(const std::string& game_id);
bool is_game_started();
GameStatus game_status();
// Blocks while the status is Idle; returns the status that ended the wait.
GameStatus wait_for_game_status();
// Back to Idle after a failed boot, so that the next start request is waited for.
void reset_game_status();
// The current game id; empty once the quit request cleared it.
std::string current_game_id();

// The quit request's part of the status: sets the exit flag, moves Idle to
// QuitBeforeStart and clears the current game id.
void mark_quit_requested();
bool exit_requested();

}  // namespace recomp

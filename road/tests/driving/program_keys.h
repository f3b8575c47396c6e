#pragma once

// The pad's keys of the program built for the tests, sent through the X server and
// waited for in the game's controller reads.

#include <filesystem>
#include <string>

#include "frontend/input_settings.h"

namespace frontend::testing::program_road {

namespace fs = std::filesystem;

// The pad input the program's settings name `name`.
const frontend::PadInput* pad_input(const std::string& name);

// The key the program binds to a pad input unless its settings say otherwise, as the X
// tools name it (SDL names the default keys as X does, a letter's in upper case).
std::string key_of(const frontend::PadInput& input);

// A pad input's key, down or up, through the X server, and then the wait until the
// game's controller reads (the program's frame view "game pad") hold its button, or no
// longer do. The game reads the controller more often than it steps, so the key stays
// down until the picture shows that the step took the press; once up, it stays up until
// two more steps are done (the program's view "game steps"), the second of which began
// after the read of the release, so that a next press of the same key is one the step
// sees as new. Empty when the reads (and the steps) took it; else what they showed last.
std::string send_key(const fs::path& views, const frontend::PadInput& input, bool down);

}  // namespace frontend::testing::program_road

#pragma once

// The file menu's stand-in on the road's cartridge. The file menu's pages (their
// set-up, input and updates, and the name entry) are not functions the game's code can
// reach yet, and the cartridge holds none of the menu's data. In their place the menu's
// entries do what the menu does when a new file is named and then started, through the
// game's own calls, so that everything after runs the game's own code: the new game's
// set-up (the player's data and the save variables reset, the start location, save byte
// 0 at its new game's value, the file written to its slot), the file's start (the file
// loaded, the switch to the file select's exit) and an exit result that finds the file
// chosen.

namespace guest::testing::road {

// Registers the stand-ins in the file menu's overlay section, so that its every load
// takes them; run once the runtime's sections are registered (the game's init). False,
// with the reason on standard error, when the section lacks one of the menu's entries.
bool stand_in_for_the_file_menu();

// How many new files the stand-in has started (it starts one, on its first frame).
int new_files_started();

}  // namespace guest::testing::road

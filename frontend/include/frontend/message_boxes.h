#pragma once

// Every message the player sees: printed to standard error, then shown in a box
// titled "Tarvolo Velt" over the game window (or alone before it exists). The caller
// waits for the answer as for modal work (frontend/modal_wait.h), so never holds up a
// quit. A program that is quitting shows no more boxes (a box cut short by a quit
// answers -1): the errors that come meanwhile (a save the quit's last flush cannot
// write, a save state asked for before the quit that was refused) are held until the
// quit's end, which shows them.

#include <string>

namespace frontend {

inline constexpr const char* kBoxTitle = "Tarvolo Velt";

// What the program says when it cannot show `window` (its ROM selection window, its
// window) because no display is available.
std::string no_display_message(const std::string& window);

int show_error_box(const char* text);
void show_info_box(const char* text);
inline int show_error_box(const std::string& text) { return show_error_box(text.c_str()); }
inline void show_info_box(const std::string& text) { show_info_box(text.c_str()); }

// Once the runtime has quit, on the main thread: shows the errors held since the quit in
// one box, which a further quit ends at once (a quit by a signal shows none). Whether
// there were any.
bool show_quit_errors();
// Once the runtime has quit, on the main thread: prints `text` and shows it in a box the
// same way. False when a quit ended it or came before it (the player did not answer it).
bool show_error_box_after_quit(const std::string& text);

}  // namespace frontend

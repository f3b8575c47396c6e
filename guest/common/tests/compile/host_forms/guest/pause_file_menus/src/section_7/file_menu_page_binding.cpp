// The test library's stand-in for the file menu's binding, at that file's path (one of
// RECORD_BINDINGS of tools/guest_calls/rules.py): a function that only the overlay's
// records name, which no registration declares, is bound from them by the entry this file
// instantiates, the function's registration.

#include "recomp/guest_function.h"

namespace game {

void menu_window_draw(guest::Rdram rdram, int32_t window);

recomp_func_t* const kMenuWindowDraws[] = {&guest::entry<&menu_window_draw>};

}  // namespace game

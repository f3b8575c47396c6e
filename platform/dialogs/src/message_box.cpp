#include "platform/dialogs.h"

namespace platform {

int show_message_box(BoxKind kind, const char* title, const char* text, SDL_Window* parent) {
  const uint32_t flags = kind == BoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // SDL shows its own boxes only with its video subsystem up: bring it up for the
  // box when nothing else has yet.
  const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!video_was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return -1;
  const int result = display_available() ? SDL_ShowSimpleMessageBox(flags, title, text, parent) : -1;
  if (!video_was_up)
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return result;
}

}  // namespace platform

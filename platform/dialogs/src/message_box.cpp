#include "platform/dialogs.h"

namespace platform {

int show_message_box(BoxKind kind, const char* title, const char* text, SDL_Window* parent) {
  const uint32_t flags = kind == BoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  return SDL_ShowSimpleMessageBox(flags, title, text, parent);
}

}  // namespace platform

#include "frontend/hot_keys.h"
#include "frontend/menu_bar.h"
#include "frontend/options/option_windows.h"

namespace frontend::options {
namespace {

void toggle_live_replacement() { set_live_replacement(!live_replacement()); }

struct Command {
  int id;
  CommandAction action;
};
constexpr Command kCommands[] = {
    {kGraphicsOptions, open_graphics_options}, {kTextureReplacement, open_texture_window},
    {kPelagoTool, launch_pelago_tool},         {kAudioOptions, open_audio_options},
    {kControllerSetup, open_input_options},
};

// The program links this library whole, so the commands are there from the start.
[[maybe_unused]] const bool installed = (install_option_windows(), true);

}  // namespace

void install_option_windows() {
  for (const Command& command : kCommands)
    register_menu_action(command.id, command.action);
  set_live_replacement_toggle(toggle_live_replacement);
}

}  // namespace frontend::options

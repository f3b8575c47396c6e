/*
 * Drives the program's pad from outside: an input is looked up by name, its default key is sent
 * with xdotool, and the program's frame views are polled until they show the effect. Failures come
 * back as text, with an empty string for success.
 */
#include "program_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>

#include "frontend/frame_views_aid.h"
#include "platform/testing/frame_views.h"
#include "window_tools.h"

namespace frontend::testing::program_road {

const frontend::PadInput* pad_input(const std::string& name) {
  const auto input = std::find_if(frontend::kPadInputs.begin(), frontend::kPadInputs.end(),
                                  [&](const frontend::PadInput& i) { return name == i.name; });
  // Null for an unknown name, so check it before dereferencing for send_key.
  return input == frontend::kPadInputs.end() ? nullptr : &*input;
}

std::string key_of(const frontend::PadInput& input) {
  std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(input.default_key));
  // Only one-character names change: "A" becomes "a", while "Return" keeps its capital, as X key
  // names are case-sensitive.
  if (name.size() == 1)
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

std::string send_key(const fs::path& views, const frontend::PadInput& input, bool down) {
  const std::string key = key_of(input);
  xdotool({down ? "keydown" : "keyup", key});
  platform::gui::FrameView seen;
  // One deadline covers both waits, so a release gets 60 seconds in all.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  if (!platform::testing::wait_for_frame_view(
          views, frontend::kGamePadView,
          [&](const platform::gui::FrameView& view) {
            const std::string buttons = view.value("buttons");
            // A view without buttons satisfies neither direction, so a release is not taken as
            // seen before any read is shown.
            return !buttons.empty() && ((std::stoul(buttons, nullptr, 16) & input.mask) != 0) == down;
          },
          deadline, seen))
    return std::string("the game's controller reads never ") + (down ? "held " : "let go of ") + input.name + " (key " +
           key + "); last seen " + platform::testing::describe(seen);
  if (down)
    return {};
  const auto steps = [](const platform::gui::FrameView& view) {
    const std::string shown = view.value("steps");
    return shown.empty() ? uint64_t{0} : std::stoull(shown);
  };
  platform::gui::FrameView before;
  // Counted only after the release was seen: from 41, the wait ends at 43. An unreadable view
  // counts as 0.
  const uint64_t done = platform::testing::read_frame_view(views, frontend::kGameStepsView, before) ? steps(before) : 0;
  if (platform::testing::wait_for_frame_view(
          views, frontend::kGameStepsView,
          [&](const platform::gui::FrameView& view) { return steps(view) >= done + 2; }, deadline, seen))
    return {};
  return "the game took no two steps after its controller reads let go of " + std::string(input.name) + "; last seen " +
         platform::testing::describe(seen);
}

}  // namespace frontend::testing::program_road

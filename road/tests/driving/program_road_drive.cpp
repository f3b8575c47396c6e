/*
 * Drives the running program from one stop to the next by polling its screen and holding down
 * keys. follow_road waits for the first stop, then has press_into work through each neighbouring
 * pair. Failures come back as text, with an empty string for success, and a wait that runs out
 * keeps the screen before it reports.
 */
#include "program_road_drive.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "frontend/frame_views_aid.h"
#include "platform/testing/frame_views.h"
#include "program_keys.h"

namespace frontend::testing::program_road {

uint64_t RoadDrive::steps() const {
  platform::gui::FrameView view;
  if (!platform::testing::read_frame_view(views_, frontend::kGameStepsView, view))
    return 0;
  const std::string shown = view.value("steps");
  // Text that doesn't begin with a number makes std::stoull throw, so it isn't reported as a
  // failure string.
  return shown.empty() ? 0 : std::stoull(shown);
}

void RoadDrive::keep_screen(const std::string& name) const {
  const ScreenImage shown = screen();
  const fs::path xwd = kept_ / (name + ".xwd"), png = kept_ / (name + ".png");
  // The stream is a temporary, closed at the end of this statement, so convert finds the whole
  // file.
  std::ofstream(xwd, std::ios::binary)
      .write(reinterpret_cast<const char*>(shown.bytes().data()), static_cast<std::streamsize>(shown.bytes().size()));
  if (wait_exit(start({"convert", "xwd:" + xwd.string(), png.string()})) != 0)
    return;
  if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR"); keep != nullptr) {
    std::error_code error;
    // The error_code overload doesn't throw: a copy that fails is ignored and the wait's own
    // failure is still reported.
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing, error);
  }
}

std::string RoadDrive::wait_for(const Stop& stop) const {
  std::string last = "no picture";
  // The wait also stops when the program ends, so only an empty `last` proves a match.
  if (eventually([&] {
        const ScreenImage shown = screen();
        last = shown.valid() ? mismatch(shown, picture_, stop) : "no picture";
        return last.empty() || ended();
      }) &&
      last.empty())
    return {};
  keep_screen(stop.file);
  return "the screen never showed " + std::string(stop.name) + ": " + last + (ended() ? "; the program ended" : "");
}

std::string RoadDrive::press_into(const Stop& from, const Stop& next) const {
  constexpr uint64_t kStepsPerPress = 120;
  constexpr int kPresses = 5;
  const frontend::PadInput* input = pad_input(from.press);
  if (input == nullptr)
    return std::string("no pad input ") + from.press;
  std::string last;
  for (int press = 0; press < kPresses; ++press) {
    if (std::string failure = send_key(views_, *input, true); !failure.empty())
      return failure;
    // The limit counts game steps, not time: from step 1000, the hold ends once steps() reads 1120
    // or more.
    const uint64_t until = steps() + kStepsPerPress;
    bool shown = false;
    eventually([&] {
      const ScreenImage screen_now = screen();
      last = screen_now.valid() ? mismatch(screen_now, picture_, next) : "no picture";
      shown = last.empty();
      return shown || steps() >= until || ended();
    });
    // The key goes up before the outcome is judged, so a match doesn't leave it held into the next
    // stop's press.
    if (std::string up = send_key(views_, *input, false); !up.empty())
      return up;
    if (shown)
      return {};
    if (ended())
      break;
  }
  keep_screen(next.file);
  return std::string(from.press) + " never brought " + next.name + ": " + last + (ended() ? "; the program ended" : "");
}

std::string RoadDrive::follow_road(const std::string& from, const std::string& to) const {
  const std::vector<Stop> stops = road_stops(from, to);
  if (std::string failure = wait_for(stops.front()); !failure.empty())
    return failure;
  // The last stop's own press is never sent; a road of one stop sends none.
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    if (std::string failure = press_into(stops[i], stops[i + 1]); !failure.empty())
      return "at " + std::string(stops[i].name) + ", " + failure;
  }
  return {};
}

}  // namespace frontend::testing::program_road

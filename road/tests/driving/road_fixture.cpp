#include "road_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game_data/game_status.h"
#include "platform/testing/child_process.h"
#include "recomp/save_state.h"
#include "recomp/state_bounds.h"
#include "road_expected_warnings.h"
#include "zuvududezi/events.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/video_interface.h"

namespace game::road_test {

namespace {

constexpr std::chrono::seconds kHangDeadline{200};
constexpr std::string_view kFailureMark = "[road failure] ";

// Writes each failed check of the child as one line of its standard output, its newlines
// as record separators, for the parent to report at the check's place.
class FailureRelay : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed())
      return;
    std::string message = result.message();
    for (char& c : message)
      c = c == '\n' ? '\x1e' : c;
    std::printf("%.*s%s\t%d\t%s\n", static_cast<int>(kFailureMark.size()), kFailureMark.data(),
                result.file_name() != nullptr ? result.file_name() : "", result.line_number(), message.c_str());
    std::fflush(stdout);
  }
};

struct Relayed {
  std::string file;
  int line;
  std::string message;
};

// The lines of what the child wrote that start with `mark`, without it.
std::vector<std::string> lines_marked(const std::string& out, std::string_view mark) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < out.size();) {
    const size_t end = std::min(out.find('\n', at), out.size());
    if (std::string_view(out).substr(at, end - at).starts_with(mark))
      lines.push_back(out.substr(at + mark.size(), end - at - mark.size()));
    at = end + 1;
  }
  return lines;
}

std::vector<Relayed> relayed(const std::string& out) {
  std::vector<Relayed> failures;
  for (std::string line : lines_marked(out, kFailureMark)) {
    const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
    if (tab == std::string::npos || second == std::string::npos)
      continue;
    std::string message = line.substr(second + 1);
    for (char& c : message)
      c = c == '\x1e' ? '\n' : c;
    failures.push_back({line.substr(0, tab), std::atoi(line.substr(tab + 1, second - tab - 1).c_str()), message});
  }
  return failures;
}

std::string milliseconds(std::chrono::nanoseconds time) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f ms", std::chrono::duration<double, std::milli>(time).count());
  return text;
}

std::string timeline(const std::string& out) {
  std::string text;
  for (const std::string& line : lines_marked(out, "[road "))
    text += "[road " + line + "\n";
  return text;
}

// What the road's pictures and the renderer had come to, taken as a wait begins and as
// it gives up: a renderer that stopped and one that only fell behind a busy machine look
// alike from the pictures alone.
struct RendererSeen {
  uint64_t pictures;
  uint64_t presents;  // the renderer's own count, as the Gfx Thread last published it
  uint64_t retraces;
  size_t requests;  // requests queued for the Gfx Thread and not taken yet
  bool tasks_read;  // every graphics task handed to the renderer has had its list read

  static RendererSeen now(Pictures& pictures) {
    return {pictures.count(), zuvududezi::query_presenter_value(), zuvududezi::retraces_run(),
            zuvududezi::pending_renderer_actions(),
            zuvududezi::wait_graphics_tasks_read(std::chrono::steady_clock::now())};
  }
  // The change from `before`, in words.
  std::string since(const RendererSeen& before) const {
    const auto from_to = [](uint64_t a, uint64_t b) { return std::to_string(a) + " to " + std::to_string(b); };
    return "while it waited the road's pictures went from " + from_to(before.pictures, pictures) +
           ", the renderer's presents from " + from_to(before.presents, presents) + ", the retraces from " +
           from_to(before.retraces, retraces) + "; at its end " + std::to_string(requests) +
           " requests waited for the Gfx Thread and " +
           (tasks_read ? "every graphics task's list was read" : "a graphics task's list was unread");
  }
};

}  // namespace

void RoadTest::run_road(const std::string& pictures, const std::function<void()>& drive) {
  pictures_ = pictures;
  // The parent's folder: the child ends without destructors, so it could not remove it.
  const platform::testing::TempFolder folder;
  const platform::testing::ChildResult child = platform::testing::run_in_child([this, &folder, &drive] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailureRelay);
    RoadRun run;
    run.save_states = with_save_states || states_at_every_stop;
    run.run(folder, drive);
    // Guest threads are never joined: the child ends here without destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  const std::vector<Relayed> failures = relayed(child.out);
  for (const Relayed& f : failures)
    ADD_FAILURE_AT(f.file.c_str(), f.line) << f.message;
  if (child.exit_code != 0 && failures.empty())
    ADD_FAILURE() << "the road's child ended with status " << child.exit_code << " (signal " << child.signal
                  << ") and no failed check; stdout:\n"
                  << child.out;
  // The road's timeline, where a passing road shows where its time goes and a failing
  // one where it went.
  std::fputs(timeline(child.out).c_str(), stdout);
  if (child.exit_code != 0)
    std::fprintf(stdout, "The road's standard error:\n%s\n", child.err.c_str());
  // Nothing on the road is reported as faulty: no warning but those the road's cartridge
  // is expected to bring, no display-list message, no stopped thread.
  for (const std::string& line : road_warnings::unexpected_warnings(child.err))
    ADD_FAILURE() << "an unexpected warning: " << line;
}

std::string RoadTest::picture_name(const std::string& picture) const {
  return pictures_ + (battles > 1 ? "_next_" : "_") + picture;
}

bool RoadTest::wait_for_hold(const Stop& stop, std::chrono::steady_clock::time_point deadline) {
  const RendererSeen before = RendererSeen::now(road().pictures);
  road().hold.arm(&stop);
  if (road().pictures.wait(
          deadline, [this] { return road().hold.held(); }, [this] { road().report_state_change(); }))
    return true;
  road().hold.arm(nullptr);  // the stop ends with its waiter
  ADD_FAILURE() << "The road stopped before " << stop.name << ": " << road().where() << "; "
                << RendererSeen::now(road().pictures).since(before);
  return false;
}

bool RoadTest::reach(const Stop& stop) {
  const auto deadline = std::chrono::steady_clock::now() + kHangDeadline;
  if (!wait_for_hold(stop, deadline))
    return false;
  const RendererSeen at_hold = RendererSeen::now(road().pictures);
  const auto held = std::chrono::steady_clock::now();
  const std::vector<Probe> probes = road().hold.probes();
  const uint64_t held_at = road().hold.held_at();
  Pictures& pictures = road().pictures;
  // The picture of the held state: every probe in its colour, on a picture presented
  // after the hold began.
  if (!pictures.wait(deadline,
                     [&] { return pictures.count_locked() > held_at && !pictures.off_colour_locked(probes); })) {
    const std::optional<OffProbe> off = pictures.look(probes).off;
    if (!off) {
      ADD_FAILURE() << "No picture was presented at " << stop.name << " after it was reached; " << road().where()
                    << "; " << RendererSeen::now(pictures).since(at_hold);
      return false;
    }
    if (!stop.picture.empty())
      pictures.keep(picture_name(stop.picture + "_failed"));
    ADD_FAILURE() << "The picture at " << stop.name << " never showed its probes: " << off->text() << " on the last; "
                  << road().where() << "; " << RendererSeen::now(pictures).since(at_hold);
    return false;
  }
  if (!stop.picture.empty()) {
    EXPECT_TRUE(pictures.keep(picture_name(stop.picture))) << "the picture of " << stop.name << " could not be written";
  }
  const std::chrono::duration<double> picture = std::chrono::steady_clock::now() - held;
  char shown[60];
  std::snprintf(shown, sizeof shown, " (its picture %.2f s after the hold)", picture.count());
  tell("reached " + stop.name + shown + ": " + road().where());
  return !states_at_every_stop || save_and_load_at(stop);
}

bool RoadTest::save_and_load_at(const Stop& stop) {
  const std::filesystem::path state = road().folder() / "stop.qvvtstate";
  const recomp::SaveStateResult saved = recomp::request_save_state(state);
  if (saved != recomp::SaveStateResult::Ok) {
    ADD_FAILURE() << "The save at " << stop.name << ": " << recomp::save_state_result_text(saved) << "; "
                  << road().where();
    return false;
  }
  const recomp::StateWait save = recomp::last_state_wait();
  const bool save_in_time = taken_in_time(save, "the save at " + stop.name);
  const std::vector<Probe> probes = road().hold.steady_probes();
  if (!load_and_film(state, "the load at " + stop.name, probes, probes))
    return false;
  const recomp::StateWait load = recomp::last_state_wait();
  tell("saved and loaded at " + stop.name + " in " + std::to_string(save.frames) + " and " +
       std::to_string(load.frames) + " frames, " + milliseconds(save.time) + " and " + milliseconds(load.time) +
       " (the three steps before " + milliseconds(save.pace) + " and " + milliseconds(load.pace) + ")");
  return save_in_time;
}

bool RoadTest::taken_in_time(const recomp::StateWait& wait, const std::string& what) {
  constexpr auto kFrames = static_cast<uint64_t>(recomp::kMostFramesTried);
  EXPECT_LE(wait.frames, kFrames) << what << " was taken " << wait.frames << " game frames after its request; "
                                  << road().where();
  constexpr std::chrono::nanoseconds kMostStand = recomp::kLongestTry + recomp::kLongestStandPastTry;
  EXPECT_LE(wait.stand, kMostStand) << what << " stood the game still for " << milliseconds(wait.stand)
                                    << " in the frame that took it, longer than its try may; " << road().where();
  // No frame tries a request once its time is over: the one that took it began within
  // that time and one gap between two of the game's steps.
  const std::chrono::nanoseconds latest = recomp::kMostRequestWait + wait.longest_gap;
  EXPECT_LE(wait.time - wait.stand, latest)
      << what << " was taken by a frame begun " << milliseconds(wait.time - wait.stand)
      << " after its request, past its time (the longest gap between two steps " << milliseconds(wait.longest_gap)
      << "); " << road().where();
  return wait.frames <= kFrames && wait.stand <= kMostStand && wait.time - wait.stand <= latest;
}

bool RoadTest::load_and_film(const std::filesystem::path& state, const std::string& what,
                             const std::vector<Probe>& left, const std::vector<Probe>& restored) {
  const auto deadline = std::chrono::steady_clock::now() + kHangDeadline;
  Pictures& pictures = road().pictures;
  const uint64_t loads = recomp::loaded_state_count();
  pictures.film({left, restored}, [loads] {
    return recomp::loaded_state_count() > loads ? "after the load was taken" : "before the load was taken";
  });
  const recomp::SaveStateResult queued = recomp::request_load_state(state);
  if (queued != recomp::SaveStateResult::Ok) {
    pictures.end_film();
    ADD_FAILURE() << what << ": " << recomp::save_state_result_text(queued) << "; " << road().where();
    return false;
  }
  if (!pictures.wait(deadline, [loads] { return recomp::loaded_state_count() > loads; })) {
    pictures.end_film();
    ADD_FAILURE() << what << " was never taken; " << road().where();
    return false;
  }
  const recomp::StateWait load = recomp::last_state_wait();
  // The loaded moment: its picture on a picture presented after the load.
  const uint64_t loaded_at = pictures.count();
  const bool shown = pictures.wait(
      deadline, [&] { return pictures.count_locked() > loaded_at && !pictures.off_colour_locked(restored); });
  const Pictures::Film film = pictures.end_film();
  if (!shown) {
    const std::optional<OffProbe> off = pictures.look(restored).off;
    ADD_FAILURE() << "After " << what << " no picture showed the loaded moment"
                  << (off ? ": " + off->text() + " on the last" : std::string()) << "; " << road().where();
    return false;
  }
  const bool in_time = taken_in_time(load, what);
  EXPECT_EQ(film.pictures_of_neither, 0u)
      << film.pictures_of_neither << " of the " << film.pictures << " pictures presented from " << what
      << " on until the loaded moment showed belong to neither moment, the " << film.first_of_neither << "; "
      << road().where();
  return in_time && film.pictures_of_neither == 0;
}

bool RoadTest::reach_steady(const Stop& stop, uint64_t count) {
  // A picture before the hold may be of the state before, the end of a battle's black
  // frames among them.
  if (!reach(stop))
    return false;
  const auto deadline = std::chrono::steady_clock::now() + kHangDeadline;
  const std::vector<Probe> probes = road().hold.probes();
  Pictures& pictures = road().pictures;
  const uint64_t first = std::max(pictures.count(), road().hold.held_at() + kPicturesInFlight);
  uint64_t seen = first, wrong = 0;
  std::string first_wrong;
  while (seen < first + count) {
    if (!pictures.wait(deadline, [&] { return pictures.count_locked() > seen; })) {
      ADD_FAILURE() << "Only " << seen - first << " pictures were presented at " << stop.name << "; " << road().where();
      return false;
    }
    const Pictures::Look look = pictures.look(probes);
    seen = look.count;
    if (look.off && wrong++ == 0)
      first_wrong =
          "picture " + std::to_string(seen - road().hold.held_at()) + " after the hold began: " + look.off->text();
  }
  if (wrong != 0) {
    ADD_FAILURE() << wrong << " of " << count << " pictures at " << stop.name
                  << " were wrong; the first: " << first_wrong << "; " << road().where();
    return false;
  }
  tell("the picture at " + stop.name + " held over " + std::to_string(count) + " pictures");
  return true;
}

bool RoadTest::watch_until(const std::string& what, std::function<bool(uint8_t*)> condition) {
  road().hold.watch(std::move(condition));
  const bool seen =
      road().pictures.wait(std::chrono::steady_clock::now() + kHangDeadline, [this] { return road().hold.watched(); });
  road().hold.watch(nullptr);
  if (!seen)
    ADD_FAILURE() << what << " did not come: " << road().where();
  return seen;
}

bool RoadTest::let_go(const Stop& stop) {
  return watch_until("At " + stop.name + ", a frame with the pad let go", [](uint8_t* rdram) {
    const GameStatusRecord status = game_status(rdram);
    return status.buttons_pressed(0) == 0 && status.buttons_repeat(0) == 0;
  });
}

bool RoadTest::press_until(const Stop& stop, PadInput held) {
  road().pad.hold_in_menus(held);
  const bool reached = reach(stop);
  road().pad.hold_in_menus({});
  return reached && let_go(stop);
}

bool RoadTest::bound_to(size_t section, const guest::testing::CodeSegment& segment) {
  const guest::SectionBinding expected{section, segment.rom_start, segment.rom_end - segment.rom_start,
                                       segment.address};
  return std::ranges::any_of(road().bindings(), [&](const guest::SectionBinding& b) {
    return b.number == expected.number && b.rom == expected.rom && b.size == expected.size &&
           b.address == expected.address;
  });
}

}  // namespace game::road_test

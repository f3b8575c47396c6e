// The task entry point of the application: a paused debugger interprets nothing but
// still raises the interrupts the guest waits for, and a configuration the inspector
// edited is saved once the workload thread has applied it.
#include <gtest/gtest.h>

#include <filesystem>

#include "application_probe.h"
#include "gbi/commands.h"
#include "headless_renderer.h"
#include "platform/testing/temp_folder.h"

namespace Vyre {
namespace {

constexpr uint32_t kCommands = 0x2000;

// Puts a single command that sets the fill colour into guest memory, so a change of fillColor()
// shows whether a task was interpreted. Tests check `result` before using state(), which
// dereferences the application's state.
struct EntryRenderer : testing::HeadlessRenderer {
  explicit EntryRenderer(const std::function<void(Application&)>& configure = nullptr)
      : HeadlessRenderer(64, 48, configure) {
    const gbi::Command command = gbi::set_fill_color(0x12345678u);
    write32(kCommands, command.w0);
    write32(kCommands + 4, command.w1);
  }
  State& state() { return *testing::ApplicationProbe::state(*app); }
  // Reads the top of the stack, so the depth must be at least 1.
  uint32_t fillColor() { return state().rdp().fillColorStack[state().rdp().fillColorDepth - 1]; }
  // Runs the raw RDP command at kCommands, or the display list there.
  void run(bool displayListMode) {
    // Cleared before each run so that the word shows only what this run raised.
    registerWords[0] = 0;
    // Raw commands need an end address: one command is two 32-bit words, so it lies 8 bytes on. A
    // display list is passed 0 instead.
    app->runDisplayLists(memory.data(), kCommands, displayListMode ? 0 : kCommands + 8, displayListMode);
  }
};

TEST(DisplayListEntry, PausedTasksRaiseTheirInterruptsAndInterpretNothing) {
  EntryRenderer renderer;
  ASSERT_EQ(renderer.result, SetupResult::Success);
  renderer.state().debugger().paused = true;
  // Taken before either paused run, so one comparison afterwards covers both.
  const uint32_t before = renderer.fillColor();
  renderer.run(false);
  EXPECT_EQ(renderer.registerWords[0], 0x20u) << "RDP commands: the display processor only";
  renderer.run(true);
  EXPECT_EQ(renderer.registerWords[0], 0x21u) << "a display list: display and signal processor";
  EXPECT_EQ(renderer.fillColor(), before);
  EXPECT_EQ(renderer.state().faultReports(), 0u);

  // Without this last run, an unchanged colour would prove little: it shows that the same command
  // does take effect once the pause is lifted.
  renderer.state().debugger().paused = false;
  renderer.run(false);
  EXPECT_EQ(renderer.fillColor(), 0x12345678u) << "running again interprets the commands";
  EXPECT_EQ(renderer.registerWords[0], 0u);
}

TEST(DisplayListEntry, AnEditedConfigurationIsSavedOnceApplied) {
  // Declared before the renderer, so it is destroyed after it and the folder object outlives the
  // application using its path.
  platform::testing::TempFolder folder;
  EntryRenderer renderer([&](Application& app) {
    testing::ApplicationProbe::setupOptions(app).useConfigurationFile = true;
    testing::ApplicationProbe::paths(app).assign(folder.path() / "vyre");
  });
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  const std::filesystem::path file = testing::ApplicationProbe::paths(app).configurationFile;
  // With this copy gone, the file's existence alone tells whether a later run saved it.
  std::filesystem::remove(file);  // the one set-up wrote
  auto& shared = *testing::ApplicationProbe::sharedState(app);
  // Stands in for the workload thread's report. The lock is released on return, so it is not held
  // while runDisplayLists executes.
  auto setApplied = [&](bool applied) {
    std::lock_guard lock(shared.lock);
    shared.configurationApplied = applied;
  };

  renderer.run(false);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing edited, nothing saved";

  // An edit that is not yet applied must stay pending: the run writes no file and leaves the
  // edited flag set for a later one.
  renderer.state().noteConfigurationEdited();
  setApplied(false);
  renderer.run(false);
  EXPECT_FALSE(std::filesystem::exists(file)) << "not applied yet";
  EXPECT_TRUE(renderer.state().configurationEdited());

  setApplied(true);
  renderer.state().debugger().paused = true;  // also on the paused path
  renderer.run(true);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(renderer.state().configurationEdited());
  // The flag is now clear, so another run with the applied state still true must not bring the
  // file back.
  std::filesystem::remove(file);
  renderer.run(true);
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved once per edit";
}

}  // namespace
}  // namespace Vyre

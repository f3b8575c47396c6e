// The program links the option windows whole and never calls them by name: their
// menu commands must be registered by the time it starts.

#include <gtest/gtest.h>

#include "frontend/menu_bar.h"

namespace frontend {
namespace {

TEST(OptionMenuCommands, RegisteredWithoutBeingAskedFor) {
  for (const int command : {kGraphicsOptions, kTextureReplacement, kPelagoTool, kAudioOptions, kControllerSetup}) {
    EXPECT_TRUE(menu_command_available(command)) << command;
  }
}

}  // namespace
}  // namespace frontend

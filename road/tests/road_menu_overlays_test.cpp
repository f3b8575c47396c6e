// The menus' overlays as the road's cartridge holds them: once an overlay is loaded and its
// menu has bound the functions only its records name, every function address the
// overlay's data names (page records, window descriptors) resolves through the lookup.
// A binding taken out of the menu leaves its address unresolved here.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "guest/section_binding.h"
#include "guest/testing/guest_session.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus_testing/file_menu_data.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu.h"
#include "road/road_pause_menu.h"

namespace game {
namespace {

using guest::testing::Bytes;
using guest::testing::CodeSegment;
using NamedFunctions = std::vector<std::pair<std::string, guest::addr_t>>;

struct MenuOverlay {
  const char* menu;
  CodeSegment segment;
  std::function<int32_t(guest::Rdram)> bind;
  std::function<NamedFunctions(guest::Rdram)> named;
};

// In a child process of its own (the lookup is the process's): the road's cartridge's
// catalogues bound, the overlay's bytes copied in and the overlay loaded, then the menu's
// binding; every named function must then resolve.
void expect_every_named_function_resolves(const MenuOverlay& overlay) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([&overlay] {
    guest::testing::GuestSession session;
    const Bytes image = guest::testing::road::cartridge();
    guest::bind_catalogued_sections(image);
    const CodeSegment& s = overlay.segment;
    for (uint32_t i = 0; i < s.rom_end - s.rom_start; ++i)
      guest::store<uint8_t>(session.rdram, s.address + i, image[s.rom_start + i]);
    recomp::overlays::load_overlays(s.rom_start, static_cast<int32_t>(s.address), s.rom_end - s.rom_start);
    EXPECT_GT(overlay.bind(session.rdram), 0) << "the " << overlay.menu << " bound nothing";
    const NamedFunctions named = overlay.named(session.rdram);
    EXPECT_FALSE(named.empty());
    for (const auto& [what, address] : named)
      EXPECT_NE(recomp::overlays::find_function(address), nullptr)
          << "the " << overlay.menu << "'s " << what << " names 0x" << std::hex << address
          << ", which nothing is registered or bound at";
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  EXPECT_EQ(child.exit_code, 0) << "stdout:\n" << child.out << "\nstderr:\n" << child.err;
  EXPECT_EQ(child.err.find("is not bound"), std::string::npos) << child.err;
}

TEST(RoadMenuOverlays, EveryFunctionThePauseMenusDataNamesResolves) {
  expect_every_named_function_resolves({"pause menu", guest::testing::road::kPauseMenuSegment,
                                        pause_bind_page_functions, testing::pause_menu_named_functions});
}

TEST(RoadMenuOverlays, EveryFunctionTheFileMenusDataNamesResolves) {
  expect_every_named_function_resolves({"file menu", guest::testing::road::kFileMenuSegment,
                                        filemenu_bind_page_functions, testing::file_menu_named_functions});
}

}  // namespace
}  // namespace game

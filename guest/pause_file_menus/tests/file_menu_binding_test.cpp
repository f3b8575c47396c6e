// The functions only the overlay's records name (the page records' functions and the
// window descriptors' draw functions): the menu's init binds them where the records say,
// for as long as the overlay is loaded, and refuses an address outside the overlay's
// code or on another of its functions with a warning. Every function address the menu's
// data names resolves through the lookup once the menu is open.

#include <string>
#include <utility>
#include <vector>

#include "data/pause_file_menus.h"
#include "file_menu_fixture.h"

namespace game::testing {
namespace file_menu_binding_test {
namespace {

using FileMenuBindingTest = FileMenuTest;

TEST_F(FileMenuBindingTest, TheMenusInitCallsThePageFunctionsWhereTheRecordsNameThem) {
  for (const guest::addr_t at : {kMainInit, kMainCleanup, kYesNoInit, kNameInit})
    EXPECT_EQ(recomp::overlays::find_function(at), nullptr) << std::hex << at << " is bound before the menu opens";
  open(kFileMenuFileSelect);
  // Each init marks its page active; the main page's init allocated its twenty HUD
  // elements after the cursor's, and its clean-up destroys them.
  EXPECT_EQ(main().enabled(), 1);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).enabled(), 1);
  EXPECT_EQ(menu_page(kFileMenuNamePage).enabled(), 1);
  EXPECT_EQ(data::filemenu_hud_ids(rdram, 0), 101);
  call::filemenu_cleanup(rdram);
  std::vector<int32_t> main_huds;
  for (int32_t id = 101; id <= 120; ++id)
    main_huds.push_back(id);
  std::vector<int32_t> destroyed = recorder().huds_destroyed;
  ASSERT_GE(destroyed.size(), 21u);
  EXPECT_EQ(std::vector<int32_t>(destroyed.begin() + 1, destroyed.begin() + 21), main_huds);

  // Unloaded, the overlay's range no longer reaches them.
  recomp::overlays::unload_overlays(static_cast<int32_t>(kMenuOverlay), kMenuOverlaySize);
  for (const guest::addr_t at : {kMainInit, kMainCleanup, kYesNoInit, kNameInit})
    EXPECT_EQ(recomp::overlays::find_function(at), nullptr) << std::hex << at << " outlived its overlay";
}

TEST_F(FileMenuBindingTest, EveryFunctionTheDataNamesResolvesOnceTheMenuIsOpen) {
  const auto named = file_menu_named_functions(rdram);
  // The descriptors name the draw functions of the pointer cursor, the copy arrow, the
  // title bar, the question, the result, the name windows, the answers, the audio and
  // stereo icons, the button labels, the cancel button and the panels.
  size_t draws = 0;
  for (const auto& [what, address] : named)
    draws += what.ends_with(" draw") ? 1 : 0;
  EXPECT_EQ(draws, 21u);
  open(kFileMenuFileSelect);
  for (const auto& [what, address] : named)
    EXPECT_NE(recomp::overlays::find_function(address), nullptr)
        << what << " names 0x" << std::hex << address << ", which nothing is registered at";
  // The bound ones are the menu's own functions: the title bar's draw writes its text.
  EXPECT_EQ(recomp::overlays::find_function(kMenuData.draws), &guest::entry<&filemenu_draw_contents_title>);
  // The stereo icon and the copy arrow share their windows' pairs with functions of their
  // own addresses, and are bound on the other window of each pair.
  EXPECT_EQ(recomp::overlays::find_function(file_menu_window_draw(kMenuData, 52)),
            &guest::entry<&filemenu_draw_contents_stereo>);
  EXPECT_EQ(recomp::overlays::find_function(file_menu_window_draw(kMenuData, 24)),
            &guest::entry<&filemenu_draw_copy_arrow>);
}

TEST_F(FileMenuBindingTest, AnAddressOutsideTheCodeOrOnAnotherFunctionIsRefused) {
  struct Case {
    const char* what;
    int32_t page;
    bool cleanup;
    guest::addr_t address;
    const char* warning;
  };
  const Case cases[] = {
      {"past the overlay", kFileMenuMainPage, false, 0x80700000,
       "page 0 names its init function at 0x80700000, outside the overlay's code: filemenu_main_init"},
      {"just past its end", kFileMenuYesNoPage, false, kMenuOverlay + kMenuOverlaySize,
       "page 1 names its init function at 0x8024C080, outside the overlay's code: filemenu_yesno_init"},
      {"before its start", kFileMenuMainPage, true, kMenuOverlay - 4,
       "page 0 names its cleanup function at 0x80242B9C, outside the overlay's code: filemenu_main_cleanup"},
      {"on another function", kFileMenuNamePage, false, call::filemenu_step.address,
       "page 3 names its init function at 0x802431A0, where another function of the overlay starts: "
       "filemenu_choose_name_init"},
  };
  ::testing::internal::CaptureStderr();
  const int32_t all = filemenu_bind_page_functions(rdram);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MenuPageDesc page = menu_page(c.page);
    (c.cleanup ? page.cleanup() : page.init()) = c.address;
    recomp_func_t* const before = recomp::overlays::find_function(c.address);
    ::testing::internal::CaptureStderr();
    const int32_t bound = filemenu_bind_page_functions(rdram);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(bound, all - 1) << "the others are bound";
    EXPECT_NE(err.find(std::string("[WARN] The file menu's ") + c.warning + " is not bound"), std::string::npos) << err;
    EXPECT_EQ(recomp::overlays::find_function(c.address), before) << "the lookup changed at a refused address";
    lay_out_data();  // the records as they were
  }
}

TEST_F(FileMenuBindingTest, NothingIsBoundWhileTheOverlayIsNotLoaded) {
  recomp::overlays::unload_overlays(static_cast<int32_t>(kMenuOverlay), kMenuOverlaySize);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(filemenu_bind_page_functions(rdram), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not bound: its overlay is not loaded"), std::string::npos) << err;
  EXPECT_EQ(recomp::overlays::find_function(kMainInit), nullptr);
}

}  // namespace
}  // namespace file_menu_binding_test
}  // namespace game::testing

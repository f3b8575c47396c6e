// The functions only the pause overlay's records name (page functions, window draws and
// window updates): the menu's init binds them where the records say, for as long as the
// overlay is loaded, and refuses an address outside the overlay's code with a warning.
// Every function address the overlay's data names resolves through the lookup to the
// menu's own function.

#include <string>
#include <utility>
#include <vector>

#include "data/pause_file_menus.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_tabs.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "pause_lists_fixture.h"

namespace game::testing {
namespace pause_binding_test {
namespace {

using namespace pause_lists_fixture;

class PauseBindingTest : public PauseListsTest {
 protected:
  static constexpr guest::addr_t kPartnerRecord = 0x80268180, kPartnerCleanup = 0x8024A540;
  // The partner page's record too, with its clean-up where the data puts it.
  void lay_out_partner_record() {
    const MenuPageDesc record(rdram, kPartnerRecord);
    record.init() = call::pause_partners_init.address;
    record.handle_input() = call::pause_partners_handle_input.address;
    record.update() = call::pause_partners_update.address;
    record.cleanup() = kPartnerCleanup;
    pause_pages(rdram, kPausePartnerPage) = kPartnerRecord;
  }
};

TEST_F(PauseBindingTest, EveryFunctionThePageRecordsNameResolvesToThePagesOwn) {
  lay_out_partner_record();
  EXPECT_EQ(pause_bind_page_functions(rdram), 5);
  const std::pair<guest::addr_t, recomp_func_t*> expected[] = {
      {kBadgeInit, &guest::entry<&pause_badges_init>},
      {call::pause_badges_handle_input.address, &guest::entry<&pause_badges_handle_input>},
      {call::pause_badges_update.address, &guest::entry<&pause_badges_update>},
      {kBadgeCleanup, &guest::entry<&pause_badges_cleanup>},
      {kItemInit, &guest::entry<&pause_items_init>},
      {kItemInput, &guest::entry<&pause_items_handle_input>},
      {call::pause_items_update.address, &guest::entry<&pause_items_update>},
      {kItemCleanup, &guest::entry<&pause_items_cleanup>},
      {call::pause_partners_init.address, &guest::entry<&pause_partners_init>},
      {call::pause_partners_handle_input.address, &guest::entry<&pause_partners_handle_input>},
      {call::pause_partners_update.address, &guest::entry<&pause_partners_update>},
      {kPartnerCleanup, &guest::entry<&pause_partners_cleanup>},
  };
  // What the records name, read back from the page table.
  for (const PausePage page : {kPauseBadgePage, kPauseItemPage, kPausePartnerPage}) {
    const MenuPageDesc record = pause_page(rdram, page);
    for (const guest::addr_t named :
         {record.init().get(), record.handle_input().get(), record.update().get(), record.cleanup().get()}) {
      recomp_func_t* want = nullptr;
      for (const auto& [address, function] : expected)
        if (address == named)
          want = function;
      EXPECT_NE(want, nullptr) << "page " << static_cast<int>(page) << " names 0x" << std::hex << named;
      EXPECT_EQ(recomp::overlays::find_function(named), want)
          << "page " << static_cast<int>(page) << " names 0x" << std::hex << named;
    }
  }
  // Unloaded, the overlay's range no longer reaches the bound ones.
  recomp::overlays::unload_overlays(static_cast<int32_t>(kMenuOverlay), kPauseOverlaySize);
  for (const guest::addr_t at : {kBadgeCleanup, kItemInit, kItemInput, kItemCleanup, kPartnerCleanup})
    EXPECT_EQ(recomp::overlays::find_function(at), nullptr) << std::hex << at << " outlived its overlay";
}

// The pause overlay's data laid out as the game's: the page table's seven records and
// every window descriptor the menu and its pages set up.
class PauseDataBindingTest : public PauseListsTest {
 protected:
  static constexpr guest::addr_t kRecords = 0x80268200, kContentWindows = 0x80268400;
  void SetUp() override {
    PauseListsTest::SetUp();
    menu.page_records = kRecords;
    menu.content_windows = kContentWindows;
    pages.page_records = kRecords;
    lay_out_pause_menu_data(rdram, menu);
    lay_out_pause_pages(rdram, pages);
  }
  PauseMenuData menu;
  PausePagesData pages;
};

TEST_F(PauseDataBindingTest, EveryFunctionTheDataNamesResolvesOnceTheMenuBinds) {
  const auto named = pause_menu_named_functions(rdram);
  size_t draws = 0;
  for (const auto& [what, address] : named)
    draws += what.ends_with(" draw") ? 1 : 0;
  // The help box, the tutorial and the cursor; six tabs; the stats, badge and item
  // windows; the partner page's five; the collection's two and the map's two.
  EXPECT_EQ(draws, 21u);
  EXPECT_EQ(pause_bind_page_functions(rdram), 10);
  for (const auto& [what, address] : named)
    EXPECT_NE(recomp::overlays::find_function(address), nullptr)
        << what << " names 0x" << std::hex << address << ", which nothing is registered at";
  // The ones only the data names are the menu's own functions.
  const std::pair<guest::addr_t, recomp_func_t*> bound[] = {
      {pages.badge_cleanup, &guest::entry<&pause_badges_cleanup>},
      {pages.item_init, &guest::entry<&pause_items_init>},
      {pages.item_input, &guest::entry<&pause_items_handle_input>},
      {pages.item_cleanup, &guest::entry<&pause_items_cleanup>},
      {pages.partner_cleanup, &guest::entry<&pause_partners_cleanup>},
      {pages.partner_heading, &guest::entry<&pause_partners_draw_heading>},
      {pages.partner_icon, &guest::entry<&pause_partners_draw_icon>},
      {menu.dim_half, &guest::entry<&pause_window_dim_half>},
      {menu.fade_in, &guest::entry<&pause_window_fade_in>},
      {menu.fade_out, &guest::entry<&pause_window_fade_out>},
  };
  for (const auto& [address, function] : bound)
    EXPECT_EQ(recomp::overlays::find_function(address), function) << std::hex << address;
  recomp::overlays::unload_overlays(static_cast<int32_t>(kMenuOverlay), kPauseOverlaySize);
  for (const auto& [address, function] : bound)
    EXPECT_EQ(recomp::overlays::find_function(address), nullptr) << std::hex << address << " outlived its overlay";
}

TEST_F(PauseBindingTest, AnAddressOutsideTheOverlaysCodeIsRefused) {
  lay_out_partner_record();
  MenuPageDesc(rdram, kPartnerRecord).cleanup() = 0x80700000;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(pause_bind_page_functions(rdram), 4);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[WARN] The pause menu's page 4 names its cleanup function at 0x80700000, outside the "
                     "overlay's code: pause_partners_cleanup is not bound"),
            std::string::npos)
      << err;
  EXPECT_EQ(recomp::overlays::find_function(0x80700000), nullptr);
}

}  // namespace
}  // namespace pause_binding_test
}  // namespace game::testing

// The check of the road's standard error: the expected warnings by their texts, with
// their numbers and addresses; every other warning line, and every display-list
// message, is found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "road_expected_warnings.h"

namespace game {
namespace road_warnings_test {
namespace {

TEST(GameRoad, OnlyTheExpectedWarningsPass) {
  const std::string err =
      "[WARN] Section table: battle-area table names 2 overlays where the table has 42 sections (178 to 219); they "
      "stay unbound\n"
      "a line that is no warning\n"
      "[WARN] Cartridge DMA of 0x00133340-0x00135340 to 0x80240000 matches no bound code section (section 307 at "
      "0x80240000 has no cartridge range)\n"
      "[WARN] heap_free: 0x80200000 is not a block of the heap at 0x802FB800; the heap is left unchanged (1 so far)\n"
      "Display list 0x0017D860: a triangle uses vertices that were never loaded; it is not drawn.\n"
      "[WARN] Section table: battle-area table names 2 overlays; they stay unbound";
  EXPECT_EQ(road_warnings::unexpected_warnings(err),
            (std::vector<std::string>{
                "[WARN] heap_free: 0x80200000 is not a block of the heap at 0x802FB800; the heap is left unchanged (1 "
                "so far)",
                "Display list 0x0017D860: a triangle uses vertices that were never loaded; it is not drawn.",
                "[WARN] Section table: battle-area table names 2 overlays; they stay unbound"}));
}

}  // namespace
}  // namespace road_warnings_test
}  // namespace game

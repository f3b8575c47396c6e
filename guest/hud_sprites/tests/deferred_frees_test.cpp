// The image effects' deferred frees: a queued block goes back to its heap on the fourth tick
// after it was queued, never earlier; a ninth block while eight wait is not queued.

#include <gtest/gtest.h>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "game_data/game_status.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_sprites.h"

namespace game {
namespace deferred_frees_test {
namespace {

class DeferredFreesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    status.in_battle() = 1;  // game_alloc takes the battle heap, apart from the general one
    general_heap_init(rdram);
    battle_heap_init(rdram);
    for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
      imgfx_deferred_frees(rdram, i).block() = 0;
      imgfx_deferred_frees(rdram, i).countdown() = 0;
      imgfx_deferred_frees(rdram, i).heap() = 0;
    }
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(DeferredFreesTest, BlocksGoBackToTheirHeapOnTheFourthTick) {
  constexpr uint32_t kSize = 0x400;
  const guest::addr_t general = general_heap_alloc(rdram, kSize);
  const guest::addr_t battle = game_alloc(rdram, kSize);
  ASSERT_NE(general, 0u);
  ASSERT_NE(battle, 0u);
  imgfx_defer_free(rdram, general, 0);
  step_deferred_frees(rdram);
  imgfx_defer_free(rdram, battle, 1);
  EXPECT_EQ(imgfx_deferred_frees(rdram, 1).countdown(), 4);
  for (int tick = 2; tick <= 4; ++tick)
    step_deferred_frees(rdram);
  // The general block's fourth tick: it is free, so the heap hands it out again.
  EXPECT_EQ(imgfx_deferred_frees(rdram, 0).block(), 0u);
  EXPECT_EQ(imgfx_deferred_frees(rdram, 0).heap(), 0);
  EXPECT_EQ(imgfx_deferred_frees(rdram, 1).block(), battle);
  EXPECT_EQ(imgfx_deferred_frees(rdram, 1).countdown(), 1);
  EXPECT_EQ(general_heap_alloc(rdram, kSize), general);
  EXPECT_NE(game_alloc(rdram, kSize), battle) << "still in use one tick before its fourth";
  step_deferred_frees(rdram);
  EXPECT_EQ(imgfx_deferred_frees(rdram, 1).block(), 0u);
  EXPECT_EQ(game_alloc(rdram, kSize), battle);
}

TEST_F(DeferredFreesTest, ANinthBlockIsNotQueued) {
  for (guest::addr_t i = 0; i < 9; ++i)
    imgfx_defer_free(rdram, 0x80400000 + 0x100 * i, 1);
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i)
    EXPECT_EQ(imgfx_deferred_frees(rdram, i).block(), 0x80400000u + 0x100u * static_cast<uint32_t>(i));
}

}  // namespace
}  // namespace deferred_frees_test
}  // namespace game

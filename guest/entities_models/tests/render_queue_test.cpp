// The render queue: entries from requests, the order of the three depth bands, the
// buffers taking turns, and the display-list words of a mirrored entry.

#include "data/game_data.h"
#include "entities_models/render_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/fatal_halt.h"
#include "data/entities_models.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace render_queue_test {
namespace {

using guest::addr_t;

constexpr addr_t kRequest = 0x80300000, kList = 0x80310000, kPool = 0x80320000;

// Draw function i is at 0x80400000 + 0x10 i: it records its argument and appends one
// command of its own.
std::vector<uint32_t>& drawn() {
  static std::vector<uint32_t> log;
  return log;
}
template <size_t I>
void draw(uint8_t* rdram, recomp_context* ctx) {
  drawn().push_back(static_cast<uint32_t>(ctx->r4));
  gfx_append(rdram, gbi::Command{0xAA000000 | I, static_cast<uint32_t>(ctx->r4)});
}
constexpr addr_t draw_of(int i) { return 0x80400000 + 0x10 * static_cast<addr_t>(i); }
template <size_t... I>
void install(std::index_sequence<I...>) {
  (recomp::overlays::replace_function(draw_of(I), draw<I>), ...);
}

class RenderQueue : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    install(std::make_index_sequence<8>{});
    drawn().clear();
    for (int32_t mode = 0; mode < 64; ++mode)
      data::render_mode_depth_base(rdram, mode) = 0;
    render_queue_init(rdram);
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 3;
    data::game_flags(rdram) = 0;
    data::active_camera_index(rdram) = 1;
  }
  DrawQueueEntry push(int32_t mode, int32_t distance, uint32_t argument, addr_t function) {
    const DrawQueueRequest request(rdram, kRequest);
    request.render_mode() = mode;
    request.distance() = distance;
    request.argument() = argument;
    request.draw_function() = function;
    return render_queue_push(rdram, request);
  }
  // Pushes entries with these depth keys (mode 0, base 0: key = -distance); the
  // argument of entry i is i + 1.
  void push_keys(std::initializer_list<int32_t> keys) {
    uint32_t i = 0;
    for (const int32_t key : keys) {
      push(0, -key, i + 1, draw_of(0));
      ++i;
    }
  }
};

TEST_F(RenderQueue, EntriesAreDrawnByTheirDepthBands) {
  struct Case {
    std::initializer_list<int32_t> keys;
    std::vector<uint32_t> order;
  } cases[] = {
      {{100, 100, 50}, {2, 1, 3}},
      {{1000000, 1000000, 900000}, {3, 2, 1}},
      {{3000005, 3000005, 3000001}, {2, 1, 3}},
      {{500000, 3500000, 1000000, 700000, 3200000, 2000000}, {4, 1, 3, 6, 2, 5}},
      {{800001, 800000, 2999999, 3000000}, {2, 1, 3, 4}},  // the bands' edges
  };
  for (const Case& c : cases) {
    drawn().clear();
    push_keys(c.keys);
    render_queue_execute(rdram);
    EXPECT_EQ(drawn(), c.order);
  }
}

TEST_F(RenderQueue, EntriesCopyTheRequestAndTheKeyIsTheModesBaseLessTheDistance) {
  data::render_mode_depth_base(rdram, 13) = 1000;
  data::render_mode_depth_base(rdram, 45) = 7;
  const DrawQueueEntry a = push(13, -250, 0x1234, draw_of(2)), b = push(45, 10, 5, draw_of(3));
  EXPECT_EQ(a.address(), data::kRenderQueueBuffer0);
  EXPECT_EQ(a.flags(), 0x01u);
  EXPECT_EQ(a.depth_key(), 1250);
  EXPECT_EQ(a.argument(), 0x1234u);
  EXPECT_EQ(a.draw_function(), draw_of(2));
  EXPECT_EQ(b.flags(), 0x21u);
  EXPECT_EQ(b.depth_key(), -3);
  EXPECT_EQ(data::render_queue_count(rdram), 2);
}

TEST_F(RenderQueue, BuffersTakeTurnsAndAnEmptyExecuteChangesNothing) {
  data::render_task_count(rdram) = 77;
  render_queue_execute(rdram);
  EXPECT_EQ(data::render_queue_buffer(rdram), 0);
  EXPECT_EQ(data::render_task_count(rdram), 77);
  for (const int32_t expected : {1, 2, 0, 1}) {
    const DrawQueueEntry e = push(0, 0, 0, draw_of(0));
    EXPECT_EQ(e.address(), data::kRenderQueueBuffer0 +
                               kRenderQueueBufferSize * static_cast<uint32_t>(expected == 0 ? 2 : expected - 1));
    render_queue_execute(rdram);
    EXPECT_EQ(data::render_queue_buffer(rdram), expected);
    EXPECT_EQ(data::render_queue_count(rdram), 0);
    EXPECT_EQ(data::render_task_count(rdram), 1);
  }
}

TEST_F(RenderQueue, AMirroredEntryRunsItsCommandsTwiceTheSecondTimeUpsideDown) {
  data::game_flags(rdram) = kFlagMirrorScene;
  push(0, -2, 11, draw_of(1));  // keys 2 and 1: the near band, largest first
  push(0, -1, 22, draw_of(2)).flags() |= kDrawQueueMirrored;
  render_queue_execute(rdram);
  const addr_t mirror = kPool + kPoolMatrixSlots + 64 * 3;
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  const auto word = [&](addr_t a) { return guest::load<uint32_t>(rdram, a); };
  // The plain entry, then the mirrored one's reserved branch and its commands.
  const uint32_t expected[][2] = {
      {0xAA000001, 11},
      {0xDE010000, kList + 32},  // branch to the pair of calls
      {0xAA000002, 22},          // its own commands, from S + 8
      {0xDF000000, 0},
      {0xDE000000, kList + 16},
      {0xDA380005, mirror},
      {0xDE000000, kList + 16},
      {0xDA380007, kPool + kPoolCameraProjection + 64},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(word(kList + 8 * static_cast<addr_t>(i)), expected[i][0]) << i;
    EXPECT_EQ(word(kList + 8 * static_cast<addr_t>(i) + 4), expected[i][1]) << i;
  }
  EXPECT_EQ(data::display_list_head(rdram), kList + 8 * std::size(expected));
  // The mirror: y negated, as a fixed-point matrix (integer halves 1, -1, 1, 1).
  const FixedMatrix m(rdram, mirror);
  EXPECT_EQ(m.integer_word(0), 0x00010000u);
  EXPECT_EQ(m.integer_word(2), 0x0000FFFFu);  // row 1: columns 0 and 1
  // Without mirroring on, a flagged entry is drawn once like any other.
  data::game_flags(rdram) = 0;
  data::display_list_head(rdram) = kList;
  push(0, 0, 33, draw_of(3)).flags() |= kDrawQueueMirrored;
  render_queue_execute(rdram);
  EXPECT_EQ(data::display_list_head(rdram), kList + 8);
}

TEST_F(RenderQueue, The257thEntryOfAPassStopsTheThread) {
  for (int i = 0; i < kRenderQueueCapacity; ++i)
    push(0, 0, 0, draw_of(0));
  EXPECT_EQ(data::render_queue_count(rdram), 256);
  test_data::expect_parks(ctx, [&] { push(0, 0, 0, draw_of(0)); });
}

}  // namespace
}  // namespace render_queue_test
}  // namespace game

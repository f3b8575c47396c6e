// Entity models frame by frame: the tick, the queued draw request, and the display-list
// words of the immediate drawing checked against the words the game's drawing writes
// (matrix push, set-up and fog, the model's list, the pop).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "data/entities_models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "entity_fixture.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"

namespace game::entity_testing {
namespace entity_model_frame_test {
namespace {

// Runs entity models through creation, ticking, queueing and immediate drawing in guest memory,
// and checks what each call leaves there. The render queue push, the image effect and the z mirror
// are replaced by host lambdas; the first two only log their arguments. Drawing appends words from
// kList up to the display list head and takes matrices from the pool by a slot count, so a test
// that draws again must first put back whatever it compares. Models are reached by id through the
// current table, which setting the battle status alone does not switch.
constexpr addr_t kMatrix = 0x80436000, kList = 0x80190000, kPool = 0x80200000, kModelList = 0x80437000;
constexpr addr_t kDisplayList = 0x80438000, kImage = 0x80439000;

// What the render queue was handed: the request's four words.
std::vector<std::array<uint32_t, 4>>& pushed() {
  // A function-local static, because the captureless lambda that fills it has no fixture to write
  // to. It outlives each test, so SetUp clears it.
  static std::vector<std::array<uint32_t, 4>> log;
  return log;
}
// What the image effect was handed: instance, image record words, flags, matrix row 3.
struct ImageCall {
  // size and offsets each pack two halfwords, the first in the high half. tx, ty and tz are the
  // translation row of the float matrix.
  uint32_t instance, raster, palette, size, offsets, alpha, flags;
  float tx, ty, tz;
};
std::vector<ImageCall>& images() {
  static std::vector<ImageCall> log;
  return log;
}

class EntityModelFrameTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    pushed().clear();
    images().clear();
    recomp::overlays::replace_function(call::render_queue_push.address, [](uint8_t* mem, recomp_context* ctx) {
      // r4 points at the request. Its words are copied during the call, so the log does not depend
      // on that memory staying unchanged.
      const auto r = static_cast<addr_t>(ctx->r4);
      pushed().push_back({guest::load<uint32_t>(mem, r), guest::load<uint32_t>(mem, r + 4),
                          guest::load<uint32_t>(mem, r + 8), guest::load<uint32_t>(mem, r + 12)});
      ctx->r2 = 0;
    });
    recomp::overlays::replace_function(call::imgfx_render_image.address, [](uint8_t* mem, recomp_context* ctx) {
      // The image record arrives in r5, the flags in r6 and the matrix in r7. Its translation
      // starts at byte 48, element 12 of 16 floats.
      const auto image = static_cast<addr_t>(ctx->r5);
      const auto m = static_cast<addr_t>(ctx->r7);
      images().push_back({static_cast<uint32_t>(ctx->r4), guest::load<uint32_t>(mem, image),
                          guest::load<uint32_t>(mem, image + 4), guest::load<uint32_t>(mem, image + 8),
                          guest::load<uint32_t>(mem, image + 12), guest::load<uint8_t>(mem, image + 16),
                          static_cast<uint32_t>(ctx->r6), guest::load<float>(mem, m + 48),
                          guest::load<float>(mem, m + 52), guest::load<float>(mem, m + 56)});
    });
    // The z mirror, written here: the identity with -1 at [2][2].
    recomp::overlays::replace_function(call::mtx_f_mirror_z.address, [](uint8_t* mem, recomp_context* ctx) {
      // Elements 0, 5, 10 and 15 are the diagonal (i % 5 == 0). Element 10 is tested first,
      // otherwise it would become 1 like the others.
      for (addr_t i = 0; i < 16; ++i)
        guest::store<float>(mem, static_cast<addr_t>(ctx->r4) + 4 * i, i == 10 ? -1.0f : i % 5 == 0 ? 1.0f : 0.0f);
    });
    // Uneven translations make a swapped axis visible, and the fraction in 123.75 shows how the
    // queued depth is rounded.
    testing::host_store_fixed(rdram, kMatrix, testing::host_scale_translate(2.0, 11.0, -22.0, 123.75));
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
  }

  void TearDown() override {
    // The real push is put back before the base fixture is torn down, so the logging lambda does
    // not stay installed after this test.
    recomp::overlays::replace_function(call::render_queue_push.address, &guest::entry<&render_queue_push>);
    EntityTest::TearDown();
  }

  // Creates a model and then overwrites the flags, render mode and display list that creation gave
  // it, so a test passes the complete flag word. The mode is stored as a byte: -3 becomes 0xFD.
  EntityModel make(uint32_t flags, int8_t mode = 1) {
    const int32_t id = entity_model_create(rdram, kModelList);
    const EntityModel m = entity_model_lookup(rdram, id);
    m.flags() = flags;
    m.render_mode() = static_cast<uint8_t>(mode);
    m.display_list() = kDisplayList;
    return m;
  }
  // Finds the id by searching the current table for the record's address; entries are 4-byte guest
  // pointers. Gives -1 when no slot holds the model, so it must be called before the model is
  // destroyed.
  int32_t id_of(EntityModel m) const {
    for (int32_t i = 0; i < kEntityModelSlots; ++i)
      if (guest::load<uint32_t>(rdram, data::current_entity_model_table(rdram) + 4u * static_cast<addr_t>(i)) ==
          m.address())
        return i;
    return -1;
  }
  // Reads from kList up to the current head. A test that moves the head back to kList therefore
  // starts with an empty result.
  std::vector<uint32_t> words() const {
    std::vector<uint32_t> out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      out.push_back(guest::load<uint32_t>(rdram, a));
    return out;
  }
  // Matrices in the pool take 64 bytes each, so slot(5) is kPool + 0x11630 + 0x140 = 0x80211770.
  static addr_t slot(uint32_t n) { return kPool + 0x11630 + 64 * n; }
};

TEST_F(EntityModelFrameTest, TheInitSetsTheFogDefaultsAndTheSwitchesSetTheFog) {
  EXPECT_EQ(data::current_entity_model_table(rdram), data::kFieldEntityModelTable);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(data::entity_model_fog_color(rdram, i), 10);
  EXPECT_EQ(data::entity_model_fog_near(rdram), 800);
  EXPECT_EQ(data::entity_model_fog_far(rdram), 1000);
  EXPECT_EQ(data::entity_model_fog_enabled(rdram), 0);
  entity_model_fog_switch_on(rdram);
  EXPECT_EQ(data::entity_model_fog_enabled(rdram), 1);
  entity_model_fog_switch_off(rdram);
  EXPECT_EQ(data::entity_model_fog_enabled(rdram), 0);
  entity_model_fog_color_set(rdram, 1, 2, 3, 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(data::entity_model_fog_color(rdram, i), i + 1);
  status.in_battle() = 1;
  // The battle status is only read here; the table pointer moves on this call, not when the status
  // is written.
  entity_models_reselect(rdram);
  EXPECT_EQ(data::current_entity_model_table(rdram), data::kBattleEntityModelTable);
}

TEST_F(EntityModelFrameTest, ATickStepsTheListWhenTheCountdownRunsOut) {
  const EntityModel m = make(kEntityModelCreated | kEntityModelHiddenUntilTick);
  // At speed 1 a time of 3 lasts three ticks: the first two only count down, and the third steps
  // the command list once. The hidden flag already goes in the first tick, without waiting for the
  // list.
  m.time_left() = 3.0f;
  m.speed() = 1.0f;
  const int32_t id = id_of(m);
  entity_model_tick(rdram, id);
  EXPECT_EQ(m.flags() & kEntityModelHiddenUntilTick, 0u);
  entity_model_tick(rdram, id);
  EXPECT_TRUE(calls().empty());
  entity_model_tick(rdram, id);
  EXPECT_EQ(one_argument_calls(),
            (std::vector<Call>{{call::step_entity_model_commandlist.address, m.address(), 0, 0, 0}}));
  // Stopped, frozen or dead models, and ids of no slot, are left alone.
  for (const uint32_t flags :
       {kEntityModelCreated | kEntityModelStopped, kEntityModelCreated | kEntityModelFrozen, 0u}) {
    m.flags() = flags;
    // With no time left a running model would step its list at once, so an empty call log shows
    // that the flags held it back.
    m.time_left() = 0.0f;
    calls().clear();
    entity_model_tick(rdram, id);
    EXPECT_TRUE(calls().empty()) << flags;
    EXPECT_EQ(m.time_left(), 0.0f);
  }
  entity_model_tick(rdram, -1);
  entity_model_tick(rdram, 300);
  entity_model_queue_draw(rdram, 300, kMatrix);
  draw_entity_model_E(rdram, 300, kMatrix);
  EXPECT_TRUE(pushed().empty());
  EXPECT_EQ(data::display_list_head(rdram), kList);

  // A list that never stops in one tick is cut off with a warning.
  m.flags() = kEntityModelCreated;
  stand_in<call::step_entity_model_commandlist, 1>();
  ::testing::internal::CaptureStderr();
  entity_model_tick(rdram, id);
  const std::string warning = ::testing::internal::GetCapturedStderr();
  stand_in<call::step_entity_model_commandlist>();
  EXPECT_EQ(calls().size(), 10000u);
  EXPECT_EQ(warning, "[WARN] Entity model " + std::to_string(id) +
                         ": its command list ran 10000 commands in one tick; it stops there\n");
  calls().clear();
  // In battle only ids with 0x800 count.
  m.flags() = kEntityModelCreated;
  status.in_battle() = 1;
  entity_model_tick(rdram, id);
  EXPECT_TRUE(calls().empty());
  entity_model_tick(rdram, id | 0x800);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(EntityModelFrameTest, QueueingPushesTheModeTheBiasedDepthAndTheDrawFunction) {
  const EntityModel m = make(kEntityModelCreated | 0x3000, -3);
  // A nonzero value beforehand, so the 0 expected afterwards must have been written by the
  // queueing.
  m.segment_base() = 0x1234;
  data::active_camera_index(rdram) = 1;
  entity_model_queue_draw(rdram, id_of(m), kMatrix);
  ASSERT_EQ(pushed().size(), 1u);
  // The mode comes back sign-extended, 0xFD as 0xFFFFFFFD. The depth is the matrix's z translation
  // 123.75 cut to 123, plus 48.
  EXPECT_EQ(pushed()[0],
            (std::array<uint32_t, 4>{0xFFFFFFFD, 48 + 123, m.address(), call::appendGfx_entity_model.address}));
  EXPECT_EQ(m.segment_base(), 0u);
  // The request carries the model's address but no matrix, so the matrix has to be copied into the
  // model record.
  EXPECT_EQ(testing::host_load_fixed(rdram, m.transform().address()), testing::host_load_fixed(rdram, kMatrix));

  // Not for camera 3 (bit 3 clear), nor hidden until the tick, stopped or not drawn.
  pushed().clear();
  data::active_camera_index(rdram) = 3;
  entity_model_queue_draw(rdram, id_of(m), kMatrix);
  // Back to a camera for which a plain created model is queued, as the last push below shows; the
  // skips in the loop then come from the flags alone.
  data::active_camera_index(rdram) = 0;
  for (const uint32_t skip : {kEntityModelHiddenUntilTick, kEntityModelStopped, kEntityModelNotDrawn}) {
    m.flags() = kEntityModelCreated | skip;
    entity_model_queue_draw(rdram, id_of(m), kMatrix);
  }
  // The table is not reselected, so id_of still finds the model and only the 0x800 bit decides
  // between the two calls.
  status.in_battle() = 1;
  m.flags() = kEntityModelCreated;
  entity_model_queue_draw(rdram, id_of(m), kMatrix);
  EXPECT_TRUE(pushed().empty());
  entity_model_queue_draw(rdram, id_of(m) | 0x800, kMatrix);
  EXPECT_EQ(pushed().size(), 1u);
}

// The immediate drawing's words for each render set-up, fog on and off.
TEST_F(EntityModelFrameTest, ImmediateDrawingAppendsTheDescribedWords) {
  const uint32_t push0 = 0xDA380002, pop = 0xD8380002, call = 0xDE000000;
  const std::vector<uint32_t> body = {0xD9FDFFFF,   0,   0xFC121824, 0xFF33FFFF, call,
                                      kDisplayList, pop, 0x40,       0xE7000000, 0};
  // The fog words follow from the defaults: colour 10 four times gives 0x0A0A0A0A. For near 800
  // and far 1000 the multiplier is 128000 / 200 = 640 = 0x0280 and the offset (500 - 800) * 256 /
  // 200 = -384 = 0xFE80.
  const std::vector<uint32_t> fog_tail = {0xF8000000, 0x0A0A0A0A, 0xDB080000, 0x0280FE80, 0xD9FDFFFF,
                                          0,          0xFC121E04, 0xFFFFF3F8, call,       kDisplayList,
                                          pop,        0x40,       0xE7000000, 0};
  // Takes its first list by value, so body and fog_tail stay unchanged for the other cases.
  const auto join = [](std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    int8_t mode;
    bool fog;
    uint32_t extra_flags;
    std::vector<uint32_t> after_push;
  };
  // Fog changes both the set-up list and the words after it: mode 1 calls 0x8014B7F8 without fog
  // and 0x8014BE78 with it. Modes 2, 46 and 4 go straight to the common words, and a model with
  // kEntityModelNoFog gets the fogless words although fog is on.
  const Case cases[] = {
      {1, false, 0, join({call, 0x8014B7F8}, body)},
      {42, false, 0, join({call, 0x8014BA48}, body)},
      {34, false, 0, join({call, 0x8014B898}, body)},
      {2, false, 0, body},
      {46, false, 0, body},
      {1, true, 0, join({call, 0x8014BE78}, fog_tail)},
      {38, true, 0, join({call, 0x8014BF68}, fog_tail)},
      {4, true, 0, fog_tail},
      {5, true, kEntityModelNoFog, join({call, 0x8014B820}, body)},
  };
  for (const Case& c : cases) {
    const EntityModel m = make(kEntityModelCreated | kEntityModelImmediate | c.extra_flags, c.mode);
    c.fog ? entity_model_fog_switch_on(rdram) : entity_model_fog_switch_off(rdram);
    // Head and slot count go back for every case, since the expected words start at kList and name
    // slot(0).
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    draw_entity_model_E(rdram, id_of(m), kMatrix);
    EXPECT_EQ(words(), join({push0, slot(0)}, c.after_push)) << int(c.mode) << " fog " << c.fog;
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
    EXPECT_EQ(testing::host_load_fixed(rdram, slot(0)), testing::host_load_fixed(rdram, kMatrix));
    entity_model_destroy(rdram, id_of(m));
  }

  // As created (no 0x8) it is not drawn; neither while hidden until its tick.
  data::display_list_head(rdram) = kList;
  const EntityModel created = make(kEntityModelCreated);
  draw_entity_model_E(rdram, id_of(created), kMatrix);
  // The tests below draw models that have the immediate flag without the created one, so here it
  // is the hidden flag that prevents the drawing.
  created.flags() = kEntityModelImmediate | kEntityModelHiddenUntilTick;
  draw_entity_model_E(rdram, id_of(created), kMatrix);
  EXPECT_TRUE(words().empty());
}

TEST_F(EntityModelFrameTest, AMirroredModelTakesTwoMatrixSlotsAndKeepsItsMatrixMirrored) {
  const EntityModel m = make(kEntityModelImmediate | kEntityModelMirroredZ, 3);
  // Starting at 5 shows that slots are taken from the running count: the plain matrix goes to slot
  // 5, the mirrored one to slot 6, and the count ends at 7.
  data::matrix_slot_count(rdram) = 5;
  draw_entity_model_E(rdram, id_of(m) | 0x800, kMatrix);
  // The second pass pushes only after the first matrix is popped, and does not repeat the geometry
  // and combine words.
  const std::vector<uint32_t> expected = {
      0xDA380002, slot(5), 0xD9FDFFFF, 0,       0xFC121824, 0xFF33FFFF,   0xDE000000, kDisplayList, 0xD8380002, 0x40,
      0xE7000000, 0,       0xDA380002, slot(6), 0xDE000000, kDisplayList, 0xD8380002, 0x40,         0xE7000000, 0};
  EXPECT_EQ(words(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 7);
  testing::HostMatrix mirrored = testing::host_scale_translate(2.0, 11.0, -22.0, 123.75);
  // Mirroring negates elements 2, 6, 10 and 14, the z column: the scale 2 becomes -2 and the
  // translation 123.75 becomes -123.75.
  for (int r = 0; r < 4; ++r)
    mirrored[4 * r + 2] = -mirrored[4 * r + 2];
  EXPECT_EQ(testing::host_load_fixed(rdram, m.transform().address()), mirrored);
  EXPECT_EQ(testing::host_load_fixed(rdram, slot(6)), mirrored);
}

TEST_F(EntityModelFrameTest, AnImageModelSetsItsStateAndHandsItsImageToTheImageEffect) {
  const EntityModel m = make(kEntityModelImmediate | kEntityModelImage | kEntityModelMirroredZ);
  // Taken from the game heap because destroying the model frees this record along with it.
  const EntityModelImage image(rdram, game_alloc(rdram, EntityModelImage::kSize));
  image.raster() = 0x80440000;
  image.palette() = 0x80441000;
  image.width() = 33;
  image.height() = -17;
  // For an image model this field holds the address of the image record instead of a display list.
  m.display_list() = image.address();
  draw_entity_model_E(rdram, id_of(m), kMatrix);
  // One push and one pop although the mirror flag is set: the image path takes a single matrix
  // slot. It also leaves out the set-up list of mode 1.
  const std::vector<uint32_t> expected = {0xDA380002, slot(0),    0xE7000000, 0x00000000, 0xD9C0F9FA, 0x00000000,
                                          0xD9FFFFFF, 0x00220005, 0xDB020000, 0x00000018, 0xDC08060A, 0x8014C270,
                                          0xDC08090A, 0x8014C268, 0xD7000002, 0xFFFFFFFF, 0xE2001E01, 0x00000000,
                                          0xE3000A11, 0x00082CF0, 0xD8380002, 0x00000040, 0xE7000000, 0x00000000};
  EXPECT_EQ(words(), expected);
  ASSERT_EQ(images().size(), 1u);
  const ImageCall& c = images()[0];
  EXPECT_EQ(c.instance, 0u);
  EXPECT_EQ(c.flags, 0u);
  EXPECT_EQ(c.raster, 0x80440000u);
  EXPECT_EQ(c.palette, 0x80441000u);
  EXPECT_EQ(c.size, 33u << 16 | 0xFFEFu);  // the low halves of the width and height words
  // 33 / 2 is 16, giving -16 = 0xFFF0; -17 / 2 is -8 = 0xFFF8, where rounding down would give -9 =
  // 0xFFF7.
  EXPECT_EQ(c.offsets, 0xFFF0FFF8u);       // -(33 / 2), -17 / 2, truncated toward 0
  EXPECT_EQ(c.alpha, 255u);
  EXPECT_EQ(c.tx, 11.0f);
  EXPECT_EQ(c.tz, 123.75f);

  // Destroying it frees its image too; a free slot changes nothing.
  const int32_t count = data::entity_model_count(rdram);
  entity_model_destroy(rdram, id_of(m));
  // The block header lies directly before the record and can still be read after the block is
  // freed.
  EXPECT_EQ(HeapBlockHeader(rdram, image.address() - HeapBlockHeader::kSize).in_use(), 0);
  EXPECT_EQ(data::entity_model_count(rdram), count - 1);
  // 200 is within the table but holds no model, unlike the out-of-range 300 used above.
  entity_model_destroy(rdram, 200);
  EXPECT_EQ(data::entity_model_count(rdram), count - 1);
}

TEST_F(EntityModelFrameTest, TheTwoHundredFiftySeventhModelStopsTheThread) {
  // Fills every slot, so the next creation finds none free and must park the thread instead of
  // returning an id.
  for (int32_t i = 0; i < kEntityModelSlots; ++i)
    entity_model_create(rdram, 0);
  test_data::expect_parks(ctx, [&] { entity_model_create(rdram, 0); });
}

}  // namespace
}  // namespace entity_model_frame_test
}  // namespace game::entity_testing

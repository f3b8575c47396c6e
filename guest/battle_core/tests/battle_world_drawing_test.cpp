// The battle's world pass and the stage background: the actors' render tasks queued per
// camera, and the display-list words camera 2's pre-draw emits, compared with lists
// written out here from the background's layout (image set-up, palette, bands, state
// restore, depth clear, fill, projection), with the fog tint against its own model.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "battle_actor_fixture.h"
#include "boot_core/graphics.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/render_queue.h"
#include "system_library/frame_buffers.h"

namespace game::battle_testing {
namespace battle_world_drawing_test {
namespace {

// The fields of one render-queue request, held as plain values so that whole queues can be
// compared, order included.
struct Task {
  int32_t mode, distance;
  uint32_t argument, draw;
  bool operator==(const Task&) const = default;
};
std::vector<Task> tasks;
// Takes the request's fields out at the moment of the call, so the log doesn't depend on what its
// guest memory holds later. Nothing is queued, and no draw function runs.
void stand_in_push(uint8_t* rdram, recomp_context* ctx) {
  const DrawQueueRequest r(rdram, static_cast<addr_t>(ctx->r4));
  tasks.push_back({r.render_mode(), r.distance(), r.argument(), r.draw_function()});
  ctx->r2 = 0;
}
int32_t fog_on = 0;
int32_t fog_rgb[3] = {0, 0, 0};
void stand_in_fog_active(uint8_t*, recomp_context* ctx) { ctx->r2 = fog_on; }
// Writes through four output pointers, one for each colour channel and a fourth that receives 255.
void stand_in_fog_read(uint8_t* rdram, recomp_context* ctx) {
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r4), fog_rgb[0]);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r5), fog_rgb[1]);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r6), fog_rgb[2]);
  guest::store<int32_t>(rdram, static_cast<addr_t>(ctx->r7), 255);
}

// The calls the world pass and the stage background make directly; they are recorded by address.
// kCallback is an address picked for the battle's frame callback.
constexpr addr_t kPopupsWorld = call::btl_popups_draw_world.address, kNoop = call::btl_actor_draw_noop.address,
                 kHide = call::btl_stage_hide_listed_models.address, kShow = call::btl_stage_show_listed_models.address,
                 kCallback = 0x80190F00;
constexpr addr_t kEnemyDraw = 0x80257B28, kEnemyTrail = 0x8025595C, kEnemyThird = 0x80257B68, kPartnerDraw = 0x80257B48,
                 kPartnerTrail = 0x8025599C, kPartnerThird = 0x80257B88, kPlayerDraw = 0x80257DA4,
                 kPlayerTrail = 0x80254C50, kPlayerThird = 0x80258E14;

constexpr addr_t kList = 0x801A0000;  // where the test's display list is built
// Leaves 0x8000 bytes for the list, room for 4096 commands of 8 bytes, before the pixel address
// begins. A longer list would run into it.
constexpr addr_t kPixels = 0x801A8000, kPalette = 0x801AF000;

// Replaces the render queue, the fog and the helper calls, so that a draw leaves its results in
// tasks, in the call log or in guest memory.
class BattleWorldTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    status = test_data::install_game_status(rdram);
    // Tasks and the fog switch are file-level variables, so they have to be reset for each test.
    tasks.clear();
    fog_on = 0;
    stand_in(call::render_queue_push.address, stand_in_push);
    stand_in(call::fog_active.address, stand_in_fog_active);
    stand_in(call::fog_color_read.address, stand_in_fog_read);
    for (const addr_t at : {kPopupsWorld, kNoop, kHide, kShow, kCallback})
      stand_in(at, recorder(at));
    // A state other than 0, since the world pass does nothing in state 0.
    data::battle_state(rdram) = 5;
  }
  // Maps an address held in a variable to the recorder compiled for it. An address without an
  // entry throws.
  static recomp_func_t* recorder(addr_t at) {
    static const std::map<addr_t, recomp_func_t*> table = {{kPopupsWorld, record_only<kPopupsWorld>},
                                                           {kNoop, record_only<kNoop>},
                                                           {kHide, record_only<kHide>},
                                                           {kShow, record_only<kShow>},
                                                           {kCallback, record_only<kCallback>}};
    return table.at(at);
  }
  // A zeroed actor with just the fields the pass is tested on. The x and y of 1 and 2 differ from
  // the test's z values, so a distance taken from the wrong axis would show.
  BattleActor actor(uint32_t flags, int16_t mode, float z) {
    const addr_t at = alloc(BattleActor::kSize);
    clear(at, BattleActor::kSize);
    const BattleActor a(rdram, at);
    a.flags() = flags;
    a.render_mode() = mode;
    a.position().set(1.0f, 2.0f, z);
    return a;
  }
  // The recorded calls as bare addresses, in the order they were made.
  std::vector<addr_t> order() {
    std::vector<addr_t> out;
    for (const Recorded& c : recorded())
      out.push_back(c.address);
    return out;
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(BattleWorldTest, TheWorldPassQueuesEveryLiveActorsTasksForTheBattleAndStageCamerasOnly) {
  // The inactive actor sits between two live ones, so skipping it must neither end the loop nor
  // change the index passed for slot 5.
  const BattleActor e0 = actor(0, 13, -7.9f), e1 = actor(BattleActor::kInactive, 13, 0.0f),
                    e5 = actor(BattleActor::kTrailActive, 17, 12.6f);
  const BattleActor partner = actor(BattleActor::kTrailActive, 22, 3.5f), player = actor(0, 13, -40.2f);
  battle().enemy_actors(0) = e0.address();
  battle().enemy_actors(1) = e1.address();
  battle().enemy_actors(5) = e5.address();
  battle().partner_actor() = partner.address();
  battle().player_actor() = player.address();
  battle().frame_callback() = kCallback;
  const struct {
    const char* name;
    int16_t camera;
    uint32_t flags1;
    uint8_t third;
    bool queued;
  } cases[] = {{"battle camera", 1, BattleRecord::kActorsLive, 0, true},
               {"stage camera, third pass", 2, BattleRecord::kActorsLive, 1, true},
               {"field camera", 0, BattleRecord::kActorsLive, 0, false},
               {"HUD camera", 3, BattleRecord::kActorsLive, 0, false},
               {"actors not live", 1, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data::active_camera_index(rdram) = c.camera;
    battle().flags1() = c.flags1;
    battle().mirror_flags() = c.third;
    tasks.clear();
    recorded().clear();
    call::btl_draw_world(rdram);
    // The popups and the frame callback run for every camera, even with the actors not live. The
    // no-op draw needs live actors but not a queuing camera, so it is expected on the field and
    // HUD cameras too.
    std::vector<addr_t> expected_calls = {kPopupsWorld, kCallback};
    if (c.flags1)
      expected_calls.push_back(kNoop);
    EXPECT_EQ(order(), expected_calls);
    std::vector<Task> expected;
    if (c.queued) {
      // Adds a task only when the case switches the third pass on.
      const auto third = [&](Task t) {
        if (c.third)
          expected.push_back(t);
      };
      // An enemy's main task carries its slot number, here 0 and below 5, while its trail and
      // third tasks carry the actor's address.
      expected.push_back({13, -7, 0, kEnemyDraw});
      third({13, -7, e0.address(), kEnemyThird});
      expected.push_back({17, 12, 5, kEnemyDraw});
      // A trail is queued with render mode 34 whatever the actor's own mode, 17 here and 22 for
      // the partner.
      expected.push_back({34, 12, e5.address(), kEnemyTrail});
      third({17, 12, e5.address(), kEnemyThird});
      expected.push_back({22, 3, 0, kPartnerDraw});
      expected.push_back({34, 3, partner.address(), kPartnerTrail});
      // Unlike an enemy's, the third task of the partner and of the player passes 0 instead of the
      // actor's address.
      third({22, 3, 0, kPartnerThird});
      expected.push_back({13, -40, 0, kPlayerDraw});
      third({13, -40, 0, kPlayerThird});
    }
    EXPECT_EQ(tasks, expected);
  }
  // No battle: nothing at all.
  data::battle_state(rdram) = 0;
  // The camera and the live flag are set as in the case that queues tasks, so only state 0 can be
  // the reason that nothing happens.
  data::active_camera_index(rdram) = 1;
  battle().flags1() = BattleRecord::kActorsLive;
  recorded().clear();
  tasks.clear();
  call::btl_draw_world(rdram);
  EXPECT_TRUE(recorded().empty());
  EXPECT_TRUE(tasks.empty());
}

// The display-list words of the background, written from its layout.
struct Words {
  // Two words make one 8-byte display-list command, so the first word of a command has an even
  // index.
  std::vector<uint32_t> w;
  void add(uint32_t a, uint32_t b) {
    w.push_back(a);
    w.push_back(b);
  }
};
// Screen coordinates in quarter pixels, held in 12 bits: 12 becomes 0x030.
constexpr uint32_t q(int32_t v) { return static_cast<uint32_t>(4 * v) & 0xFFF; }
// Packs a fill rectangle's corner in whole pixels of 10 bits, above two zero fraction bits: (12,
// 20) becomes 0x00030050.
constexpr uint32_t f(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) & 0x3FF) << 14 | (static_cast<uint32_t>(y) & 0x3FF) << 2;
}

// The inputs of one background case. draw() writes them to guest memory and expected() builds the
// matching list from the same values.
struct Background {
  bool image;
  int16_t width, height;
  uint16_t row_offset;
  bool tinted;
};

// Calls camera 2's pre-draw on a known camera, image and palette, and reads back the words it
// appended to the list.
class BackgroundTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    data::active_camera_index(rdram) = 2;
    cam = cameras(rdram, 2);
    // The same rectangle is written out as constants in expected(), so the two have to change
    // together.
    cam.screen_x() = 12;
    cam.screen_y() = 20;
    cam.screen_width() = 296;
    cam.screen_height() = 200;
    cam.background_color(0) = 255;
    cam.background_color(1) = 128;
    cam.background_color(2) = 8;
    cam.perspective_norm() = 0x1234;
    // With an identity matrix the fixed-point copy in the projection slot can be checked word by
    // word.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        cam.projection().m(r, c) = r == c ? 1.0f : 0.0f;
    data::depth_buffer(rdram) = 0x80200000;
    data::drawn_frame_buffer(rdram) = 0x80300000;
    data::display_list_pool(rdram) = 0x80164000;
    status.background_pixels() = kPixels;
    status.background_palette() = kPalette;
    // Gives 256 different entries. The cast lets the sum wrap at 16 bits: entry 255 is 0x2467.
    for (int i = 0; i < 256; ++i)
      guest::store<uint16_t>(rdram, kPalette + 2 * i, static_cast<uint16_t>(i * 0x0101 + 0x2468));
  }

  std::vector<uint32_t> draw(const Background& b) {
    status.background_flags() = b.image ? 1 : 0x30;  // other bits of the word are not the image
    status.background_width() = b.width;
    status.background_height() = b.height;
    data::btl_bg_row_offset(rdram) = b.row_offset;
    fog_on = b.tinted ? 1 : 0;
    // The draw appends at this head and moves it forward, so the commands lie between kList and
    // the head's value afterwards.
    data::display_list_head(rdram) = kList;
    recorded().clear();
    call::btl_cam2_pre_draw(rdram, 0x80123456);  // the argument is not read
    std::vector<uint32_t> out;
    for (addr_t at = kList; at < data::display_list_head(rdram); at += 4)
      out.push_back(guest::load<uint32_t>(rdram, at));
    return out;
  }

  // Builds the list independently of the code under test. With an image the width must be from 1
  // to 2048: 0 would divide by zero, and a larger one would give bands of no rows and a loop that
  // never ends.
  std::vector<uint32_t> expected(const Background& b) {
    const int32_t x = 12, y = 20, w = 296, h = 200;
    // A fill rectangle includes its lower right corner, hence the -1: it covers (12, 20) to (307,
    // 219).
    const uint32_t fill0 = 0xF6000000 | f(x + w - 1, y + h - 1), fill1 = f(x, y);
    Words e;
    if (b.image) {
      e.add(0xE7000000, 0);
      e.add(0xE3000A01, 0x00200000);
      e.add(0xE3000C00, 0);
      e.add(0xE3001001, 0x00008000);
      e.add(0xFCFFFFFF, 0xFFFCF87C);
      e.add(0xE200001C, 0);
      e.add(0xE3001201, 0);
      // While the image is drawn the scissor ends at x + w - 1 and y + h - 1; the state restore
      // below sets it to x + w and y + h.
      e.add(0xED000000 | q(x) << 12 | q(y), q(x + w - 1) << 12 | q(y + h - 1));
      e.add(0xE7000000, 0);
      // With fog the palette is loaded from the buffer that the tint has just filled, not from the
      // image's own.
      e.add(0xFD100000, b.tinted ? 0x8029F038 : kPalette);
      e.add(0xE8000000, 0);
      e.add(0xF5000100, 0x07000000);
      e.add(0xE6000000, 0);
      // Loads 256 colours; the count field holds 255, which is 0x3FC000 once shifted.
      e.add(0xF0000000, 0x073FC000);
      e.add(0xE7000000, 0);
      // A band is limited to 2048 bytes at one byte a pixel, the half of texture memory left
      // beside the palette: 320 wide gives 6 rows, 256 gives 8.
      const int32_t rows = 2048 / b.width;
      for (int32_t start = 0; start < b.height; start += rows) {
        const int32_t n = std::min(rows, b.height - start);
        const bool full = n == rows;
        // Wraps only when the row is past the height. With height 24 and offset 10 the bands start
        // at rows 10, 18 and 2 (26 - 24); with height 16 and offset 8 the second band keeps row
        // 16.
        int32_t row = start + b.row_offset;
        if (row > b.height)
          row -= b.height;
        // A full band carries 5 here whatever its row count, also at 8 or 32 rows. A shorter last
        // band carries its own last row: 3 rows give 2.
        const uint32_t k = full ? 5 : static_cast<uint32_t>(n - 1);
        const int32_t y0 = y + start, y1 = y0 + n - 1;
        // The source address moves by whole image rows, so the offset changes which rows are read
        // and not where they land on screen.
        e.add(0xFD480000 | static_cast<uint32_t>(b.width - 1), kPixels + static_cast<uint32_t>(b.width * row));
        e.add(0xF5484A00, 0x07000000);
        e.add(0xE6000000, 0);
        e.add(0xF4000000, 0x0749C000 | 4 * k);
        e.add(0xE7000000, 0);
        e.add(0xF5484A00, 0);
        e.add(0xF2000000, 0x0049C000 | 4 * k);
        // Each band emits two rectangles. The first spans x to x - 1 and starts at texture column
        // width; the second spans the image's width from column 0.
        e.add(0xE4000000 | q(x - 1) << 12 | q(y1), q(x) << 12 | q(y0));
        // Texture coordinates have five fraction bits, so column width is written as 32 * width in
        // the upper half of the word.
        e.add(0xE1000000, static_cast<uint32_t>(32 * b.width) << 16);
        e.add(0xF1000000, 0x10000400);
        e.add(0xE4000000 | q(x + b.width - 1) << 12 | q(y1), q(x) << 12 | q(y0));
        e.add(0xE1000000, 0);
        e.add(0xF1000000, 0x10000400);
      }
    }
    // From here on the list is the same with or without an image, apart from the colour fill near
    // the end.
    e.add(0xDC080008, cam.viewport().address());
    e.add(0xD9C0F9FB, 0);
    e.add(0xD7000000, 0);
    e.add(0xE3000A01, 0);
    e.add(0xE3000800, 0);
    e.add(0xED000000 | q(x) << 12 | q(y), q(x + w) << 12 | q(y + h));
    e.add(0xE3000F00, 0);
    e.add(0xE3001001, 0);
    e.add(0xE3000D01, 0);
    e.add(0xE3000C00, 0x00080000);
    e.add(0xE3001201, 0x00002000);
    e.add(0xE3001402, 0x00000C00);
    e.add(0xFCFFFFFF, 0xFFFE793C);
    e.add(0xE3001700, 0);
    e.add(0xE2001E01, 0);
    e.add(0xE200001C, 0x0F0A4000);
    e.add(0xE3001801, 0x000000C0);
    e.add(0xDB040004, 2);
    e.add(0xDB04000C, 2);
    e.add(0xDB040014, 0x0000FFFE);
    e.add(0xDB04001C, 0x0000FFFE);
    e.add(0xE7000000, 0);
    e.add(0xE3000A01, 0x00300000);
    // The depth buffer is made the colour target for a moment, so a plain rectangle fill can clear
    // it. Buffer addresses appear without their top bit: 0x80200000 becomes 0x00200000.
    e.add(0xFF10013F, 0x00200000);
    e.add(0xF7000000, 0xFFFCFFFC);
    e.add(fill0, fill1);
    e.add(0xE7000000, 0);
    // The frame buffer has to be the target again before anything more is drawn; otherwise the
    // colour fill would overwrite the cleared depth.
    e.add(0xFF10013F, 0x00300000);
    if (!b.image) {
      // Five bits a channel plus a set lowest bit: 31, 16 and 1 give 0xFC03. A fill word covers
      // two pixels, so the value is written twice.
      const uint32_t c = 0xF800 | 0x0400 | 0x0002 | 1;  // (255, 128, 8)
      e.add(0xE3000A01, 0x00300000);
      e.add(0xF7000000, c << 16 | c);
      e.add(fill0, fill1);
    }
    e.add(0xE7000000, 0);
    e.add(0xDB0E0000, 0x1234);
    // Loads the projection from camera 2's slot in the display-list pool, the same address whose
    // contents the test reads afterwards.
    e.add(0xDA380007, 0x80164000 + 64 * 2 + 0x30);
    return e.w;
  }

  CameraRecord cam{nullptr, 0};
};

// Compares the whole list word for word, then counts the bands separately, so the number written
// in each case also checks the model's own loop.
TEST_F(BackgroundTest, ThePreDrawEmitsTheBackgroundItsStateAndTheProjectionInOrder) {
  const struct {
    const char* name;
    Background b;
    size_t bands;
  } cases[] = {
      {"no image: depth clear, then the colour", {false, 320, 240, 0, false}, 0},
      {"320 wide: bands of 6 rows and a rest", {true, 320, 15, 0, false}, 3},
      {"64 wide: bands of 32 rows, no rest", {true, 64, 64, 0, false}, 2},
      {"a row offset wraps past the height", {true, 256, 24, 10, false}, 3},
      {"a row offset that reaches the height is kept", {true, 256, 16, 8, false}, 2},
      {"fog tints through the built palette", {true, 296, 7, 0, true}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> words = draw(c.b);
    EXPECT_EQ(words, expected(c.b));
    size_t bands = 0;
    // Looks at the first word of each command. The format bits tell a band's 8-bit image from the
    // palette load, which uses the same 0xFD command.
    for (size_t i = 0; i < words.size(); i += 2)
      bands += (words[i] >> 24) == 0xFD && (words[i] & 0x00480000) == 0x00480000;
    EXPECT_EQ(bands, c.bands);
    EXPECT_EQ(order(), (std::vector<addr_t>{kHide}));
  }
  // The projection slot holds the camera's matrix in fixed point: 1.0 on the diagonal.
  const addr_t slot = 0x80164000 + 64 * 2 + 0x30;
  // The matrix format stores the integer halves first, two to a word. Word 0 holds the 1 of row 0
  // in its upper half, and the word at 8 holds the 1 of row 1 in its lower half.
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot), 0x00010000u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, slot + 8), 0x00000001u);

  recorded().clear();
  call::btl_cam2_post_draw(rdram, cam.address());
  EXPECT_EQ(order(), (std::vector<addr_t>{kShow}));
}

// Computes each entry with a separate model. Weight 0 leaves the colour as it is, and larger
// weights move it nearer the fog.
TEST_F(BackgroundTest, TheFogTintBlendsEveryPaletteEntryTowardTheFogColour) {
  fog_rgb[0] = 200;
  fog_rgb[1] = 17;
  fog_rgb[2] = 255;
  for (const int16_t weight : {0, 1, 100, 254, 255}) {
    SCOPED_TRACE(weight);
    status.background_status() = weight;
    // A marker in every entry, so one that the draw failed to write would keep 0xDEAD instead of
    // the blended colour.
    for (int i = 0; i < 256; ++i)
      data::btl_tinted_palette(rdram, i) = 0xDEAD;
    draw({true, 320, 6, 0, true});
    for (int i = 0; i < 256; ++i) {
      const uint16_t in = guest::load<uint16_t>(rdram, kPalette + 2 * i);
      // At weight 255 each entry is expected to be 1, black with the lowest bit set, whatever the
      // fog colour; the blend formula isn't used.
      uint16_t out = 1;
      if (weight != 255) {
        const int channels[3] = {in >> 11 & 31, in >> 6 & 31, in >> 1 & 31};
        int blended[3];
        for (int k = 0; k < 3; ++k) {
          // Brings the 8-bit fog channel down to the palette's five bits: 200 becomes 25 and 17
          // becomes 2.
          const int target = fog_rgb[k] >> 3;
          const int delta = (target - channels[k]) * weight;
          // The change is cut toward zero in both directions, which a plain right shift would not
          // do. Entry 0 at weight 100 has green 17 with target 2: -1500 / 256 gives -5, so 12,
          // where a shift would give 11.
          blended[k] = channels[k] + (delta < 0 ? -(-delta / 256) : delta / 256);
        }
        // The lowest bit is set in every result, whatever it was in the source entry.
        out = static_cast<uint16_t>(blended[0] << 11 | blended[1] << 6 | blended[2] << 1 | 1);
      }
      ASSERT_EQ(data::btl_tinted_palette(rdram, i), out) << i;
    }
  }
  // Without fog the built palette is left alone.
  data::btl_tinted_palette(rdram, 0) = 0xDEAD;
  draw({true, 320, 6, 0, false});
  EXPECT_EQ(data::btl_tinted_palette(rdram, 0), 0xDEAD);
  // 31 * 255 / 256 is 30, which leaves 1: even the largest weight doesn't quite reach the target
  // by this formula.
  EXPECT_EQ(call::btl_blend_channel(rdram, 31, 0, 255), 31 - 31 * 255 / 256);
  // 31 * 128 / 256 is 15.5, cut to 15.
  EXPECT_EQ(call::btl_blend_channel(rdram, 0, 31, 128), 15);
}

// For these widths 2048 / width gives no usable row count: 0 can't divide, -4 gives a negative
// count and 2049 gives 0. The draw must still return and emit the rest of the frame.
TEST_F(BackgroundTest, AnImageWidthWithoutBandsDrawsNoBandsButTheRestOfTheFrame) {
  for (const int16_t width : {0, -4, 2049}) {
    SCOPED_TRACE(width);
    const std::vector<uint32_t> words = draw({true, width, 32, 0, false});
    // Built as a case without an image, because expected() can't compute bands for such widths.
    // Its colour fill of 3 commands, 6 words, is taken off below.
    const std::vector<uint32_t> no_image = expected({false, 320, 32, 0, false});
    // The image set-up and palette load (15 commands), then what follows without the colour fill.
    ASSERT_EQ(words.size(), 30 + no_image.size() - 6);
    // The viewport command must come straight after the palette load, so no band command got in
    // between.
    EXPECT_EQ(words[30], 0xDC080008u);
  }
}

}  // namespace
}  // namespace battle_world_drawing_test
}  // namespace game::battle_testing

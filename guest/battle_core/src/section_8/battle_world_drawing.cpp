/*
 * Queues the battle's actors for rendering and prepares the picture behind them for camera 2.
 * btl_draw_world goes through the battle record once a call and turns the live actors into
 * render-queue requests by way of queue_actor and push_task. btl_cam2_pre_draw works a level
 * lower: it appends raw display-list commands in a fixed order, image first, then render state,
 * depth buffer, colour fill and projection, so that no step paints over or undoes what a later one
 * needs. It also hides stage models that btl_cam2_post_draw shows again, so the two calls belong
 * together around the camera's drawing.
 */
#include <cstdio>

#include "battle_actors/actor_drawing.h"
#include "battle_actors/after_image.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_core.h"
#include "boot_core/graphics.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/render_queue.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace world_drawing {

constexpr int16_t kStageCamera = 2;

// A guest function's address and the kind of argument it is queued with. The kind can differ
// between the tasks of one actor: an enemy's standard task gets its slot number, while its trail
// and third task get the actor's address.
struct ActorTask {
  uint32_t draw;
  bool actor_argument;  // else the slot (enemies) or 0
};
// The render tasks of one kind of actor: always, while its after-image trail runs, and
// while the battle draws every actor a third time.
struct ActorTasks {
  ActorTask always, trail, third;
};
constexpr ActorTasks kEnemyTasks = {{call::btl_draw_enemy_task.address, false},
                                    {call::enemy_trail_draw.address, true},
                                    {call::btl_draw_enemy_mirror_task.address, true}};
constexpr ActorTasks kPartnerTasks = {{call::btl_draw_partner_task.address, false},
                                      {call::partner_trail_draw.address, true},
                                      {call::btl_draw_partner_mirror_task.address, false}};
constexpr ActorTasks kPlayerTasks = {{call::btl_draw_player_actor.address, false},
                                     {call::player_trail_draw.address, true},
                                     {call::btl_draw_player_actor_mirror.address, false}};

// The request is built in a guest stack frame because render_queue_push takes a guest record, not
// host values; the frame lasts as long as this call.
void push_task(guest::Rdram rdram, int32_t render_mode, int32_t distance, uint32_t argument, uint32_t draw) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = render_mode;
  request.distance() = distance;
  request.argument() = argument;
  request.draw_function() = draw;
  call::render_queue_push(rdram, request);
}

// Queues one to three tasks for an actor. The slot matters just to tasks whose actor_argument is
// false; for the partner and the player it is 0.
void queue_actor(guest::Rdram rdram, guest::addr_t address, uint32_t slot, const ActorTasks& tasks) {
  // An empty enemy slot or an absent partner is address 0, and the test has to come before the
  // actor's flags are read through it.
  if (address == 0)
    return;
  const BattleActor actor(rdram, address);
  if (actor.flags() & BattleActor::kInactive)
    return;
  // The distance is the z position cut toward zero, so 12.9 gives 12 and -12.9 gives -12. All of
  // the actor's tasks share it.
  const int32_t distance = guest::trunc_w(actor.position().z());
  const int32_t mode = actor.render_mode();
  const auto argument = [&](const ActorTask& task) { return task.actor_argument ? address : slot; };
  push_task(rdram, mode, distance, argument(tasks.always), tasks.always.draw);
  // The trail is queued as translucent whatever the actor's own render mode is; the other two
  // tasks keep that mode.
  if (actor.flags() & BattleActor::kTrailActive)
    push_task(rdram, BattleActor::kRenderTranslucent, distance, argument(tasks.trail), tasks.trail.draw);
  if (battle_record(rdram).mirror_flags() & 1)
    push_task(rdram, mode, distance, argument(tasks.third), tasks.third.draw);
}

}  // namespace world_drawing

// The battle's world pass: the popups' world side, the optional callback and, for the
// battle and stage cameras, every live actor's render tasks.
void btl_draw_world(guest::Rdram rdram) {
  // Battle state 0 leaves before anything is drawn, the popups and the callback included.
  if (data::battle_state(rdram) == 0)
    return;
  call::btl_popups_draw_world(rdram);
  const BattleRecord battle = battle_record(rdram);
  // The callback runs before the kActorsLive test, so it is called even while the actors are not
  // live. Address 0 means there is none.
  if (const guest::addr_t callback = battle.frame_callback(); callback != 0)
    guest::call_pointer<void()>(rdram, callback);
  if (!(battle.flags1() & BattleRecord::kActorsLive))
    return;
  call::btl_actor_draw_noop(rdram);
  // This pass can run for other cameras too; for them the popups and the callback have been
  // handled by now, but no actor is queued.
  const int16_t camera = data::active_camera_index(rdram);
  if (camera != kBattleCamera && camera != world_drawing::kStageCamera)
    return;
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    world_drawing::queue_actor(rdram, battle.enemy_actors(i), static_cast<uint32_t>(i), world_drawing::kEnemyTasks);
  world_drawing::queue_actor(rdram, battle.partner_actor(), 0, world_drawing::kPartnerTasks);
  world_drawing::queue_actor(rdram, battle.player_actor(), 0, world_drawing::kPlayerTasks);
}
GUEST_FUNCTION(kBattleSection, 0x8023ED5C, btl_draw_world)

uint16_t btl_blend_channel(guest::Rdram, int32_t channel, int32_t target, int32_t weight) {
  return static_cast<uint16_t>(channel + (target - channel) * weight / 256);
}
GUEST_FUNCTION(kBattleSection, 0x8023F060, btl_blend_channel)

namespace world_drawing {

constexpr int32_t kTintBlack = 255;
constexpr uint16_t kBlackEntry = 0x0001;
constexpr int32_t kPaletteEntries = 256;
constexpr int32_t kBandBytes = 2048;  // texture memory below the palette
// Agrees with kBandBytes / width for widths from 293 to 341, for example 2048 / 296 = 6. It sets
// the rows loaded for a full band, while the rows drawn come from the division, so the two must be
// kept in step.
constexpr int32_t kFullBandRows = 6;  // what a full band's load always covers

using gbi::Command;

// Screen coordinates in quarter pixels, held in 12 bits: 319 becomes 1276, or 0x4FC. The mask also
// keeps a negative value out of the neighbouring bit fields, so -1 becomes 0xFFC.
constexpr uint32_t quarter(int32_t v) { return static_cast<uint32_t>(4 * v) & 0xFFF; }
constexpr uint32_t quarter_pair(int32_t a, int32_t b) { return quarter(a) << 12 | quarter(b); }
constexpr Command scissor(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return {0xED000000 | quarter_pair(x0, y0), quarter_pair(x1, y1)};
}
// Whole pixels in 10 bits each, placed where the two fraction bits below each coordinate stay 0.
constexpr uint32_t fill_corner(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) & 0x3FF) << 14 | (static_cast<uint32_t>(y) & 0x3FF) << 2;
}

// A camera's screen rectangle in pixels. The fill command names its last pixel, not the one after
// it, hence the -1: x 0 and w 320 end at 319. The lower right corner goes in the first word and
// the upper left in the second.
struct Viewport {
  int32_t x, y, w, h;
  Command fill() const { return {0xF6000000 | fill_corner(x + w - 1, y + h - 1), fill_corner(x, y)}; }
};

void append(guest::Rdram rdram, std::initializer_list<Command> commands) {
  for (const Command& c : commands)
    gfx_append(rdram, c);
}

// The background's palette blended toward the fog colour by the game status's weight.
void build_tinted_palette(guest::Rdram rdram, GameStatusRecord status) {
  int32_t fog[3];
  {
    guest::Frame frame(rdram);
    // fog_color_read returns its results through four guest addresses, so alpha needs a place
    // although the blend does not use it; the strength comes from the game status instead.
    const guest::addr_t red = frame.bytes(4), green = frame.bytes(4), blue = frame.bytes(4), alpha = frame.bytes(4);
    call::fog_color_read(rdram, red, green, blue, alpha);
    fog[0] = guest::load<int32_t>(rdram, red);
    fog[1] = guest::load<int32_t>(rdram, green);
    fog[2] = guest::load<int32_t>(rdram, blue);
  }
  const int32_t weight = status.background_status();
  for (int32_t i = 0; i < kPaletteEntries; ++i) {
    // Full weight is a case of its own because the blend divides by 256: a channel of 31 toward 0
    // at 255 would stop at 1. Here each entry becomes black with its lowest bit set, whatever the
    // fog colour is.
    if (weight == kTintBlack) {
      data::btl_tinted_palette(rdram, i) = kBlackEntry;
      continue;
    }
    const uint16_t entry = guest::load<uint16_t>(rdram, status.background_palette() + 2u * static_cast<uint32_t>(i));
    // The palette entry holds three 5-bit channels above one low bit, so the 8-bit fog values lose
    // their low 3 bits first. With entry red 8, fog red 192 and weight 128, the target is 24 and
    // the result 16.
    const int32_t r = call::btl_blend_channel(rdram, entry >> 11 & 0x1F, fog[0] >> 3, weight);
    const int32_t g = call::btl_blend_channel(rdram, entry >> 6 & 0x1F, fog[1] >> 3, weight);
    const int32_t b = call::btl_blend_channel(rdram, entry >> 1 & 0x1F, fog[2] >> 3, weight);
    // The low bit is set on each entry, so an entry that had it clear does not keep that after
    // tinting.
    data::btl_tinted_palette(rdram, i) = static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | 1);
  }
}

void append_image_setup(guest::Rdram rdram, const Viewport& v, guest::addr_t palette) {
  // The first group sets the state for copying texels and clips to the viewport, with the last
  // pixel as the corner. The second loads the palette, which the bands then index, so this has to
  // be appended before append_bands.
  append(rdram, {{0xE7000000, 0},
                 {0xE3000A01, 0x00200000},
                 {0xE3000C00, 0},
                 {0xE3001001, 0x00008000},
                 {0xFCFFFFFF, 0xFFFCF87C},
                 {0xE200001C, 0},
                 {0xE3001201, 0},
                 scissor(v.x, v.y, v.x + v.w - 1, v.y + v.h - 1)});
  append(rdram, {{0xE7000000, 0},
                 {0xFD100000, palette},
                 {0xE8000000, 0},
                 {0xF5000100, 0x07000000},
                 {0xE6000000, 0},
                 {0xF0000000, 0x073FC000},
                 {0xE7000000, 0}});
}

// The image in bands of rows that fill the texture memory below the palette, each band
// drawn as a rectangle of copied texels, shifted down the image by the row offset.
void append_bands(guest::Rdram rdram, GameStatusRecord status, const Viewport& v) {
  const int32_t width = status.background_width(), height = status.background_height();
  // Also guards the divisions below: a width of 0 would divide by zero at once, and a width above
  // 2048 would make rows 0 and the next division fail. The warning is printed once, not on each
  // frame.
  if (width <= 0 || width > kBandBytes) {
    static bool reported = false;
    if (!reported)
      std::fprintf(stderr, "[WARN] A battle background %d texels wide is not drawn\n", width);
    reported = true;
    return;
  }
  // Texels take one byte each. An image 296 wide and 200 high gives 6 rows a band, 33 full bands
  // covering 198 rows, and a rest of 2 rows drawn as band 34.
  const int32_t rows = kBandBytes / width;
  const int32_t full_bands = height / rows, rest = height % rows;
  const guest::addr_t texels = status.background_pixels();
  const int32_t offset = data::btl_bg_row_offset(rdram);
  for (int32_t band = 0; band < full_bands + (rest != 0 ? 1 : 0); ++band) {
    const int32_t start = band * rows;
    const int32_t count = band < full_bands ? rows : rest;
    // The offset changes which image row is read, not where the band lands on screen. With height
    // 200, start 60 and offset 150, row 210 turns into row 10.
    int32_t image_row = start + offset;
    if (static_cast<int16_t>(image_row) > height)
      image_row -= height;
    // Index of the last row to load, which goes into the commands in quarter units: 5 for a full
    // band, 1 for a rest of 2 rows.
    const uint32_t k = static_cast<uint32_t>(band < full_bands ? kFullBandRows - 1 : count - 1);
    const int32_t y0 = v.y + start, y1 = y0 + count - 1;
    // Each band replaces the previous one in the same texture memory, so its load and its
    // rectangles must stay together and in this order. The second rectangle spans the image's full
    // width from its first texel.
    append(rdram, {{0xFD480000 | (static_cast<uint32_t>(width - 1) & 0xFFF),
                    texels + static_cast<uint32_t>(width) * static_cast<uint32_t>(image_row)},
                   {0xF5484A00, 0x07000000},
                   {0xE6000000, 0},
                   {0xF4000000, 0x0749C000 | 4 * k},
                   {0xE7000000, 0},
                   {0xF5484A00, 0},
                   {0xF2000000, 0x0049C000 | 4 * k},
                   {0xE4000000 | quarter_pair(v.x - 1, y1), quarter_pair(v.x, y0)},
                   {0xE1000000, (static_cast<uint32_t>(32 * width) & 0xFFFF) << 16},
                   {0xF1000000, 0x10000400},
                   {0xE4000000 | quarter_pair(v.x + width - 1, y1), quarter_pair(v.x, y0)},
                   {0xE1000000, 0},
                   {0xF1000000, 0x10000400}});
  }
}

// The render state the camera's world drawing starts from.
void append_state_restore(guest::Rdram rdram, CameraRecord cam, const Viewport& v) {
  // The image setup leaves copy state and a scissor one pixel short on the right and bottom; this
  // replaces both, the scissor now ending at x + w and y + h. It runs without an image too, so the
  // drawing that follows starts the same either way.
  append(rdram, {{0xDC080008, cam.viewport().address()},
                 {0xD9C0F9FB, 0},
                 {0xD7000000, 0},
                 {0xE3000A01, 0},
                 {0xE3000800, 0},
                 scissor(v.x, v.y, v.x + v.w, v.y + v.h),
                 {0xE3000F00, 0},
                 {0xE3001001, 0},
                 {0xE3000D01, 0},
                 {0xE3000C00, 0x00080000},
                 {0xE3001201, 0x00002000},
                 {0xE3001402, 0x00000C00},
                 {0xFCFFFFFF, 0xFFFE793C},
                 {0xE3001700, 0},
                 {0xE2001E01, 0},
                 {0xE200001C, 0x0F0A4000},
                 {0xE3001801, 0x000000C0},
                 {0xDB040004, 2},
                 {0xDB04000C, 2},
                 {0xDB040014, 0x0000FFFE},
                 {0xDB04001C, 0x0000FFFE}});
}

void append_depth_clear(guest::Rdram rdram, const Viewport& v) {
  // The fill hardware writes to the current colour image, so the depth buffer is made that image
  // for one fill of the viewport. The last command points back to the frame buffer; without it
  // later drawing would land in the depth buffer.
  append(rdram, {{0xE7000000, 0},
                 {0xE3000A01, 0x00300000},
                 {0xFF10013F, call::osVirtualToPhysical_recomp(rdram, data::depth_buffer(rdram))},
                 {0xF7000000, 0xFFFCFFFC},
                 v.fill(),
                 {0xE7000000, 0},
                 {0xFF10013F, call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))}});
}

void append_background_fill(guest::Rdram rdram, CameraRecord cam, const Viewport& v) {
  // Packs 8-bit channels into 5-5-5 with the low bit set: 255, 128, 0 gives 0xF800 | 0x0400 | 1 =
  // 0xFC01. The fill colour word covers two 16-bit pixels, so the value is stored twice.
  const uint32_t c = (static_cast<uint32_t>(cam.background_color(0) << 8) & 0xF800) |
                     (static_cast<uint32_t>(cam.background_color(1) << 3) & 0x07C0) |
                     (static_cast<uint32_t>(cam.background_color(2) >> 2) & 0x003E) | 1;
  append(rdram, {{0xE3000A01, 0x00300000}, {0xF7000000, c << 16 | c}, v.fill()});
}

void append_projection(guest::Rdram rdram, CameraRecord cam, int32_t index) {
  // Each camera has its own 64-byte matrix slot in the pool, so camera 2 writes at 128 bytes past
  // the base and leaves the others' matrices alone.
  const guest::addr_t slot =
      data::display_list_pool(rdram) + kPoolCameraProjection + 64u * static_cast<uint32_t>(index);
  call::mtx_f_to_fixed(rdram, cam.projection(), FixedMatrix(rdram, slot));
  append(rdram, {{0xE7000000, 0}, {0xDB0E0000, cam.perspective_norm()}, {0xDA380007, slot}});
}

}  // namespace world_drawing

// Before camera 2 draws its world: the stage's listed models hidden, the background image
// (its palette tinted toward the fog), the camera's render state, a clear depth buffer, the
// background colour where there is no image, and the camera's projection again.
void btl_cam2_pre_draw(guest::Rdram rdram, guest::addr_t) {
  const int32_t index = data::active_camera_index(rdram);
  const CameraRecord cam = cameras(rdram, index);
  const world_drawing::Viewport v{cam.screen_x(), cam.screen_y(), cam.screen_width(), cam.screen_height()};
  call::btl_stage_hide_listed_models(rdram);
  const GameStatusRecord status = game_status(rdram);
  const bool tinted = call::fog_active(rdram) != 0;
  // The tinted copy goes to a separate palette, which leaves the stage's own unchanged as the
  // source for the next frame's blend.
  if (tinted)
    world_drawing::build_tinted_palette(rdram, status);
  const bool image = status.background_flags() & kBackgroundImagePresent;
  if (image) {
    world_drawing::append_image_setup(rdram, v,
                                      tinted ? data::btl_tinted_palette.address : status.background_palette().get());
    world_drawing::append_bands(rdram, status, v);
  }
  world_drawing::append_state_restore(rdram, cam, v);
  world_drawing::append_depth_clear(rdram, v);
  // Runs after the image would have been drawn, so filling unconditionally would cover it. It also
  // relies on append_depth_clear having selected the frame buffer again.
  if (!image)
    world_drawing::append_background_fill(rdram, cam, v);
  world_drawing::append_projection(rdram, cam, index);
}
GUEST_FUNCTION(kBattleSection, 0x8023F088, btl_cam2_pre_draw)

void btl_cam2_post_draw(guest::Rdram rdram, guest::addr_t) { call::btl_stage_show_listed_models(rdram); }
GUEST_FUNCTION(kBattleSection, 0x8023FF84, btl_cam2_post_draw)

}  // namespace game

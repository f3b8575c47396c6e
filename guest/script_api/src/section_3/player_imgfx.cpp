#include "script_api/player_imgfx.h"

#include "calls/hud_sprites.h"
#include "calls/script_api.h"
#include "game_data/display_list.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kRenderModeKeep = -1;
constexpr uint8_t kRenderModeOpaque = 13, kRenderModeTranslucent = 22;

// How each image-effect kind reads its parameters: the render mode it sets, the number
// of further integer arguments, the parameters p1..p4 where no argument goes, and the
// first parameter the arguments fill.
struct PlayerImgFxRow {
  int32_t render_mode;
  int32_t arguments;
  int32_t fixed[4];
  int32_t first_argument;
  bool second_call;
};
constexpr PlayerImgFxRow kImgFxKinds[] = {
    {kRenderModeOpaque, 0, {0, 0, 0, 0}, 0, true},             // 0
    {kRenderModeKeep, 0, {0, 0, 0, 0}, 0, true},               // 1
    {kRenderModeOpaque, 0, {0, 0, 0, 0}, 0, true},             // 2
    {kRenderModeOpaque, 0, {0, 0, 0, 0}, 0, true},             // 3
    {kRenderModeOpaque, 3, {0, 0, 0, 0}, 0, true},             // 4
    {kRenderModeOpaque, 3, {0, 0, 0, 0}, 0, true},             // 5
    {kRenderModeOpaque, 3, {0, 0, 0, 255}, 0, true},           // 6
    {kRenderModeTranslucent, 1, {255, 255, 255, 0}, 3, true},  // 7
    {kRenderModeTranslucent, 4, {0, 0, 0, 0}, 0, true},        // 8
    {kRenderModeKeep, 0, {0, 0, 0, 0}, 0, false},              // 9
    {kRenderModeKeep, 0, {0, 0, 0, 0}, 0, false},              // 10
    {kRenderModeKeep, 0, {0, 0, 0, 0}, 0, false},              // 11
    {kRenderModeKeep, 0, {0, 0, 0, 0}, 0, false},              // 12
    {kRenderModeTranslucent, 4, {0, 0, 0, 0}, 0, true},        // 13
};

constexpr uint64_t kCombineOpaque = 0xFFFFFFFFFDFCFE, kCombineTranslucent = 0xFFFFFFFFFDF6FB;
constexpr uint64_t kCombineRestored = 0xFFFFFFFFFCF279;
constexpr uint32_t kRenderTranslucent = 0x00504240, kRenderRestored = 0x0F0A7008;

uint32_t box_coordinate(int32_t value) { return (static_cast<uint32_t>(value) & 0x3FF) << 2; }

}  // namespace

// (passed-on word, kind, then the kind's further arguments): the effect is first
// cleared, then applied with the armed flags.
int32_t UpdatePlayerImgFX(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t first = args.next_raw();
  call::player_sprite_apply_imgfx_simple(rdram, first, 0, 0, 0, 0, 0, 0);
  const int32_t kind = args.next_int();
  if (kind >= 0 && kind < static_cast<int32_t>(std::size(kImgFxKinds)) && kImgFxKinds[kind].second_call) {
    const PlayerImgFxRow& row = kImgFxKinds[kind];
    if (row.render_mode != kRenderModeKeep)
      player_record(rdram).render_mode() = static_cast<uint8_t>(row.render_mode);
    int32_t p[4] = {row.fixed[0], row.fixed[1], row.fixed[2], row.fixed[3]};
    for (int32_t i = 0; i < row.arguments; ++i)
      p[row.first_argument + i] = args.next_int();
    call::player_sprite_apply_imgfx_simple(rdram, first, kind, p[0], p[1], p[2], p[3], data::playerImgFxFlags(rdram));
  }
  data::playerImgFxFlags(rdram) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2520, UpdatePlayerImgFX)

int32_t ArmPlayerImgFXFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  data::playerImgFxFlags(rdram) = static_cast<uint16_t>(ScriptArgs(script).next_raw());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D286C, ArmPlayerImgFXFlags)

void draw_screen_box_corners(guest::Rdram rdram, int32_t r, int32_t g, int32_t b, int32_t a, int32_t x0, int32_t y0,
                             int32_t x1, int32_t y1) {
  gfx_append(rdram, gbi::pipe_sync());
  if ((a & 0xFF) == 0xFF) {
    gfx_append(rdram, gbi::set_combine(kCombineOpaque));
  } else {
    gfx_append(rdram, gbi::set_render_mode(kRenderTranslucent));
    gfx_append(rdram, gbi::set_combine(kCombineTranslucent));
  }
  const uint32_t rgba = (static_cast<uint32_t>(r & 0xFF) << 24) | (static_cast<uint32_t>(g & 0xFF) << 16) |
                        (static_cast<uint32_t>(b & 0xFF) << 8) | static_cast<uint32_t>(a & 0xFF);
  gfx_append(rdram, gbi::set_prim_color(rgba));
  gfx_append(rdram,
             gbi::fill_rectangle(box_coordinate(x0), box_coordinate(y0), box_coordinate(x1), box_coordinate(y1)));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_render_mode(kRenderRestored));
  gfx_append(rdram, gbi::set_combine(kCombineRestored));
}
GUEST_FUNCTION(guest::kSection3, 0x802D2D30, draw_screen_box_corners)

void draw_screen_box(guest::Rdram rdram, int32_t r, int32_t g, int32_t b, int32_t a, int32_t x, int32_t y,
                     int32_t width, int32_t height) {
  call::draw_screen_box_corners(rdram, r, g, b, a, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
}
GUEST_FUNCTION(guest::kSection3, 0x802D2ED4, draw_screen_box)

}  // namespace game

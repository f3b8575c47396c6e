// The NPC's stored image effect, translated into the image-effect system's call and the
// render mode of its draw-queue entry.

#include "game_states/npc_imgfx.h"

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "hud_sprites/sprites.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// An argument of the call: a constant, or one of the stored parameters p1..p4.
constexpr int32_t P1 = -1, P2 = -2, P3 = -3, P4 = -4;
constexpr int8_t kModeKept = -1;

struct ImgfxRow {
  int8_t render_mode;  // kModeKept: unchanged
  bool call;
  int32_t effect;
  int32_t args[4];
};

constexpr ImgfxRow kRows[kNpcImgfxKinds] = {
    {13, true, 0, {0, 0, 0, 0}},       {kModeKept, true, 1, {0, 0, 0, 0}}, {13, true, 2, {0, 0, 0, 0}},
    {13, true, 3, {0, 0, 0, 0}},       {13, true, 4, {P1, P2, P3, 0}},     {13, true, 5, {P1, P2, P3, 0}},
    {13, true, 6, {P1, P2, P3, 255}},  {22, true, 7, {255, 255, 255, P1}}, {22, true, 8, {P1, P2, P3, P4}},
    {13, true, 9, {P1, P2, P3, 255}},  {22, true, 10, {P1, P2, P3, P4}},   {kModeKept, false, 0, {}},
    {kModeKept, false, 0, {}},         {22, true, 13, {P1, P2, P3, P4}},   {13, true, 14, {P1, P2, P3, 255}},
    {13, true, 15, {P1, 255, 0, 255}}, {22, true, 15, {P1, P2, 0, P2}},
};

}  // namespace

void npc_set_imgfx_params(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t p1, int32_t p2, int32_t p3,
                          int32_t p4, int32_t flags) {
  npc.imgfx_kind() = static_cast<int16_t>(kind);
  npc.imgfx_param(0) = static_cast<int16_t>(p1);
  npc.imgfx_param(1) = static_cast<int16_t>(p2);
  npc.imgfx_param(2) = static_cast<int16_t>(p3);
  npc.imgfx_param(3) = static_cast<int16_t>(p4);
  npc.imgfx_flags() = static_cast<uint16_t>(flags);
  call::npc_imgfx_update(rdram, npc);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D624, npc_set_imgfx_params)

// The sprite's effect is cleared first; kinds past the table (negative ones too) only
// clear it, and kinds 11 and 12 clear it without touching the render mode.
void npc_imgfx_update(guest::Rdram rdram, NpcRecord npc) {
  const int32_t instance = npc.sprite_instance();
  call::npc_sprite_apply_imgfx_simple(rdram, instance, 0, 0, 0, 0, 0, 0);
  const auto kind = static_cast<uint32_t>(static_cast<int32_t>(npc.imgfx_kind()));
  if (kind >= kNpcImgfxKinds)
    return;
  const ImgfxRow& row = kRows[kind];
  if (row.render_mode != kModeKept)
    npc.render_mode() = row.render_mode;
  if (!row.call)
    return;
  int32_t args[4];
  for (int i = 0; i < 4; ++i)
    args[i] = row.args[i] < 0 ? npc.imgfx_param(-row.args[i] - 1).get() : row.args[i];
  call::npc_sprite_apply_imgfx_simple(rdram, instance, row.effect, args[0], args[1], args[2], args[3],
                                      npc.imgfx_flags());
}
GUEST_FUNCTION(guest::kMainSection, 0x8003D3BC, npc_imgfx_update)

}  // namespace game

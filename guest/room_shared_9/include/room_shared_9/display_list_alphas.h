#pragma once

// Display-list alpha routines: rooms that draw pieces translucently call these from
// their data or scripts; each appends fixed combiner commands to the frame's list with a
// room-held alpha as the primitive colour, so the room fades its drawing by changing
// one number. Two rooms also run a fade in, hold and fade out on a record of their own.

#include "data/room_shared_9.h"
#include "guest/copy.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

// What a copy has of its own: the room word whose low byte is the alpha.
struct PrimAlphaCopy {
  guest::addr_t alpha_word;
};
// Colour = texel 0 x shade; alpha = shade alpha x primitive alpha.
void dl_prim_alpha_combine_a(guest::Rdram rdram, const PrimAlphaCopy& copy);
// Colour = texel 0 x shade; alpha = texel 0 alpha x primitive alpha.
void dl_prim_alpha_combine_b(guest::Rdram rdram, const PrimAlphaCopy& copy);
// The same, with the alpha byte its room's script writes (the low byte of a halfword).
void dl_prim_alpha_combine_b_shared(guest::Rdram rdram, const guest::NoCopyValues& copy);
GUEST_DATA(guest::kSection3, 0x802D9D73, shared_prim_alpha, guest::Global<uint8_t>)
// Colour = white; alpha = shade alpha x primitive alpha.
void dl_prim_alpha_combine_c(guest::Rdram rdram, const PrimAlphaCopy& copy);

// A room's fade: 1 starts it, 2 fades in, 3 holds, 4 fades out, 0 rests.
struct DlFadeRecord : guest::Record<DlFadeRecord, 0xC> {
  using Record::Record;
  GUEST_FIELD(int32_t, state, 0x0);
  GUEST_FIELD(int32_t, hold, 0x4);
  GUEST_FIELD(int32_t, alpha, 0x8);
};
inline constexpr int32_t kDlFadeResting = 0, kDlFadeStart = 1, kDlFadeIn = 2, kDlFadeHolding = 3, kDlFadeOut = 4;
struct DlFadeCopy {
  guest::addr_t fade;  // the room's DlFadeRecord
};
// Steps the fade once and appends the two-cycle mode, the black primitive colour with
// the fade's alpha, the combiner and the render mode.
void fade_step_and_set_dl_hold50(guest::Rdram rdram, const DlFadeCopy& copy);
void fade_step_and_set_dl_hold20(guest::Rdram rdram, const DlFadeCopy& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, alpha_word) {section, address, {alpha_word}},
inline constexpr guest::CopyRow<PrimAlphaCopy> kPrimAlphaCombineACopies[] = {
#include "copies/dl_prim_alpha_combine_a.inc"
};
inline constexpr guest::CopyRow<PrimAlphaCopy> kPrimAlphaCombineBCopies[] = {
#include "copies/dl_prim_alpha_combine_b.inc"
};
inline constexpr guest::CopyRow<PrimAlphaCopy> kPrimAlphaCombineCCopies[] = {
#include "copies/dl_prim_alpha_combine_c.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kPrimAlphaCombineBSharedCopies[] = {
#include "copies/dl_prim_alpha_combine_b_shared.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, fade) {section, address, {fade}},
inline constexpr guest::CopyRow<DlFadeCopy> kDlFadeHold50Copies[] = {
#include "copies/fade_step_and_set_dl_hold50.inc"
};
inline constexpr guest::CopyRow<DlFadeCopy> kDlFadeHold20Copies[] = {
#include "copies/fade_step_and_set_dl_hold20.inc"
};
#undef COPY_ROW

}  // namespace game

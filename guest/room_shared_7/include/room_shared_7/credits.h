#pragma once

// The ending credits of the two credits rooms: a block of 32 text lines whose characters
// enter one after another with an animation, hold, and leave with another, drawn every
// frame by a front-UI render hook. The room's script lays the lines out from lists of
// line descriptions; each line then runs by itself, its update handing every character
// to the mover that the line's state and style select.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// One line of credits text.
struct CreditsLine : guest::Record<CreditsLine, 0x74> {
  using Record::Record;
  GUEST_FIELD(uint32_t, text, 0x00);  // a message ended by 0xFD
  GUEST_FIELD(int32_t, timer, 0x08);  // updates in the current state
  GUEST_FIELD(int32_t, state, 0x0C);
  GUEST_FIELD(int32_t, palette, 0x10);
  GUEST_FIELD(int32_t, width, 0x14);  // measured again by every update
  GUEST_FIELD(int32_t, entry_style, 0x18);
  GUEST_FIELD(int32_t, entry_duration, 0x1C);  // frames of one character's entry
  GUEST_FIELD(int32_t, entry_delay, 0x20);     // frames between two characters' entries
  GUEST_FIELD(int32_t, spare, 0x34);
  GUEST_FIELD(int32_t, hold_duration, 0x38);  // 0 or less: no hold
  GUEST_FIELD(int32_t, exit_style, 0x4C);
  GUEST_FIELD(int32_t, exit_duration, 0x50);
  GUEST_FIELD(int32_t, exit_delay, 0x54);
  GUEST_FIELD(int32_t, x, 0x68);  // the line's centre
  GUEST_FIELD(int32_t, y, 0x6C);  // the characters' top edge
  GUEST_FIELD(uint16_t, flags, 0x70);
};
inline constexpr int32_t kCreditsEntry = 0, kCreditsHold = 1, kCreditsExit = 2;
inline constexpr uint16_t kCreditsLineInUse = 0x0001;
inline constexpr uint16_t kCreditsLineRestart = 0x0002;  // the next update starts the line from 0

// A room's credits: the hook that draws them and the lines.
inline constexpr int32_t kCreditsLines = 32;
struct CreditsState : guest::Record<CreditsState, 0xE84> {
  using Record::Record;
  GUEST_FIELD(int32_t, hook, 0x000);
  GUEST_SUBRECORDS(CreditsLine, line, 0x004, kCreditsLines);
};

// One character handed to a mover, built by the line update in its own stack frame.
struct CreditsChar : guest::Record<CreditsChar, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, code, 0x00);
  GUEST_FIELD(uint32_t, font, 0x04);
  GUEST_FIELD(uint32_t, variant, 0x08);
  GUEST_FIELD(int32_t, palette, 0x0C);
  GUEST_FIELD(int32_t, x, 0x10);        // the left edge of the character's cell
  GUEST_FIELD(int32_t, y, 0x14);        // the line's y
  GUEST_FIELD(int32_t, elapsed, 0x18);  // frames into the entry or exit, 0 to its duration
};

// One line of a room's line lists: what the layout copies into a free line.
struct CreditsLineDesc : guest::Record<CreditsLineDesc, 0x38> {
  using Record::Record;
  GUEST_FIELD(int32_t, text, 0x00);  // 0 none, negative a text's address, else a message id
  GUEST_FIELD(int32_t, x, 0x04);
  GUEST_FIELD(int32_t, y, 0x08);
  GUEST_FIELD(int32_t, palette, 0x0C);
  GUEST_FIELD(int32_t, entry_style, 0x10);
  GUEST_FIELD(int32_t, entry_duration, 0x14);
  GUEST_FIELD(int32_t, entry_delay, 0x18);
  GUEST_FIELD(int32_t, spare, 0x1C);
  GUEST_FIELD(int32_t, hold_duration, 0x20);
  GUEST_FIELD(int32_t, exit_style, 0x24);
  GUEST_FIELD(int32_t, exit_duration, 0x28);
  GUEST_FIELD(int32_t, exit_delay, 0x2C);
  GUEST_FIELD(int32_t, next_delay, 0x30);  // frames to the next; -1 ends the list
  GUEST_FIELD(uint16_t, flags, 0x34);
};
inline constexpr int32_t kCreditsListEnd = -1;
// The room's ring of message buffers that lines laid out by message id use in turn. A
// longer message is cut to fit its buffer, and no line's text is read past this length.
inline constexpr int32_t kCreditsMessageBuffers = 23;
inline constexpr uint32_t kCreditsMessageBufferSize = 256;

// What the line update has of its own: its room's two kerning tables (4-byte entries:
// code, next code, s16 adjustment; a table ends at its first entry after the first whose
// adjustment is 0) and its room's movers.
struct CreditsUpdateCopy {
  guest::addr_t font4_kerning, font3_kerning;
  guest::addr_t fade_in, flash_in, grow_in, swing_in, fly_in, still, fade_out, shrink_out, turn_out;
};
// Measures, centres and draws the line's text, moving the line on through entry, hold
// and exit until it frees it.
void credits_update_line(guest::Rdram rdram, const CreditsUpdateCopy& copy, CreditsLine line);

// The layout's room: the word that holds the block's address, the message buffers and the
// word that names the buffer the next message goes to.
struct CreditsLayoutCopy {
  guest::addr_t credits_pointer, message_buffers, ring_index;
};
// Fills the first free line from the description (dropped when no line is free).
void credits_layout_line(guest::Rdram rdram, const CreditsLayoutCopy& copy, CreditsLineDesc desc);

struct CreditsLineListCopy {
  guest::addr_t layout_line;
};
// (list): lays the list's lines out at the pace the descriptions set; 2 after the last.
int32_t PlayCreditsLineList(guest::Rdram rdram, const CreditsLineListCopy& copy, ScriptInstance script,
                            bool isInitialCall);
// A list that never waits is laid out in one call; this many descriptions without a wait
// or an end means the list has lost its end, and it is ended there.
inline constexpr int32_t kCreditsMostLinesAtOnce = 1024;

// The drawing's room: its viewport record, its two projection slots, its block and its
// line update.
struct CreditsDrawCopy {
  guest::addr_t viewport, projections, block, update_line;
};
// The render hook's draw: a 320 x 240 screen projection, then every line in use updated.
void credits_draw_lines(guest::Rdram rdram, const CreditsDrawCopy& copy);

struct CreditsInitCopy {
  guest::addr_t block, credits_pointer, draw_lines;
};
// Points the room's word at the block, registers the drawing hook and frees every line.
void credits_init(guest::Rdram rdram, const CreditsInitCopy& copy);

struct InitCreditsCopy {
  guest::addr_t init;
};
// (): the room's credits set up and message font 1 loaded; 2 on every call.
int32_t InitCredits(guest::Rdram rdram, const InitCreditsCopy& copy, ScriptInstance script, bool isInitialCall);

// The character movers, each drawing one character for one frame: (line, character).
#define CREDITS_MOVER(name) \
  void name(guest::Rdram rdram, const guest::NoCopyValues& copy, CreditsLine line, CreditsChar ch);
// Through image-effect instance 0 under a placement matrix of their own.
CREDITS_MOVER(credits_draw_char_grow_in)
CREDITS_MOVER(credits_draw_char_swing_in)
CREDITS_MOVER(credits_draw_char_fly_in)
CREDITS_MOVER(credits_draw_char_shrink_out)
CREDITS_MOVER(credits_draw_char_turn_out)
CREDITS_MOVER(credits_draw_char_flash_in)
CREDITS_MOVER(credits_draw_char_fx_fade_in)
CREDITS_MOVER(credits_draw_char_fx_fade_out)
CREDITS_MOVER(credits_draw_char_fx_still)
// As flat screen images through the message blitter.
CREDITS_MOVER(credits_draw_char_fade_in)
CREDITS_MOVER(credits_draw_char_still)
CREDITS_MOVER(credits_draw_char_fade_out)
#undef CREDITS_MOVER

// The staging of the scene behind the credits.
struct CreateCreditsNpcCopy {
  guest::addr_t npc_table;  // 24-byte entries: animation, animation list, x, y, z, angle
};
// (n): the NPC of entry n, with id n; 2.
int32_t CreateCreditsNpc(guest::Rdram rdram, const CreateCreditsNpcCopy& copy, ScriptInstance script,
                         bool isInitialCall);
// (npc id): moves the NPC 2/3 of a unit along x on every call; never finishes.
int32_t ScrollNpcX(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (): the current camera's target 2/3 of a unit along x, taken up on its next update; 2.
int32_t ScrollCameraTargetX(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// (size, variable): a block of the sprite heap, 0 when none fits; 2.
int32_t AllocSpriteHeapBlock(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// (block): the block back to the sprite heap; 2.
int32_t FreeSpriteHeapBlock(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);

// The copies, one of each routine in each credits room, and the game's counts
// of them, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharGrowInCopies[] = {
#include "copies/credits_draw_char_grow_in.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharSwingInCopies[] = {
#include "copies/credits_draw_char_swing_in.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFlyInCopies[] = {
#include "copies/credits_draw_char_fly_in.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharShrinkOutCopies[] = {
#include "copies/credits_draw_char_shrink_out.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharTurnOutCopies[] = {
#include "copies/credits_draw_char_turn_out.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFlashInCopies[] = {
#include "copies/credits_draw_char_flash_in.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFxFadeInCopies[] = {
#include "copies/credits_draw_char_fx_fade_in.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFxFadeOutCopies[] = {
#include "copies/credits_draw_char_fx_fade_out.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFxStillCopies[] = {
#include "copies/credits_draw_char_fx_still.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFadeInCopies[] = {
#include "copies/credits_draw_char_fade_in.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharStillCopies[] = {
#include "copies/credits_draw_char_still.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreditsDrawCharFadeOutCopies[] = {
#include "copies/credits_draw_char_fade_out.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kScrollNpcXCopies[] = {
#include "copies/ScrollNpcX.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kScrollCameraTargetXCopies[] = {
#include "copies/ScrollCameraTargetX.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAllocSpriteHeapBlockCopies[] = {
#include "copies/AllocSpriteHeapBlock.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFreeSpriteHeapBlockCopies[] = {
#include "copies/FreeSpriteHeapBlock.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, font4, font3, fade_in, flash_in, grow_in, swing_in, fly_in, still, fade_out, \
                 shrink_out, turn_out)                                                                          \
  {section,                                                                                                     \
   address,                                                                                                     \
   {font4, font3, fade_in, flash_in, grow_in, swing_in, fly_in, still, fade_out, shrink_out, turn_out}},
inline constexpr guest::CopyRow<CreditsUpdateCopy> kCreditsUpdateLineCopies[] = {
#include "copies/credits_update_line.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, pointer, buffers, ring) {section, address, {pointer, buffers, ring}},
inline constexpr guest::CopyRow<CreditsLayoutCopy> kCreditsLayoutLineCopies[] = {
#include "copies/credits_layout_line.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, layout) {section, address, {layout}},
inline constexpr guest::CopyRow<CreditsLineListCopy> kPlayCreditsLineListCopies[] = {
#include "copies/PlayCreditsLineList.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, viewport, projections, block, update) \
  {section, address, {viewport, projections, block, update}},
inline constexpr guest::CopyRow<CreditsDrawCopy> kCreditsDrawLinesCopies[] = {
#include "copies/credits_draw_lines.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, block, pointer, draw) {section, address, {block, pointer, draw}},
inline constexpr guest::CopyRow<CreditsInitCopy> kCreditsInitCopies[] = {
#include "copies/credits_init.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, init) {section, address, {init}},
inline constexpr guest::CopyRow<InitCreditsCopy> kInitCreditsCopies[] = {
#include "copies/InitCredits.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, table) {section, address, {table}},
inline constexpr guest::CopyRow<CreateCreditsNpcCopy> kCreateCreditsNpcCopies[] = {
#include "copies/CreateCreditsNpc.inc"
};
#undef COPY_ROW

#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCreditsDrawCharGrowInCounts[] = {
#include "copies/credits_draw_char_grow_in.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharSwingInCounts[] = {
#include "copies/credits_draw_char_swing_in.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFlyInCounts[] = {
#include "copies/credits_draw_char_fly_in.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharShrinkOutCounts[] = {
#include "copies/credits_draw_char_shrink_out.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharTurnOutCounts[] = {
#include "copies/credits_draw_char_turn_out.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFlashInCounts[] = {
#include "copies/credits_draw_char_flash_in.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFxFadeInCounts[] = {
#include "copies/credits_draw_char_fx_fade_in.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFxFadeOutCounts[] = {
#include "copies/credits_draw_char_fx_fade_out.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFxStillCounts[] = {
#include "copies/credits_draw_char_fx_still.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFadeInCounts[] = {
#include "copies/credits_draw_char_fade_in.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharStillCounts[] = {
#include "copies/credits_draw_char_still.inc"
};
inline constexpr guest::CopyCount kCreditsDrawCharFadeOutCounts[] = {
#include "copies/credits_draw_char_fade_out.inc"
};
inline constexpr guest::CopyCount kCreditsUpdateLineCounts[] = {
#include "copies/credits_update_line.inc"
};
inline constexpr guest::CopyCount kCreditsDrawLinesCounts[] = {
#include "copies/credits_draw_lines.inc"
};
inline constexpr guest::CopyCount kCreditsInitCounts[] = {
#include "copies/credits_init.inc"
};
inline constexpr guest::CopyCount kInitCreditsCounts[] = {
#include "copies/InitCredits.inc"
};
inline constexpr guest::CopyCount kCreateCreditsNpcCounts[] = {
#include "copies/CreateCreditsNpc.inc"
};
inline constexpr guest::CopyCount kScrollNpcXCounts[] = {
#include "copies/ScrollNpcX.inc"
};
inline constexpr guest::CopyCount kScrollCameraTargetXCounts[] = {
#include "copies/ScrollCameraTargetX.inc"
};
inline constexpr guest::CopyCount kAllocSpriteHeapBlockCounts[] = {
#include "copies/AllocSpriteHeapBlock.inc"
};
inline constexpr guest::CopyCount kFreeSpriteHeapBlockCounts[] = {
#include "copies/FreeSpriteHeapBlock.inc"
};
#undef COPY_COUNT

}  // namespace game

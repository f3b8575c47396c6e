// HUD element scripts: the walk that loads a script's cached images from the cartridge
// before it runs, the interpreter of one command, and the restart on another script.

#include <cstdio>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "data/hud_sprites.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "hud_sprites/hud_elements.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Operand words of each opcode (BranchRandom's addresses follow its count and are
// stepped over by the walk as words of no opcode).
constexpr uint8_t kOperandWords[kHudScriptOps] = {0, 2, 3, 0, 0, 1, 2, 2, 0, 0, 1, 1, 2, 5,
                                                  1, 1, 2, 0, 0, 2, 2, 1, 0, 1, 1, 1, 1, 2};

// The cache's loads stop the thread as the game does; the line says which cache filled
// and why, so that a stop is not a silent hang.
[[noreturn]] void stop_full_cache(guest::Rdram rdram, const char* cache, const char* reason, int32_t key) {
  // Goes to stderr before the thread pauses, as nothing after the pause runs. Callers rely on this
  // not returning and have no path for failure.
  std::fprintf(stderr, "[WARN] HUD %s cache: %s (key 0x%X); the thread stops here\n", cache, reason,
               static_cast<uint32_t>(key));
  sdk::pause_self(rdram);
  __builtin_unreachable();
}

// The image and drawn sizes of the element's presets, or its custom sizes.
struct ElementSizes {
  // Floats, because the tween and texel step sums divide these sizes by one another.
  float tex_w, tex_h, draw_w, draw_h;
};
ElementSizes element_sizes(guest::Rdram rdram, HudElement e) {
  // Custom sizes take precedence over the presets while the flag is set, whatever the preset
  // fields hold.
  if ((e.flags() & HudElement::kCustomSize) != 0)
    return {static_cast<float>(e.customTexW()), static_cast<float>(e.customTexH()), static_cast<float>(e.customDrawW()),
            static_cast<float>(e.customDrawH())};
  const HudSizePreset image = hud_size_presets(rdram, e.texPreset());
  const HudSizePreset drawn = hud_size_presets(rdram, e.drawPreset());
  return {static_cast<float>(image.width()), static_cast<float>(image.height()), static_cast<float>(drawn.width()),
          static_cast<float>(drawn.height())};
}

// After an image change: a size tween swings once between the image size and the drawn
// size over the frames the image shows.
void start_size_tween(guest::Rdram rdram, HudElement e) {
  if ((e.flags() & HudElement::kSizeTween) == 0)
    return;
  const ElementSizes s = element_sizes(rdram, e);
  // The wait is read back from the element, so a command has to store it before starting the
  // tween. It is taken as a signed byte here.
  const float frames = static_cast<float>(static_cast<int8_t>(e.waitFrames()));
  // The flag holds the direction of the next swing and flips each time. Image width 16, drawn
  // width 32 and a wait of 8 give a start of 16 and a step of +2. The next image with the same
  // wait starts at 32 and steps by -2.
  if ((e.flags() & HudElement::kTweenReverse) == 0) {
    e.flags() |= HudElement::kTweenReverse;
    e.tweenW() = s.tex_w;
    e.tweenH() = s.tex_h;
    e.tweenStepW() = (s.draw_w - s.tex_w) / frames;
    e.tweenStepH() = (s.draw_h - s.tex_h) / frames;
  } else {
    e.flags() &= ~HudElement::kTweenReverse;
    e.tweenW() = s.draw_w;
    e.tweenH() = s.draw_h;
    e.tweenStepW() = (s.tex_w - s.draw_w) / frames;
    e.tweenStepH() = (s.tex_h - s.draw_h) / frames;
  }
}

// The texel steps that draw an image of `tex` texels `draw` pixels wide at `scale`.
int32_t texel_step(float tex, float draw, float scale) { return guest::trunc_w(1.0f / (draw / tex * scale) * 1024.0f); }

// The address cached under `key` in a cache of the element's table; a key that is not
// there stops the thread.
guest::addr_t cached_address(guest::Rdram rdram, guest::addr_t cache, int32_t key, const char* name) {
  // Finds only what hud_element_load_script has put there, which is why a script is walked before
  // it is run.
  for (uint32_t i = 0; i < kHudImageCacheEntries; ++i) {
    const HudCacheEntry entry(rdram, cache + HudCacheEntry::kSize * i);
    if (entry.key() == key)
      return entry.address();
  }
  stop_full_cache(rdram, name, "the key is not cached", key);
}

// Loads the bytes under `key` into the current cache unless they are there, and writes
// the entry's index into the command's slot word (in battle into its high half).
void cache_bytes(guest::Rdram rdram, guest::addr_t cache, int32_t key, uint32_t size, guest::addr_t slot_word,
                 const char* name) {
  const bool battle = game_status(rdram).in_battle() != 0;
  uint32_t i = 0;
  // Entries are filled from the front, so the first key of -1 marks the end of the used ones.
  // Stopping there means the key is absent and this is the entry to take.
  while (i < kHudImageCacheEntries) {
    const int32_t k = HudCacheEntry(rdram, cache + HudCacheEntry::kSize * i).key();
    if (k == key || k == -1)
      break;
    ++i;
  }
  if (i == kHudImageCacheEntries)
    stop_full_cache(rdram, name, "no entry is free", key);
  const HudCacheEntry entry(rdram, cache + HudCacheEntry::kSize * i);
  const bool fill = entry.key() == -1;
  if (fill) {
    entry.key() = key;
    // The buffer is handed out front to back: the counter holds the bytes used so far and the new
    // data starts right there. Nothing here gives space back.
    const guest::addr_t counter = data::hud_buffer_counter(rdram);
    const uint32_t used = guest::load<uint32_t>(rdram, counter);
    entry.address() = data::hud_image_buffer(rdram) + used;
    int32_t limit = static_cast<int32_t>(data::hud_graphics_buffer_size(rdram));
    // In battle the loads may use only the first half of the buffer size.
    if (battle)
      limit /= 2;
    // A load that would exactly reach the limit is refused as well: with a limit of 0x1000, 0xE00
    // bytes used and 0x200 wanted, the thread stops.
    if (static_cast<int32_t>(used + size) >= limit)
      stop_full_cache(rdram, name, "the image buffer has no room", key);
    // The key doubles as the data's offset within the image area of the cartridge.
    call::rom_read(rdram, kHudImageArea + static_cast<uint32_t>(key), entry.address(), size);
    guest::store<uint32_t>(rdram, counter, used + size);
  }
  // The low half keeps what it held: index 5 over a word of 3 gives 0x00050003. Outside battle the
  // whole word is replaced by the index.
  if (battle)
    guest::store<uint32_t>(rdram, slot_word, i << 16 | (guest::load<uint32_t>(rdram, slot_word) & 0xFFFF));
  else
    guest::store<uint32_t>(rdram, slot_word, i);
  // The last entry is never filled: it stays the end that every search reaches.
  if (fill)
    ++i;
  if (i >= kHudImageCacheEntries)
    stop_full_cache(rdram, name, "its last entry is reached", key);
}

}  // namespace

// Walks the script word by word up to its End command, without following jumps, and stores the
// image and palette of each cached-image command in the current caches. The script must contain an
// End, as nothing else stops the walk; a null script is ignored. Size commands are applied to the
// element on the way, because the preset gives the byte count of the images after it.
void hud_element_load_script(guest::Rdram rdram, HudElement e, guest::addr_t script) {
  if (script == 0)
    return;
  int32_t preset = 0;
  guest::addr_t at = script;
  for (;;) {
    const uint32_t op = guest::load<uint32_t>(rdram, at);
    at += 4;
    // A word that is no opcode is stepped over singly. This is how the walk gets past the address
    // table behind a BranchRandom, whose operand count covers just the number of addresses.
    if (op >= kHudScriptOps)
      continue;
    if (op == kHudOpEnd)
      return;
    const auto operand = [&](uint32_t n) { return guest::load<int32_t>(rdram, at + 4 * n); };
    switch (op) {
      case kHudOpSizePreset:
      case kHudOpScaledPresets:
      case kHudOpTweenPresets:
        // The first operand is the image preset. It goes into both fields for now, and the
        // interpreter sets the drawn preset properly when it runs the command.
        preset = operand(0);
        e.texPreset() = static_cast<int8_t>(preset);
        e.drawPreset() = static_cast<int8_t>(preset);
        break;
      case kHudOpCustomSize:
        e.customTexW() = static_cast<uint8_t>(operand(0));
        e.customDrawW() = static_cast<uint8_t>(operand(0));
        e.customTexH() = static_cast<uint8_t>(operand(1));
        e.customDrawH() = static_cast<uint8_t>(operand(1));
        e.flags() |= HudElement::kCustomSize;
        break;
      case kHudOpShowCachedImage: {
        const uint32_t bytes = static_cast<uint16_t>(hud_size_presets(rdram, preset).bytes());
        // The operands are wait, image key, palette key and two slot words. Here the cursor is
        // just past the opcode, so the slots are at bytes 12 and 16.
        cache_bytes(rdram, data::hud_raster_cache(rdram), operand(1), bytes, at + 12, "image");
        cache_bytes(rdram, data::hud_palette_cache(rdram), operand(2), kHudPaletteBytes, at + 16, "palette");
        break;
      }
      default:
        break;
    }
    at += 4u * kOperandWords[op];
  }
}

namespace {

// One command as the interpreter runs it: the element, the command's word and a reader
// over its operands.
struct HudCommand {
  // The element is a view of the guest record, so copies of it write to the same fields. The
  // cursor in this struct is private to the command, and a step must store it in the element for
  // the script to advance.
  guest::Rdram rdram;
  HudElement e;
  uint32_t op;
  guest::addr_t at;  // the next operand

  // Reads one operand and moves on, so the order of the calls must match the order of the words in
  // the script.
  int32_t next() {
    const int32_t v = guest::load<int32_t>(rdram, at);
    at += 4;
    return v;
  }
  // An image or palette address of the script, relative to the element's assets when
  // its flags say so.
  uint32_t asset(int32_t address) const {
    const bool relative = (e.flags() & HudElement::kRelativeAssets) != 0;
    return static_cast<uint32_t>(address) + (relative ? e.assetBase() : 0);
  }
  // Most commands go on to the next at once, the cursor past their operands.
  int32_t go_on() {
    e.scriptCursor() = at;
    return 1;
  }
};

// Each command answers 1 to run the next in the same turn, 0 to end the turn.
using HudCommandStep = int32_t (*)(HudCommand&);

// The script cursor is left on the End word, so a later turn runs this again and renews the wait
// of 60.
int32_t hud_op_end(HudCommand& c) {
  c.e.flags() |= HudElement::kScriptDone;
  c.e.waitFrames() = 60;
  return 0;
}

// Serves two opcodes; without the palette operand the element keeps its earlier palette. The wait
// is stored first because start_size_tween divides by it. It is kept in a byte, so 300 would
// become 44.
int32_t hud_op_show_image(HudCommand& c) {
  c.e.waitFrames() = static_cast<uint8_t>(c.next());
  c.e.raster() = c.asset(c.next());
  if (c.op == kHudOpShowImagePal)
    c.e.palette() = c.asset(c.next());
  c.e.scriptCursor() = c.at;
  start_size_tween(c.rdram, c.e);
  return 0;
}

// Goes back to the last mark, or to the script's start if none has run. The turn continues, so a
// loop without a waiting command runs until hud_element_run_turn cuts it off.
int32_t hud_op_jump(HudCommand& c) {
  c.e.scriptCursor() = c.e.scriptLoop();
  return 1;
}

// The loop point is the word after the mark, so the mark itself is not run again.
int32_t hud_op_mark(HudCommand& c) {
  c.e.scriptLoop() = c.at;
  c.e.scriptCursor() = c.at;
  return 1;
}

int32_t hud_op_size_preset(HudCommand& c) {
  const int8_t preset = static_cast<int8_t>(c.next());
  c.e.texPreset() = preset;
  c.e.drawPreset() = preset;
  // 1024 is a step of one texel per pixel, as texel_step yields for equal sizes at scale 1.
  c.e.texStepX() = 1024;
  c.e.texStepY() = 1024;
  c.e.flags() &= ~(HudElement::kSizeTween | HudElement::kRescaled);
  return c.go_on();
}

int32_t hud_op_two_presets(HudCommand& c) {
  const HudElement e = c.e;
  e.texPreset() = static_cast<int8_t>(c.next());
  e.drawPreset() = static_cast<int8_t>(c.next());
  // Scaled presets fix the ratio at once: a 32 texel image drawn 64 wide gets a step of 512. Tween
  // presets keep the step at 1024 and clear the direction flag, so the next image command starts
  // from the image size and moves towards the drawn size.
  if (c.op == kHudOpScaledPresets) {
    const ElementSizes s = element_sizes(c.rdram, e);
    e.texStepX() = texel_step(s.tex_w, s.draw_w, 1.0f);
    e.texStepY() = texel_step(s.tex_h, s.draw_h, 1.0f);
    e.flags() = (e.flags() & ~HudElement::kSizeTween) | HudElement::kRescaled;
  } else {
    e.texStepX() = 1024;
    e.texStepY() = 1024;
    e.flags() = (e.flags() & ~(HudElement::kRescaled | HudElement::kTweenReverse)) | HudElement::kSizeTween;
  }
  return c.go_on();
}

int32_t hud_op_ci4_on(HudCommand& c) {
  c.e.flags() |= HudElement::kFormatCI4;
  return c.go_on();
}

int32_t hud_op_ci4_off(HudCommand& c) {
  c.e.flags() &= ~HudElement::kFormatCI4;
  return c.go_on();
}

int32_t hud_op_nudge_x(HudCommand& c) {
  // Adds to the nudge already there, and the sum is cut to a signed byte: 120 plus 10 is stored as
  // -126.
  c.e.nudgeX() = static_cast<int8_t>(c.e.nudgeX() + c.next());
  return c.go_on();
}

int32_t hud_op_nudge_y(HudCommand& c) {
  const int32_t dy = c.next();
  // A vertically flipped element moves the other way for the same operand.
  c.e.nudgeY() = static_cast<int8_t>((c.e.flags() & HudElement::kFlipY) != 0 ? c.e.nudgeY() - dy : c.e.nudgeY() + dy);
  return c.go_on();
}

int32_t hud_op_set_nudge(HudCommand& c) {
  c.e.nudgeX() = static_cast<int8_t>(c.next());
  const int32_t y = c.next();
  c.e.nudgeY() = static_cast<int8_t>((c.e.flags() & HudElement::kFlipY) != 0 ? -y : y);
  return c.go_on();
}

int32_t hud_op_show_cached_image(HudCommand& c) {
  c.e.waitFrames() = static_cast<uint8_t>(c.next());
  const int32_t image_key = c.next(), palette_key = c.next();
  // The element's own flag chooses between the battle and world caches here, whereas the loader
  // goes by the game status. The two have to agree for the keys to be found.
  const bool battle = (c.e.flags() & HudElement::kBattle) != 0;
  const HudElementMode& mode = battle ? kHudBattleMode : kHudWorldMode;
  c.e.raster() = cached_address(c.rdram, mode.raster_cache, image_key, "image");
  c.e.palette() = cached_address(c.rdram, mode.palette_cache, palette_key, "palette");
  // Steps over the two slot words that the loader filled in, since the images are looked up by
  // key.
  c.e.scriptCursor() = c.at + 8;
  start_size_tween(c.rdram, c.e);
  return 0;
}

int32_t hud_op_zoom(HudCommand& c) {
  const HudElement e = c.e;
  // The operand is 16.16 fixed point, so 0x8000 is a scale of 0.5. An image 32 wide that is also
  // drawn 32 wide then gets a zoom width of 16 and a step of 2048.
  const float scale = static_cast<float>(c.next()) * (1.0f / 65536.0f);
  e.scale() = scale;
  const ElementSizes s = element_sizes(c.rdram, e);
  e.zoomW() = static_cast<uint8_t>(guest::trunc_w(s.draw_w * scale));
  e.zoomH() = static_cast<uint8_t>(guest::trunc_w(s.draw_h * scale));
  e.texStepX() = texel_step(s.tex_w, s.draw_w, scale);
  e.texStepY() = texel_step(s.tex_h, s.draw_h, scale);
  e.flags() = (e.flags() & ~HudElement::kSizeTween) | HudElement::kRescaled | HudElement::kZoomed;
  return c.go_on();
}

int32_t hud_op_opacity(HudCommand& c) {
  const uint8_t alpha = static_cast<uint8_t>(c.next());
  c.e.opacity() = alpha;
  c.e.flags() |= HudElement::kTranslucent;
  // Full opacity counts as not translucent, so 255 clears the flag that was just set.
  if (alpha == 255)
    c.e.flags() &= ~HudElement::kTranslucent;
  return c.go_on();
}

int32_t hud_op_wait_random(HudCommand& c) {
  const int32_t min = c.next(), max = c.next();
  // The random part is added to the minimum and the sum is cut to a byte. The turn ends here, with
  // the cursor already on the next command.
  c.e.waitFrames() = static_cast<uint8_t>(min + call::random_number(c.rdram, max - min));
  c.e.scriptCursor() = c.at;
  return 0;
}

int32_t hud_op_destroy(HudCommand& c) {
  // Marks the element and ends the turn; the record itself is not released here.
  c.e.flags() |= HudElement::kDestroyPending;
  c.e.waitFrames() = 60;
  c.e.scriptCursor() = c.at;
  return 0;
}

int32_t hud_op_ia8(HudCommand& c) {
  // When both formats are flagged, hud_element_emit_3d draws the element as IA8.
  c.e.flags() |= HudElement::kFormatIA8;
  return c.go_on();
}

int32_t hud_op_custom_size(HudCommand& c) {
  const HudElement e = c.e;
  // Sizes fit in a byte, up to 255. Image and drawn size are made equal, so the step is 1024
  // again. The presets become 0, which also satisfies the test in drawn_explicitly that the drawn
  // preset is not negative.
  const uint8_t w = static_cast<uint8_t>(c.next()), h = static_cast<uint8_t>(c.next());
  e.customTexW() = w;
  e.customDrawW() = w;
  e.customTexH() = h;
  e.customDrawH() = h;
  e.texPreset() = 0;
  e.drawPreset() = 0;
  e.texStepX() = 1024;
  e.texStepY() = 1024;
  e.flags() = (e.flags() & ~(HudElement::kSizeTween | HudElement::kRescaled)) | HudElement::kCustomSize;
  return c.go_on();
}

int32_t hud_op_jump_chance(HudCommand& c) {
  const int32_t range = c.next(), threshold = c.next();
  // With a threshold of 30, a drawn value of 29 jumps to the loop point and 30 goes on to the next
  // command.
  if (call::random_number(c.rdram, range) < threshold) {
    c.e.scriptCursor() = c.e.scriptLoop();
    return 1;
  }
  return c.go_on();
}

int32_t hud_op_set_tag(HudCommand& c) {
  // The tag is the top byte of the flags: operand 5 puts 0x05000000 there after the old tag is
  // cleared.
  c.e.flags() = (c.e.flags() & ~HudElement::kTag) | static_cast<uint32_t>(c.next()) << 24;
  return c.go_on();
}

// Neither the cursor nor the wait is touched, so the script stays on this word until something
// else moves the cursor.
int32_t hud_op_halt(HudCommand&) { return 0; }

int32_t hud_op_branch_random(HudCommand& c) {
  const int32_t n = c.next();
  const int32_t r = call::random_number(c.rdram, n - 1);
  // The addresses follow the count directly, four bytes apart, so a draw of 2 reads the word 8
  // bytes past it.
  const guest::addr_t branch = guest::load<uint32_t>(c.rdram, c.at + 4u * static_cast<uint32_t>(r));
  c.e.scriptCursor() = branch;
  // The first walk does not follow these addresses, so the branch's images have to be loaded
  // before its commands run. The loop point is not changed: a jump made before the branch sets its
  // own mark returns to the earlier one.
  hud_element_load_script(c.rdram, c.e, branch);
  return 1;
}

int32_t hud_op_set_flags(HudCommand& c) {
  c.e.flags() |= static_cast<uint32_t>(c.next());
  return c.go_on();
}

int32_t hud_op_clear_flags(HudCommand& c) {
  c.e.flags() &= ~static_cast<uint32_t>(c.next());
  return c.go_on();
}

int32_t hud_op_sound(HudCommand& c) {
  call::sound_start(c.rdram, c.next());
  return c.go_on();
}

int32_t hud_op_pivot(HudCommand& c) {
  // Both operands are read even without a transform, so that the cursor still ends up past them.
  const int32_t x = c.next(), y = c.next();
  if ((c.e.flags() & HudElement::kHasTransform) != 0) {
    const HudElementTransform t(c.rdram, c.e.transform());
    t.pivot_x() = static_cast<int16_t>(x);
    t.pivot_y() = static_cast<int16_t>(y);
  }
  return c.go_on();
}

// The command of each opcode, in opcode order.
constexpr HudCommandStep kHudCommands[kHudScriptOps] = {
    hud_op_end,         hud_op_show_image,        hud_op_show_image,  hud_op_jump,
    hud_op_mark,        hud_op_size_preset,       hud_op_two_presets, hud_op_two_presets,
    hud_op_ci4_on,      hud_op_ci4_off,           hud_op_nudge_x,     hud_op_nudge_y,
    hud_op_set_nudge,   hud_op_show_cached_image, hud_op_zoom,        hud_op_opacity,
    hud_op_wait_random, hud_op_destroy,           hud_op_ia8,         hud_op_custom_size,
    hud_op_jump_chance, hud_op_set_tag,           hud_op_halt,        hud_op_branch_random,
    hud_op_set_flags,   hud_op_clear_flags,       hud_op_sound,       hud_op_pivot,
};

}  // namespace

// Runs the one command at the script cursor and passes on its answer. The command moves the cursor
// itself. A word that is no opcode ends the turn with the cursor unmoved.
int32_t hud_element_update(guest::Rdram rdram, HudElement e) {
  const guest::addr_t at = e.scriptCursor();
  const uint32_t op = guest::load<uint32_t>(rdram, at);
  if (op >= kHudScriptOps)
    return 0;
  HudCommand command{rdram, e, op, at + 4};
  return kHudCommands[op](command);
}

// Runs commands until one answers 0. The limit keeps a script that loops without waiting from
// holding the thread, and the cursor stays where it was, so the next turn resumes there.
void hud_element_run_turn(guest::Rdram rdram, HudElement e) {
  for (int32_t n = 0; n < kHudCommandsPerTurn; ++n) {
    if (hud_element_update(rdram, e) == 0)
      return;
  }
  std::fprintf(stderr, "[WARN] HUD element script at 0x%08X runs %d commands without waiting; it goes on next frame\n",
               e.scriptCursor().get(), kHudCommandsPerTurn);
}

void hud_element_change_script(guest::Rdram rdram, int32_t id, guest::addr_t script) {
  const guest::addr_t record = call::hud_element_get_record(rdram, id);
  if (record == 0) {
    std::fprintf(stderr, "[WARN] hud_element_change_script: HUD element 0x%X has no record; nothing is changed\n",
                 static_cast<uint32_t>(id));
    return;
  }
  const HudElement e(rdram, record);
  // A null script stands for the default one, so the element is left with something to run.
  if (script == 0)
    script = data::kHudDefaultScript;
  e.waitFrames() = 1;
  e.texStepX() = 1024;
  e.texStepY() = 1024;
  e.scriptCursor() = script;
  e.scriptBase() = script;
  // Until a mark runs, a jump restarts the script from its first word.
  e.scriptLoop() = script;
  e.nudgeX() = 0;
  e.nudgeY() = 0;
  e.extraOffsetX() = 0;
  e.extraOffsetY() = 0;
  // Format, custom size and tween direction are not among the cleared flags, so they carry over
  // unless the new script changes them.
  e.flags() &= ~(HudElement::kScriptDone | HudElement::kZoomed | HudElement::kTranslucent | HudElement::kSizeTween |
                 HudElement::kRescaled);
  e.scale() = 1.0f;
  // Loading comes before running, because a cached-image command whose key is absent stops the
  // thread. The first turn then runs at once, so the element has the new script's state when this
  // returns.
  hud_element_load_script(rdram, e, script);
  hud_element_run_turn(rdram, e);
}
GUEST_FUNCTION(guest::kSection2, 0x801447FC, hud_element_change_script)

}  // namespace game

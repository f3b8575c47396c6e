// Room kmr_20's choice menus and the picture one of them shows.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "room_unique_1/kmr_20.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kmr_20_choices {

// Runs two pop-up choice menus through one shared function and shows a picture for one of them. A
// ChoiceMenu holds what differs: which entries are offered, their icons and names, the results and
// a final step. The first call builds and opens the menu; later calls wait for the result, let the
// menu close and put the answer in local word 0, with 0 for nothing to choose and -1 for a cancel.
// A chosen picture is loaded into room data, from which a draw hook fades it in.
constexpr int32_t kEntries = 12;
constexpr int32_t kCloseFrames = 15;
// Script words of a choice: the phase, the frames since the result came, the result,
// and the menu position to start on (the one last chosen).
constexpr int kPhase = 0, kClosing = 1, kResult = 2, kStartPosition = 3;
enum ChoicePhase : uint32_t { kBuild = 0, kWait = 1 };

constexpr int32_t kSaveByte0 = ScriptArgWord::variable(VarSpace::SaveBytes, 0).word;
constexpr int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }
// Pins the encoding of the words, so a change to ScriptArgWord stops the build instead of reaching
// other save data.
static_assert(kSaveByte0 == static_cast<int32_t>(0xF5DE0180) && save_flag(282) == static_cast<int32_t>(0xF8405C9A));
constexpr int32_t kPictureMenuType = 11, kNumberMenuType = 10;
// The cartridge address the picture table's offsets count from.
constexpr uint32_t kPictureRomBase = 0x10F1B0;

// Script 0 is enough, since the words passed here name save variables and none of a script's own.
int32_t resolve(guest::Rdram rdram, int32_t word) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word);
}

// A table value is normally a threshold: 4 offers the picture once save byte 0 is at least 4. The
// values -1, -2 and -3 select tests of their own instead.
bool picture_available(guest::Rdram rdram, int32_t i) {
  const int32_t c = data::kmr_20_picture_conditions(rdram, i);
  switch (c) {
    case -2:
      return resolve(rdram, save_flag(282)) != 0;
    case -3:
      return resolve(rdram, kSaveByte0) >= 6 && resolve(rdram, save_flag(368)) != 0;
    case -1:
      return player_stats(rdram).room_counter_b() != 0;
    default:
      return resolve(rdram, kSaveByte0) >= c;
  }
}
bool number_available(guest::Rdram rdram, int32_t i) {
  return resolve(rdram, kSaveByte0) >= data::kmr_20_number_thresholds(rdram, i);
}
int32_t picture_name(guest::Rdram rdram, int32_t i) { return data::kmr_20_picture_names(rdram, i); }
// Fills the name slot of kNumberMenu, so run_choice can call it without a null test.
int32_t no_name(guest::Rdram, int32_t) { return 0; }
int32_t picture_result(guest::Rdram rdram, int32_t v) { return data::kmr_20_picture_results(rdram, v); }
int32_t number_result(guest::Rdram rdram, int32_t v) { return data::kmr_20_number_results(rdram, v); }

// The chosen picture and its frame loaded from the cartridge and shown by a front-UI hook.
void show_picture(guest::Rdram rdram, int32_t v) {
  // Both images are read with the one length, so both buffers must hold that much whatever the
  // width and height given below.
  constexpr uint32_t kImageBytes = 0x3D86, kPaletteBytes = 0x200;
  // v is the entry's fixed number, not its place in the menu, so hidden entries do not shift this
  // test.
  if (v == 3)
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), save_flag(103), 1);
  const auto load = [&](int32_t entry, uint32_t bytes, guest::addr_t to) {
    const uint32_t start = kPictureRomBase + data::kmr_20_picture_offsets(rdram, entry);
    call::load_rom_range(rdram, start, start + bytes, to);
  };
  // Table entries 0 and 1 are the frame's image and palette, and each picture has the next pair:
  // picture 3 uses entries 8 and 9.
  load(0, kImageBytes, data::kmr_20_frame_image);
  load(1, kPaletteBytes, data::kmr_20_frame_palette);
  load(2 + 2 * v, kImageBytes, data::kmr_20_picture_image);
  load(3 + 2 * v, kPaletteBytes, data::kmr_20_picture_palette);
  const auto describe = [&](int32_t k, guest::addr_t image, guest::addr_t palette, uint16_t width, uint16_t height,
                            uint32_t pixel_size) {
    const PaletteImageDesc desc = PaletteImageDesc(rdram, data::kmr_20_picture_images).at(k);
    desc.image() = image;
    desc.palette() = palette;
    desc.width() = width;
    desc.height() = height;
    desc.format() = 2;
    desc.pixel_size() = pixel_size;
  };
  // The index is shared with kmr_20_draw_picture, which pairs descriptor 0 with the frame's place
  // and 1 with the picture's.
  describe(0, data::kmr_20_frame_image, data::kmr_20_frame_palette, 150, 105, 0);
  describe(1, data::kmr_20_picture_image, data::kmr_20_picture_palette, 70, 95, 1);
  // Added once the images and descriptors are ready, so the first draw finds them complete.
  data::kmr_20_picture_hook(rdram) = call::render_hook_add_front_ui(rdram, 0, call::kmr_20_draw_picture.address);
  // Without the reset a second picture would appear at the opacity the last one had reached.
  data::kmr_20_picture_opacity(rdram) = 0;
}
void no_extra(guest::Rdram, int32_t) {}

// What one choice menu has of its own.
struct ChoiceMenu {
  bool (*available)(guest::Rdram, int32_t);
  guest::addr_t icon, seen_icon;
  int32_t (*name)(guest::Rdram, int32_t);
  int32_t menu_type;
  int32_t seen_byte;  // the first of the two save bytes that mark the entries chosen before
  // Turns the chosen entry's number into the value the script receives.
  int32_t (*result)(guest::Rdram, int32_t);
  // Runs last, after the answer and the mark are stored, and only for a real choice.
  void (*extra)(guest::Rdram, int32_t);
};
constexpr ChoiceMenu kPictureMenu{picture_available,
                                  data::kmr_20_picture_entry_icon,
                                  data::kmr_20_picture_seen_icon,
                                  picture_name,
                                  kPictureMenuType,
                                  14,
                                  picture_result,
                                  show_picture};
// The marks use save bytes 12 and 13, beside the picture menu's 14 and 15: twelve entries need
// twelve bits, hence two bytes a menu.
constexpr ChoiceMenu kNumberMenu{number_available,
                                 data::kmr_20_number_entry_icon,
                                 data::kmr_20_number_seen_icon,
                                 no_name,
                                 kNumberMenuType,
                                 12,
                                 number_result,
                                 no_extra};

// One bit an entry: entry 10 from base 14 is bit 2 of byte 15.
bool seen(guest::Rdram rdram, int32_t base, int32_t i) {
  return (call::save_byte_get(rdram, base + i / 8) & (1 << (i % 8))) != 0;
}

int32_t run_choice(guest::Rdram rdram, const ChoiceMenu& kind, ScriptInstance script, bool isInitialCall) {
  const PopupMenuRecord menu(rdram, data::kmr_20_choice_menu);
  // Only the phase is reset. The start position is left alone, so a script that asks again opens
  // the menu on its last choice.
  if (isInitialCall)
    script.scratch(kPhase) = kBuild;
  switch (script.scratch(kPhase)) {
    case kBuild: {
      // k counts the entries shown and i the fixed numbers. With entries 1 and 3 hidden, positions
      // 0, 1 and 2 hold 0, 2 and 4, and entry_numbers leads back from one to the other.
      int32_t k = 0;
      for (int32_t i = 0; i < kEntries; ++i) {
        if (!kind.available(rdram, i))
          continue;
        menu.icon_scripts(k) = kind.icon;
        menu.entry_numbers(k) = i;
        menu.enabled(k) = 1;
        menu.name_msgs(k) = kind.name(rdram, i);
        menu.desc_msgs(k) = 0;
        menu.entry_values(k) = 0;
        if (seen(rdram, kind.seen_byte, i)) {
          menu.entry_values(k) = 1;
          menu.icon_scripts(k) = kind.seen_icon;
        }
        ++k;
      }
      // With nothing to offer, the menu is not opened and the status bar is not touched.
      if (k == 0) {
        script.localWords(0) = 0;
        return kScriptDoneGoOn;
      }
      menu.menu_type() = kind.menu_type;
      menu.entry_count() = k;
      menu.initial_index() = static_cast<int32_t>(script.scratch(kStartPosition));
      call::popup_menu_open(rdram, menu);
      call::status_bar_unpin(rdram);
      call::status_bar_hide(rdram);
      script.scratch(kClosing) = 0;
      script.scratch(kPhase) = kWait;
      return kScriptBlocked;
    }
    case kWait: {
      // A closing count of 0 means that no result has come yet. Once one has, it is kept in
      // kResult and the menu is no longer asked, so the menu is hidden just once.
      if (script.scratch(kClosing) == 0) {
        script.scratch(kResult) = static_cast<uint32_t>(static_cast<int32_t>(menu.result()));
        if (script.scratch(kResult) == 0)
          return kScriptBlocked;
        call::hide_popup_menu(rdram);
      }
      script.scratch(kClosing) = script.scratch(kClosing) + 1;
      // The call that gets the result counts as 1, so the menu is freed 14 calls later.
      if (static_cast<int32_t>(script.scratch(kClosing)) < kCloseFrames)
        return kScriptBlocked;
      call::popup_menu_free(rdram);
      const auto result = static_cast<int32_t>(script.scratch(kResult));
      // A cancel keeps the old start position and marks nothing as chosen.
      if (result == PopupMenuRecord::kCancelled) {
        script.localWords(0) = -1;
        return kScriptDoneGoOn;
      }
      // Results count from 1, as 0 means none yet: result 3 is position 2.
      script.scratch(kStartPosition) = static_cast<uint32_t>(result - 1);
      // The record is read after popup_menu_free, so this relies on its entries still being in
      // room data.
      const int32_t v = menu.entry_numbers(result - 1);
      script.localWords(0) = kind.result(rdram, v);
      const int32_t byte = kind.seen_byte + v / 8;
      // The byte is read first so that the marks of the other entries in it are kept.
      call::save_byte_set(rdram, byte, call::save_byte_get(rdram, byte) | (1 << (v % 8)));
      kind.extra(rdram, v);
      return kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}

}  // namespace kmr_20_choices

int32_t kmr_20_ChoosePicture(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return kmr_20_choices::run_choice(rdram, kmr_20_choices::kPictureMenu, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x802406C8, kmr_20_ChoosePicture)

int32_t kmr_20_ChooseNumber(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return kmr_20_choices::run_choice(rdram, kmr_20_choices::kNumberMenu, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80240B54, kmr_20_ChooseNumber)

void kmr_20_draw_picture(guest::Rdram rdram) {
  constexpr int32_t kFadeStep = 20, kOpaque = 255;
  // Opacity grows by 20 a draw: 240 after twelve draws, and the thirteenth is held at 255.
  int32_t opacity = data::kmr_20_picture_opacity(rdram) + kFadeStep;
  if (opacity > kOpaque)
    opacity = kOpaque;
  data::kmr_20_picture_opacity(rdram) = opacity;
  // The frame at (85, 97), then the picture at (160, 102), over the whole screen's clip.
  constexpr int32_t kPlaces[2][2] = {{85, 97}, {160, 102}};
  // The picture covers (160, 102) to (230, 197), inside the frame's (85, 97) to (235, 202), so it
  // is drawn second to lie on top.
  for (int32_t k = 0; k < 2; ++k) {
    const PaletteImageDesc desc = PaletteImageDesc(rdram, data::kmr_20_picture_images).at(k);
    call::blit_palettized_image(rdram, desc.image(), desc.width(), desc.height(), static_cast<int32_t>(desc.format()),
                                static_cast<int32_t>(desc.pixel_size()), desc.palette(), kPlaces[k][0], kPlaces[k][1],
                                0, 0, 320, 240, opacity & 0xFF);
  }
}
GUEST_FUNCTION(kKmr20Section, 0x802405BC, kmr_20_draw_picture)

}  // namespace game

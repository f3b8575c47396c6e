#include "road/road_battle_hud.h"
#include "road/road_memory_map.h"

#include <stdexcept>

#include "battle_menus/moves_submenu.h"
#include "battle_menus/partner_menu_state.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/battle_menus.h"
#include "data/player_data.h"
#include "game_data/battle_section.h"
#include "game_data/hud_elements.h"
#include "game_data/ui_windows.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "road/road_partner.h"
#include "road_box_styles.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

constexpr size_t kMain = 0, kResident = guest::kSection1.value, kBattle = game::kBattleSection.value;
constexpr size_t kBattleMenus = 154;

// The road's own data in the resident code's range (the battle HUD's regions of the
// road's memory map): one image of each colour, the largest element's size, as 32-bit
// RGBA texels, the wheel's image of intensity and alpha, the scripts that the battle
// menus' and the status bar's tables name, and the box styles of the lists' windows with
// their textures. The game's places it fills: the battle menus' tables of command icons,
// the status bar's HP emblem and its table of digit scripts, the moves list's cost icon
// of the standard list's first cost kind, and the one it changes to on an entry that
// cannot be chosen.
constexpr uint32_t kImageSide = 16, kImageBytes = kImageSide * kImageSide * 4;
constexpr addr_t kImages = at(Region::kBattleHudImages);
constexpr addr_t kTableScripts = at(Region::kBattleHudScripts);
constexpr uint32_t kScriptBytes = 7 * 4;

constexpr const uint8_t* kImageColours[] = {
    kJumpIconColour,      kCommandIconColour,  kTargetMarkerColour,       kCommandPromptColour, kCommandPressColour,
    kHpIconColour,        kFpIconColour,       kMovesCursorColour,        kMoveCostIconColour,  kPlainJumpIconColour,
    kBadgeJumpIconColour, kStrategyIconColour, kStrategyGreyedIconColour, kDigitColours[0],     kDigitColours[1],
    kDigitColours[2],     kDigitColours[3],    kDigitColours[4],          kDigitColours[5],     kDigitColours[6],
    kDigitColours[7],     kDigitColours[8],    kDigitColours[9]};
enum ImageIndex : uint32_t {
  kJump,
  kCommand,
  kMarker,
  kPrompt,
  kPress,
  kHp,
  kFp,
  kMovesCursor,
  kMoveCost,
  kPlainJumpIcon,
  kBadgeJumpIcon,
  kStrategyIcon,
  kStrategyGreyedIcon,
  kFirstDigit
};
constexpr uint32_t kRgbaImages = std::size(kImageColours);
// The wheel's image, after the others.
constexpr addr_t kWheelImage = kImages + kImageBytes * kRgbaImages;
constexpr uint32_t kWheelImageBytes = kImageSide * kImageSide;

constexpr addr_t image_at(ImageIndex image) { return kImages + kImageBytes * image; }

// A script that shows its image for good, of 32-bit texels or, where `ia8`, of 8-bit
// intensity and alpha.
Bytes solid_script(addr_t image, uint8_t width, uint8_t height, bool ia8 = false) {
  Bytes bytes;
  if (ia8)
    append_word(bytes, game::kHudOpFormatIA8);
  for (const uint32_t word : {uint32_t{game::kHudOpCustomSize}, uint32_t{width}, uint32_t{height},
                              uint32_t{game::kHudOpShowImage}, 1u, image, uint32_t{game::kHudOpHalt}})
    append_word(bytes, word);
  return bytes;
}
Bytes solid_script(ImageIndex image, uint8_t width, uint8_t height) {
  return solid_script(image_at(image), width, height);
}

// The scripts at the places the game's code names, each within the room before the next
// script there.
struct PlacedScript {
  size_t section;
  addr_t at, room_end;
  addr_t image;
  uint8_t size;
  bool ia8;
};
constexpr PlacedScript kPlacedScripts[] = {
    {kBattle, data::kBaseScript, data::kDiscScript, kWheelImage, kWheelBaseSize, true},
    {kBattle, data::kDiscScript, data::kPointerScript, kWheelImage, kWheelDiscSize, true},
    {kBattle, data::kPointerScript, data::kPointerScript + 0x28, kWheelImage, kWheelPointerSize, true},
    {kMain, data::kSelectTargetPointerScript, data::kSelectTargetPointerScript + 0x2C, image_at(kMarker), kMarkerSize,
     false},
    {kMain, data::kPointerScriptUpsideDown, data::kPointerScriptUpsideDown + 0x2C, image_at(kMarker), kMarkerSize,
     false},
    {kResident, data::kCommandPromptScript, data::kCommandPressScript, image_at(kPrompt), kPromptSize, false},
    {kResident, data::kCommandPressScript, data::kCommandMashScript, image_at(kPress), kPromptSize, false},
    {kResident, at(Region::kHpEmblemScript), end_of(Region::kHpEmblemScript), image_at(kHp), kHpIconSize, false},
    {kResident, data::kFpIconScript, data::kFpIconScript + 0x20, image_at(kFp), kFpIconSize, false},
    {kResident, data::kPopupCursorDimScript, data::kPopupCursorScript, image_at(kMovesCursor), kMovesCursorSize, false},
    {kResident, data::kPopupCursorScript, data::kPopupCursorScript + 0x28, image_at(kMovesCursor), kMovesCursorSize,
     false},
    {kResident, at(Region::kMoveCostScript), end_of(Region::kMoveCostScript), image_at(kMoveCost), kMoveCostIconSize,
     false},
    {kResident, at(Region::kMoveCostGreyedScript), end_of(Region::kMoveCostGreyedScript), image_at(kMoveCost),
     kMoveCostIconSize, false},
    {kResident, at(Region::kPlainJumpIconScript), end_of(Region::kPlainJumpIconScript), image_at(kPlainJumpIcon),
     kMoveIconSize, false},
    {kResident, at(Region::kBadgeJumpIconScript), end_of(Region::kBadgeJumpIconScript), image_at(kBadgeJumpIcon),
     kMoveIconSize, false},
    {kResident, at(Region::kStrategyIconScript), end_of(Region::kStrategyIconScript), image_at(kStrategyIcon),
     kMoveIconSize, false},
    {kResident, at(Region::kStrategyGreyedIconScript), end_of(Region::kStrategyGreyedIconScript),
     image_at(kStrategyGreyedIcon), kMoveIconSize, false},
};

void put_images(CartridgeWriter& writer) {
  for (uint32_t i = 0; i < kRgbaImages; ++i) {
    Bytes texels;
    for (uint32_t t = 0; t < kImageSide * kImageSide; ++t)
      texels.insert(texels.end(), {kImageColours[i][0], kImageColours[i][1], kImageColours[i][2], uint8_t{255}});
    writer.put_section_data(kResident, image_at(static_cast<ImageIndex>(i)), texels);
  }
  writer.put_section_data(kResident, kWheelImage, Bytes(kWheelImageBytes, kWheelPartTexel));
  check_fits(Region::kBattleHudImages, kWheelImage + kWheelImageBytes - kImages, "the battle HUD's images");
}

// The command icons: the jump's in its colour, every other command's in the other, each
// whether or not it may be chosen.
void put_command_icons(CartridgeWriter& writer) {
  const addr_t jump = kTableScripts, other = kTableScripts + kScriptBytes;
  writer.put_section_data(kResident, jump, solid_script(kJump, kCommandIconSize, kCommandIconSize));
  writer.put_section_data(kResident, other, solid_script(kCommand, kCommandIconSize, kCommandIconSize));
  const struct {
    addr_t table;
    uint32_t words;
    addr_t script;
  } tables[] = {{at(Region::kJumpIcons), 8, jump},
                {at(Region::kHammerIcons), 8, other},
                {at(Region::kItemIcons), 2, other},
                {at(Region::kStarPowerIcons), 2, other},
                {at(Region::kStrategyIcons), 2, other}};
  for (const auto& t : tables) {
    for (uint32_t w = 0; w < t.words; ++w)
      writer.put_section_word(kBattleMenus, t.table + 4 * w, t.script);
  }
  // The partner's wheel: its moves' command and each move in its list the other commands'
  // icon, and its sprite shown while the wheel is up and when a command is chosen.
  const addr_t partner_icons = game::partner_menu_icon_rows.address + game::PartnerMenuIconRow::kSize * kRoadPartner;
  for (uint32_t w = 0; w < game::PartnerMenuIconRow::kSize / 4; ++w)
    writer.put_section_word(kBattleMenus, partner_icons + 4 * w, other);
  for (const addr_t anims : {data::partner_menu_wheel_anims.address, data::partner_menu_chosen_anims.address})
    writer.put_section_word(kBattleMenus, anims + 4 * kRoadPartner, kPartnerAnim);
}

// The strategies lists' entries' icons: every strategy's in its colour, and the one an
// entry shows while it cannot be chosen in the other; the change of members' by the
// current partner, the road's, in the player's list and the partner's.
void put_strategy_icons(CartridgeWriter& writer) {
  const addr_t by_partner = 4 * static_cast<addr_t>(kRoadPartner);
  const struct {
    addr_t word, script;
  } words[] = {{data::kEndTurnIcon, at(Region::kStrategyIconScript)},
               {data::kRunAwayIcon, at(Region::kStrategyIconScript)},
               {data::kRunAwayGreyedIcon, at(Region::kStrategyGreyedIconScript)},
               {data::kPartnerIcons + by_partner, at(Region::kStrategyIconScript)},
               {data::kPartnerGreyedIcons + by_partner, at(Region::kStrategyGreyedIconScript)},
               {data::kChangeIcons + by_partner, at(Region::kStrategyIconScript)},
               {data::kChangeGreyedIcons + by_partner, at(Region::kStrategyGreyedIconScript)}};
  for (const auto& w : words)
    writer.put_section_word(kBattleMenus, w.word, w.script);
}

// The status bar's digits: digit d's script shows the image in its colour.
void put_digits(CartridgeWriter& writer) {
  for (uint32_t d = 0; d < 10; ++d) {
    const addr_t script = kTableScripts + kScriptBytes * (2 + d);
    writer.put_section_data(kResident, script,
                            solid_script(static_cast<ImageIndex>(kFirstDigit + d), kDigitSize, kDigitSize));
    check_fits(Region::kBattleHudScripts, script + kScriptBytes - kTableScripts, "the battle HUD's table scripts");
    writer.put_section_word(kResident, at(Region::kDigitScripts) + 4 * d, script);
  }
}

// The lists' windows, each a flat box of its own colour (road_box_styles.h): the style
// each window's entry of the window system's table names.
void put_list_windows(CartridgeWriter& writer) {
  constexpr int32_t kStandardHeaderWindow = 2, kStandardTitleWindow = 3, kStrategiesListWindow = 6,
                    kStrategiesTitleWindow = 7;
  const struct {
    int32_t window;
    Box box;
  } windows[] = {{game::kMovesListWindow, Box::kMovesList},     {kStandardHeaderWindow, Box::kMovesHeader},
                 {kStandardTitleWindow, Box::kMovesTitle},      {game::kMovesDescWindow, Box::kMovesDescription},
                 {kStrategiesListWindow, Box::kStrategiesList}, {kStrategiesTitleWindow, Box::kStrategiesTitle}};
  for (const auto& w : windows)
    writer.put_section_word(2, data::window_styles.address + 4 * static_cast<addr_t>(w.window),
                            box_style_address(w.box));
  Scratch scratch;
  put_box_styles(scratch.rdram(), Memory::kGuest);
  writer.put_section_data(kResident, at(Region::kBattleBoxStyles),
                          scratch.bytes(at(Region::kBattleBoxStyles), end_of(Region::kBattleBoxTextures)));
}

// The set-up list of the battle's flat screen rectangles (behind the command icons, the
// HP bars' digits and the menus' titles): one cycle, so that the rectangle's colour comes
// from the combiner the rectangle's own commands set.
void put_screen_rect_setup(CartridgeWriter& writer) {
  const gbi::Command list[] = {gbi::pipe_sync(), gbi::set_cycle_type(gbi::CycleType::OneCycle), gbi::end_list()};
  writer.put_section_data(kBattle, data::kBtlScreenRectSetup, list_bytes(list));
}

}  // namespace

void put_battle_hud(CartridgeWriter& writer) {
  put_images(writer);
  put_screen_rect_setup(writer);
  for (const PlacedScript& s : kPlacedScripts) {
    const Bytes script = solid_script(s.image, s.size, s.size, s.ia8);
    if (s.at + script.size() > s.room_end)
      throw std::logic_error("a battle HUD script passes its room");
    writer.put_section_data(s.section, s.at, script);
  }
  put_command_icons(writer);
  put_strategy_icons(writer);
  put_digits(writer);
  put_list_windows(writer);
}

}  // namespace guest::testing::road

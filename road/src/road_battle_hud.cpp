#include "road/road_battle_hud.h"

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
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

constexpr size_t kMain = 0, kResident = guest::kSection1.value, kBattle = game::kBattleSection.value;
constexpr size_t kBattleMenus = 154;

// The road's own data in the resident code's range: one image of each colour, the
// largest element's size, as 32-bit RGBA texels, the wheel's image of intensity and
// alpha, the scripts that the battle menus' and the status bar's tables name, and the box
// styles of the lists' windows with their textures (up to 0x800E92C0).
constexpr uint32_t kImageSide = 16, kImageBytes = kImageSide * kImageSide * 4;
constexpr addr_t kImages = 0x800E0000;
constexpr addr_t kTableScripts = 0x800E8000;
constexpr uint32_t kScriptBytes = 7 * 4;
constexpr addr_t kBoxStyles = 0x800E9000, kBoxTextures = 0x800E9200;  // 0x40 and 0x20 apart

// The battle menus' tables of command icons (their data words): each command's icon and
// the icon it shows while it cannot be chosen, by the level of its gear where it has one.
constexpr addr_t kJumpIcons = 0x802AB348, kHammerIcons = 0x802AB368;                                  // four pairs each
constexpr addr_t kItemIcons = 0x802AB388, kStarPowerIcons = 0x802AB390, kStrategyIcons = 0x802AB478;  // a pair each
// The status bar's HP emblem and its table of digit scripts (the resident code's data).
constexpr addr_t kHpEmblemScript = 0x80108248, kDigitScripts = 0x800F7F80;
// The moves list's cost icon of the standard list's first cost kind, and the one it
// changes to on an entry that cannot be chosen.
constexpr addr_t kMoveCostScript = 0x80107638, kMoveCostGreyedScript = 0x801076BC;
// The strategies list's entries' icons, after the moves list's (the road's own data).
constexpr addr_t kStrategyIconScript = kBadgeJumpIconScript + 0x20,
                 kStrategyGreyedIconScript = kStrategyIconScript + 0x20;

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
    {kResident, kHpEmblemScript, kHpEmblemScript + 0x28, image_at(kHp), kHpIconSize, false},
    {kResident, data::kFpIconScript, data::kFpIconScript + 0x20, image_at(kFp), kFpIconSize, false},
    {kResident, data::kPopupCursorDimScript, data::kPopupCursorScript, image_at(kMovesCursor), kMovesCursorSize, false},
    {kResident, data::kPopupCursorScript, data::kPopupCursorScript + 0x28, image_at(kMovesCursor), kMovesCursorSize,
     false},
    {kResident, kMoveCostScript, kMoveCostScript + 0x2C, image_at(kMoveCost), kMoveCostIconSize, false},
    {kResident, kMoveCostGreyedScript, kMoveCostGreyedScript + 0x2C, image_at(kMoveCost), kMoveCostIconSize, false},
    {kResident, kPlainJumpIconScript, kBadgeJumpIconScript, image_at(kPlainJumpIcon), kMoveIconSize, false},
    {kResident, kBadgeJumpIconScript, kStrategyIconScript, image_at(kBadgeJumpIcon), kMoveIconSize, false},
    {kResident, kStrategyIconScript, kStrategyGreyedIconScript, image_at(kStrategyIcon), kMoveIconSize, false},
    {kResident, kStrategyGreyedIconScript, kStrategyGreyedIconScript + 0x20, image_at(kStrategyGreyedIcon),
     kMoveIconSize, false},
};

void put_images(CartridgeWriter& writer) {
  for (uint32_t i = 0; i < kRgbaImages; ++i) {
    Bytes texels;
    for (uint32_t t = 0; t < kImageSide * kImageSide; ++t)
      texels.insert(texels.end(), {kImageColours[i][0], kImageColours[i][1], kImageColours[i][2], uint8_t{255}});
    writer.put_section_data(kResident, image_at(static_cast<ImageIndex>(i)), texels);
  }
  writer.put_section_data(kResident, kWheelImage, Bytes(kWheelImageBytes, kWheelPartTexel));
  if (kWheelImage + kWheelImageBytes > kTableScripts)
    throw std::logic_error("the battle HUD's images pass their room");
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
  } tables[] = {{kJumpIcons, 8, jump},
                {kHammerIcons, 8, other},
                {kItemIcons, 2, other},
                {kStarPowerIcons, 2, other},
                {kStrategyIcons, 2, other}};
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
  } words[] = {{data::kEndTurnIcon, kStrategyIconScript},
               {data::kRunAwayIcon, kStrategyIconScript},
               {data::kRunAwayGreyedIcon, kStrategyGreyedIconScript},
               {data::kPartnerIcons + by_partner, kStrategyIconScript},
               {data::kPartnerGreyedIcons + by_partner, kStrategyGreyedIconScript},
               {data::kChangeIcons + by_partner, kStrategyIconScript},
               {data::kChangeGreyedIcons + by_partner, kStrategyGreyedIconScript}};
  for (const auto& w : words)
    writer.put_section_word(kBattleMenus, w.word, w.script);
}

// The status bar's digits: digit d's script shows the image in its colour.
void put_digits(CartridgeWriter& writer) {
  for (uint32_t d = 0; d < 10; ++d) {
    const addr_t script = kTableScripts + kScriptBytes * (2 + d);
    writer.put_section_data(kResident, script,
                            solid_script(static_cast<ImageIndex>(kFirstDigit + d), kDigitSize, kDigitSize));
    if (script + kScriptBytes > kPlainJumpIconScript)
      throw std::logic_error("the battle HUD's table scripts pass their room");
    writer.put_section_word(kResident, kDigitScripts + 4 * d, script);
  }
}

// The lists' windows, each a flat box of its own colour: the style each window's entry of
// the window system's table names, laid out through the style's view.
void put_list_windows(CartridgeWriter& writer) {
  constexpr int32_t kStandardHeaderWindow = 2, kStandardTitleWindow = 3, kStrategiesListWindow = 6,
                    kStrategiesTitleWindow = 7;
  const struct {
    int32_t window;
    const uint8_t* colour;
  } boxes[] = {{game::kMovesListWindow, kMovesListBoxColour},     {kStandardHeaderWindow, kMovesHeaderBoxColour},
               {kStandardTitleWindow, kMovesTitleBoxColour},      {game::kMovesDescWindow, kMovesDescBoxColour},
               {kStrategiesListWindow, kStrategiesListBoxColour}, {kStrategiesTitleWindow, kStrategiesTitleBoxColour}};
  Scratch scratch;
  for (uint32_t i = 0; i < std::size(boxes); ++i) {
    const addr_t style = kBoxStyles + 0x40 * i;
    game::testing::put_flat_box_style(scratch.rdram(), style, kBoxTextures + 0x20 * i, boxes[i].colour[0],
                                      boxes[i].colour[1], boxes[i].colour[2]);
    writer.put_section_word(2, data::window_styles.address + 4 * static_cast<addr_t>(boxes[i].window), style);
  }
  static_assert(kBoxStyles + 0x40 * std::size(boxes) <= kBoxTextures, "the lists' box styles pass their room");
  writer.put_section_data(kResident, kBoxStyles, scratch.bytes(kBoxStyles, kBoxTextures + 0x20 * std::size(boxes)));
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

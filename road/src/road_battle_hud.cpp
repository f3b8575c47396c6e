#include "road/road_battle_hud.h"

#include <stdexcept>

#include "battle_menus/partner_menu_state.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/battle_menus.h"
#include "game_data/battle_section.h"
#include "game_data/hud_elements.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "road/road_partner.h"

namespace guest::testing::road {

namespace {

constexpr size_t kMain = 0, kResident = guest::kSection1.value, kBattle = game::kBattleSection.value;
constexpr size_t kBattleMenus = 154;

// The road's own data in the resident code's range: one image of each colour, the
// largest element's size, as 32-bit RGBA texels, and the scripts that the battle menus'
// and the status bar's tables name.
constexpr uint32_t kImageSide = 16, kImageBytes = kImageSide * kImageSide * 4;
constexpr addr_t kImages = 0x800E0000;
constexpr addr_t kTableScripts = 0x800E8000;
constexpr uint32_t kScriptBytes = 7 * 4;

// The battle menus' tables of command icons (their data words): each command's icon and
// the icon it shows while it cannot be chosen, by the level of its gear where it has one.
constexpr addr_t kJumpIcons = 0x802AB348, kHammerIcons = 0x802AB368;                                  // four pairs each
constexpr addr_t kItemIcons = 0x802AB388, kStarPowerIcons = 0x802AB390, kStrategyIcons = 0x802AB478;  // a pair each
// The status bar's HP emblem and its table of digit scripts (the resident code's data).
constexpr addr_t kHpEmblemScript = 0x80108248, kDigitScripts = 0x800F7F80;

constexpr const uint8_t* kImageColours[] = {
    kWheelBaseColour,    kJumpIconColour,  kCommandIconColour, kTargetMarkerColour, kCommandPromptColour,
    kCommandPressColour, kHpIconColour,    kDigitColours[0],   kDigitColours[1],    kDigitColours[2],
    kDigitColours[3],    kDigitColours[4], kDigitColours[5],   kDigitColours[6],    kDigitColours[7],
    kDigitColours[8],    kDigitColours[9]};
enum ImageIndex : uint32_t { kWhite, kJump, kCommand, kMarker, kPrompt, kPress, kHp, kFirstDigit };

addr_t image_at(ImageIndex image) { return kImages + kImageBytes * image; }

// A script that shows its image for good.
Bytes solid_script(ImageIndex image, uint8_t width, uint8_t height) {
  Bytes bytes;
  for (const uint32_t word : {uint32_t{game::kHudOpCustomSize}, uint32_t{width}, uint32_t{height},
                              uint32_t{game::kHudOpShowImage}, 1u, image_at(image), uint32_t{game::kHudOpHalt}})
    append_word(bytes, word);
  return bytes;
}

// The scripts at the places the battle's code names, each within the room before the
// next script there.
struct PlacedScript {
  size_t section;
  addr_t at, room_end;
  ImageIndex image;
  uint8_t size;
};
constexpr PlacedScript kPlacedScripts[] = {
    {kBattle, data::kBaseScript, data::kDiscScript, kWhite, 16},
    {kBattle, data::kDiscScript, data::kPointerScript, kWhite, 16},
    {kBattle, data::kPointerScript, data::kPointerScript + 0x28, kWhite, 8},
    {kMain, data::kSelectTargetPointerScript, data::kSelectTargetPointerScript + 0x2C, kMarker, kMarkerSize},
    {kMain, data::kPointerScriptUpsideDown, data::kPointerScriptUpsideDown + 0x2C, kMarker, kMarkerSize},
    {kResident, data::kCommandPromptScript, data::kCommandPressScript, kPrompt, kPromptSize},
    {kResident, data::kCommandPressScript, data::kCommandMashScript, kPress, kPromptSize},
    {kResident, kHpEmblemScript, kHpEmblemScript + 0x28, kHp, kHpIconSize},
};

void put_images(CartridgeWriter& writer) {
  for (uint32_t i = 0; i < std::size(kImageColours); ++i) {
    Bytes texels;
    for (uint32_t t = 0; t < kImageSide * kImageSide; ++t)
      texels.insert(texels.end(), {kImageColours[i][0], kImageColours[i][1], kImageColours[i][2], uint8_t{255}});
    writer.put_section_data(kResident, image_at(static_cast<ImageIndex>(i)), texels);
  }
  if (kImages + kImageBytes * std::size(kImageColours) > kTableScripts)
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

// The status bar's digits: digit d's script shows the image in its colour.
void put_digits(CartridgeWriter& writer) {
  for (uint32_t d = 0; d < 10; ++d) {
    const addr_t script = kTableScripts + kScriptBytes * (2 + d);
    writer.put_section_data(kResident, script,
                            solid_script(static_cast<ImageIndex>(kFirstDigit + d), kDigitSize, kDigitSize));
    writer.put_section_word(kResident, kDigitScripts + 4 * d, script);
  }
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
    const Bytes script = solid_script(s.image, s.size, s.size);
    if (s.at + script.size() > s.room_end)
      throw std::logic_error("a battle HUD script passes its room");
    writer.put_section_data(s.section, s.at, script);
  }
  put_command_icons(writer);
  put_digits(writer);
}

}  // namespace guest::testing::road

#include "road/road_partner.h"
#include "road/road_memory_map.h"

#include <iterator>
#include <stdexcept>

#include "calls/partners.h"
#include "calls/script_api.h"
#include "data/partners.h"
#include "data/player_movement.h"
#include "guest/resident_sections.h"
#include "guest/section_table.h"
#include "partners/vovedizez.h"
#include "player_data/partner_descriptors.h"
#include "player_data/partner_state.h"
#include "road/road_battle.h"
#include "road/road_cartridge.h"
#include "road/road_messages.h"
#include "road_scratch.h"
#include "room_shared_9/forwarding_calls.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_arg_word.h"

namespace guest::testing::road {

namespace {

// The field overlay's data in its read-only part: the entity tattle table (its end
// entry alone), then the scripts the descriptor names, up to the whirl record's pointer.
constexpr addr_t kScripts = data::kVovedizezEntityTattles + 8;
constexpr addr_t kScriptsEnd = data::vovedizez_whirl_record.address;
constexpr double kWhirlStepIncrement = 0.5;
// The partner's texts: its name and its help.
constexpr uint16_t kPartnerTexts = 6;
constexpr int32_t kNameMessage = message_id(kPartnerTexts, 0), kHelpMessage = message_id(kPartnerTexts, 1);

CodeSegment field_overlay() {
  const CodeSectionRow& row = code_section_rows()[game::kVovedizezSection.value];
  return {row.rom, row.rom + row.size, row.address, 0, 0};
}

// A script that calls the overlay's script functions in turn, then ends: each function
// itself says when it is done.
std::vector<ScriptCommand> calling(std::initializer_list<addr_t> functions) {
  std::vector<ScriptCommand> commands;
  for (const addr_t f : functions)
    commands.push_back({game::op::CALL_NATIVE, {static_cast<int32_t>(f)}});
  commands.push_back({game::op::FINISH, {}});
  commands.push_back({game::op::CODE_END_MARK, {}});
  return commands;
}

// The overlay's scripts, one after the other from kScripts; returns their addresses in
// the order given.
std::vector<addr_t> put_field_scripts(CartridgeWriter& writer, const std::vector<std::vector<ScriptCommand>>& scripts) {
  std::vector<addr_t> at;
  addr_t next = kScripts;
  for (const std::vector<ScriptCommand>& script : scripts) {
    const Bytes bytes = script_bytecode(script);
    if (next + bytes.size() > kScriptsEnd)
      throw std::logic_error("the partner's field scripts pass their room");
    writer.put_segment_data(field_overlay(), next, bytes);
    at.push_back(next);
    next += static_cast<addr_t>(bytes.size());
  }
  return at;
}

void put_field_overlay(CartridgeWriter& writer) {
  const CodeSegment overlay = field_overlay();
  // No entity has a tattle of its own.
  Bytes tattles;
  append_word(tattles, static_cast<uint32_t>(-1));
  append_word(tattles, 0);
  writer.put_segment_data(overlay, data::kVovedizezEntityTattles, tattles);
  Bytes whirl;
  append_word(whirl, at(Region::kWhirlRecord));
  writer.put_segment_data(overlay, data::vovedizez_whirl_record.address, whirl);
  put_section_double(writer, game::kVovedizezSection.value, data::vovedizez_whirl_step_increment.address,
                     kWhirlStepIncrement);
  // The tattle picks its message and ends; the road shows none.
  const std::vector<addr_t> scripts = put_field_scripts(
      writer, {calling({call::world_vovedizez_TakeOut.address}), calling({call::world_vovedizez_Update.address}),
               calling({call::world_vovedizez_SelectTattleMsg.address, call::world_vovedizez_EndTattle.address}),
               calling({call::world_vovedizez_PutAway.address})});

  Scratch scratch;
  // Every one of the partner's animations shows its sprite.
  const game::PartnerAnimRow anims = game::partner_anim_table(scratch.rdram(), kRoadPartner);
  for (int32_t a = 0; a < 9; ++a)
    anims.animation(a) = kPartnerAnim;
  writer.put_section_data(guest::kSection1.value, anims.address(),
                          scratch.bytes(anims.address(), anims.address() + game::PartnerAnimRow::kSize));
  // The partner's row of the partner table: its name.
  writer.put_section_word(0, data::kPartnerTexts + 16u * static_cast<addr_t>(kRoadPartner),
                          static_cast<uint32_t>(kNameMessage));
  const game::PartnerDescriptor d = game::partner_descriptor_table(scratch.rdram(), kRoadPartner);
  d.rom_start() = overlay.rom_start;
  d.rom_end() = overlay.rom_end;
  d.load_address() = overlay.address;
  d.is_flying() = 0;
  d.init() = call::world_vovedizez_init.address;
  d.take_out_script() = scripts[0];
  d.update_script() = scripts[1];
  d.use_ability_script() = scripts[2];
  d.put_away_script() = scripts[3];
  d.npc_anim() = kPartnerAnim;
  d.can_use_ability() = call::world_vovedizez_can_use_ability.address;
  d.pre_battle() = call::world_vovedizez_pre_battle.address;
  writer.put_section_data(guest::kSection1.value, d.address(),
                          scratch.bytes(d.address(), d.address() + game::PartnerDescriptor::kSize));
}

}  // namespace

int32_t road_partner_name_message() { return kNameMessage; }
int32_t road_partner_help_message() { return kHelpMessage; }
std::vector<MessageText> road_partner_texts() {
  return {{kNameMessage, plain_text(kRoadPartnerName)}, {kHelpMessage, plain_text(kRoadPartnerHelp)}};
}

addr_t partner_request_function() {
  for (const auto& row : game::kRequestPartnerChangeCopies) {
    if (row.section == kPartnerRoomSection)
      return row.address;
  }
  throw std::logic_error("the partner's room has no partner request");
}

void put_road_partner(CartridgeWriter& writer) {
  put_field_overlay(writer);
  put_battle_partner(writer, kRoadPartner);
}

std::vector<ScriptCommand> partner_join_script() {
  // The partner joins in play in the road's own room, not when the intro's chapter or a
  // demo plays the room; OpenPartnerSlot counts the party's entries from 1.
  const int32_t demo = game::ScriptArgWord::variable(game::VarSpace::LocalWords, 0).word;
  const int32_t room = game::ScriptArgWord::variable(game::VarSpace::LocalWords, 1).word;
  return {{game::op::CALL_NATIVE, {static_cast<int32_t>(call::ReadDemoFlag.address), demo}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::FetchMapIndex.address), room}},
          {game::op::WHEN_EQUAL, {demo, 0}},
          {game::op::WHEN_EQUAL, {room, kRoadRoom}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(call::OpenPartnerSlot.address), kRoadPartner + 1}},
          {game::op::CALL_NATIVE, {static_cast<int32_t>(partner_request_function()), kRoadPartner}},
          {game::op::WHEN_END, {}},
          {game::op::WHEN_END, {}}};
}

}  // namespace guest::testing::road

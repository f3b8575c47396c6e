// The entity command-list interpreter. Lists are cartridge data and are trusted as the
// game trusts them: labels 0 to 2 only, every loop through a wait or an end.

#include "entities_models/entity_commands.h"

#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "guest/call.h"
#include "guest/resident_sections.h"

namespace game {

int32_t step_entity_commandlist(guest::Rdram rdram, Entity entity) {
  const guest::addr_t at = entity.command_position();
  const auto operand = [&](uint32_t n) { return guest::load<uint32_t>(rdram, at + 4 * n); };
  switch (static_cast<EntityCommand>(guest::load<uint32_t>(rdram, at))) {
    case EntityCommand::End:
      entity.wait_counter() = 255;
      entity.update_function() = 0;
      entity.command_position() = 0;
      return 0;
    case EntityCommand::Jump:
      entity.command_position() = operand(1);
      entity.labels(0) = operand(1);
      entity.wait_counter() = 1;
      return 1;
    case EntityCommand::Call:
      entity.command_position() = at + 8;
      guest::call_pointer<void(Entity)>(rdram, operand(1), entity);
      return 1;
    case EntityCommand::Wait:
      entity.wait_counter() = static_cast<uint8_t>(operand(1));
      entity.update_function() = operand(2);
      entity.command_position() = at + 12;
      return 0;
    case EntityCommand::GotoLabel:
      entity.command_position() = entity.labels(static_cast<int32_t>(operand(1)));
      return 1;
    case EntityCommand::SetLabel:
      entity.labels(static_cast<int32_t>(operand(1))) = at + 8;
      entity.command_position() = at + 8;
      return 1;
    case EntityCommand::StartScript:
      if (entity.bound_script_source() != 0)
        entity.flags() |= kEntityStartScript;
      entity.command_position() = at + 4;
      return 1;
    case EntityCommand::SetFlags:
      entity.flags() |= operand(1);
      entity.command_position() = at + 8;
      return 1;
    case EntityCommand::ClearFlags:
      entity.flags() &= ~operand(1);
      entity.command_position() = at + 8;
      return 1;
    case EntityCommand::PlaySound:
      call::sound_start(rdram, static_cast<int32_t>(operand(1)));
      entity.command_position() = at + 8;
      return 1;
  }
  entity.command_position() = at + 8;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x8010FBD8, step_entity_commandlist)

void run_entity_commandlist(guest::Rdram rdram, Entity entity) {
  while (step_entity_commandlist(rdram, entity) != 0) {
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8010FD68, run_entity_commandlist)

void entity_start_commandlist(guest::Rdram, Entity entity, guest::addr_t list) {
  entity.command_position() = list;
  entity.wait_counter() = 1;
  entity.labels(0) = list;
}
GUEST_FUNCTION(guest::kSection2, 0x8010FBC0, entity_start_commandlist)

}  // namespace game

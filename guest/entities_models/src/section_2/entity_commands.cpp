// The entity command-list interpreter. Lists are cartridge data; the game trusts them to
// name labels 0 to 2 only and to pass a wait or an end in every loop. Here a label
// outside 0 to 2 is skipped and a run that never stops is cut off, each with a warning,
// so that a broken list can neither overwrite the entity nor hang the game.

#include "entities_models/entity_commands.h"

#include <cstdio>

#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "guest/call.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr uint32_t kEntityLabels = 3;
// Far more commands than any list runs between two waits.
constexpr int32_t kEntityCommandsPerRun = 10000;

bool label_in_range(Entity entity, guest::addr_t at, uint32_t label) {
  if (label < kEntityLabels)
    return true;
  std::fprintf(stderr, "[WARN] Entity %u: the command at 0x%08X names label %u; the command is skipped\n",
               entity.slot().get(), at, label);
  return false;
}

}  // namespace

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
      entity.command_position() =
          label_in_range(entity, at, operand(1)) ? entity.labels(static_cast<int32_t>(operand(1))).get() : at + 8;
      return 1;
    case EntityCommand::SetLabel:
      if (label_in_range(entity, at, operand(1)))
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
  for (int32_t n = 1; call::step_entity_commandlist(rdram, entity) != 0; ++n) {
    if (n == kEntityCommandsPerRun) {
      std::fprintf(stderr, "[WARN] Entity %u: its command list ran %d commands without a wait; it stops at 0x%08X\n",
                   entity.slot().get(), kEntityCommandsPerRun, entity.command_position().get());
      return;
    }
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

// The model-centre test against the characters' cylinders, one shared source of the rooms
// that carry it.

#include "room_shared_7/model_inside_characters.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "script_api/partner_natives.h"
#include "script_interpreter/native.h"

namespace game {

namespace model_inside_characters {

constexpr int kAnswerWord = 2;
constexpr float kCylinderDrop = 1.5f;  // each cylinder stands this far below its character
constexpr int32_t kTestedNpcIds = 64;  // ids 0 to 63

// Whether the cylinder of a character at (x, y, z), `height` tall and `diameter` wide,
// holds the centre; a comparison with a value that is not a number fails.
bool holds(guest::Rdram rdram, float x, float y, float z, int16_t height_word, int16_t diameter_word, Vec3f centre) {
  const float height = static_cast<float>(height_word), diameter = static_cast<float>(diameter_word);
  const float dx = x - centre.x(), dz = centre.z() - z;
  const float sum = dx * dx + dz * dz;
  float distance = std::sqrt(sum);
  if (std::isnan(distance))
    distance = call::square_root_f(rdram, sum);
  const float dy = ((y + height) - kCylinderDrop) - centre.y();
  return dy > 0.0f && height > dy && diameter * 0.5f > distance;
}

bool npc_holds(guest::Rdram rdram, NpcRecord npc, Vec3f centre) {
  return holds(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z(), npc.collision_height(), npc.collision_diameter(),
               centre);
}

}  // namespace model_inside_characters

// No partner's NPC: the partner is left out. A model id that leads to an empty slot of the
// model list: nothing holds it.
int32_t CheckModelInsideCharacters(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace model_inside_characters;
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  script.localWords(kAnswerWord) = 0;
  if (model.is_null())
    return kScriptDoneGoOn;
  const Vec3f centre = model.center();
  const PlayerRecord player = player_record(rdram);
  if (holds(rdram, player.pos_x(), player.pos_y(), player.pos_z(), player.collision_height(), player.collision_width(),
            centre))
    script.localWords(kAnswerWord) = 1;
  if (!partner.is_null() && npc_holds(rdram, partner, centre))
    script.localWords(kAnswerWord) = 1;
  for (int32_t i = 0; i < kTestedNpcIds; ++i) {
    const NpcRecord npc = call::find_npc_by_id_or_null(rdram, i);
    if (!npc.is_null() && npc_holds(rdram, npc, centre)) {
      script.localWords(kAnswerWord) = 1;
      break;
    }
  }
  return kScriptDoneGoOn;
}

}  // namespace game

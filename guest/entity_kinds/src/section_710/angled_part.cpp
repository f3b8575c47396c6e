// The angled part's set-up, drawing and inspect.

#include "entity_kinds/angled_part.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/system_library.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game {

namespace {

// Creation argument 0 gives the part its angle, which the render function turns into a rotation
// about z on every draw. The idle function only marks the entity when the player interacts with
// it.
constexpr uint32_t kPartMatrix = 0xB28, kPartList = 0xBC8;

}  // namespace

void entity_AngledPart_init(guest::Rdram rdram, Entity part) {
  const auto data = kinds::data_of<AngledPartData>(part);
  // The signed cast comes first so that negative angles survive: 0xFFFFFFFF becomes -1.0 and not
  // about 4.29 billion.
  const float angle = static_cast<float>(static_cast<int32_t>(data::entity_creation_arguments(rdram, 0)));
  data.angle() = angle;
  data.angle_copy() = angle;
  part.render_setup() = call::entity_AngledPart_setup_render.address;
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC630, entity_AngledPart_init)

void entity_AngledPart_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity part = call::entity_lookup(rdram, slot);
  const auto data = kinds::data_of<AngledPartData>(part);
  guest::Frame frame(rdram);
  const FloatMatrix p = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, p, FixedMatrix(rdram, part.kind_data() + kPartMatrix));
  // An angle of 90 leaves the part as modelled; smaller angles turn negative before the wrap.
  call::mtx_f_rotate_axis(rdram, r, call::wrap_angle_360(rdram, data.angle() - 90.0f), 0.0f, 0.0f, 1.0f);
  // As the left operand, the rotation acts before the part's own matrix places it.
  call::mtx_f_multiply(rdram, r, p, p);
  // The matrix holds no entity position, so it is multiplied onto the current one, where the
  // padlock loads a complete matrix.
  kinds::draw_part(rdram, p, kKindMatrixMultiply, part.kind_data() + kPartList);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC4B0, entity_AngledPart_setup_render)

void entity_AngledPart_idle(guest::Rdram rdram, Entity part) {
  // Interaction is ignored while the player has the carry pose flag.
  if ((player_record(rdram).flags2() & PlayerRecord::kCarryPoseA) == 0 &&
      (part.contact_set() & kEntityContactInteract) != 0)
    call::entity_mark_if_bound(rdram, part);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC658, entity_AngledPart_idle)

void entity_AngledPart_nothing(guest::Rdram, Entity) {}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BC628, entity_AngledPart_nothing)

}  // namespace game

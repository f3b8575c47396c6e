// The copies of the model-centre test against the characters' cylinders.

#include "room_shared_7/model_inside_characters.h"

namespace game {

GUEST_COPY_COUNTS(kCheckModelInsideCharactersCopies, kCheckModelInsideCharactersCounts);
GUEST_COPY_FAMILY(kCheckModelInsideCharactersCopies, CheckModelInsideCharacters, kCheckModelInsideCharactersSize)

}  // namespace game

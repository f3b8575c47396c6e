#pragma once

// The tabs of the game editor, each drawn inside the open tab it is named after.

#include "vyre/gui/game_editor.h"

namespace Vyre {

// The colour format of the first draw in the process, against which a change is noted.
void rememberInitialColorFormat(const UserConfiguration& config);
void drawConfigurationTab(GameEditorInputs& inputs, GameEditorChanges& changes);
void drawTexturesTab(GameEditorInputs& inputs);
void drawRenderTab(GameEditorInputs& inputs);

}  // namespace Vyre

/*
 * Declares script-callable functions that act on single models, model groups and pan units, with
 * no bodies or state here. They share the signature of the other natives, so the model id and
 * other arguments are read from the script instance.
 */
#pragma once

// The natives that move, turn, scale, show, hide, pan, tint, copy and sound-source the
// map's models, each named by its model id. The transform natives and SetModelVisible are
// also reached by the model-tree natives at their guest addresses.

#include "script_interpreter/native.h"

namespace game {

// for_each_model_in_tree runs a native like this once per model, on a copy of the script record
// whose first argument word holds that model's id. The id therefore has to stay the first
// argument: for a subtree of three models the native runs three times, and only that word differs
// between the runs.
int32_t ApplyModelTranslation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ApplyModelRotation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ApplyModelScaling(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchModelListIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearModelOwnTransform(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DuplicateModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The result goes into the script's local words, so values a script keeps in the words written are
// lost.
int32_t StoreModelCentreInLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AttachModelToPanUnit(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelPanningEnabled(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelExtrasEnabled(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChooseModelSelectors(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelTextureVariation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelRenderMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelVisible(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeModelFlagBits(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelGroupHidden(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPanUnitOffsets(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelDisplayListPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelBuilderPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MakeModelVertexCopy(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EmitSoundFromModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

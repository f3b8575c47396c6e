#pragma once

// The natives that treat a subtree of the map's models as one object: as a transform
// group with one matrix, or model by model through for_each_model_in_tree, which runs a
// single-model native once for each model of the subtree.

#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

// Runs `native` (a single-model native's guest address) for each model of the subtree
// that the command's first argument names, on a copy of the script record whose first
// argument word holds the model's id; the word is put back afterwards.
void for_each_model_in_tree(guest::Rdram rdram, guest::addr_t native, ScriptInstance script);

int32_t ApplyGroupTranslation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ApplyGroupRotation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ApplyGroupScaling(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetModelTreeVisible(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchTransformGroupIndex(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CreateTransformGroup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetTransformGroupEnabled(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

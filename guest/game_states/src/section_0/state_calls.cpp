#include "state_calls.h"

namespace game::states {

void run_calls(guest::Rdram rdram, std::span<const SystemCall> calls) {
  for (const SystemCall& c : calls) {
    if (c.argument_count == 0)
      guest::call(rdram, c.function);
    else if (c.argument_count == 1)
      guest::call(rdram, c.function, c.a0);
    else
      guest::call(rdram, c.function, c.a0, c.a1);
  }
}

const SystemCall kFullResetHead[11] = {
    {kGeneralHeapInit}, {kRenderQueueInit},   {kRenderHookListInit}, {kResetScriptTables},
    {kInitAllCameras},  {kSpritesInit, 1},    {kEntityModelsInit},   {kAnimatorsInit},
    {kModelsInit},      {kSpriteShadingInit}, {kBackgroundClear},
};

const SystemCall kFullResetTail[14] = {
    {kHudElementsInit},   {kTriggerListInit},  {kMsgSystemInit},   {kEntitiesInit, 1},    {kScreenOverlaysInit},
    {kClearPlayerRecord}, {kResetNpcList},     {kPlayerDataReset}, {kClearBattleState},   {kResetEncounterStatus},
    {kResetEffectSystem}, {kItemEntitiesInit}, {kSaveVarsClear},   {kResetCollisionHeap},
};

const SystemCall kPictureScreenResets[11] = {
    {kResetScriptTables}, {kRenderHookListInit}, {kRenderQueueInit},   {kSpritesInit, 1},
    {kAnimatorsInit},     {kEntityModelsInit},   {kResetNpcList},      {kHudElementsInit},
    {kBackgroundClear},   {kEntitiesInit, 1, 1}, {kResetEffectSystem},
};

const SystemCall kFieldTableSelects[12] = {
    {kModelsSelectLists},    {kSpriteShadingSelectProfiles}, {kEntityModelsReselect},
    {kAnimatorsSelectTable}, {kRenderHookListSelect},        {kSetHudGraphicsBuffer, 2},
    {kHudElementsSelect},    {kItemEntitiesReselect},        {kSelectScriptTables},
    {kSelectNpcList},        {kEntityTablesSelect},          {kTriggerListSelect},
};

}  // namespace game::states

#pragma once

// The uber pipelines the road's draws ask for, for the programs that draw the road with
// the renderer (the road test and the road's frame benchmark). The road's draws ask for
// three of the eight, which cost one and a half to two seconds apiece on lavapipe: the
// eight made ahead held the first picture for three, and each made as the first draw
// asked for it held the game's frames while the road stood at the logos, the title and
// the room. They are made on demand, the road's three in the order its draws first ask
// for them on a thread of their own from set-up on, while the game boots and runs its
// logos. Header-only: only programs that link the renderer include it.

#include "vyre/render/application.h"

namespace guest::testing::road {

inline void ask_for_road_pipelines(Vyre::AppSetupOptions& options) {
  options.uberPipelinesOnDemand = true;
  options.uberPipelinesMadeFirst = {{.coverageAdd = true}, {}, {.depthTest = true, .depthWrite = true}};
}

}  // namespace guest::testing::road

#pragma once

// The GPU worker lives with the GPU interface, below the texture cache that uses it too.
#include "vyre/gpu/gpu_worker.h"

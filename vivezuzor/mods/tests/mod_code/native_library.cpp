// A native library a test mod brings beside its package. MOD_API_VERSION names the
// interface version it declares; without it the library declares none.

#include <cstdint>

#include "recomp/context.h"

extern "C" {

#ifdef MOD_API_VERSION
int32_t recomp_api_version = MOD_API_VERSION;
#endif

void native_twice(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<gpr>(static_cast<int64_t>(static_cast<int32_t>(ctx->r4) * 2));
}
}

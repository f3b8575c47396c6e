#ifndef ORVRECOMP_HOST_MATH_H
#define ORVRECOMP_HOST_MATH_H

/* The guest FPU's conversions and rounding-mode control as plain host functions, for
   generated code of both back ends (live code calls them, C text names them). A
   conversion whose value is NaN or out of the integer's range gives the integer's
   largest value, as the guest FPU does with its invalid-operation trap off. cvt uses
   the current rounding mode, round rounds to nearest with ties to even, trunc toward
   zero, ceil up and floor down. The rounding mode is the host thread's. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t orv_cvt_w_s(float value);
int32_t orv_cvt_w_d(double value);
int64_t orv_cvt_l_s(float value);
int64_t orv_cvt_l_d(double value);
int32_t orv_trunc_w_s(float value);
int32_t orv_trunc_w_d(double value);
int64_t orv_trunc_l_s(float value);
int64_t orv_trunc_l_d(double value);
int32_t orv_round_w_s(float value);
int32_t orv_round_w_d(double value);
int64_t orv_round_l_s(float value);
int64_t orv_round_l_d(double value);
int32_t orv_ceil_w_s(float value);
int32_t orv_ceil_w_d(double value);
int64_t orv_ceil_l_s(float value);
int64_t orv_ceil_l_d(double value);
int32_t orv_floor_w_s(float value);
int32_t orv_floor_w_d(double value);
int64_t orv_floor_l_s(float value);
int64_t orv_floor_l_d(double value);

/* The guest's rounding-mode field: 0 nearest, 1 toward zero, 2 upward, 3 downward. */
uint32_t read_host_rounding_mode(void);
void set_host_rounding_mode(uint32_t mode);

#ifdef __cplusplus
}
#endif

#endif

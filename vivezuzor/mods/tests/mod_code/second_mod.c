/* The second test mod: it depends on the main one (an import and a callback on its
   event), hooks the same game function, and calls into an optional dependency that
   is not there. */
#include "mod_log.h"

extern int recomphook_get_return_s32(void);
extern int mod_scale(int x);
extern int absent_func(int x);

int second_scale(int x) { return mod_scale(x) + 5; }
void second_callback(int value) { log_value(4000 + value); }
void second_entry_hook(int a, int b) { log_value(5000 + a * 10 + b); }
void second_return_hook(void) { log_value(6000 + recomphook_get_return_s32()); }
int call_absent(int x) { return absent_func(x); }

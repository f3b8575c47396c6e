/* The main test mod: a replacement, hooks on entry and return, an event with a
   callback of its own, a configuration value, a native function and a direct call of
   a game function. */
#include "mod_log.h"

extern int recomphook_get_return_s32(void);
extern unsigned int recomp_get_config_u32(const char* id);
extern void main_event(int value);
extern int native_twice(int x);
extern int game_twice(int x);

int mod_scale(int x) { return x * 10; }
void add_entry_hook(int a, int b) { log_value(1000 + a * 10 + b); }
void add_return_hook(void) { log_value(2000 + recomphook_get_return_s32()); }
int fire(int value) {
  main_event(value);
  return 7;
}
void own_callback(int value) { log_value(3000 + value); }
int config_level(void) { return (int)recomp_get_config_u32("level"); }
int call_native(int x) { return native_twice(x) + 1; }
int call_game(int x) { return game_twice(x) * 3; }

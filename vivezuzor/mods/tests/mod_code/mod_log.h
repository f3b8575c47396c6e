/* The test mods record what they see in a log in guest memory that the tests read:
   word 0 is the count, the entries follow. */
#define MOD_LOG ((volatile int*)0x80300000)

static inline void log_value(int value) {
  int n = MOD_LOG[0];
  MOD_LOG[1 + n] = value;
  MOD_LOG[0] = n + 1;
}

/* The offline test mod: its code also comes as a native library built ahead of time. */
int offline_value(int x) { return x + 100; }

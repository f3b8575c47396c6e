/* A mod whose code waits for ever: without the runtime's park service it cannot be
   recompiled. */
void spin(void) {
  for (;;) {
  }
}

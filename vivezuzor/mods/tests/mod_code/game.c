/* The test section's game functions as the game's compiler wrote them: hooked game
   functions are recompiled from these bytes. The tests' host functions at the same
   addresses do the same work. */

__attribute__((section(".text.add"), noinline)) int game_add(int a, int b) { return a + 3 * b; }
__attribute__((section(".text.scale"), noinline)) int game_scale(int x) { return x * 2; }
__attribute__((section(".text.twice"), noinline)) int game_twice(int x) { return x + x + 1; }

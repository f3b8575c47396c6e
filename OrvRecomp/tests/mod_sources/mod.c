/* A mod's code as a compiler writes it: loops, a switch with a jump table, calls
   (direct, recursive, through pointers and into the game), globals in data and bss,
   read-only strings, divisions with their break, floats and doubles, packed records
   (unaligned loads and stores) and 64-bit arithmetic. */

typedef unsigned int u32;
typedef long long s64;

extern int host_scale(int value);

int counter;
int table[8] = {3, 1, 4, 1, 5, 9, 2, 6};
int* table_entry = &table[5];
static const char message[] = "recompiled";

struct __attribute__((packed)) packed_record {
  char tag;
  int value;
  short half;
  long long wide;
};

int sum_table(int n) {
  int sum = 0;
  for (int i = 0; i < n && i < 8; ++i)
    sum += table[i];
  return sum + *table_entry;
}

int classify(int x) {
  switch (x) {
    case 0:
      return counter + 10;
    case 1:
      return x * 7;
    case 2:
      counter++;
      return 5;
    case 3:
      return -x;
    case 4:
      return table[3];
    case 5:
      return 99;
    case 6:
      return x << 3;
    default:
      return -1;
  }
}

int divide(int a, int b) { return a / b + a % b; }
u32 udivide(u32 a, u32 b) { return a / b + (a % b) * 3; }

s64 wide_math(s64 a, s64 b) { return a * b + (a >> 7) - (b << 3) + (s64)((unsigned long long)a >> 40); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }
double poly(double x) { return ((x * 0.5 - 1.25) * x + 3.0) * x - 0.125; }
int float_to_int(float f) { return (int)f; }
float int_to_float(int i) { return (float)i / 3.0f; }

int read_packed(const struct packed_record* p) { return p->value + p->half + (int)(p->wide >> 16); }
void write_packed(struct packed_record* p, int v) {
  p->value = v;
  p->half = (short)v;
  p->wide = (long long)v * 1000003;
  p->tag = (char)(v >> 8);
}

int square(int v) { return v * v; }
int call_through(int (*fn)(int), int v) { return fn(v) + 1; }
int use_pointer(int v) { return call_through(square, v) + call_through(classify, v & 7); }

int factorial(int n) { return n <= 1 ? 1 : n * factorial(n - 1); }
int use_import(int v) { return host_scale(v) + host_scale(v + 1); }

int message_length(void) {
  const char* p = message;
  int n = 0;
  while (*p++)
    ++n;
  return n;
}

void copy_bytes(char* to, const char* from, int n) {
  while (n-- > 0)
    *to++ = *from++;
}

int bump(int by) {
  counter += by;
  return counter;
}

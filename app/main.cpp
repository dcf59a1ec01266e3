#include <cstdio>

int main() {
  std::puts("Holdline: the engine builds, but there is nothing to play yet.");
  return 0;
}

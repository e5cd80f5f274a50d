// png_drawn FILE WIDTH HEIGHT: exit 0 when FILE is a PNG of that size on which something was
// drawn, that is when a fair share of its pixels differ from the background in the corner.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_drawn FILE WIDTH HEIGHT\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "%s: not a readable image (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int ok = 0;
  if (w != std::atoi(argv[2]) || h != std::atoi(argv[3])) {
    std::fprintf(stderr, "%s: %d x %d, expected %s x %s\n", argv[1], w, h, argv[2], argv[3]);
    ok = 1;
  }
  const long total = static_cast<long>(w) * h;
  long differing = 0;
  for (long i = 0; i < total; ++i) differing += std::memcmp(px + i * 3, px, 3) != 0;
  // Menus cover far more than this; a frame with only the clear colour, or one stray pixel, fails.
  const long needed = total / 50;
  std::printf("%s: %ld of %ld pixels differ from the background\n", argv[1], differing, total);
  if (differing < needed) {
    std::fprintf(stderr, "%s: nearly one flat colour (%ld pixels drawn, at least %ld expected)\n", argv[1],
                 differing, needed);
    ok = 1;
  }
  stbi_image_free(px);
  return ok;
}

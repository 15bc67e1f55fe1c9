// icon_png: rasterises the application icon for the desktop's icon theme.
//   icon_png ICON.svg SIZE OUT.png
// with SDL2_image (the loader the game draws its pictures with), SIZE × SIZE pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_png ICON.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "icon_png: SIZE %s is not 1 to 4096\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!icon || icon->w != size || icon->h != size) {
    std::fprintf(stderr, "icon_png: cannot rasterise %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  const bool saved = IMG_SavePNG(icon, argv[3]) == 0;
  if (!saved) std::fprintf(stderr, "icon_png: cannot write %s: %s\n", argv[3], SDL_GetError());
  SDL_FreeSurface(icon);
  IMG_Quit();
  SDL_Quit();
  return saved ? 0 : 1;
}

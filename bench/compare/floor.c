/* The floor: the least a game window can cost on this machine. It opens a
 * window of the given size on SDL's accelerated (GL) renderer, as the game
 * does, and presents one filled rectangle at the given rate until the given
 * number of seconds has passed. Its CPU and memory are what any game pays
 * before drawing anything of its own.
 *
 *   floor WIDTH HEIGHT HERTZ SECONDS
 */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: floor WIDTH HEIGHT HERTZ SECONDS\n");
    return 2;
  }
  int w = atoi(argv[1]), h = atoi(argv[2]), hz = atoi(argv[3]), seconds = atoi(argv[4]);
  if (w <= 0 || h <= 0 || hz <= 0 || seconds <= 0) return 2;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!r) {
    fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  Uint32 start = SDL_GetTicks();
  int frame = 0;
  while (SDL_GetTicks() - start < (Uint32)seconds * 1000u) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 20, 90, 60, 255);
    SDL_RenderClear(r);
    SDL_Rect box = {w / 4 + frame % 8, h / 4, w / 2, h / 2};
    SDL_SetRenderDrawColor(r, 240, 200, 80, 255);
    SDL_RenderFillRect(r, &box);
    SDL_RenderPresent(r);
    ++frame;
    Uint32 next = start + (Uint32)((Uint64)frame * 1000u / (Uint64)hz);
    Uint32 now = SDL_GetTicks();
    if (next > now) SDL_Delay(next - now);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}

// skyhop-bare-window: the least an SDL program does to show a frame (a window the game's size,
// a renderer made with the game's flags, one cleared frame shown). The benchmark report starts
// it exactly as it starts the game, so the game's start-up and memory can be given as its own
// share over what SDL and the driver cost anyway.
//   skyhop-bare-window [--frames N]   shows N cleared frames (default 1), then prints
//   {"first_frame_ms": …, "frames": N} and exits.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  SDL_SetMainReady();
  long frames = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (*end || frames < 1) {
        std::fprintf(stderr, "skyhop-bare-window: --frames takes a whole number above 0\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: skyhop-bare-window [--frames N]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "skyhop-bare-window: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "skyhop-bare-window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  double firstFrameMs = -1;
  for (long f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (firstFrameMs < 0)
      firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  }
  std::printf("{\"first_frame_ms\":%.1f,\"frames\":%ld}\n", std::round(firstFrameMs * 10) / 10, frames);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

# The desktop game: the SDL2 backend (window, renderer, sound device) and its entry point.
# The backend's sources stay out of skyhop_platform so tests and tools never need SDL.
find_package(SDL2 REQUIRED CONFIG)

file(GLOB SKYHOP_SDL_SOURCES CONFIGURE_DEPENDS src/platform/backend/sdl/*.cpp)
add_library(skyhop_sdl OBJECT ${SKYHOP_SDL_SOURCES})
target_link_libraries(skyhop_sdl PUBLIC skyhop_platform SDL2::SDL2)
target_compile_options(skyhop_sdl PRIVATE ${SKYHOP_WARNINGS})
skyhop_pch(skyhop_sdl)

add_executable(skyhop src/app/desktop_main.cpp src/app/desktop_options.cpp src/app/desktop_autoplay_host.cpp)
target_link_libraries(skyhop PRIVATE skyhop_sdl skyhop_autoplay skyhop_game skyhop_platform SDL2::SDL2)
target_compile_options(skyhop PRIVATE ${SKYHOP_WARNINGS})

include(cmake/install.cmake)

# The bare SDL program the benchmark report sets the game's start-up and memory beside.
add_executable(skyhop-bare-window bench/bare_window_main.cpp)
target_link_libraries(skyhop-bare-window PRIVATE SDL2::SDL2)
target_compile_options(skyhop-bare-window PRIVATE ${SKYHOP_WARNINGS})

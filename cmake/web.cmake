# The web build: the SDL backend compiled to WebAssembly with a main loop of the browser's
# animation frames, and the page around it (web/). Output: <build>/site, a folder any static
# web server can serve.
find_package(SDL2 REQUIRED CONFIG)
if(TARGET SDL2::SDL2-static)
  set(SKYHOP_WEB_SDL SDL2::SDL2-static)
else()
  set(SKYHOP_WEB_SDL SDL2::SDL2)
endif()

set(SKYHOP_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB SKYHOP_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS
  src/platform/backend/sdl/*.cpp src/platform/backend/web/*.cpp)
add_executable(skyhop_web src/app/web_main.cpp ${SKYHOP_WEB_BACKEND_SOURCES})
set_target_properties(skyhop_web PROPERTIES OUTPUT_NAME skyhop SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${SKYHOP_SITE_DIR})
target_link_libraries(skyhop_web PRIVATE skyhop_game skyhop_platform ${SKYHOP_WEB_SDL})
target_compile_options(skyhop_web PRIVATE ${SKYHOP_WARNINGS})

# The content goes into the page's in-memory file system, where the loader lists it as on
# disk. It is staged first (tools/webcontent/stage_web_content.py): long sounds (music,
# fanfares) go as 8-bit samples to keep the download small, and what the first screen does not
# name goes into a second download, skyhop-later.data, fetched once the game is on screen.
find_program(SKYHOP_PYTHON NAMES python3 REQUIRED)
file(GLOB_RECURSE SKYHOP_WEB_CONTENT CONFIGURE_DEPENDS ${SKYHOP_CONTENT_DIR}/*)
set(SKYHOP_WEB_CONTENT_DIR ${CMAKE_BINARY_DIR}/web-content)
set(SKYHOP_WEB_CONTENT_STAMP ${CMAKE_BINARY_DIR}/web-content.stamp)
add_custom_command(OUTPUT ${SKYHOP_WEB_CONTENT_STAMP}
  COMMAND ${SKYHOP_PYTHON} ${CMAKE_SOURCE_DIR}/tools/webcontent/stage_web_content.py
          ${SKYHOP_CONTENT_DIR} ${SKYHOP_WEB_CONTENT_DIR} ${SKYHOP_SITE_DIR}/skyhop-later.data
  COMMAND ${CMAKE_COMMAND} -E touch ${SKYHOP_WEB_CONTENT_STAMP}
  DEPENDS ${SKYHOP_WEB_CONTENT} ${CMAKE_SOURCE_DIR}/tools/webcontent/stage_web_content.py
  COMMENT "Staging the content for the web page"
  VERBATIM)
add_custom_target(skyhop_web_content DEPENDS ${SKYHOP_WEB_CONTENT_STAMP})
add_dependencies(skyhop_web skyhop_web_content)
set_property(TARGET skyhop_web APPEND PROPERTY LINK_DEPENDS ${SKYHOP_WEB_CONTENT_STAMP}
  ${CMAKE_SOURCE_DIR}/src/platform/backend/web/sdl_runtime_helpers.txt)
target_link_options(skyhop_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=ccall
  # SDL's audio calls these runtime helpers; without them opening the sound device aborts.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/backend/web/sdl_runtime_helpers.txt
  "SHELL:--preload-file ${SKYHOP_WEB_CONTENT_DIR}@/content")

# The page, its manifest and icons, and a service worker whose cache name follows the
# built files, so a new build replaces the cached game and an unchanged one stays offline.
file(GLOB_RECURSE SKYHOP_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_target(skyhop_web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DSITE=${SKYHOP_SITE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS skyhop_web ${SKYHOP_WEB_PAGE_FILES}
  VERBATIM)

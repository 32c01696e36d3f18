# Content generators. Their output is committed under content/assets; rebuild and rerun them
# only to change the art or the sounds:  skyhop-artgen content/assets
option(SKYHOP_TOOLS "Build the content generators" ON)
if(SKYHOP_TOOLS AND NOT EMSCRIPTEN)
  find_package(ZLIB QUIET)
  if(ZLIB_FOUND)
    file(GLOB SKYHOP_ARTGEN_SOURCES CONFIGURE_DEPENDS tools/artgen/*.cpp)
    add_executable(skyhop-artgen ${SKYHOP_ARTGEN_SOURCES})
    target_link_libraries(skyhop-artgen PRIVATE ZLIB::ZLIB)
    target_include_directories(skyhop-artgen PRIVATE tools/artgen ${STB_INCLUDE_DIR})
    target_compile_options(skyhop-artgen PRIVATE ${SKYHOP_WARNINGS})
    target_compile_definitions(skyhop-artgen PRIVATE
      SKYHOP_ARTGEN_FONT="${CMAKE_SOURCE_DIR}/content/assets/fonts/ui_font.ttf")
    # Drawing is per-pixel work; optimise even in debug trees so regenerating stays quick.
    target_compile_options(skyhop-artgen PRIVATE -O2)
  else()
    message(STATUS "zlib not found (Debian: zlib1g-dev): skyhop-artgen is not built")
  endif()
endif()

# The windowed client (src/client): SDL2 window and input, OpenGL 3.3 core
# drawing, Dear ImGui for the HUD, its text in DejaVu Sans (fonts-dejavu-core),
# the sound through SDL_mixer (the sounds themselves are synthesised).
# It is optional: without the libraries (or with -DBARNLOOP_WINDOW=OFF) the game
# builds headless only, and barnloop says so when asked for a window. With
# them, barnloop links the client and defines BARNLOOP_WITH_CLIENT.

option(BARNLOOP_WINDOW "Build the windowed client when SDL2, OpenGL and Dear ImGui are installed" ON)

set(BARNLOOP_CLIENT OFF)
if(BARNLOOP_WINDOW)
  find_package(SDL2 CONFIG QUIET)
  find_package(SDL2_mixer CONFIG QUIET)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL QUIET)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    # Debian's libimgui.a carries the SDL2 and OpenGL3 back ends; it needs stb.
    pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
    pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
  endif()
  find_file(BARNLOOP_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
  find_file(BARNLOOP_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
  if(TARGET SDL2::SDL2 AND TARGET SDL2_mixer::SDL2_mixer AND TARGET OpenGL::GL AND TARGET PkgConfig::IMGUI AND TARGET PkgConfig::STB
     AND BARNLOOP_FONT_REGULAR AND BARNLOOP_FONT_BOLD)
    set(BARNLOOP_CLIENT ON)
  endif()
endif()

if(BARNLOOP_CLIENT)
  file(GLOB CLIENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/client/*.cpp)
  add_library(barnloop_client STATIC ${CLIENT_SOURCES})
  target_link_libraries(barnloop_client PUBLIC barnloop_game
    PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer OpenGL::GL PkgConfig::IMGUI PkgConfig::STB ${CMAKE_DL_LIBS})
  # GL 3.3 entry points straight from libGL (GLVND exports them): no loader library.
  target_compile_definitions(barnloop_client PRIVATE GL_GLEXT_PROTOTYPES
    BARNLOOP_FONT_REGULAR="${BARNLOOP_FONT_REGULAR}" BARNLOOP_FONT_BOLD="${BARNLOOP_FONT_BOLD}")

  target_link_libraries(barnloop PRIVATE barnloop_client)
  target_compile_definitions(barnloop PRIVATE BARNLOOP_WITH_CLIENT)
  message(STATUS "windowed client: on")
else()
  message(STATUS "windowed client: off (needs SDL2, SDL_mixer, OpenGL, Dear ImGui and the DejaVu fonts: scripts/install-deps --client)")
endif()

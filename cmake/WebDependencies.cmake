# The browser build's libraries: the same ones as the desktop's, built from Debian's sources by
# scripts/web-libs into VELLUM_WEB_PREFIX (static, for Emscripten), with targets of the names
# the desktop build gets from find_package, so the layers link the same way.
set(VELLUM_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs installed the browser build's libraries")
if(NOT EXISTS "${VELLUM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VELLUM_WEB_PREFIX (${VELLUM_WEB_PREFIX}) holds no libraries: scripts/web builds them")
endif()
set(web_include "${VELLUM_WEB_PREFIX}/include")
set(web_lib "${VELLUM_WEB_PREFIX}/lib")

function(vellum_web_library target)
  cmake_parse_arguments(ARG "" "" "FILES;INCLUDES;DEFINES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(file IN LISTS ARG_FILES)
    if(NOT EXISTS "${web_lib}/${file}")
      message(FATAL_ERROR "${web_lib}/${file} is missing: run scripts/web-libs again")
    endif()
    list(APPEND files "${web_lib}/${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${ARG_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
    INTERFACE_LINK_LIBRARIES "${files};${ARG_DEPS}")
endfunction()

# No threads in the browser build: the services run their work on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
vellum_web_library(nlohmann_json::nlohmann_json)
vellum_web_library(CLI11::CLI11)
vellum_web_library(fmt::fmt FILES libfmt.a)
vellum_web_library(spdlog::spdlog FILES libspdlog.a DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL DEPS fmt::fmt)
vellum_web_library(SQLite::SQLite3 FILES libsqlite3.a)
vellum_web_library(box2d::box2d FILES libbox2d.a)
vellum_web_library(web::freetype FILES libharfbuzz.a libfreetype.a libpng16.a libz.a
  INCLUDES "${web_include}/freetype2;${web_include}/harfbuzz")
vellum_web_library(SDL2::SDL2 FILES libSDL2.a INCLUDES "${web_include}/SDL2")
vellum_web_library(SDL2_ttf::SDL2_ttf FILES libSDL2_ttf.a DEPS web::freetype SDL2::SDL2)
vellum_web_library(SDL2_image::SDL2_image FILES libSDL2_image.a DEPS web::freetype SDL2::SDL2)
vellum_web_library(SDL2_mixer::SDL2_mixer FILES libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a DEPS SDL2::SDL2)
# The hosted server's client compiles (without TLS: the browser build reaches no server yet).
vellum_web_library(PkgConfig::httplib)

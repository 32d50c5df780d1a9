# The browser build of the game (Emscripten): compile options for every layer, the link of
# build/web/.../vellum.js with its packaged assets, and the page around it (the site folder
# that scripts/web serves: index.html, the service worker, the manifest and its icons).

# Emscripten 3.1.6's libc++ 13: <coroutine> and floating from_chars come from our own headers.
# A routine's awaits hand over to the next coroutine by a tail call: WebAssembly's tail calls
# (Chromium 112, Firefox 121, Safari 18.2 and later).
target_compile_options(vellum_options INTERFACE
  "SHELL:-isystem ${CMAKE_SOURCE_DIR}/src/Platform/Web/include" -fexceptions -mtail-call)
target_link_options(vellum_options INTERFACE -fexceptions -mtail-call)

set(VELLUM_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser build puts the page it serves")
set(VELLUM_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The game's font, packaged at the same path")
set(web_page_dir "${CMAKE_SOURCE_DIR}/src/Platform/Web/page")

file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp" [[-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall]] "\n")
set_target_properties(vellum PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${VELLUM_WEB_SITE_DIR}"
  SUFFIX ".js")
target_link_options(vellum PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  # What SDL's audio (built from its own sources, not Emscripten's port) calls in JavaScript;
  # in a response file, where no shell or build tool reads the dollar signs.
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,stringToUTF8,lengthBytesUTF8"
  # The assets at the paths the browser build looks for them (their files load on demand
  # from one package, fetched with the page).
  "SHELL:--preload-file ${VELLUM_ASSET_DIR}@/assets"
  "SHELL:--preload-file ${VELLUM_GENERATED_ASSET_DIR}@/generated-assets"
  "SHELL:--preload-file ${VELLUM_WEB_FONT}@${VELLUM_WEB_FONT}")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(VELLUM_RSVG_CONVERT rsvg-convert REQUIRED)

# The page: copied next to the game, the service worker told the build's files and version.
file(GLOB web_page_files CONFIGURE_DEPENDS "${web_page_dir}/*")
add_custom_command(TARGET vellum POST_BUILD
  COMMAND "${Python3_EXECUTABLE}" "${web_page_dir}/../make_site.py"
          --page "${web_page_dir}" --site "${VELLUM_WEB_SITE_DIR}"
          --art "${CMAKE_SOURCE_DIR}/tools/art" --assets "${VELLUM_ASSET_DIR}"
          --rsvg "${VELLUM_RSVG_CONVERT}" --version "${PROJECT_VERSION}"
  COMMENT "Writing the page, its manifest, icons and service worker"
  VERBATIM)

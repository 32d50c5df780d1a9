# Build-time game content: pictures (SVG sources written by tools/art, rasterised with
# rsvg-convert), skeleton data files and synthesised sounds, all under
# ${VELLUM_GENERATED_ASSET_DIR} at the paths the game loads them from.
#
#   vellum_assets  (ALL)  every picture, skeleton and sound
#   contact_sheet         one PNG grid of the cats, gifts and icons: ${CMAKE_BINARY_DIR}/contact_sheet.png

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(VELLUM_RSVG_CONVERT rsvg-convert REQUIRED)

set(vellum_art_dir "${CMAKE_SOURCE_DIR}/tools/art")
set(vellum_audio_dir "${CMAKE_SOURCE_DIR}/tools/audio")
set(vellum_art_svg_dir "${CMAKE_BINARY_DIR}/art-src")

file(GLOB vellum_art_tools CONFIGURE_DEPENDS "${vellum_art_dir}/*.py" "${vellum_art_dir}/*.json")
set(vellum_art_data
  "${VELLUM_ASSET_DIR}/Resources_moved/Rigging_Animations/Cats/cats_database.json"
  "${VELLUM_ASSET_DIR}/Resources_moved/禮物/gift_database.json"
  "${VELLUM_ASSET_DIR}/Resources_moved/探索/adventure_maps.json")
# The list of pictures depends on the tools and on the catalogues: configure again when they change.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vellum_art_tools} ${vellum_art_data}
  "${vellum_audio_dir}/synth.py")

execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${vellum_art_dir}/generate.py" --assets "${VELLUM_ASSET_DIR}" --list
  OUTPUT_VARIABLE vellum_art_listing
  RESULT_VARIABLE vellum_art_result
  ERROR_VARIABLE vellum_art_error)
if(NOT vellum_art_result EQUAL 0)
  message(FATAL_ERROR "tools/art/generate.py --list failed:\n${vellum_art_error}")
endif()

string(REPLACE "\n" ";" vellum_art_lines "${vellum_art_listing}")
set(vellum_art_svgs)
set(vellum_art_pngs)
set(vellum_art_files)
foreach(line IN LISTS vellum_art_lines)
  if(line MATCHES "^svg\t(.+)\\.png$")
    list(APPEND vellum_art_svgs "${vellum_art_svg_dir}/${CMAKE_MATCH_1}.svg")
    list(APPEND vellum_art_pngs "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^file\t(.+)$")
    list(APPEND vellum_art_files "${VELLUM_GENERATED_ASSET_DIR}/${CMAKE_MATCH_1}")
  endif()
endforeach()

# One run of the generator writes every source; it leaves unchanged files alone, so only the
# pictures whose source changed are rasterised again.
add_custom_command(
  OUTPUT ${vellum_art_svgs} ${vellum_art_files}
  COMMAND "${Python3_EXECUTABLE}" "${vellum_art_dir}/generate.py" --assets "${VELLUM_ASSET_DIR}"
          --svg-dir "${vellum_art_svg_dir}" --out "${VELLUM_GENERATED_ASSET_DIR}"
  DEPENDS ${vellum_art_tools} ${vellum_art_data}
  COMMENT "Writing picture sources and skeleton data"
  VERBATIM)

set(vellum_art_outputs)
foreach(rel IN LISTS vellum_art_pngs)
  set(png "${VELLUM_GENERATED_ASSET_DIR}/${rel}.png")
  get_filename_component(png_dir "${png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_dir}"
    COMMAND "${VELLUM_RSVG_CONVERT}" -o "${png}" "${vellum_art_svg_dir}/${rel}.svg"
    DEPENDS "${vellum_art_svg_dir}/${rel}.svg"
    VERBATIM)
  list(APPEND vellum_art_outputs "${png}")
endforeach()

# Sounds: one synthesiser run for all of them.
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${vellum_audio_dir}/synth.py" --list
  OUTPUT_VARIABLE vellum_sound_listing
  RESULT_VARIABLE vellum_sound_result)
if(NOT vellum_sound_result EQUAL 0)
  message(FATAL_ERROR "tools/audio/synth.py --list failed")
endif()
string(REPLACE "\n" ";" vellum_sound_lines "${vellum_sound_listing}")
set(vellum_sounds)
foreach(line IN LISTS vellum_sound_lines)
  if(line)
    list(APPEND vellum_sounds "${VELLUM_GENERATED_ASSET_DIR}/${line}")
  endif()
endforeach()
add_custom_command(
  OUTPUT ${vellum_sounds}
  COMMAND "${Python3_EXECUTABLE}" "${vellum_audio_dir}/synth.py" --out "${VELLUM_GENERATED_ASSET_DIR}"
  DEPENDS "${vellum_audio_dir}/synth.py"
  COMMENT "Synthesising sounds and music"
  VERBATIM)

add_custom_target(vellum_assets ALL DEPENDS ${vellum_art_outputs} ${vellum_art_files} ${vellum_sounds})
# Building only the game (scripts/play) still brings its pictures and sounds.
add_dependencies(vellum vellum_assets)

set(vellum_contact_sheet "${CMAKE_BINARY_DIR}/contact_sheet.png")
add_custom_command(
  OUTPUT "${vellum_contact_sheet}"
  COMMAND "${Python3_EXECUTABLE}" "${vellum_art_dir}/contact_sheet.py" --assets "${VELLUM_ASSET_DIR}"
          --generated "${VELLUM_GENERATED_ASSET_DIR}" --out "${CMAKE_BINARY_DIR}/contact_sheet.svg"
  COMMAND "${VELLUM_RSVG_CONVERT}" -o "${vellum_contact_sheet}" "${CMAKE_BINARY_DIR}/contact_sheet.svg"
  DEPENDS ${vellum_art_outputs} "${vellum_art_dir}/contact_sheet.py"
  COMMENT "Drawing the contact sheet ${vellum_contact_sheet}"
  VERBATIM)
add_custom_target(contact_sheet DEPENDS "${vellum_contact_sheet}")

# The content test reads the generated files: build them first.
function(vellum_content_test_needs_assets)
  if(TARGET test_Content)
    add_dependencies(test_Content vellum_assets)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL vellum_content_test_needs_assets)

cmake_minimum_required(VERSION 3.25)
# Fails when a lower layer includes a higher one. Run as
#   cmake -DVELLUM_SOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
# The layers, lowest first (docs/architecture.md). Folders of one layer may include each other.
# Server (vellum-server) stands beside the game: it may include Platform only, and nothing
# includes it.
set(layer_0 Platform)
set(layer_1 Framework GameFlowSystem)
set(layer_2 Account Cats Summon Adventure Collection Quests Shop Tutorial)
set(layer_3 Scenes)
set(layer_4 App)
set(layer_names "Platform" "Framework and GameFlowSystem" "the game folders" "Scenes" "App")

function(layer_of folder out)
  foreach(rank RANGE 4)
    if(folder IN_LIST layer_${rank})
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

if(NOT VELLUM_SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs -DVELLUM_SOURCE_DIR=<repository>")
endif()

# src/<Folder>/... belongs to <Folder>'s layer; the Platform tests belong to Platform's.
file(GLOB_RECURSE files "${VELLUM_SOURCE_DIR}/src/*.hpp" "${VELLUM_SOURCE_DIR}/src/*.cpp")
file(GLOB_RECURSE platform_tests "${VELLUM_SOURCE_DIR}/tests/Platform/*.hpp" "${VELLUM_SOURCE_DIR}/tests/Platform/*.cpp")
file(GLOB_RECURSE server_tests "${VELLUM_SOURCE_DIR}/tests/Server/*.hpp" "${VELLUM_SOURCE_DIR}/tests/Server/*.cpp")
list(APPEND files ${platform_tests} ${server_tests})

set(broken "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel "${VELLUM_SOURCE_DIR}" "${file}")
  if(rel MATCHES "^tests/Server/" OR rel MATCHES "^src/Server/")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([^/\"]+)/[^\"]*\"" quoted "${line}")
      layer_of("${CMAKE_MATCH_1}" theirs)
      if(NOT theirs STREQUAL "" AND NOT CMAKE_MATCH_1 STREQUAL "Platform")
        string(APPEND broken "\n  ${rel} includes ${quoted}: Server may include only Platform")
      endif()
    endforeach()
    continue()
  elseif(rel MATCHES "^tests/Platform/")
    set(own 0)
  elseif(rel MATCHES "^src/([^/]+)/")
    layer_of("${CMAKE_MATCH_1}" own)
  else()
    continue()  # src/main.cpp sits above every layer
  endif()
  if(own STREQUAL "")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([^/\"]+)/[^\"]*\"" quoted "${line}")
    if(CMAKE_MATCH_1 STREQUAL "Server")
      string(APPEND broken "\n  ${rel} includes ${quoted}: nothing includes Server")
      continue()
    endif()
    layer_of("${CMAKE_MATCH_1}" theirs)
    if(NOT theirs STREQUAL "" AND theirs GREATER own)
      list(GET layer_names ${own} own_name)
      list(GET layer_names ${theirs} their_name)
      string(APPEND broken "\n  ${rel} includes ${quoted}: ${own_name} must not include ${their_name}")
    endif()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "Layer rule broken: a lower layer never includes a higher one "
                      "(Platform < Framework, GameFlowSystem < game folders < Scenes < App; Server above Platform "
                      "alone; docs/architecture.md):"
                      "${broken}")
endif()

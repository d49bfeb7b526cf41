# Fails when a source of the given folders includes an engine header that
# lies outside engine/include/, the engine's public folder:
#   cmake -DROOT=<source tree> -DFOLDERS="app;host" -P check_engine_includes.cmake
# Every #include is resolved the ways a compiler of this tree could read it:
# beside the including file, from the tree's root and from engine/include/.
# Whether the header exists does not matter, so a fixture needs no engine.
if(NOT ROOT OR NOT FOLDERS)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DFOLDERS=<list> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
cmake_path(SET root NORMALIZE "${ROOT}/")
cmake_path(SET engine NORMALIZE "${root}engine/")
cmake_path(SET public NORMALIZE "${root}engine/include/")

set(sources)
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
    "${root}${folder}/*.h" "${root}${folder}/*.hpp" "${root}${folder}/*.c"
    "${root}${folder}/*.cc" "${root}${folder}/*.cpp" "${root}${folder}/*.mm")
  list(APPEND sources ${found})
endforeach()
# Packages that a generator fetched (app/theme's npm tools) are not ours.
list(FILTER sources EXCLUDE REGEX "/node_modules/")

set(violations 0)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  cmake_path(GET source PARENT_PATH here)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    foreach(base IN ITEMS "${here}/" "${root}" "${public}")
      cmake_path(SET resolved NORMALIZE "${base}${header}")
      cmake_path(IS_PREFIX engine "${resolved}" in_engine)
      cmake_path(IS_PREFIX public "${resolved}" in_public)
      if(in_engine AND NOT in_public)
        file(RELATIVE_PATH shown "${root}" "${source}")
        message(NOTICE "engine header outside engine/include/: ${shown}: ${header}")
        math(EXPR violations "${violations} + 1")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) reach into the engine (checked ${checked} files)")
endif()
message(STATUS "no engine header outside engine/include/ in ${checked} files")

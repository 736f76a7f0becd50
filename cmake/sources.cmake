# Source folders the build expects. A folder that holds no source is a mistake (a move
# gone wrong, files missing from a checkout), so configuring stops and names the folder
# instead of quietly building less.
#   isles_sources(OUT [RECURSE] DIRS dir...)   dirs relative to the source root
function(isles_sources out)
  cmake_parse_arguments(S "RECURSE" "" "DIRS" ${ARGN})
  set(all)
  foreach(dir ${S_DIRS})
    if(S_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    endif()
    if(NOT found)
      message(FATAL_ERROR "${PROJECT_SOURCE_DIR}/${dir} holds no .cpp file; the build expects "
        "its sources there (moved folders go in cmake/*.cmake too)")
    endif()
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

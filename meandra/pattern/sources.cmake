# meandra/pattern: the renderer's rules in plain C++, with no Windows header.
# The pattern, its random numbers and tables, its real arithmetic, the
# changed-rectangle lists, the credit mask and the drawing-path choice. The
# host tests compile them natively; the check below keeps the platform out.
file(GLOB MEANDRA_PATTERN_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
foreach(file ${MEANDRA_PATTERN_FILES})
  file(STRINGS ${file} platform_includes REGEX "#[ \t]*include[ \t]*[<\"](windows|win[a-z0-9]*|mmsystem|(defsaver|settings|midi|resources|meandra)/[a-z_]+)\\.h[>\"]")
  if(platform_includes)
    message(FATAL_ERROR "${file}: ${platform_includes}\nmeandra/pattern/ holds platform-free code: no Windows header, nothing from the program around it")
  endif()
endforeach()
list(APPEND PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fpmath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dirtyrects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/creditmask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawingpath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern.cpp)

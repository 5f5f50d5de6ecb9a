# meandra: the program around the renderer's rules, which live in pattern/.
# Entry and run modes, the pattern window, its drawing targets, the tune file,
# the clock and FPU glue.
list(APPEND PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tunepath.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/pattern/sources.cmake)
list(APPEND WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fpucontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gditarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/randomclock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/patternwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tunefile.cpp)

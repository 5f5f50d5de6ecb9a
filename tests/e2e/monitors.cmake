# The built saver over several monitors, in each layout's world of its own
# (tests/win32/monitors.cmake starts them and names the layouts).

# Registers the script as e2e_<name>_<layout> in each layout's world, its
# screenshots and logs in <name>-<layout> beside the other tests'.
function(meandra_monitors_e2e name script)
  string(REPLACE "_" "-" folder ${name})
  foreach(layout ${ARGN})
    add_test(NAME e2e_${name}_${layout} COMMAND ${MEANDRA_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script})
    meandra_monitors_test(e2e_${name}_${layout} ${layout})
    set_property(TEST e2e_${name}_${layout} APPEND PROPERTY ENVIRONMENT
      "MEANDRA_SCR=$<TARGET_FILE:meandra>"
      "MEANDRA_PROBE=$<TARGET_FILE:probe>"
      "MEANDRA_BUILD_DIR=${PROJECT_BINARY_DIR}"
      "MEANDRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      "MEANDRA_E2E_OUT=${MEANDRA_E2E_OUT}/${folder}-${layout}")
  endforeach()
endfunction()

meandra_monitors_e2e(monitors monitors_saver.py left right above three)
# The layout changing while the saver runs: the last monitor turned off and
# on again, in the worlds where it does not hold the virtual screen's corner.
meandra_monitors_e2e(monitors_layout monitors_layout.py right three)

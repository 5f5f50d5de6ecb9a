# The helper scripts/soak runs beside the saver to ask what it holds.
add_executable(soakprobe ${PROJECT_SOURCE_DIR}/tests/support/soakprobe.cpp)
target_link_libraries(soakprobe PRIVATE user32 -static)
set_target_properties(soakprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/e2e)

# A program that carries the saver's manifest and prints what the platform
# reports of its DPI awareness (test_dpi_awareness.py finds it in this build
# directory); the saver itself asks the platform nothing of the kind.
add_executable(dpiawareness ${PROJECT_SOURCE_DIR}/tests/support/dpiawareness.cpp
                            ${PROJECT_SOURCE_DIR}/tests/support/dpiawareness.rc)
target_include_directories(dpiawareness PRIVATE ${PROJECT_SOURCE_DIR}/resources)
set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/dpiawareness.rc PROPERTIES
  OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/resources/meandra.manifest)
target_link_libraries(dpiawareness PRIVATE -static)
set_target_properties(dpiawareness PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/e2e)
list(APPEND MEANDRA_E2E_DEPENDS dpiawareness)

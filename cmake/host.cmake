# Native build of the platform-free units and their GoogleTest suites,
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz
# targets run over their seed corpora. With MEANDRA_FUZZ (the fuzz preset,
# clang) only the fuzz targets, linked with libFuzzer, for scripts/fuzz.
option(MEANDRA_FUZZ "Build the fuzz targets with libFuzzer (clang) instead of the host tests" OFF)

set(MEANDRA_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-Wall -Wextra -g -O1 ${MEANDRA_SANITIZE})
add_link_options(${MEANDRA_SANITIZE})
if(MEANDRA_FUZZ)
  # Coverage feedback for every unit, libFuzzer's main only in the targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

add_library(meandra_pure STATIC ${PURE_SOURCES})
target_include_directories(meandra_pure PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

if(NOT MEANDRA_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_subdirectory(tests/host)
endif()
add_subdirectory(tests/fuzz)

# Native build: clang with AddressSanitizer and UndefinedBehaviorSanitizer for the pure
# computations and their tests; libFuzzer targets for the parsers.
set(SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${SANITIZE_FLAGS})
add_link_options(${SANITIZE_FLAGS})

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# A native test executable from sources, linked with GoogleTest and the given libraries.
function(add_native_test NAME)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${T_LIBS} GTest::gtest_main)
  project_warnings(${NAME})
  add_test(NAME ${NAME} COMMAND ${NAME})
endfunction()

# A libFuzzer target and a short bounded run of it as a test. With CORPUS, the run starts from
# that folder of seed inputs; the inputs it finds go to a folder of the build, never the seeds'.
function(add_fuzz_target NAME)
  cmake_parse_arguments(F "" "RUNS;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 200000)
  endif()
  add_executable(${NAME} ${F_SOURCES})
  target_compile_options(${NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${NAME} PRIVATE ${F_LIBS})
  project_warnings(${NAME})
  set(corpus_folders "")
  if(F_CORPUS)
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${NAME}-found)
    file(MAKE_DIRECTORY ${found})
    set(corpus_folders ${found} ${F_CORPUS})
  endif()
  add_test(NAME ${NAME}
    COMMAND ${NAME} -runs=${F_RUNS} -max_total_time=60 -seed=1 ${corpus_folders})
endfunction()

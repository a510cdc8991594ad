# so_module(<target> [DEPS <libs...>] [TEST_DEPS <libs...>])
#
# One library per source folder: every *.cpp of the folder except *_test.cpp goes into
# the library; the *_test.cpp files beside them form one GoogleTest executable that CTest
# runs. Headers are included from the src root ("platform/recman/engine.h").
set(SO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)

function(so_module target)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    target_compile_options(${target} PRIVATE ${SO_WARNINGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
  if(tests)
    add_executable(${target}_test ${tests})
    target_link_libraries(${target}_test PRIVATE ${target} ${M_TEST_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_options(${target}_test PRIVATE ${SO_WARNINGS})
    gtest_discover_tests(${target}_test
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 ENVIRONMENT "SO_BINARY_DIR=${PROJECT_BINARY_DIR};SO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

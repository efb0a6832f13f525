# Build helpers: one static library per area folder, sources found in the folder itself.

set(HARROWDEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
                    -ffp-contract=off -Xclang -fno-pch-timestamp)

# The shared precompiled header. Every area reuses it, so its flags are those of every area.
add_library(harrowdel_pch STATIC ${HARROWDEL_ROOT}/cmake/pch.cpp)
# Named relative to the include root, so that the generated wrapper is the same in every checkout and the
# compiler cache shares the header (and thus every object built on it) between checkouts.
target_precompile_headers(harrowdel_pch PUBLIC [["cmake/pch.h"]])
target_link_libraries(harrowdel_pch PUBLIC fmt::fmt glm::glm)
target_include_directories(harrowdel_pch PUBLIC ${HARROWDEL_ROOT})
target_compile_definitions(harrowdel_pch PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Links areas whole (see harrowdel_area). Usage requirements pass on as with a public link.
function(harrowdel_link_whole target)
  foreach(area ${ARGN})
    target_link_libraries(${target} PUBLIC $<LINK_LIBRARY:WHOLE_ARCHIVE,${area}>)
  endforeach()
endfunction()

# harrowdel_area(NAME [DEPS areas...] [LIBS public libraries...] [PRIVATE libraries...])
# Makes the static library NAME from the *.cpp files of the calling folder. Areas are always linked whole, so that
# the types that register themselves in their own files are kept.
function(harrowdel_area name)
  cmake_parse_arguments(AREA "" "" "DEPS;LIBS;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # An area of headers only still links like the others.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers_only.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC harrowdel_pch ${AREA_LIBS} PRIVATE ${AREA_PRIVATE})
  harrowdel_link_whole(${name} ${AREA_DEPS})
  target_precompile_headers(${name} REUSE_FROM harrowdel_pch)
  set_property(GLOBAL APPEND PROPERTY HARROWDEL_AREAS ${name})
endfunction()


# harrowdel_test_label(LABEL): labels every test of the calling folder and of its subfolders (see tests/CMakeLists.txt).
# ctest gives a folder's labels only to the tests that run in that folder, so those that harrowdel_tests finds in a
# test program, which run in the root, are labelled from the variable.
macro(harrowdel_test_label label)
  set_property(DIRECTORY PROPERTY LABELS ${label})
  set(HARROWDEL_TEST_LABEL ${label})
endmacro()

# harrowdel_tests(NAME [TIMEOUT seconds] [PROCESSORS n] [COST weight] [SANITIZED patterns...] [LONG patterns...]
#                 [APART patterns...] [DEPS areas...])
# One test program from the *.cpp files of the calling folder.
function(harrowdel_tests name)
  cmake_parse_arguments(TESTS "" "TIMEOUT;PROCESSORS;COST" "DEPS;SANITIZED;UNSANITIZED;LONG;APART" ${ARGN})
  # TIMEOUT, when given, is each discovered test's own limit in seconds; PROCESSORS, the share of the test jobs each
  # test takes, for tests that run the whole game; COST, a whole number that starts the program's tests before lighter
  # ones in a parallel run that has no timings of its own yet (a fresh build).
  # The tests read the baked data of their own build, whichever preset made it.
  set(properties ENVIRONMENT "HARROWDEL_ROOT=${HARROWDEL_ROOT}" ENVIRONMENT_MODIFICATION
                 "HARROWDEL_DATA=set:${CMAKE_BINARY_DIR}/data")
  foreach(property TIMEOUT PROCESSORS)
    if(TESTS_${property})
      list(APPEND properties ${property} ${TESTS_${property}})
    endif()
  endforeach()
  if(HARROWDEL_TEST_LABEL)
    list(APPEND properties LABELS ${HARROWDEL_TEST_LABEL})
  endif()
  if(NOT TESTS_COST)
    set(TESTS_COST 0)
  endif()
  math(EXPR long_cost "10 * ${TESTS_COST} + 1")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE harrowdel_pch GTest::gtest GTest::gmock)
  harrowdel_link_whole(${name} harrowdel_test_main)
  harrowdel_link_whole(${name} ${TESTS_DEPS})
  # The test programs' precompiled header adds the test framework to the common one (see tests/CMakeLists.txt).
  target_precompile_headers(${name} REUSE_FROM harrowdel_test_main)
  # The cases are found when the tests run, in groups of test filter patterns: SANITIZED names those of a program
  # in a folder that the sanitized run leaves out (see tests/CMakeLists.txt) that it runs all the same, labelled
  # `sanitized_` followed by the folder's label; LONG, cases far longer than the others, started first (ten times the
  # COST); UNSANITIZED, cases of a folder that the sanitized run takes which it leaves out all the same, labelled
  # `development_` followed by the folder's label; APART, cases that the folder runs in tests of its own
  # (harrowdel_test_shards). No case may be in two groups.
  set(discover DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${HARROWDEL_ROOT})
  set(others ${TESTS_APART})
  if(TESTS_SANITIZED)
    list(JOIN TESTS_SANITIZED ":" chosen)
    set(sanitized ${properties})
    list(TRANSFORM sanitized REPLACE "^${HARROWDEL_TEST_LABEL}$" "sanitized_${HARROWDEL_TEST_LABEL}")
    gtest_discover_tests(${name} ${discover} TEST_FILTER "${chosen}" PROPERTIES ${sanitized} COST ${TESTS_COST})
    list(APPEND others ${TESTS_SANITIZED})
  endif()
  if(TESTS_UNSANITIZED)
    list(JOIN TESTS_UNSANITIZED ":" unchosen)
    set(unsanitized ${properties})
    list(TRANSFORM unsanitized REPLACE "^${HARROWDEL_TEST_LABEL}$" "development_${HARROWDEL_TEST_LABEL}")
    gtest_discover_tests(${name} ${discover} TEST_FILTER "${unchosen}" PROPERTIES ${unsanitized} COST ${TESTS_COST})
    list(APPEND others ${TESTS_UNSANITIZED})
  endif()
  if(TESTS_LONG)
    list(JOIN TESTS_LONG ":" long)
    gtest_discover_tests(${name} ${discover} TEST_FILTER "${long}" PROPERTIES ${properties} COST ${long_cost})
    list(APPEND others ${TESTS_LONG})
  endif()
  if(others)
    list(JOIN others ":" others)
    gtest_discover_tests(${name} ${discover} TEST_FILTER "-${others}" PROPERTIES ${properties} COST ${TESTS_COST})
  else()
    gtest_discover_tests(${name} ${discover} PROPERTIES ${properties} COST ${TESTS_COST})
  endif()
endfunction()

# harrowdel_test_shards(PROGRAM NAME FILTER pattern SHARDS n [LABEL label] [COST weight])
# The cases of a test program that FILTER names, in n tests of a process each rather than a process for each case:
# for a great many short cases (a check repeated over every dialog, screen and language), whose start-ups would
# otherwise outweigh them. The test framework deals the cases out among the n tests, so that a case added anywhere
# lands in one of them; each failure is still named by its case. A test that runs no case fails, so a filter that
# no longer matches is seen. LABEL defaults to the folder's label. The program leaves these cases out of its own
# tests through its APART patterns.
function(harrowdel_test_shards name)
  cmake_parse_arguments(SHARD "" "PROGRAM;FILTER;SHARDS;LABEL;COST" "" ${ARGN})
  if(NOT SHARD_LABEL)
    set(SHARD_LABEL ${HARROWDEL_TEST_LABEL})
  endif()
  if(NOT SHARD_COST)
    set(SHARD_COST 0)
  endif()
  math(EXPR last "${SHARD_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test ${name}/${number}of${SHARD_SHARDS})
    add_test(NAME ${test} COMMAND ${SHARD_PROGRAM} --gtest_filter=${SHARD_FILTER}
             WORKING_DIRECTORY ${HARROWDEL_ROOT})
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "HARROWDEL_ROOT=${HARROWDEL_ROOT};GTEST_TOTAL_SHARDS=${SHARD_SHARDS};GTEST_SHARD_INDEX=${index}"
      ENVIRONMENT_MODIFICATION "HARROWDEL_DATA=set:${CMAKE_BINARY_DIR}/data"
      FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from"
      LABELS ${SHARD_LABEL} COST ${SHARD_COST})
  endforeach()
endfunction()

# Shared build rules: every folder of src/ is one static library named after its path
# (src/platform/base -> tv_platform_base), every folder of tests/ one test program.

set(TARVELO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# One precompiled header for the whole tree: Qt's headers are parsed once, not per library.
# A precompiled header is only used by targets compiled with the same Qt module definitions,
# so every library links the same Qt modules (and every test program the same plus QtTest, with its own header defined in tests/, since
# QtTest defines the build folder of the target).
set(TARVELO_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport)
add_library(tv_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tv_pch PUBLIC ${TARVELO_QT_LIBS})
target_compile_options(tv_pch PRIVATE ${TARVELO_WARNINGS})
target_precompile_headers(tv_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
# The data libraries link Qt without Widgets, so they share a precompiled header of their own.
set(TARVELO_QT_DATOS_LIBS Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network)
add_library(tv_pch_datos STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tv_pch_datos PUBLIC ${TARVELO_QT_DATOS_LIBS})
target_compile_options(tv_pch_datos PRIVATE ${TARVELO_WARNINGS})
target_precompile_headers(tv_pch_datos PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
function(_tv_target_name out dir)
  string(REPLACE "/" "_" name "${dir}")
  string(REPLACE "-" "_" name "${name}")
  set(${out} "tv_${name}" PARENT_SCOPE)
endfunction()

# tarvelo_library(<dir under src> [DATOS] [PCH_PROPIO] [LIBS ...]): DATOS for a data library (no
# Qt Widgets; it may only name other data libraries). PCH_PROPIO for a library that links further
# Qt modules (the browser engine): their definitions differ from the shared precompiled header's,
# so it compiles the same header for itself.
function(tarvelo_library dir)
  cmake_parse_arguments(ARG "DATOS;PCH_PROPIO" "" "LIBS" ${ARGN})
  _tv_target_name(target "${dir}")
  if(ARG_DATOS)
    set(qt_libs ${TARVELO_QT_DATOS_LIBS})
    set(pch tv_pch_datos)
  else()
    set(qt_libs ${TARVELO_QT_LIBS})
    set(pch tv_pch)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    # A folder whose code has not been written yet still gives its name to the link lines.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${qt_libs} ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${qt_libs} ${ARG_LIBS})
  target_compile_options(${target} PRIVATE ${TARVELO_WARNINGS})
  if(ARG_PCH_PROPIO)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# Seconds a whole test program may run under ctest (sanitizer builds are several times slower).
set(TARVELO_TEST_TIMEOUT 600 CACHE STRING "Time-out of each test program under ctest, in seconds")

# tarvelo_test(<dir under tests> [DATOS] [SHARDS n] LIBS ...): one test program per folder.
# DATOS: the tests of data libraries, run under a QCoreApplication without Qt Widgets. SHARDS: a
# long program runs as n ctest entries, each a share of its tests (GoogleTest's sharding), so
# that ctest keeps every core busy instead of waiting for one long program at the end.
function(tarvelo_test dir)
  cmake_parse_arguments(ARG "DATOS" "SHARDS" "LIBS" ${ARGN})
  if(ARG_DATOS)
    set(qt_libs ${TARVELO_QT_DATOS_LIBS})
    set(support tv_testsupport_datos)
    set(pch tv_pch_tests_datos)
  else()
    set(qt_libs ${TARVELO_QT_LIBS})
    set(support tv_testsupport)
    set(pch tv_pch_tests)
  endif()
  string(REPLACE "/" "_" name "${dir}")
  string(REPLACE "-" "_" name "${name}")
  set(target "test_${name}")
  file(GLOB sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/tests/${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${support} ${qt_libs} Qt6::Test
                        GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE ${TARVELO_WARNINGS})
  target_compile_definitions(${target} PRIVATE TARVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_precompile_headers(${target} REUSE_FROM ${pch})
  # One ctest entry per test program (or per shard of a long one): a process per test would
  # spend more time starting Qt than testing. The program's own output names each failing test.
  # A program that hangs is stopped: each test has its own deadline (tests/support/TestMain.cpp),
  # the whole program this one.
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         TIMEOUT ${TARVELO_TEST_TIMEOUT})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${target}_${i} COMMAND ${target} --gtest_brief=1)
    # The long programs start first (ctest has no timings of its own on a clean clone).
    set_tests_properties(${target}_${i} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}"
        TIMEOUT ${TARVELO_TEST_TIMEOUT} COST 1000)
  endforeach()
endfunction()

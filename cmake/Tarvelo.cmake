# Shared build rules: every folder of src/ is one static library named after its path
# (src/platform/base -> tv_platform_base), every folder of tests/ one test program.

set(TARVELO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# GCC collects its garbage from 128 MB of heap on, and each collection marks all that the
# precompiled header loaded (some 150 MB, with GoogleTest's in the tests): a test batch spent
# about a tenth of its compile time there, a library batch about a twentieth. From 1 GB on a
# batch collects once or never, for about a sixth more memory (1.5 GB for the largest test batch,
# 0.8 GB for a library batch).
set(TARVELO_GCC_HEAP "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TARVELO_GCC_HEAP --param=ggc-min-heapsize=1048576)
endif()

# One precompiled header for the whole tree: Qt's headers are parsed once, not per library.
# A precompiled header is only used by targets compiled with the same Qt module definitions,
# so every library links the same Qt modules (and every test program the same plus QtTest, with its own header defined in tests/, since
# QtTest defines the build folder of the target).
set(TARVELO_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport)
add_library(tv_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tv_pch PUBLIC ${TARVELO_QT_LIBS})
target_compile_options(tv_pch PRIVATE ${TARVELO_WARNINGS} ${TARVELO_GCC_HEAP})
# The window libraries' header also holds the Qt Widgets headers they share (pch_ventanas.h).
target_precompile_headers(tv_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_ventanas.h)
# The data libraries link Qt without Widgets, so they share a precompiled header of their own.
set(TARVELO_QT_DATOS_LIBS Qt6::Core Qt6::Gui Qt6::Sql Qt6::Network)
add_library(tv_pch_datos STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tv_pch_datos PUBLIC ${TARVELO_QT_DATOS_LIBS})
target_compile_options(tv_pch_datos PRIVATE ${TARVELO_WARNINGS} ${TARVELO_GCC_HEAP})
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
  target_compile_options(${target} PRIVATE ${TARVELO_WARNINGS} ${TARVELO_GCC_HEAP})
  if(ARG_PCH_PROPIO)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# The test programs compile without optimisation: they are most of a cold build's compile time
# (GoogleTest's expansions), and optimising them cost about a third more of it while the work a
# test waits on runs in the libraries (compiled like the program) and in the database server.
# Their precompiled headers (tests/CMakeLists.txt) take the same option, as a header is only
# reused under the same optimisation.
set(TARVELO_TEST_OPT -O0 CACHE STRING "Optimisation option of the test programs' own sources")
# The test programs' own sources (and the test support) compile with Clang where the tree compiles
# with GCC and Clang is installed (scripts/deps.sh installs it for the fuzz targets): at -O0 Clang
# compiled a test program's batch in 0.57 of GCC's CPU time (four programs' batches, each with its
# precompiled header: 134 against 236 CPU-seconds), and the test programs are about half of a
# cold build's compile work. The libraries, and so the program the tests run, are GCC's as
# before; both compilers follow the same C++ ABI and standard library. -DTARVELO_TEST_CXX= (empty)
# compiles the tests with the tree's compiler, as a sanitizer build must (its runtime is the
# compiler's own): a tree compiled with -fsanitize gets no other default, so a sanitizer build
# folder made before this switch stays on one compiler.
set(tarvelo_test_cxx_defecto "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  find_program(TARVELO_CLANGXX clang++)
  if(TARVELO_CLANGXX)
    set(tarvelo_test_cxx_defecto ${TARVELO_CLANGXX})
  endif()
endif()
set(TARVELO_TEST_CXX "${tarvelo_test_cxx_defecto}" CACHE STRING
    "Compiler of the test programs' sources (empty: the tree's compiler)")
# GCC's larger garbage heap (TARVELO_GCC_HEAP above) when GCC compiles the tests too.
set(TARVELO_TEST_FLAGS ${TARVELO_TEST_OPT})
if(NOT TARVELO_TEST_CXX)
  list(APPEND TARVELO_TEST_FLAGS ${TARVELO_GCC_HEAP})
endif()

# A test program's sources compile as one batch (up to this many), not in batches of
# CMAKE_UNITY_BUILD_BATCH_SIZE: at -O0 most of a test source's compile time is instantiating and
# emitting the inline code of the headers it shares with the other sources of its folder (Qt's,
# GoogleTest's, the fixtures'), which one batch does once for all of them. For the invoices'
# program, three batches took 49 CPU-seconds and one 32 (about 1.3 GB of memory).
set(TARVELO_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a test program's unity build")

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
  target_compile_options(${target} PRIVATE ${TARVELO_WARNINGS} ${TARVELO_TEST_FLAGS})
  target_compile_definitions(${target} PRIVATE TARVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_precompile_headers(${target} REUSE_FROM ${pch})
  # A test program's moc file is nearly always empty (a test's own classes have their moc output
  # included by their source): loading the precompiled header took it most of a second.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TARVELO_TEST_UNITY_BATCH_SIZE})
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
    # A long program starts first until tests/CMakeLists.txt gives it its measured time.
    set_tests_properties(${target}_${i} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}"
        TIMEOUT ${TARVELO_TEST_TIMEOUT} COST 1000)
  endforeach()
endfunction()

# tarvelo_test_costs(<program> <seconds> ...): how long each test program takes, for ctest's
# order. ctest starts the costliest entries first (on a clean clone it has no timings of its
# own), so a long program does not start last and run on alone while the other cores idle; a
# program of several shards gives each its share of the time.
function(tarvelo_test_costs)
  while(ARGN)
    list(POP_FRONT ARGN program seconds)
    if(TEST ${program})
      set_tests_properties(${program} PROPERTIES COST ${seconds})
      continue()
    endif()
    set(shards "")
    set(i 0)
    while(TEST ${program}_${i})
      list(APPEND shards ${program}_${i})
      math(EXPR i "${i} + 1")
    endwhile()
    if(NOT shards)
      message(FATAL_ERROR "tarvelo_test_costs: no test program ${program}")
    endif()
    math(EXPR share "${seconds} / ${i}")
    set_tests_properties(${shards} PROPERTIES COST ${share})
  endwhile()
endfunction()

# tarvelo_area(<name> ...): one area of the program, declared by the CMakeLists.txt of its own
# folder (src/<area>/) and named once in TARVELO_AREAS (src/CMakeLists.txt), the list the
# program's link line and its registration of areas are made from.
#   DATA <dir> [LIBS ...]                  a data library of the area (tarvelo_library DATOS)
#   WINDOWS <dir> [PCH_PROPIO] [LIBS ...]  a library of its windows (tarvelo_library)
#   USES <areas>                           the areas it builds on (listed before it)
#   TEST <dir under tests> [DATOS] [SHARDS n] [LIBS ...]   a test program (tarvelo_test),
#                                          made where the other test programs are
#   TABLES <file>                          its tables file, in the area folder: beside the
#                                          program it is data/areas/<NAME>.TXT, read with
#                                          data/DATABASE.TXT
#   REGISTRATION <header> <function> ...   the functions that enter its windows and data
#                                          modules into the class registry, and their headers
# DATA, WINDOWS and TEST repeat for an area of several libraries (sales). The LIBS of a DATA or
# WINDOWS group are its tarvelo_library's LIBS (scripts/check_layers.py reads them as such).
function(tarvelo_area name)
  get_property(declared GLOBAL PROPERTY TARVELO_AREAS_DECLARED)
  set(section "")
  set(dir "")
  set(args "")
  set(uses "")
  set(tables "")
  set(registration "")
  set(libraries "")
  # One DATA, WINDOWS or TEST group is complete: declare it.
  macro(_tv_area_group)
    if(section STREQUAL "DATA")
      tarvelo_library(${dir} DATOS ${args})
    elseif(section STREQUAL "WINDOWS")
      tarvelo_library(${dir} ${args})
    elseif(section STREQUAL "TEST")
      string(MAKE_C_IDENTIFIER "${dir}" key)
      set_property(GLOBAL APPEND PROPERTY TARVELO_AREA_TESTS ${dir})
      set_property(GLOBAL PROPERTY TARVELO_AREA_TEST_${key} ${args})
    endif()
    if(section MATCHES "^(DATA|WINDOWS)$")
      _tv_target_name(target "${dir}")
      list(APPEND libraries ${target})
    endif()
    set(dir "")
    set(args "")
  endmacro()
  foreach(arg IN LISTS ARGN)
    if(arg MATCHES "^(DATA|WINDOWS|TEST|USES|TABLES|REGISTRATION)$")
      _tv_area_group()
      set(section ${arg})
    elseif(section MATCHES "^(DATA|WINDOWS|TEST)$" AND dir STREQUAL "")
      set(dir ${arg})
    elseif(section MATCHES "^(DATA|WINDOWS|TEST)$")
      list(APPEND args ${arg})
    elseif(section STREQUAL "USES")
      list(APPEND uses ${arg})
    elseif(section STREQUAL "TABLES")
      set(tables ${CMAKE_CURRENT_SOURCE_DIR}/${arg})
    elseif(section STREQUAL "REGISTRATION")
      list(APPEND registration ${arg})
    else()
      message(FATAL_ERROR "tarvelo_area(${name}): ${arg} outside DATA, WINDOWS, TEST, USES, "
                          "TABLES or REGISTRATION")
    endif()
  endforeach()
  _tv_area_group()
  foreach(used IN LISTS uses)
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "The area ${name} uses ${used}, which TARVELO_AREAS does not list "
                          "before it")
    endif()
  endforeach()
  if(tables AND NOT EXISTS ${tables})
    message(FATAL_ERROR "The area ${name} names the tables file ${tables}, which is missing")
  endif()
  list(LENGTH registration count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "tarvelo_area(${name}): REGISTRATION takes pairs of header and function")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVELO_AREAS_DECLARED ${name})
  set_property(GLOBAL APPEND PROPERTY TARVELO_AREA_LIBRARIES ${libraries})
  set_property(GLOBAL APPEND PROPERTY TARVELO_AREA_REGISTRATION ${registration})
  if(tables)
    string(TOUPPER "${name}" upper)
    set_property(GLOBAL APPEND PROPERTY TARVELO_AREA_TABLES "${upper}.TXT" "${tables}")
  endif()
endfunction()

# tarvelo_areas_target(<target> <header>): an interface library that links every declared area
# and gives the header <header> (under the build folder's "generated") whose
# RegistrarAreasDeclaradas() calls every area's registration functions in the areas' order.
function(tarvelo_areas_target target header)
  get_property(libraries GLOBAL PROPERTY TARVELO_AREA_LIBRARIES)
  get_property(registration GLOBAL PROPERTY TARVELO_AREA_REGISTRATION)
  set(includes "")
  set(calls "")
  while(registration)
    list(POP_FRONT registration file function)
    string(APPEND includes "#include \"${file}\"\n")
    string(APPEND calls "    ${function}();\n")
  endwhile()
  set(generated ${PROJECT_BINARY_DIR}/generated)
  file(CONFIGURE OUTPUT ${generated}/${header} @ONLY CONTENT
"#pragma once
// Made by CMake from the areas' declarations (tarvelo_area in each area's CMakeLists.txt).
@includes@
inline void RegistrarAreasDeclaradas()
{
@calls@}
")
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${generated})
  target_link_libraries(${target} INTERFACE ${libraries})
endfunction()

# tarvelo_area_tests(): the test programs the areas declare (TEST), made in the calling folder.
function(tarvelo_area_tests)
  get_property(tests GLOBAL PROPERTY TARVELO_AREA_TESTS)
  foreach(dir IN LISTS tests)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    get_property(args GLOBAL PROPERTY TARVELO_AREA_TEST_${key})
    tarvelo_test(${dir} ${args})
  endforeach()
endfunction()

# tarvelo_copy_area_tables(<target>): after <target> is built, the areas' tables files beside it
# in data/areas/, where the reader of data/DATABASE.TXT finds them.
function(tarvelo_copy_area_tables target)
  get_property(tables GLOBAL PROPERTY TARVELO_AREA_TABLES)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf $<TARGET_FILE_DIR:${target}>/data/areas
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/data/areas)
  while(tables)
    list(POP_FRONT tables file source)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${source} $<TARGET_FILE_DIR:${target}>/data/areas/${file})
  endwhile()
endfunction()

# tarvelo_definitions_folder(<folder>): the program's data/ with the areas' tables files in
# <folder>/areas, as beside the program, copied again whenever one of them changes: where tests
# and benchmarks read the table definitions from.
function(tarvelo_definitions_folder folder)
  file(REMOVE_RECURSE ${folder})
  file(GLOB_RECURSE files RELATIVE ${PROJECT_SOURCE_DIR}/data CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/data/*)
  foreach(file IN LISTS files)
    configure_file(${PROJECT_SOURCE_DIR}/data/${file} ${folder}/${file} COPYONLY)
  endforeach()
  get_property(tables GLOBAL PROPERTY TARVELO_AREA_TABLES)
  while(tables)
    list(POP_FRONT tables file source)
    configure_file(${source} ${folder}/areas/${file} COPYONLY)
  endwhile()
endfunction()

# tarvelo_test_compiler(<dir>): the compile rules of the targets of that folder run through
# cmake/compilador_pruebas.sh.in, which hands them to TARVELO_TEST_CXX.
function(tarvelo_test_compiler dir)
  if(NOT TARVELO_TEST_CXX)
    return()
  endif()
  set(wrapper ${PROJECT_BINARY_DIR}/compilador_pruebas.sh)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/compilador_pruebas.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set_property(DIRECTORY ${dir} PROPERTY RULE_LAUNCH_COMPILE ${wrapper})
endfunction()

# Points the AUTOMOC of every target under dir at the moc wrapper (cmake/moc.sh.in).
function(tarvelo_moc_own_includes dir)
  set(wrapper ${PROJECT_BINARY_DIR}/moc.sh)
  get_target_property(TARVELO_REAL_MOC Qt6::moc LOCATION)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tarvelo_moc_own_includes(${subdir})
  endforeach()
endfunction()

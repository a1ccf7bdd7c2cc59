# Shared target helpers: every library, program and test of the project goes through these,
# so warnings and options are set in one place.

# Adds a folder of the layout once its CMakeLists.txt exists; folders appear as the layers are built.
macro(tavrin_add_folder dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Picks the first linker of lld and gold that the compiler accepts (with the toolchain's flags, so the
# 32-bit build checks its own) for every target of the tree; keeps the default when neither links.
function(tavrin_fast_linker)
  include(CheckLinkerFlag)
  foreach(linker lld gold)
    check_linker_flag(CXX "-fuse-ld=${linker}" TAVRIN_LINKER_${linker})
    if(TAVRIN_LINKER_${linker})
      add_link_options("-fuse-ld=${linker}")
      return()
    endif()
  endforeach()
endfunction()

function(tavrin_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -fno-exceptions -fno-strict-aliasing>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
  if(TAVRIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TAVRIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# The include folders a target in the current folder may use: the engine's src/ for everything, and
# game/ as well only for targets under game/, so nothing in src/ (or a tool, or a test of the engine)
# can include a header of the game. Which engine layer may include which is checked by
# tools/check-layers.sh against the README's layer list.
function(tavrin_include_dirs target scope)
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^game(/|$)")
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/game)
  endif()
endfunction()

# tavrin_library(name SOURCES ... [LIBS ...]): a static library whose headers are included by path
# from its root ("core/NString.h" for src/, "app/Foo.h" for game/).
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, not built")
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  tavrin_include_dirs(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tavrin_target_options(${name})
endfunction()

# tavrin_program(name SOURCES ... [LIBS ...]): an executable placed in the build folder's root,
# beside the packs the content pipeline writes.
function(tavrin_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tavrin_include_dirs(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  tavrin_target_options(${name})
endfunction()

# tavrin_test_header(target OWN|REUSE): GoogleTest's header, the largest one every test source includes,
# is compiled once per build folder, by the test support library (OWN), and every test executable
# starts its sources from that compiled form (REUSE). It holds nothing but that header, so every test
# target, whatever its definitions and include folders, can use it; the flags that must match (the
# sanitizers, the optimisation, the C++ standard) are the same for all of them by tavrin_target_options.
# A compiler cache needs to be told that the compiled header stands for its source (the sloppiness
# below); sources compiled without a cache are not affected.
function(tavrin_test_header target mode)
  if(mode STREQUAL "OWN")
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>")
  else()
    # Once the whole tree is read: the game's tests are declared before tests/ declares the support
    # library. (A deferred call reads its arguments when it runs: EVAL writes the name in now.)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL tavrin_reuse_test_header [[${target}]])")
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

function(tavrin_reuse_test_header target)
  if(TARGET tavrin_testsupport)
    target_precompile_headers(${target} REUSE_FROM tavrin_testsupport)
  endif()
endfunction()

# tavrin_test(name LABEL label SOURCES ... [LIBS ...] [ENVIRONMENT ...] [RESOURCE_LOCK lock]): one
# GoogleTest executable, its cases discovered when CTest runs (so cross builds discover them through
# the emulator).
function(tavrin_test name)
  cmake_parse_arguments(ARG "" "LABEL;RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, not built")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tavrin_testsupport GTest::gtest)
  tavrin_target_options(${name})
  tavrin_test_header(${name} REUSE)
  # Only properties with a value: the discovered cases get them as one flat list, where an empty
  # value vanishes and every later name would be read as the value before it.
  set(properties LABELS "${ARG_LABEL}" TIMEOUT 120)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

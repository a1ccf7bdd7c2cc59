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
    # GCC 12's inlined string copies report out-of-bounds accesses that cannot happen (a temporary
    # string added to text, fixed in GCC 13); those stay warnings there, shown but not fatal.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=array-bounds -Wno-error=stringop-overflow
        -Wno-error=restrict)
    endif()
    # The sanitizers' instrumentation makes GCC's flow analysis see uninitialised reads that the code
    # never makes (a loop counter over a table of rows); they stay warnings in that build.
    if(TAVRIN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
    endif()
  endif()
  if(TAVRIN_SANITIZE)
    # GCC's "undefined" leaves out the float-to-integer conversions out of the integer's range: they are
    # asked for by name.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Every check's record holds pointers: in a position-independent program each becomes a load-time
    # relocation, a third of each instrumented test program's size on disk (2 GB over the build).
    # Linked at a fixed address they cost nothing, and the checks are the same.
    target_link_options(${target} PUBLIC -no-pie)
    # The two runtimes are linked into each program, not into the shared libraries, which leave their
    # checks' calls for the program to answer (all it defines is exported for that). Linked as shared
    # libraries themselves, the two runtimes share one report file setting, the address sanitizer's, and
    # the undefined-behaviour reports ignore UBSAN_OPTIONS' log_path and go to the program's error output.
    set(program "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
    target_link_options(${target} PUBLIC $<${program}:-fsanitize=address> $<${program}:-fsanitize=undefined>
      $<${program}:-static-libasan> $<${program}:-static-libubsan> $<${program}:-rdynamic>)
    # The line tables in the programs compressed (the sanitizers' reports still name files and lines):
    # a tenth of each test program's size, for a little more link time.
    target_link_options(${target} PUBLIC -Wl,--compress-debug-sections=zlib)
  endif()
endfunction()

# The include folders a target in the current folder may use: the engine's src/ for everything, and
# game/ as well only for targets under game/, so nothing in src/ (or a tool, or a test of the engine)
# can include a header of the game. Which engine layer may include which is checked by
# tools/check-layers.sh against the layer list of docs/architecture.md.
function(tavrin_include_dirs target scope)
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^game(/|$)")
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/game)
  endif()
endfunction()

# The engine's and the game's libraries are static, but in the sanitizer build, where every check's
# record makes the instrumented code several times larger, they are shared: each test program would
# otherwise hold its own copy of all it links (tens of MB each, most of the build folder and of its
# link time), and with shared libraries it holds only its own test code.
if(TAVRIN_SANITIZE)
  set(TAVRIN_LIBRARY_KIND SHARED)
else()
  set(TAVRIN_LIBRARY_KIND STATIC)
endif()

# tavrin_library(name SOURCES ... [LIBS ...]): a library (static but in the sanitizer build) whose
# headers are included by path from its root ("core/NString.h" for src/, "app/Foo.h" for game/).
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, not built")
    return()
  endif()
  add_library(${name} ${TAVRIN_LIBRARY_KIND} ${ARG_SOURCES})
  tavrin_include_dirs(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tavrin_target_options(${name})
endfunction()

# tavrin_tier_sources(tier SOURCES ... [LIBS ...]): a folder of game/ adds its own sources (named from
# the folder) and the libraries they need to its tier's library (the "Game layers" of
# docs/architecture.md), which tavrin_game_tier makes once every folder of the tier has added its own.
function(tavrin_tier_sources tier)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(source ${ARG_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TAVRIN_TIER_${tier}_SOURCES ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TAVRIN_TIER_${tier}_LIBS ${ARG_LIBS})
endfunction()

# tavrin_game_tier(tier name): the static library name of the sources the tier's folders added, with
# src/ and game/ as include folders and every library the folders asked for.
function(tavrin_game_tier tier name)
  get_property(sources GLOBAL PROPERTY TAVRIN_TIER_${tier}_SOURCES)
  get_property(libs GLOBAL PROPERTY TAVRIN_TIER_${tier}_LIBS)
  if(libs)
    list(REMOVE_DUPLICATES libs)
  endif()
  add_library(${name} ${TAVRIN_LIBRARY_KIND} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(${name} PUBLIC ${libs})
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
  # In the sanitizer build the test code keeps AddressSanitizer but not UndefinedBehaviorSanitizer's
  # checks, which double a test source's compile time (GoogleTest's assertions expand to a great deal of
  # checked arithmetic and casts); the libraries under test keep both, and the test programs link both
  # runtimes. Every target that shares the compiled header is compiled so, as the header must match.
  if(TAVRIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined,float-cast-overflow)
  endif()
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

# tavrin_batches(target out_var sources...): a test program's sources compiled in batches of up to
# eight, each batch one compile of a generated file that includes them in turn, so the engine's and the
# game's headers, where most of a test source's compile time goes, are read once a batch instead of
# once a source; the cases and what they test are the same. Two sources that declare the same name at
# the start of a line (a helper, a constant, a fixture: each source's own, in an unnamed namespace) go
# into different batches, as they would clash, or one's calls pick the other's overload of a helper.
# The generated file names each source from the checkout's root, found through an include folder, so
# its text, and a compiler cache's key, does not depend on where the checkout lies. A source with
# SKIP_UNITY_BUILD_INCLUSION set, one that defines a macro (it would reach the sources after it), or
# one alone in its batch, is compiled on its own. Sets out_var to the batches and the sources apart.
set(TAVRIN_TEST_BATCH_SIZE 8)
function(tavrin_batches target out_var)
  set(batched)
  set(apart)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${path})
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT path MATCHES "\\.cpp$" OR from_root MATCHES "^\\.\\." OR skip)
      list(APPEND apart ${source})
    else()
      list(APPEND batched ${from_root})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  # Each source goes into the first batch with room that holds none of its names.
  set(batch_count 0)
  foreach(source ${batched})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${source} lines REGEX "^([A-Za-z_]|[ \t]*#[ \t]*define)")
    if(lines MATCHES "#[ \t]*define")
      list(APPEND apart ${PROJECT_SOURCE_DIR}/${source})
      continue()
    endif()
    set(names)
    foreach(line IN LISTS lines)
      set(name)
      if(line MATCHES "^(namespace|template)[ <]")
      elseif(line MATCHES "^(class|struct|union|enum class|enum) +([A-Za-z_][A-Za-z0-9_]*)")
        set(name ${CMAKE_MATCH_2})
      elseif(line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
        set(name ${CMAKE_MATCH_1})
      elseif(line MATCHES "^[A-Za-z_][^(=;{[]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *[(=;{[]")
        set(name ${CMAKE_MATCH_1})
      endif()
      if(NOT name STREQUAL "")
        list(APPEND names ${name})
      endif()
    endforeach()
    set(chosen ${batch_count})
    foreach(index RANGE ${batch_count})
      if(index EQUAL batch_count)
        break()
      endif()
      list(LENGTH batch${index}_sources size)
      set(clash FALSE)
      foreach(name IN LISTS names)
        if(name IN_LIST batch${index}_names)
          set(clash TRUE)
          break()
        endif()
      endforeach()
      if(size LESS TAVRIN_TEST_BATCH_SIZE AND NOT clash)
        set(chosen ${index})
        break()
      endif()
    endforeach()
    if(chosen EQUAL batch_count)
      math(EXPR batch_count "${batch_count} + 1")
    endif()
    list(APPEND batch${chosen}_sources ${source})
    list(APPEND batch${chosen}_names ${names})
  endforeach()
  set(batches)
  if(batch_count EQUAL 0)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${batch_count} - 1")
  foreach(index RANGE ${last})
    list(LENGTH batch${index}_sources size)
    if(size EQUAL 1)
      # Alone in its batch: compiled as it is.
      list(APPEND apart ${PROJECT_SOURCE_DIR}/${batch${index}_sources})
      continue()
    endif()
    set(content "// Generated by tavrin_batches (cmake/TavrinTargets.cmake): one compile of these sources.\n")
    foreach(source IN LISTS batch${index}_sources)
      string(APPEND content "#include \"${source}\"\n")
    endforeach()
    # Written only when its text changes, so a configure alone rebuilds nothing.
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
    list(APPEND batches ${batch})
  endforeach()
  if(NOT batches)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  # The checkout's root for quoted includes only (the batches' own), and GCC's warning on a fixture in
  # an unnamed namespace used outside it left out: it is meant for a header included by many sources,
  # and each source here is included by one batch only.
  set(options -iquote ${PROJECT_SOURCE_DIR})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND options -Wno-subobject-linkage)
  endif()
  set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS "${options}")
  set(${out_var} ${batches} ${apart} PARENT_SCOPE)
endfunction()

# tavrin_test(name LABEL label... SOURCES ... [LIBS ...] [ENVIRONMENT ...] [RESOURCE_LOCK lock]
# [SWEEPS case...]): one GoogleTest executable, its cases discovered when CTest runs (so cross builds
# discover them through the emulator). Every case carries each label given (the game's tests add their
# area's). SWEEPS names the executable's heavy sweeps ("Suite.Case": thousands of seeds or layouts),
# which carry the label "sweep" as well: tools/test.sh leaves them out of the emulated 32-bit run,
# where they take minutes, while the seed-named goldens there show that the builds agree.
function(tavrin_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "LABEL;SOURCES;LIBS;ENVIRONMENT;SWEEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${name}: no sources yet, not built")
    return()
  endif()
  tavrin_batches(${name} sources ${ARG_SOURCES})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tavrin_testsupport GTest::gtest)
  tavrin_target_options(${name})
  tavrin_test_header(${name} REUSE)
  # The cases of a source with labels of its own (tavrin_test_labels) are found by the suites its TEST
  # lines name ("Suite.Case", "Prefix/Suite.Case/Param", "Suite/0.Case"); the other cases get LABEL.
  set(source_rules "")
  foreach(source ${ARG_SOURCES})
    get_source_file_property(source_labels ${source} TAVRIN_TEST_LABELS)
    if(NOT source_labels)
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    file(STRINGS ${path} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*[A-Za-z_]")
    set(suites)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND suites ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT suites)
      message(FATAL_ERROR "tavrin_test(${name}): ${source} has labels of its own but no TEST line")
    endif()
    list(REMOVE_DUPLICATES suites)
    list(JOIN suites "|" alternatives)
    if(source_rules STREQUAL "")
      set(branch "if")
    else()
      set(branch "elseif")
    endif()
    string(APPEND source_rules "    ${branch}(test MATCHES \"^([^/.]+/)?(${alternatives})(/[^.]*)?[.]\")\n"
      "      set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${source_labels}\")\n")
  endforeach()
  # Only properties with a value: the discovered cases get them as one flat list, where an empty
  # value vanishes and every later name would be read as the value before it.
  list(GET ARG_LABEL 0 first_label)
  # Two minutes a case; the sanitizers make the heaviest cases (a thousand generated layouts, say)
  # three to five times slower, and on a loaded machine slower still, so they get four times as long.
  # Under the 32-bit build's emulator a case runs ten to fifteen times slower than natively (the
  # sweeps, which would take minutes there, are left out of that run), so it gets five times as long.
  if(TAVRIN_SANITIZE)
    set(case_timeout 480)
  elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    set(case_timeout 600)
  else()
    set(case_timeout 120)
  endif()
  # CTest adds a case's labels and environment to those it has, never replaces them: what the file
  # below sets is left out here.
  list(LENGTH ARG_LABEL label_count)
  list(LENGTH ARG_ENVIRONMENT environment_count)
  set(properties TIMEOUT ${case_timeout})
  if(source_rules STREQUAL "")
    list(APPEND properties LABELS "${first_label}")
  endif()
  if(environment_count EQUAL 1)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  # A test that presses keys in a window of its own (the input test support's focused window) needs
  # the keyboard focus to itself, and on a server without a window manager every window shown takes
  # it: a window of any other test on the shared display, mapped between a key's release and the next
  # press, reads as a focus change there. Each case of such a program runs on an X server of its own
  # (tools/own-display.sh, CTest's executor for the program), so these tests run side by side and no
  # other test's window reaches them.
  if("tavrin_input_testsupport" IN_LIST ARG_LIBS AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR "bash;${PROJECT_SOURCE_DIR}/tools/own-display.sh;1280x720x24")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
  # The discovered cases' properties are passed on as one flat list, which cannot hold a list value:
  # a second label, the sources' own labels, a second variable of the environment and the sweeps'
  # label go in through a file CTest reads after the discovered cases.
  if(label_count GREATER 1 OR ARG_SWEEPS OR NOT source_rules STREQUAL "" OR environment_count GREATER 1)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    set(script "if(DEFINED ${name}_TESTS)\n")
    if(environment_count GREATER 1)
      string(APPEND script "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${ARG_ENVIRONMENT}\")\n")
    endif()
    if(NOT source_rules STREQUAL "")
      string(APPEND script "  foreach(test IN LISTS ${name}_TESTS)\n" "${source_rules}" "    else()\n"
        "      set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABEL}\")\n" "    endif()\n"
        "  endforeach()\n")
    elseif(label_count GREATER 1)
      string(APPEND script "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABEL}\")\n")
    endif()
    # A case named here that the executable does not hold is left alone (CTest would refuse the file).
    foreach(sweep IN LISTS ARG_SWEEPS)
      string(APPEND script "  list(FIND ${name}_TESTS \"${sweep}\" index)\n"
        "  if(NOT index EQUAL -1)\n"
        "    set_tests_properties(\"${sweep}\" PROPERTIES LABELS sweep)\n"
        "  endif()\n")
    endforeach()
    string(APPEND script "endif()\n")
    file(WRITE ${labels_file} "${script}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
endfunction()

# tavrin_key_check(name LABEL label... TIMEOUT seconds COMMAND command... [ENVIRONMENT var=value...]
# [RUN_SERIAL] [SANITIZED] [SCREEN WIDTHxHEIGHTxDEPTH]): a check that drives the program as shipped by keys sent
# through the X server (xdotool), a script under game/app/tests/scripts or tests/ with its command line.
# Each check runs on a virtual X server of its own (tools/own-display.sh; 1280x720x24 unless SCREEN
# says), so its window has that server's keyboard focus to itself and several checks run at once; a
# lock file the command names (the scripts hold the lock file they are given around their keys)
# becomes one of the check's own, as nothing else types on its server. A check counts as two of CTest's parallel jobs
# (the program and its software renderer keep about two cores busy), and carries the label "keycheck"
# beside its own: tools/test.sh runs every key check in the native build, and in the sanitizer build
# those marked SANITIZED, which also carry the label "sanitized" (a selection that plays what a player
# plays in one process: the attract demos, a death and its restart, the first region, a whole run).
# In the sanitizer build a check runs under tools/sanitizer-reports.sh, so any report of any process it
# starts fails it, and stays in Testing/sanitizer-reports/<name> of the build folder.
# A check that presses no key is an add_test of its own.
function(tavrin_key_check name)
  cmake_parse_arguments(ARG "RUN_SERIAL;SANITIZED" "TIMEOUT;SCREEN" "LABEL;COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL OR NOT ARG_TIMEOUT OR NOT ARG_COMMAND)
    message(FATAL_ERROR "tavrin_key_check(${name}): LABEL, TIMEOUT and COMMAND are needed")
  endif()
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1280x720x24)
  endif()
  set(command)
  foreach(argument IN LISTS ARG_COMMAND)
    if(argument MATCHES "\\.lock$")
      set(argument ${PROJECT_BINARY_DIR}/keychecks/${name}.lock)
    endif()
    list(APPEND command "${argument}")
  endforeach()
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/keychecks)
  if(TAVRIN_SANITIZE)
    list(PREPEND command bash ${PROJECT_SOURCE_DIR}/tools/sanitizer-reports.sh
      ${PROJECT_BINARY_DIR}/Testing/sanitizer-reports/${name})
  endif()
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tools/own-display.sh ${ARG_SCREEN} ${command})
  set(labels ${ARG_LABEL} keycheck)
  if(ARG_SANITIZED)
    list(APPEND labels sanitized)
  endif()
  set_property(TEST ${name} PROPERTY LABELS ${labels})
  set_property(TEST ${name} PROPERTY TIMEOUT ${ARG_TIMEOUT})
  set_property(TEST ${name} PROPERTY PROCESSORS 2)
  if(ARG_ENVIRONMENT)
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
  endif()
  if(ARG_RUN_SERIAL)
    set_property(TEST ${name} PROPERTY RUN_SERIAL TRUE)
  endif()
endfunction()

# tavrin_test_support(name SOURCES ... LIBS ...): one area's test helpers (a GL window, an input
# window, an entity log) as a small library, compiled once and linked by every test (or benchmark)
# of any area that uses them; its folder is on its users' include path. A library that links the
# test support library starts its sources from the tests' compiled GoogleTest header.
# tavrin_test_labels(LABEL label... SOURCES source...): the cases of these test sources carry these
# labels instead of their program's (tavrin_test's LABEL), so one program holds sources of several
# label sets. Called before the tavrin_test that lists the sources, in the same folder.
function(tavrin_test_labels)
  cmake_parse_arguments(ARG "" "" "LABEL;SOURCES" ${ARGN})
  set_source_files_properties(${ARG_SOURCES} PROPERTIES TAVRIN_TEST_LABELS "${ARG_LABEL}")
endfunction()
function(tavrin_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tavrin_include_dirs(${name} PUBLIC)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tavrin_target_options(${name})
  if("tavrin_testsupport" IN_LIST ARG_LIBS)
    tavrin_test_header(${name} REUSE)
  endif()
endfunction()

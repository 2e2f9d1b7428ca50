# Unity builds (BELVIX_UNITY, on by default) compile the sources of every target below in
# batches: one compiler run includes several .cpp files one after the other. To stay unity-safe,
# a source
# - gives what its anonymous namespace holds (helpers, constants, a page's `namespace xStyle`
#   of sizes and colours) and its file-scope statics names no other source of its target uses:
#   file-specific (`loginStyle`, `kScrollTouchSlop`, `g_debugMutex`) or a static member. The
#   batches are cut anew as files come and go, so two such names clash sooner or later even
#   where they do not today;
# - puts no `using namespace` at file scope (a test's `using namespace kit;` reaches the files
#   after it) and leaves no macro of its own defined at its end;
# - includes what it uses: -DBELVIX_UNITY=OFF builds each source on its own, the way to check.

# Precompiled headers: the Qt and standard headers nearly every source parses (cmake/pch/)
# compiled once per target. With unity builds they no longer pay: a batch parses its headers
# once anyway, and making and loading a header of ~160 MB per target cost more than it saved.
option(BELVIX_PCH "Precompile the common Qt and standard headers" OFF)

# belvix_precompile(TARGET [TEST]): gives TARGET the common precompiled headers (with the test
# frameworks for TEST).
function(belvix_precompile target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(NOT BELVIX_PCH)
    return()
  endif()
  if(ARG_TEST)
    target_precompile_headers(${target} PRIVATE ${BELVIX_ROOT}/cmake/pch/Tests.h)
  else()
    target_precompile_headers(${target} PRIVATE ${BELVIX_ROOT}/cmake/pch/Common.h)
  endif()
endfunction()

# belvix_library(NAME DIR [DEPS ...]): one static library made of every source under DIR.
# Sources are globbed so that folders grow without touching shared build files.
function(belvix_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.c)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${BELVIX_ROOT}/src)
  target_link_libraries(${name} PUBLIC belvix_options ${ARG_DEPS})
  belvix_precompile(${name})
  set_property(GLOBAL APPEND PROPERTY BELVIX_LIBRARIES ${name})
endfunction()

# belvix_test(NAME DIR [DEPS ...] [WHOLE_STACKS filter]): one GoogleTest executable of every
# test source under DIR, each test registered with CTest so that its summary counts them. A test
# of a library above kit runs with the app's integration installed (names, data folder, texts),
# as the app does; kit's own tests (and the sandbox's) with kit's neutral one. Under the address
# sanitizer the tests that WHOLE_STACKS names (a GoogleTest filter) record whole stacks for the
# leak check: a library's leak that only a frame deep inside the library can name (the system's
# Qt keeps no frame pointers) is then matched by its suppression. Slow, so for those tests only.
# The tests that SLOW names (a GoogleTest filter) run other programs whose time grows with the
# machine's load (packaging), and get three times the usual limit.
function(belvix_test name dir)
  cmake_parse_arguments(ARG "" "WHOLE_STACKS;SLOW" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_executable(${name} ${_srcs})
  set_property(GLOBAL APPEND PROPERTY BELVIX_TEST_PROGRAMS ${name})
  set(_main belvix_test_main)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^belvix_" AND NOT dep MATCHES "^belvix_kit")
      set(_main belvix_app_test_main)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${_main} ${ARG_DEPS})
  belvix_precompile(${name} TEST)
  set(_env "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;TZ=UTC;LC_ALL=C.UTF-8")
  # Under a sanitizer: the suppressions of reports inside system libraries, listed one by one
  # with why (a report of ours fails its test).
  list(APPEND _env ${BELVIX_SANITIZER_TEST_ENV})
  math(EXPR _discovery "60 * ${BELVIX_TEST_TIMEOUT_FACTOR}")
  math(EXPR _timeout "120 * ${BELVIX_TEST_TIMEOUT_FACTOR}")
  # What the tests add to ASAN_OPTIONS (scripts/test sets the rest).
  set(_asan)
  if(sanitize AND "Qt6::WebEngineWidgets" IN_LIST ARG_DEPS)
    # The web engine's own code frees objects with a size other than the one they were made
    # with (new-delete-type-mismatch, wholly inside libQt6WebEngineCore). The address
    # sanitizer cannot suppress that report by library, so the check is off in the programs
    # that load the engine, and only there; every other check stays on in them.
    # Their leak check unwinds whole stacks: Qt is built without frame pointers, so with the
    # fast unwinder a block that Qt's core makes (for the engine's threads as for ours) shows
    # two frames only, names no library of the suppressions and fails a run now and then.
    # Whole, the stack says whose it is: the engine's is matched by its library, and one of
    # ours fails with where it was made.
    set(_asan new_delete_type_mismatch=0 fast_unwind_on_malloc=0)
  endif()
  set(_more)
  if(_asan)
    list(JOIN _asan ":" _asan_joined)
    set(_more ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=path_list_append:${_asan_joined}")
  endif()
  # Each test is discovered once: the special groups are left out of the ones after them.
  set(_excluded)
  if(ARG_SLOW)
    math(EXPR _slow_timeout "3 * ${_timeout}")
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT ${_discovery}
      TEST_FILTER "${ARG_SLOW}"
      PROPERTIES ENVIRONMENT "${_env}"
                 TIMEOUT ${_slow_timeout}
                 ${_more})
    list(APPEND _excluded ${ARG_SLOW})
  endif()
  if(sanitize AND ARG_WHOLE_STACKS)
    set(_whole ${_asan} fast_unwind_on_malloc=0)
    list(JOIN _whole ":" _whole)
    set(_whole_filter "${ARG_WHOLE_STACKS}")
    if(_excluded)
      list(JOIN _excluded ":" _skip)
      string(APPEND _whole_filter "-${_skip}")
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT ${_discovery}
      TEST_FILTER "${_whole_filter}"
      PROPERTIES ENVIRONMENT "${_env}"
                 TIMEOUT ${_timeout}
                 ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=path_list_append:${_whole}")
    list(APPEND _excluded ${ARG_WHOLE_STACKS})
  endif()
  set(_filter)
  if(_excluded)
    list(JOIN _excluded ":" _skip)
    set(_filter TEST_FILTER "-${_skip}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${_discovery}
    ${_filter}
    PROPERTIES ENVIRONMENT "${_env}"
               TIMEOUT ${_timeout}
               ${_more})
endfunction()

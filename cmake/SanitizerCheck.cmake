# The sanitizer builds (-Dsanitize=ON, -DBELVIX_TSAN=ON) take the better part of an hour each,
# too long for every CI run, yet a source that branches on a sanitizer can stop them without
# the normal build noticing (a helper used under one condition only, a warning that only the
# sanitizer's code paths raise). So the normal build compiles every such source once more with
# each sanitizer's flags, as an object library that nothing links: a few seconds of compiling,
# and a sanitizer build that no longer compiles fails the normal one.
#
# A source branches on a sanitizer when it includes kit/core/Sanitizers.h, uses its macros or
# names the compilers' own (__SANITIZE_ADDRESS__, __SANITIZE_THREAD__, __has_feature(…)). Each
# is compiled as the target it belongs to compiles it (its include folders, definitions and
# options), with warnings as errors as everywhere, and -Wundef: a source that tests
# KIT_ADDRESS_SANITIZER without including its header would otherwise read it as 0 in silence.

include(ProjectSources)

set(_belvix_sanitizer_marks
    "kit/core/Sanitizers\\.h|KIT_(ADDRESS|THREAD)_SANITIZER|__SANITIZE_(ADDRESS|THREAD)__|__has_feature\\((address|thread)_sanitizer\\)")

# Every target defined in `dir` and below it.
function(_belvix_targets_under dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    _belvix_targets_under(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The sources of `target` that branch on a sanitizer, as absolute paths.
function(_belvix_sanitizer_sources target out)
  belvix_project_sources(${target} _srcs)
  set(_found)
  foreach(_path ${_srcs})
    if(NOT EXISTS ${_path})
      continue()
    endif()
    file(STRINGS ${_path} _hit REGEX "${_belvix_sanitizer_marks}" LIMIT_COUNT 1)
    if(_hit)
      list(APPEND _found ${_path})
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# Adds, for every target of the project with such sources, the object libraries
# TARGET.asan-check (address and undefined-behaviour sanitizers) and TARGET.tsan-check.
function(belvix_sanitizer_compile_check)
  if(sanitize OR BELVIX_TSAN OR BELVIX_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return() # a sanitized build checks itself
  endif()
  _belvix_targets_under(${BELVIX_ROOT} _targets)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR _target MATCHES "-check$")
      continue()
    endif()
    _belvix_sanitizer_sources(${_target} _srcs)
    if(NOT _srcs)
      continue()
    endif()
    foreach(_kind asan tsan)
      set(_check ${_target}.${_kind}-check)
      add_library(${_check} OBJECT ${_srcs})
      set_target_properties(${_check} PROPERTIES UNITY_BUILD OFF)
      # The target's own settings with those its libraries give it (the libraries' imported
      # targets are seen from the target's folder only, so they are not named here).
      target_include_directories(${_check} PRIVATE $<TARGET_PROPERTY:${_target},INCLUDE_DIRECTORIES>)
      target_compile_definitions(${_check} PRIVATE $<TARGET_PROPERTY:${_target},COMPILE_DEFINITIONS>)
      target_compile_options(${_check} PRIVATE $<TARGET_PROPERTY:${_target},COMPILE_OPTIONS>)
      target_compile_options(${_check} PRIVATE -Wundef)
      if(_kind STREQUAL "asan")
        target_compile_options(${_check} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all)
      else()
        target_compile_options(${_check} PRIVATE -fsanitize=thread)
      endif()
    endforeach()
  endforeach()
endfunction()

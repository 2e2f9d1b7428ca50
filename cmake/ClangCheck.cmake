# The fuzz programs (scripts/fuzz, tests/fuzz/) are built with clang, which rejects some C++ that
# GCC takes (a nested class's default member initializers used before the enclosing class ends,
# for one), and nothing else in CI builds with clang: one such source stopped every fuzz program
# unnoticed. So the normal build also has clang parse every source the fuzz programs are made of
# (theirs and those of the libraries they link), in the batches the unity build compiles them
# in, with the fuzz build's sanitizers: -fsyntax-only, no code made, warnings left to the GCC
# build. Each batch is parsed again only when it or a header it includes changes.
#
# Where no clang is installed the check is left out with a warning (scripts/setup installs it,
# so CI has it); -DBELVIX_CLANG_CHECK=OFF leaves it out on purpose.

option(BELVIX_CLANG_CHECK "Parse the fuzz programs' sources with clang in the normal build" ON)

# The project's targets that `target` links, directly or through others, into `out`.
function(_belvix_linked_targets target out)
  set(_seen ${${out}})
  get_target_property(_libs ${target} LINK_LIBRARIES)
  foreach(_lib ${_libs})
    if(TARGET ${_lib} AND NOT _lib IN_LIST _seen)
      get_target_property(_imported ${_lib} IMPORTED)
      get_target_property(_type ${_lib} TYPE)
      if(NOT _imported AND NOT _type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND _seen ${_lib})
        _belvix_linked_targets(${_lib} _seen)
      endif()
    endif()
  endforeach()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(belvix_clang_compile_check)
  if(NOT BELVIX_CLANG_CHECK OR BELVIX_FUZZ OR sanitize OR BELVIX_TSAN OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return() # off, or a build with clang or with the sanitizers, which the fuzz build is not
  endif()
  get_property(_fuzz GLOBAL PROPERTY BELVIX_FUZZ_TARGETS)
  if(NOT _fuzz)
    return()
  endif()
  find_program(BELVIX_CLANGXX NAMES clang++ clang++-14)
  if(NOT BELVIX_CLANGXX)
    message(WARNING "clang++ not found: the build does not check that the fuzz programs compile (scripts/setup installs it)")
    return()
  endif()

  set(_targets)
  foreach(_program ${_fuzz})
    list(APPEND _targets ${_program})
    _belvix_linked_targets(${_program} _targets)
  endforeach()
  list(REMOVE_DUPLICATES _targets)
  # Only the normal build's stand-in for libFuzzer's main.
  list(REMOVE_ITEM _targets belvix_fuzz_replay)

  set(_dir ${CMAKE_BINARY_DIR}/clang-check)
  set(_stamps)
  foreach(_target ${_targets})
    get_target_property(_srcs ${_target} SOURCES)
    get_target_property(_srcdir ${_target} SOURCE_DIR)
    set(_cpp)
    foreach(_src ${_srcs})
      if(_src MATCHES "\\.(cc|cpp|cxx)$" AND NOT _src MATCHES "\\$<")
        get_filename_component(_path ${_src} ABSOLUTE BASE_DIR ${_srcdir})
        if(_path MATCHES "^${BELVIX_ROOT}/" AND NOT _path MATCHES "/tests/fuzz/ReplayMain\\.cpp$")
          list(APPEND _cpp ${_path})
        endif()
      endif()
    endforeach()
    # As the target compiles them (the libraries it links give it Qt's folders and definitions).
    set(_defs "$<TARGET_PROPERTY:${_target},COMPILE_DEFINITIONS>")
    set(_incs "$<TARGET_PROPERTY:${_target},INCLUDE_DIRECTORIES>")
    # The unity build's batches: its order, its size.
    set(_batch_size ${BELVIX_UNITY_BATCH})
    if(NOT BELVIX_UNITY)
      set(_batch_size 1)
    endif()
    list(LENGTH _cpp _count)
    set(_index 0)
    set(_start 0)
    while(_start LESS _count)
      list(SUBLIST _cpp ${_start} ${_batch_size} _batch)
      set(_file ${_dir}/${_target}/batch_${_index}.cpp)
      set(_text "// Parsed by clang only (cmake/ClangCheck.cmake).\n")
      foreach(_src ${_batch})
        string(APPEND _text "#include \"${_src}\"\n")
      endforeach()
      file(CONFIGURE OUTPUT ${_file} CONTENT "${_text}" @ONLY)
      set(_stamp ${_file}.checked)
      add_custom_command(
        OUTPUT ${_stamp}
        COMMAND ${BELVIX_CLANGXX} -fsyntax-only -std=c++20 -fPIC -w -fsanitize=address,undefined
                "$<$<BOOL:${_defs}>:-D$<JOIN:${_defs},;-D>>" "$<$<BOOL:${_incs}>:-I$<JOIN:${_incs},;-I>>"
                -MD -MF ${_file}.d -MT ${_stamp} ${_file}
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        DEPENDS ${_file} ${_batch}
        DEPFILE ${_file}.d
        COMMENT "Parsing ${_target}'s batch ${_index} with clang"
        COMMAND_EXPAND_LISTS VERBATIM)
      list(APPEND _stamps ${_stamp})
      math(EXPR _index "${_index} + 1")
      math(EXPR _start "${_start} + ${_batch_size}")
    endwhile()
  endforeach()
  add_custom_target(belvix_clang_check ALL DEPENDS ${_stamps})
endfunction()

# The fuzz programs (scripts/fuzz, tests/fuzz/) are built with clang, which rejects some C++ that
# GCC takes (a nested class's default member initializers used before the enclosing class ends,
# for one), and nothing else in CI builds with clang: one such source stopped every fuzz program
# unnoticed. So the normal build also has clang parse every source the fuzz programs are made of
# (theirs and those of the libraries they link) with the fuzz build's sanitizers: -fsyntax-only,
# no code made, warnings left to the GCC build.
#
# Where no clang is installed the check is left out with a warning (scripts/setup installs it,
# so CI has it); -DBELVIX_CLANG_CHECK=OFF leaves it out on purpose.

include(ProjectSources)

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

# The project's C++ sources of `target` into `out` (not the normal build's fuzz driver).
function(_belvix_clang_sources target out)
  belvix_project_sources(${target} _srcs)
  set(_cpp)
  foreach(_path ${_srcs})
    if(_path MATCHES "\\.(cc|cpp|cxx)$" AND NOT _path MATCHES "/tests/fuzz/ReplayMain\\.cpp$")
      list(APPEND _cpp ${_path})
    endif()
  endforeach()
  set(${out} ${_cpp} PARENT_SCOPE)
endfunction()

# A clang run, named `name`, that parses `text` (which includes `sources`) with the definitions
# and include folders `defs` and `incs` (generator expressions of lists); its stamp is added to
# the list `stamps`. It runs again only when one of the sources or a header they include changes.
function(_belvix_clang_parse name text sources defs incs stamps)
  if(NOT sources)
    return()
  endif()
  set(_file ${CMAKE_BINARY_DIR}/clang-check/${name}.cpp)
  file(CONFIGURE OUTPUT ${_file} CONTENT "// Parsed by clang only (cmake/ClangCheck.cmake).\n${text}" @ONLY)
  set(_stamp ${_file}.checked)
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND ${BELVIX_CLANGXX} -fsyntax-only -std=c++20 -fPIC -w -fsanitize=address,undefined
            "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>" "$<$<BOOL:${incs}>:-I$<JOIN:${incs},;-I>>"
            -MD -MF ${_file}.d -MT ${_stamp} ${_file}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_file} ${sources}
    DEPFILE ${_file}.d
    COMMENT "Parsing ${name}'s sources with clang"
    COMMAND_EXPAND_LISTS VERBATIM)
  set(${stamps} ${${stamps}} ${_stamp} PARENT_SCOPE)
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

  set(_libraries)
  foreach(_program ${_fuzz})
    _belvix_linked_targets(${_program} _libraries)
  endforeach()
  list(REMOVE_DUPLICATES _libraries)
  # Only the normal build's stand-in for libFuzzer's main.
  list(REMOVE_ITEM _libraries belvix_fuzz_replay)

  # One clang run per library and one for all the fuzz programs' own sources: clang's time goes
  # mostly to the Qt headers, which each run parses once (in the unity build's batches of
  # BELVIX_UNITY_BATCH the check cost several times as much). A library's sources are
  # unity-safe across the whole library (cmake/BelvixLibrary.cmake), so a clash of names here
  # breaks that rule too; the fuzz programs' sources keep their names apart the same way, and
  # each one's entry point is renamed for the run.
  set(_stamps)
  foreach(_library ${_libraries})
    _belvix_clang_sources(${_library} _cpp)
    set(_text)
    foreach(_src ${_cpp})
      string(APPEND _text "#include \"${_src}\"\n")
    endforeach()
    _belvix_clang_parse(${_library} "${_text}" "${_cpp}"
                        "$<TARGET_PROPERTY:${_library},COMPILE_DEFINITIONS>"
                        "$<TARGET_PROPERTY:${_library},INCLUDE_DIRECTORIES>" _stamps)
  endforeach()
  set(_text)
  set(_sources)
  set(_defs)
  set(_incs)
  foreach(_program ${_fuzz})
    _belvix_clang_sources(${_program} _cpp)
    foreach(_src ${_cpp})
      string(APPEND _text "#define LLVMFuzzerTestOneInput LLVMFuzzerTestOneInput_${_program}\n"
                          "#include \"${_src}\"\n#undef LLVMFuzzerTestOneInput\n")
    endforeach()
    list(APPEND _sources ${_cpp})
    # As each program compiles them (the libraries it links give it Qt's folders and
    # definitions): duplicates do no harm.
    list(APPEND _defs "$<TARGET_PROPERTY:${_program},COMPILE_DEFINITIONS>")
    list(APPEND _incs "$<TARGET_PROPERTY:${_program},INCLUDE_DIRECTORIES>")
  endforeach()
  list(JOIN _defs "$<SEMICOLON>" _defs)
  list(JOIN _incs "$<SEMICOLON>" _incs)
  _belvix_clang_parse(fuzz_programs "${_text}" "${_sources}" "$<REMOVE_DUPLICATES:$<FILTER:${_defs},EXCLUDE,^$>>"
                      "$<REMOVE_DUPLICATES:$<FILTER:${_incs},EXCLUDE,^$>>" _stamps)
  add_custom_target(belvix_clang_check ALL DEPENDS ${_stamps})
endfunction()

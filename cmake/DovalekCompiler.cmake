# Warnings for our own code only; third-party headers come in as SYSTEM includes.
add_library(dovalek_warnings INTERFACE)
target_compile_options(dovalek_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local)
# Text crosses between bytes and QString only where the code names the encoding,
# and a connect never narrows an argument silently. Test programs (property
# DOVALEK_LITERAL_TEXT) may still turn a literal into a QString: their fixtures
# spell hundreds of rows, column names and expected texts that way.
target_compile_definitions(dovalek_warnings INTERFACE QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:DOVALEK_LITERAL_TEXT>>>:QT_NO_CAST_FROM_ASCII>)
# Off by default: a newer compiler's new warning must not break a user's build.
# The test command turns it on.
option(DOVALEK_WERROR "Treat compiler warnings in our own code as errors" OFF)
if(DOVALEK_WERROR)
  target_compile_options(dovalek_warnings INTERFACE -Werror)
endif()

# LLVM's linker (Debian package lld) links the many test executables against
# the static core several times faster than the default BFD linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld DOVALEK_HAVE_LLD)
if(DOVALEK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(DOVALEK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The libraries compile in batches of sources (unity build): each batch parses
# the Qt, standard and JSON headers once instead of once per file. A batch holds
# files of one folder only, so a file added in one area never changes another
# area's batches. A batch is one translation unit: file-local helpers need
# file-specific names (docs/architecture.md, build notes).
option(DOVALEK_UNITY_BUILD "Compile the libraries in batches of sources" ON)
set(DOVALEK_UNITY_BATCH_SIZE 8 CACHE STRING "Most sources of one folder in one batch (0: the whole folder)")
function(dovalek_unity_build target)
  if(NOT DOVALEK_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(folders)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(folder ${src} DIRECTORY)
    file(RELATIVE_PATH folder ${target_dir} ${folder})
    if(folder STREQUAL "")
      set(folder top)
    endif()
    string(MAKE_C_IDENTIFIER "${folder}_" key)
    if(NOT DEFINED files_in_${key})
      set(files_in_${key} 0)
    endif()
    set(batch 0)
    if(DOVALEK_UNITY_BATCH_SIZE GREATER 0)
      math(EXPR batch "${files_in_${key}} / ${DOVALEK_UNITY_BATCH_SIZE}")
    endif()
    math(EXPR files_in_${key} "${files_in_${key}} + 1")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${key}${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Collects the sources of one folder of app/. New files are picked up when CMake
# re-runs, so adding a record or a page never means editing a shared list.
function(dovalek_collect_sources out_var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND result ${found})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Coverage instrumentation for every library the fuzz targets link.
if(DOVALEK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own code only; third-party headers come in as SYSTEM includes.
add_library(dovalek_warnings INTERFACE)
target_compile_options(dovalek_warnings INTERFACE -Wall -Wextra -Wpedantic)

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

# Compiler settings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

add_library(lantern_warnings INTERFACE)
target_compile_options(lantern_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# The engine's libraries and the player: no warning passes. Not under the sanitizers, whose
# instrumentation changes what the compiler reports, nor with other compilers than GCC.
add_library(lantern_engine_warnings INTERFACE)
target_link_libraries(lantern_engine_warnings INTERFACE lantern_warnings)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT LANTERN_SANITIZE)
  target_compile_options(lantern_engine_warnings INTERFACE -Werror)
endif()

if(LANTERN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the large test binaries in a fraction of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld LANTERN_HAVE_LLD)
if(LANTERN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(LANTERN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${LANTERN_GENERATED_DIR})

# lantern_group(<name> DIRS <dir>... [FLAT_DIRS <dir>...] [EXCLUDE <regex>...])
# One static library per subsystem group. DIRS are searched recursively, FLAT_DIRS only at
# their top; directories that do not exist yet add nothing. Every group links every other
# (see lantern_all), so groups may call each other freely.
set_property(GLOBAL PROPERTY LANTERN_GROUPS "")
function(lantern_group name)
  cmake_parse_arguments(G "" "" "DIRS;FLAT_DIRS;EXCLUDE;SOURCES" ${ARGN})
  set(srcs ${G_SOURCES})
  foreach(d ${G_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(d ${G_FLAT_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(rx ${G_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${rx}")
  endforeach()
  if(NOT srcs)
    set(stub ${LANTERN_GENERATED_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// group without sources yet\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC lantern_deps PRIVATE lantern_engine_warnings)
  set_property(GLOBAL APPEND PROPERTY LANTERN_GROUPS ${name})
endfunction()

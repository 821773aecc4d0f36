# Outside libraries, all from Debian packages (tools/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
# The Lua interpreter, a build choice: LuaJIT 2.1 (JIT on) where the sanitizers are off, PUC Lua
# 5.1's C++ build under them (LuaJIT's own allocator and machine code hide what they look for).
# Both from their static archives: binding calls into them are direct calls, and the player
# loads one shared library fewer. LANTERN_LUA_PROGRAM is the matching stand-alone interpreter,
# which compiles the embedded chunks (cmake/LanternLuaExtensions.cmake).
if(LANTERN_SANITIZE)
  set(lantern_lua_default puc)
else()
  set(lantern_lua_default luajit)
endif()
set(LANTERN_LUA ${lantern_lua_default} CACHE STRING "The Lua interpreter: luajit (LuaJIT 2.1) or puc (Lua 5.1)")
set_property(CACHE LANTERN_LUA PROPERTY STRINGS luajit puc)
if(LANTERN_LUA STREQUAL "luajit")
  pkg_check_modules(LUA REQUIRED luajit)
  find_library(LANTERN_LUAJIT_ARCHIVE NAMES libluajit-5.1.a REQUIRED)
  find_program(LANTERN_LUAJIT_PROGRAM NAMES luajit)
  set(lantern_lua_archive ${LANTERN_LUAJIT_ARCHIVE})
  set(LANTERN_LUA_PROGRAM ${LANTERN_LUAJIT_PROGRAM})
elseif(LANTERN_LUA STREQUAL "puc")
  pkg_check_modules(LUA REQUIRED lua5.1-c++)
  find_library(LANTERN_LUA_ARCHIVE NAMES liblua5.1-c++.a REQUIRED)
  find_program(LANTERN_LUA51_PROGRAM NAMES lua5.1)
  set(lantern_lua_archive ${LANTERN_LUA_ARCHIVE})
  set(LANTERN_LUA_PROGRAM ${LANTERN_LUA51_PROGRAM})
else()
  message(FATAL_ERROR "LANTERN_LUA is luajit or puc, not \"${LANTERN_LUA}\"")
endif()
message(STATUS "Lua interpreter: ${LANTERN_LUA} (${lantern_lua_archive})")
add_library(lantern_lua_vm INTERFACE)
target_include_directories(lantern_lua_vm INTERFACE ${LUA_INCLUDE_DIRS})
target_link_libraries(lantern_lua_vm INTERFACE ${lantern_lua_archive} m dl)
if(LANTERN_LUA STREQUAL "luajit")
  # LuaJIT's errors unwind as exceptions the C++ runtime does not count: its raise and its catch
  # go through hooks that do (scripting/lua/lantern_support/LuaErrorUnwind.cpp).
  target_link_options(lantern_lua_vm INTERFACE "LINKER:--wrap=_Unwind_RaiseException,--wrap=_Unwind_SetIP")
endif()
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LWS REQUIRED IMPORTED_TARGET libwebsockets)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
find_path(UTHASH_INCLUDE_DIR uthash.h REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

# Include roots and outside libraries every group sees.
add_library(lantern_deps INTERFACE)
target_include_directories(lantern_deps INTERFACE
  ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/lantern
  ${LANTERN_GENERATED_DIR}
  ${UTHASH_INCLUDE_DIR}
  ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(lantern_deps INTERFACE
  PkgConfig::EGL PkgConfig::GLES2 PkgConfig::MINIZIP PkgConfig::TINYXML2
  PkgConfig::WEBP lantern_lua_vm
  ZLIB::ZLIB PNG::PNG JPEG::JPEG ${CHIPMUNK_LIBRARY}
  Threads::Threads ${CMAKE_DL_LIBS})

# Libraries the engine links everywhere: opening them on first use saved less than 5 % of the
# player's start (empty game and demo).
target_link_libraries(lantern_deps INTERFACE PkgConfig::SNDFILE TIFF::TIFF PkgConfig::LWS
  OpenSSL::Crypto OpenSSL::SSL Freetype::Freetype Fontconfig::Fontconfig PkgConfig::OPENAL SQLite::SQLite3)

# Libraries that many runs never call, each with dozens of dependencies of its own, whose loading
# is a tenth of the start: the player opens them on first use (lantern/platform/linux/deferred),
# the tests and tools link them. Every group still compiles against their headers.
set(lantern_deferred_targets PkgConfig::SDL2 CURL::libcurl)
foreach(lib ${lantern_deferred_targets})
  target_include_directories(lantern_deps INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(lantern_deps INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>)
endforeach()
add_library(lantern_deferred_deps INTERFACE)
target_link_libraries(lantern_deferred_deps INTERFACE ${lantern_deferred_targets})

# The name the loader knows a library file by (its DT_SONAME), for opening it at run time.
function(lantern_soname out file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "cannot read the soname of ${file}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
list(GET SDL2_LINK_LIBRARIES 0 sdl2_file)
list(GET CURL_LIBRARIES 0 curl_file)
lantern_soname(LANTERN_SONAME_SDL2 ${sdl2_file})
lantern_soname(LANTERN_SONAME_CURL ${curl_file})

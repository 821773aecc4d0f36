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
pkg_check_modules(LUA REQUIRED lua5.1-c++)
# The interpreter from its static archive: binding calls into it are direct calls, and the
# player loads one shared library fewer.
find_library(LANTERN_LUA_ARCHIVE NAMES liblua5.1-c++.a REQUIRED)
add_library(lantern_lua_vm INTERFACE)
target_include_directories(lantern_lua_vm INTERFACE ${LUA_INCLUDE_DIRS})
target_link_libraries(lantern_lua_vm INTERFACE ${LANTERN_LUA_ARCHIVE} m dl)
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
  PkgConfig::EGL PkgConfig::GLES2 PkgConfig::SDL2 PkgConfig::MINIZIP PkgConfig::TINYXML2
  PkgConfig::WEBP lantern_lua_vm PkgConfig::OPENAL PkgConfig::SNDFILE PkgConfig::LWS
  ZLIB::ZLIB PNG::PNG JPEG::JPEG TIFF::TIFF CURL::libcurl OpenSSL::SSL OpenSSL::Crypto
  Freetype::Freetype Fontconfig::Fontconfig SQLite::SQLite3 ${CHIPMUNK_LIBRARY}
  Threads::Threads ${CMAKE_DL_LIBS})

# Lua extension libraries: Debian's static module archives, linked into lantern_lua and
# opened from package.preload, and the socket library's own Lua modules, embedded from the
# installed package as generated C++ byte arrays: each module's text and, when the chosen
# interpreter's stand-alone program is installed, the chunk it compiles, which loads several
# times faster (the two interpreters' chunks are not interchangeable).
set(LANTERN_LUA_MODULE_ARCHIVES "")
foreach(lib cjson filesystem socket mime zlib)
  find_library(LANTERN_LUA_${lib}_ARCHIVE NAMES liblua5.1-${lib}.a REQUIRED)
  list(APPEND LANTERN_LUA_MODULE_ARCHIVES ${LANTERN_LUA_${lib}_ARCHIVE})
endforeach()

find_path(LANTERN_LUASOCKET_SCRIPT_DIR socket.lua PATHS /usr/share/lua/5.1 NO_DEFAULT_PATH REQUIRED)
set(lantern_luasocket_compiler ${CMAKE_CURRENT_LIST_DIR}/LuaChunkBytecode.lua)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lantern_luasocket_compiler})

# Module name -> file below the script directory, in the order they go into package.preload.
set(lantern_luasocket_scripts
  ltn12 ltn12.lua
  mime mime.lua
  socket.ftp socket/ftp.lua
  socket.headers socket/headers.lua
  socket.http socket/http.lua
  socket.mbox socket/mbox.lua
  socket.smtp socket/smtp.lua
  socket.tp socket/tp.lua
  socket.url socket/url.lua
  socket socket.lua)

set(lantern_luasocket_out ${LANTERN_GENERATED_DIR}/lua_extensions/LuaSocketScripts.cpp)
file(MAKE_DIRECTORY ${LANTERN_GENERATED_DIR}/lua_extensions)
set(arrays "")
set(rows "")
set(index 0)
list(LENGTH lantern_luasocket_scripts n)
while(index LESS n)
  list(GET lantern_luasocket_scripts ${index} module)
  math(EXPR next "${index} + 1")
  list(GET lantern_luasocket_scripts ${next} file)
  set(path ${LANTERN_LUASOCKET_SCRIPT_DIR}/${file})
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR bytes "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(MAKE_C_IDENTIFIER "${module}" ident)
  string(APPEND arrays "static const unsigned char s_${ident}[] = {${hex}0x00};\n")
  set(compiled "nullptr, 0")
  if(LANTERN_LUA_PROGRAM)
    set(chunk ${LANTERN_GENERATED_DIR}/lua_extensions/${ident}.luac)
    execute_process(COMMAND ${LANTERN_LUA_PROGRAM} ${lantern_luasocket_compiler} ${path} ${module} ${chunk}
                    RESULT_VARIABLE failed)
    if(NOT failed)
      file(READ ${chunk} hex HEX)
      string(LENGTH "${hex}" hexlen)
      math(EXPR chunkbytes "${hexlen} / 2")
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
      string(APPEND arrays "static const unsigned char s_${ident}_chunk[] = {${hex}};\n")
      set(compiled "reinterpret_cast<const char*>(s_${ident}_chunk), ${chunkbytes}")
    endif()
  endif()
  string(APPEND rows "    {\"${module}\", reinterpret_cast<const char*>(s_${ident}), ${bytes}, ${compiled}},\n")
  math(EXPR index "${index} + 2")
endwhile()
set(content "// Generated at configure time from ${LANTERN_LUASOCKET_SCRIPT_DIR}; do not edit.\n#include \"scripting/lua/lua_extensions/LuaSocketScripts.h\"\n\nnamespace lantern {\n\n${arrays}\nconst LuaSocketScript kLuaSocketScripts[] = {\n${rows}    {nullptr, nullptr, 0, nullptr, 0}};\n\n}  // namespace lantern\n")
if(EXISTS ${lantern_luasocket_out})
  file(READ ${lantern_luasocket_out} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL content)
  file(WRITE ${lantern_luasocket_out} "${content}")
endif()

# Runs once the engine's groups exist.
function(lantern_lua_extensions_wire)
  target_sources(lantern_lua PRIVATE ${lantern_luasocket_out})
  target_link_libraries(lantern_lua PUBLIC ${LANTERN_LUA_MODULE_ARCHIVES} ZLIB::ZLIB)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lantern_lua_extensions_wire)

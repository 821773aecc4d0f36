# Lua binding modules generated at build time: every declaration table
# scripting/lua/bindings/*.bind becomes ${LANTERN_GENERATED_DIR}/bindings/luab_<module>.cpp/.h.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(LANTERN_BINDGEN ${CMAKE_SOURCE_DIR}/scripting/lua/generator/bindgen.py)
set(LANTERN_BINDINGS_DIR ${LANTERN_GENERATED_DIR}/bindings)

function(lantern_lua_generated target)
  file(GLOB tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripting/lua/bindings/*.bind)
  set(outputs "")
  foreach(table ${tables})
    # The module name is the table's "module" statement.
    file(STRINGS ${table} module_line REGEX "^module[ \t]+")
    list(GET module_line 0 module_line)
    string(REGEX REPLACE "^module[ \t]+([A-Za-z0-9_]+).*$" "\\1" module "${module_line}")
    set(cpp ${LANTERN_BINDINGS_DIR}/luab_${module}.cpp)
    set(hdr ${LANTERN_BINDINGS_DIR}/luab_${module}.h)
    add_custom_command(
      OUTPUT ${cpp} ${hdr}
      COMMAND Python3::Interpreter ${LANTERN_BINDGEN} ${table} ${LANTERN_BINDINGS_DIR}
      DEPENDS ${table} ${LANTERN_BINDGEN}
      COMMENT "Generating Lua binding module ${module}"
      VERBATIM)
    list(APPEND outputs ${cpp})
  endforeach()
  if(outputs)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PUBLIC ${LANTERN_GENERATED_DIR})
  endif()
endfunction()

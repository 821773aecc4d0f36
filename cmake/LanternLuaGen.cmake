# Lua binding modules generated at build time: every declaration table
# scripting/lua/bindings/*.bind becomes ${LANTERN_GENERATED_DIR}/bindings/luab_<module>.cpp/.h.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(LANTERN_BINDGEN ${CMAKE_SOURCE_DIR}/scripting/lua/generator/bindgen.py)
set(LANTERN_BINDINGS_DIR ${LANTERN_GENERATED_DIR}/bindings)

# Adds the rules that turn each table into its source; the sources go to OUT_VAR.
function(lantern_lua_tables out_var)
  set(outputs "")
  foreach(table ${ARGN})
    # The module name is the table's "module" statement.
    file(STRINGS ${table} module_line REGEX "^module[ \t]+")
    list(GET module_line 0 module_line)
    string(REGEX REPLACE "^module[ \t]+([A-Za-z0-9_]+).*$" "\\1" module "${module_line}")
    # Tables a module imports live in the directory named after its table.
    get_filename_component(table_dir ${table} DIRECTORY)
    get_filename_component(table_name ${table} NAME_WE)
    file(GLOB_RECURSE parts CONFIGURE_DEPENDS ${table_dir}/${table_name}/*.bind)
    set(cpp ${LANTERN_BINDINGS_DIR}/luab_${module}.cpp)
    set(hdr ${LANTERN_BINDINGS_DIR}/luab_${module}.h)
    add_custom_command(
      OUTPUT ${cpp} ${hdr}
      COMMAND Python3::Interpreter ${LANTERN_BINDGEN} ${table} ${LANTERN_BINDINGS_DIR}
      DEPENDS ${table} ${parts} ${LANTERN_BINDGEN}
      COMMENT "Generating Lua binding module ${module}"
      VERBATIM)
    list(APPEND outputs ${cpp})
  endforeach()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

function(lantern_lua_generated target)
  file(GLOB tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripting/lua/bindings/*.bind)
  lantern_lua_tables(outputs ${tables})
  if(outputs)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PUBLIC ${LANTERN_GENERATED_DIR})
  endif()
  # Modules that only benchmarks use live in a group of their own, which nothing else pulls in.
  if(LANTERN_BENCH)
    file(GLOB_RECURSE bench_tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.bind)
    lantern_lua_tables(bench_outputs ${bench_tables})
    if(bench_outputs)
      lantern_group(lantern_lua_bench SOURCES ${bench_outputs})
    endif()
  endif()
endfunction()

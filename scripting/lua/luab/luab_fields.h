#ifndef LANTERN_SCRIPTING_LUA_LUAB_LUAB_FIELDS_H
#define LANTERN_SCRIPTING_LUA_LUAB_LUAB_FIELDS_H

// Field reads of value records that go from the field name straight to the stored value.

#include <cstddef>

#include <lua.hpp>

/** How a field of a value record is stored, for luab_recordfield. */
enum luab_FieldKind
{
    LUAB_FIELD_FLOAT,   // a float, read as a number
    LUAB_FIELD_UCHAR,   // an unsigned char, read as a number
    LUAB_FIELD_RECORD,  // a record of the type `view`, read as a view that keeps its owner
};

/**
 * Lets a read of the field `name` of an object of the type go from the name straight to the
 * value stored `offset` bytes into the object, for as long as the field's getter is the one the
 * type has now; that getter must answer the same value. A detached object still reads through
 * the getter (and gets its error). `view` (for LUAB_FIELD_RECORD) must have static storage.
 * Answers 1, or 0 when the type has no getter of the name or the store of fields is full.
 */
int luab_recordfield(lua_State* L, const char* type, const char* name, size_t offset, int kind, const char* view);

#endif

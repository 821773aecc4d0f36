/*
 * Describes the data members of points, sizes, rectangles and colours to luab by type name, field
 * name, byte offset and kind. The C++ type of a member picks its kind at compile time, a macro
 * turns that into a table row, and one loop registers the rows. A field that luab declines is
 * logged and the loop goes on.
 */
#include "scripting/lua/bindings/Lantern_fields_manual.h"

#include <cstddef>
#include <cstdint>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCCommon.h"
#include "scripting/lua/luab/luab_fields.h"

namespace {

/** How a member type is read by luab_recordfield. */
template <class M>
struct RecordFieldKind;
// The general template is left undefined, so a member of a type without a specialisation, such as
// an int, stops the build instead of being read in the wrong way.
template <>
struct RecordFieldKind<float>
{
    static constexpr int kind = LUAB_FIELD_FLOAT;
    static constexpr const char* view = nullptr;
};
template <>
struct RecordFieldKind<uint8_t>
{
    static constexpr int kind = LUAB_FIELD_UCHAR;
    static constexpr const char* view = nullptr;
};
// A nested record is not a single number, so view gives the Lua type name under which it is handed
// out.
template <>
struct RecordFieldKind<lantern::CCPoint>
{
    static constexpr int kind = LUAB_FIELD_RECORD;
    static constexpr const char* view = "CCPoint";
};
template <>
struct RecordFieldKind<lantern::CCSize>
{
    static constexpr int kind = LUAB_FIELD_RECORD;
    static constexpr const char* view = "CCSize";
};

struct RecordField
{
    const char* type;
    const char* name;
    size_t offset;
    int kind;
    // Null unless kind is LUAB_FIELD_RECORD.
    const char* view;
};

// The member's C++ spelling becomes the Lua field name, and offset and kind come from the same
// member, so these cannot drift apart when a record's layout changes.
#define LANTERN_RECORD_FIELD(T, type, member)                                                     \
    RecordField                                                                                     \
    {                                                                                               \
        type, #member, offsetof(T, member), RecordFieldKind<decltype(T::member)>::kind,             \
            RecordFieldKind<decltype(T::member)>::view                                              \
    }

// The C++ type and the Lua type name are written separately and must be paired by hand in a new
// row; offsets of one record under the name of another would read the wrong bytes.
const RecordField kRecordFields[] = {
    LANTERN_RECORD_FIELD(lantern::CCPoint, "CCPoint", x),
    LANTERN_RECORD_FIELD(lantern::CCPoint, "CCPoint", y),
    LANTERN_RECORD_FIELD(lantern::CCSize, "CCSize", width),
    LANTERN_RECORD_FIELD(lantern::CCSize, "CCSize", height),
    LANTERN_RECORD_FIELD(lantern::CCRect, "CCRect", origin),
    LANTERN_RECORD_FIELD(lantern::CCRect, "CCRect", size),
    LANTERN_RECORD_FIELD(lantern::ccColor3B, "ccColor3B", r),
    LANTERN_RECORD_FIELD(lantern::ccColor3B, "ccColor3B", g),
    LANTERN_RECORD_FIELD(lantern::ccColor3B, "ccColor3B", b),
    LANTERN_RECORD_FIELD(lantern::ccColor4B, "ccColor4B", r),
    LANTERN_RECORD_FIELD(lantern::ccColor4B, "ccColor4B", g),
    LANTERN_RECORD_FIELD(lantern::ccColor4B, "ccColor4B", b),
    LANTERN_RECORD_FIELD(lantern::ccColor4B, "ccColor4B", a),
    LANTERN_RECORD_FIELD(lantern::ccColor4F, "ccColor4F", r),
    LANTERN_RECORD_FIELD(lantern::ccColor4F, "ccColor4F", g),
    LANTERN_RECORD_FIELD(lantern::ccColor4F, "ccColor4F", b),
    LANTERN_RECORD_FIELD(lantern::ccColor4F, "ccColor4F", a),
};

#undef LANTERN_RECORD_FIELD

}  // namespace

void luab_Lantern_openRecordFields(lua_State* L)
{
    for (const RecordField& f : kRecordFields)
    {
        if (!luab_recordfield(L, f.type, f.name, f.offset, f.kind, f.view))
            CCLOG("luab_Lantern_openRecordFields: %s.%s is read through its getter", f.type, f.name);
    }
}

/*
 * Turns JSON into a binary scene image and lets tests alter single fields of it. Builder walks the
 * document into four tables (class descriptors, attributes, node records, string pool), which
 * follow an 88-byte header as one block; fromJson() returns that image as it is or with the block
 * packed by compress(). The node and attribute helpers find their records through offsets in the
 * header, so they need an image that isn't compressed and whose header offsets are still intact.
 * Integers are stored low byte first.
 */
#include "support/CsbWriter.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include <rapidjson/document.h>
#include <zlib.h>

namespace lantern {
namespace test {

namespace {

// Offsets in the header count from the end of the header, so readers of the image add this first.
const size_t kHeader = 88;

// value points into the parsed document, which must outlive the Member.
struct Member
{
    std::string name;
    const rapidjson::Value* value;  // null: an empty plist name of a resource
};

// The shape shared by objects with the same member names and types in the same order.
struct Class
{
    std::string name;
    std::vector<std::pair<char, std::string>> attribs;  // letter, name
};

// A missing plist name counts as a string, in line with the empty text that textOf() gives it.
char letterOf(const rapidjson::Value* v)
{
    if (v == nullptr)
        return 'S';
    switch (v->GetType())
    {
    case rapidjson::kNullType: return 'N';
    case rapidjson::kFalseType: return 'O';
    case rapidjson::kTrueType: return 'P';
    case rapidjson::kObjectType: return 'Q';
    case rapidjson::kArrayType: return 'R';
    case rapidjson::kStringType: return 'S';
    default: return 'T';
    }
}

std::string textOf(const rapidjson::Value* v)
{
    if (v == nullptr || v->IsNull() || v->IsObject() || v->IsArray())
        return "";
    if (v->IsBool())
        return v->IsTrue() ? "1" : "0";
    if (v->IsString())
        return std::string(v->GetString(), v->GetStringLength());
    // Nine significant digits: 0.1 stays "0.1", while 1234567890 turns into "1.23456789e+09".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v->GetDouble());
    return buf;
}

std::vector<Member> membersOf(const rapidjson::Value& object)
{
    std::vector<Member> members;
    // A resource reference is reduced to three members in a fixed order, whatever order the JSON
    // has; others are dropped, and a missing plistFile is kept as a null value. classOf() and
    // build() both go through here, so member positions agree with the class's attributes.
    if (object.HasMember("path") && object.HasMember("resourceType"))
    {
        const rapidjson::Value* plist = object.HasMember("plistFile") ? &object["plistFile"] : nullptr;
        members.push_back({"path", &object["path"]});
        members.push_back({"plistFile", plist});
        members.push_back({"resourceType", &object["resourceType"]});
        return members;
    }
    for (rapidjson::Value::ConstMemberIterator it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        members.push_back({std::string(it->name.GetString(), it->name.GetStringLength()), &it->value});
    return members;
}

// Overwrites four bytes that must already exist; it doesn't grow the string.
void put32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

uint32_t get32(const std::string& in, size_t at)
{
    uint32_t v = 0;
    // Going through unsigned char stops sign extension: a byte 0x80 would otherwise set all the
    // higher bits as well.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// Good for one document: the tables only grow, and build() doesn't clear them first.
class Builder
{
public:
    bool build(const rapidjson::Value& root, std::string& image)
    {
        // The first string added gets pool offset 0, the number that object and array records keep
        // in their value field.
        strings("");
        // A queued node: what it stands for and the class its members use.
        struct Item
        {
            enum Kind { kObject, kMember, kElement } kind;
            const rapidjson::Value* value;
            int cls;     // kMember: the owning class
            int attrib;  // kMember: the member's position
        };
        // Breadth-first order puts the children of a node next to each other and writes the
        // records in the same order in which their indexes are handed out.
        std::deque<Item> queue;
        queue.push_back({Item::kObject, &root, -1, -1});
        // Index of the first node not yet given out; the root has 0.
        size_t next = 1;
        while (!queue.empty())
        {
            Item item = queue.front();
            queue.pop_front();
            const rapidjson::Value* v = item.value;
            int16_t obj = -1, attr = -1;
            uint32_t count = 0, value = 0, children = 0;
            std::vector<Item> kids;
            if (v != nullptr && v->IsObject())
            {
                const int cls = classOf(*v);
                const std::vector<Member> members = membersOf(*v);
                for (size_t i = 0; i < members.size(); ++i)
                    kids.push_back({Item::kMember, members[i].value, cls, static_cast<int>(i)});
                // A member that is an object records the class that owns it and its position
                // there. Its own class shows only in the records of its members.
                obj = static_cast<int16_t>(item.kind == Item::kMember ? item.cls : cls);
                attr = static_cast<int16_t>(item.kind == Item::kMember ? item.attrib : -1);
            }
            else if (v != nullptr && v->IsArray())
            {
                for (rapidjson::SizeType i = 0; i < v->Size(); ++i)
                    kids.push_back({Item::kElement, &(*v)[i], -1, -1});
                // An array has no class of its own, so as an element of another array it gets -1
                // for both.
                obj = static_cast<int16_t>(item.kind == Item::kMember ? item.cls : -1);
                attr = static_cast<int16_t>(item.kind == Item::kMember ? item.attrib : -1);
            }
            else if (item.kind == Item::kMember)
            {
                obj = static_cast<int16_t>(item.cls);
                attr = static_cast<int16_t>(item.attrib);
                value = strings(textOf(v));
            }
            else
            {
                // A value element: its type number in the count byte, an empty name.
                attr = 0;
                // v can't be null here: null pointers come only from members, and the branch above
                // takes those.
                count = static_cast<uint32_t>(v->GetType());
                if (v->IsBool())
                    count = v->IsTrue() ? 2 : 1;
                value = strings(textOf(v));
                children = 0;
            }
            if (!kids.empty())
            {
                // The count has a single byte in the record, so more than 255 children fail the
                // whole build.
                if (kids.size() > 255)
                    return false;
                count = static_cast<uint32_t>(kids.size());
                // Byte offset of the first child among the 16-byte records. A root with three
                // members gets 16 and next becomes 4, so the next node with children gets 64.
                children = static_cast<uint32_t>(next * 16);
                next += kids.size();
                for (const Item& k : kids)
                    queue.push_back(k);
            }
            // Record layout: class at 0, attribute at 2, child count or element type at 4, value
            // at 8, children at 12; bytes 5 to 7 stay 0.
            std::string rec(16, '\0');
            rec[0] = static_cast<char>(obj & 0xff);
            rec[1] = static_cast<char>((obj >> 8) & 0xff);
            rec[2] = static_cast<char>(attr & 0xff);
            rec[3] = static_cast<char>((attr >> 8) & 0xff);
            rec[4] = static_cast<char>(count);
            put32(rec, 8, value);
            put32(rec, 12, children);
            m_nodes += rec;
        }

        std::string descs, attribs;
        for (const Class& c : m_classes)
        {
            std::string d(12, '\0');
            put32(d, 4, strings(c.name));
            // Taken before this class's attributes are added, so it marks where they start: after
            // a first class with two attributes, the second gets 16.
            put32(d, 8, static_cast<uint32_t>(attribs.size()));
            descs += d;
            for (const auto& a : c.attribs)
            {
                std::string r(8, '\0');
                r[0] = a.first;
                put32(r, 4, strings(a.second));
                attribs += r;
            }
        }
        // Joined only now because the loop above still adds class and attribute names to the pool.
        const std::string block = descs + attribs + m_nodes + m_pool;
        image.assign(kHeader, '\0');
        // Readers refuse a file whose first byte is 0.
        const char tag[] = "binary editor file";
        image.replace(0, sizeof tag - 1, tag);
        put32(image, 64, static_cast<uint32_t>(block.size()));
        // Start of the attributes, then of the nodes, then of the pool. One class with two
        // attributes gives 12, 28, and 28 plus the size of the node records.
        put32(image, 76, static_cast<uint32_t>(descs.size()));
        put32(image, 80, static_cast<uint32_t>(descs.size() + attribs.size()));
        put32(image, 84, static_cast<uint32_t>(descs.size() + attribs.size() + m_nodes.size()));
        image += block;
        return true;
    }

private:
    uint32_t strings(const std::string& text)
    {
        // Equal texts share one pool entry, so the offset of a repeated text is the earlier one.
        auto it = m_offsets.find(text);
        if (it != m_offsets.end())
            return it->second;
        const uint32_t at = static_cast<uint32_t>(m_pool.size());
        m_pool += text;
        m_pool += '\0';
        m_offsets[text] = at;
        return at;
    }

    int classOf(const rapidjson::Value& object)
    {
        Class c;
        std::string key;
        for (const Member& m : membersOf(object))
        {
            c.attribs.push_back({letterOf(m.value), m.name});
            key += letterOf(m.value);
            key += m.name;
            // The separator keeps adjoining names from running together. {"x":1} and {"x":2} share
            // a class, {"x":"1"} gets another because its letter is S instead of T, and true and
            // false differ as well.
            key += '\0';
        }
        auto it = m_classIndex.find(key);
        if (it != m_classIndex.end())
            return it->second;
        const int index = static_cast<int>(m_classes.size());
        c.name = "Class" + std::to_string(index);
        m_classes.push_back(c);
        m_classIndex[key] = index;
        return index;
    }

    std::vector<Class> m_classes;
    std::map<std::string, int> m_classIndex;
    std::map<std::string, uint32_t> m_offsets;
    std::string m_nodes;
    std::string m_pool;
};

// Reads the node table's start from the header each time, so a changed node offset redirects later
// calls too.
size_t nodeRecord(const std::string& image, size_t node)
{
    return kHeader + get32(image, CsbWriter::kNodeOffset) + 16 * node;
}

}  // namespace

std::string CsbWriter::fromJson(const std::string& json, bool compressed)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    // Only an object can be the root; anything else, like a parse error or a failed build, gives
    // an empty string.
    if (doc.HasParseError() || !doc.IsObject())
        return std::string();
    std::string image;
    Builder builder;
    if (!builder.build(doc, image))
        return std::string();
    return compressed ? compress(image) : image;
}

// Takes an image with an unpacked block; the header stays plain and only the block is deflated.
std::string CsbWriter::compress(const std::string& storedImage)
{
    const std::string block = storedImage.substr(kHeader);
    // Room for the worst case going in; compress2 replaces it with the real length, to which the
    // buffer is then cut.
    uLongf length = compressBound(block.size());
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(block.data()),
              block.size(), Z_BEST_COMPRESSION);
    packed.resize(length);
    std::string image = storedImage.substr(0, kHeader);
    put32(image, kDataSize, static_cast<uint32_t>(block.size()));
    put32(image, kCompressSize, static_cast<uint32_t>(length));
    return image + packed;
}

uint32_t CsbWriter::header(const std::string& image, HeaderField field)
{
    return get32(image, field);
}

void CsbWriter::setHeader(std::string& image, HeaderField field, uint32_t value)
{
    put32(image, field, value);
}

// Keeps only the bits that fit the field: -1 as an index is written as FF FF, and a child count of
// 256 becomes 0.
void CsbWriter::setNodeField(std::string& image, size_t node, NodeField field, int64_t value)
{
    const size_t at = nodeRecord(image, node);
    switch (field)
    {
    case kObjIndex:
    case kAttribIndex:
    {
        const size_t off = at + (field == kObjIndex ? 0 : 2);
        image[off] = static_cast<char>(value & 0xff);
        image[off + 1] = static_cast<char>((value >> 8) & 0xff);
        break;
    }
    case kChildNum: image[at + 4] = static_cast<char>(value & 0xff); break;
    case kValue: put32(image, at + 8, static_cast<uint32_t>(value)); break;
    case kChildArray: put32(image, at + 12, static_cast<uint32_t>(value)); break;
    }
}

int64_t CsbWriter::nodeField(const std::string& image, size_t node, NodeField field)
{
    const size_t at = nodeRecord(image, node);
    switch (field)
    {
    case kObjIndex:
    case kAttribIndex:
    {
        const size_t off = at + (field == kObjIndex ? 0 : 2);
        // The cast restores the sign, so FF FF reads as -1; the count and both offsets are read as
        // unsigned.
        return static_cast<int16_t>(static_cast<unsigned char>(image[off])
                                    | (static_cast<unsigned char>(image[off + 1]) << 8));
    }
    case kChildNum: return static_cast<unsigned char>(image[at + 4]);
    case kValue: return get32(image, at + 8);
    case kChildArray: return get32(image, at + 12);
    }
    return 0;
}

void CsbWriter::setAttribName(std::string& image, size_t attrib, uint32_t stringOffset)
{
    // Attribute records have 8 bytes with the name's pool offset at byte 4, so attribute 2 is
    // patched 20 bytes into the table.
    put32(image, kHeader + get32(image, kAttribOffset) + 8 * attrib + 4, stringOffset);
}

void CsbWriter::truncate(std::string& image, size_t length)
{
    // A greater length changes nothing; resize alone would pad the image with zero bytes.
    if (length < image.size())
        image.resize(length);
}

void CsbWriter::dropFinalNul(std::string& image)
{
    if (!image.empty())
        image[image.size() - 1] = 'x';
}

void CsbWriter::makeCycle(std::string& image, size_t node, size_t target)
{
    // A node without children needs a count of at least 1 for its child offset to matter; an
    // existing count is kept.
    if (nodeField(image, node, kChildNum) == 0)
        setNodeField(image, node, kChildNum, 1);
    // Same unit as in build(), 16 bytes per node. A target of 0 leads back to the root; the loop
    // closes when the target is the node itself or one of its ancestors.
    setNodeField(image, node, kChildArray, static_cast<int64_t>(16 * target));
}

}  // namespace test
}  // namespace lantern

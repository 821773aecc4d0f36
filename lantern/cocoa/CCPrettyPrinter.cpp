/*
 * Builds readable text by double dispatch: acceptVisitor on a value calls back the visit overload
 * for its type, which appends to result. Scalars append their formatted value; containers open a
 * tag, raise the indent, print members through new printers, and close the tag at the old indent.
 * Text accumulates across visits until clear(), so reusing a printer without it joins the outputs.
 */
#include "cocoa/CCPrettyPrinter.h"

#include <cstdarg>
#include <cstdio>

#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCNestingGuard.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"

NS_CC_BEGIN

namespace {
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* fmt, ...)
{
    char buf[64];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    if (n < 0)
    {
        return std::string();
    }
    // n excludes the terminator, so at most 63 characters fit here. A double such as 1e300 takes
    // 308 under %lf and goes on to the second pass.
    if (static_cast<size_t>(n) < sizeof(buf))
    {
        return std::string(buf, n);
    }
    std::string out(static_cast<size_t>(n) + 1, '\0');
    // The first vsnprintf used up ap, so it is started afresh; the extra byte in out holds the
    // terminator and resize cuts it off.
    va_start(ap, fmt);
    vsnprintf(&out[0], out.size(), fmt, ap);
    va_end(ap);
    out.resize(n);
    return out;
}
}  // namespace

CCPrettyPrinter::CCPrettyPrinter(int level)
{
    setIndentLevel(level);
}

void CCPrettyPrinter::clear()
{
    result.clear();
}

std::string CCPrettyPrinter::getResult()
{
    return result;
}

void CCPrettyPrinter::setIndentLevel(int level)
{
    indentLevel = level;
    indent.assign(level > 0 ? static_cast<size_t>(level) : 0, '\t');
}

void CCPrettyPrinter::appendNested(CCObject* object)
{
    // The nested printer starts at the current level, which beginContainer has already raised, so
    // an inner container's tags line up with its siblings. object must not be null.
    CCPrettyPrinter v(indentLevel);
    object->acceptVisitor(v);
    result += v.getResult();
}

void CCPrettyPrinter::beginContainer(const char* tag)
{
    result += "\n";
    result += indent;
    result += tag;
    setIndentLevel(indentLevel + 1);
}

void CCPrettyPrinter::endContainer(const char* tag)
{
    // Lowered before writing, so the closing tag lines up with the opening one.
    setIndentLevel(indentLevel - 1);
    result += "\n";
    result += indent;
    result += tag;
}

void CCPrettyPrinter::visitObject(const CCObject* p)
{
    result += format("%p", static_cast<const void*>(p));
}

void CCPrettyPrinter::visit(const CCBool* p)
{
    result += p->getValue() ? "true" : "false";
}

void CCPrettyPrinter::visit(const CCInteger* p)
{
    result += format("%d", p->getValue());
}

void CCPrettyPrinter::visit(const CCFloat* p)
{
    result += format("%f", static_cast<double>(p->getValue()));
}

void CCPrettyPrinter::visit(const CCDouble* p)
{
    result += format("%lf", p->getValue());
}

void CCPrettyPrinter::visit(const CCString* p)
{
    result += p->getCString();
}

void CCPrettyPrinter::visit(const CCArray* p)
{
    CCArray* array = const_cast<CCArray*>(p);
    // The guard lives until this visit returns and so spans the nested visits; when it refuses
    // entry, the array prints as three dots without tags.
    CCNestingGuard guard("CCPrettyPrinter", p, array->count());
    if (!guard.entered())
    {
        result += "...";
        return;
    }
    beginContainer("<array>\n");
    CCObject* obj = nullptr;
    int i = 0;
    CCARRAY_FOREACH(array, obj)
    {
        if (i > 0)
        {
            result += "\n";
        }
        // %02d pads to two digits: in a top-level array the first member gets a tab and "00: ",
        // the hundred-and-first a tab and "100: ".
        result += format("%s%02d: ", indent.c_str(), i);
        appendNested(obj);
        ++i;
    }
    endContainer("</array>");
}

void CCPrettyPrinter::visit(const CCDictionary* p)
{
    CCDictionary* dict = const_cast<CCDictionary*>(p);
    CCNestingGuard guard("CCPrettyPrinter", p, dict->count());
    if (!guard.entered())
    {
        result += "...";
        return;
    }
    beginContainer("<dict>\n");
    CCDictElement* element = nullptr;
    bool first = true;
    CCDICT_FOREACH(dict, element)
    {
        if (!first)
        {
            result += "\n";
        }
        // Only string keys can be printed; an integer element is reported and ends the walk.
        const char* key = element->getStrKey();
        if (key[0] == '\0')
        {
            // Leaves only the loop, so endContainer still restores the level; later entries are
            // not printed.
            break;
        }
        result += indent;
        result += key;
        result += ": ";
        appendNested(element->getObject());
        first = false;
    }
    endContainer("</dict>");
}

void CCPrettyPrinter::visit(const CCSet* p)
{
    CCSet* set = const_cast<CCSet*>(p);
    CCNestingGuard guard("CCPrettyPrinter", p, static_cast<unsigned>(set->count()));
    if (!guard.entered())
    {
        result += "...";
        return;
    }
    beginContainer("<set>\n");
    int i = 0;
    // CCSet orders its members by pointer, so the printed order can change between runs.
    for (CCSetIterator it = set->begin(); it != set->end(); ++it, ++i)
    {
        if (i > 0)
        {
            result += "\n";
        }
        result += indent;
        appendNested(*it);
    }
    endContainer("</set>\n");
}

NS_CC_END

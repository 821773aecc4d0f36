#ifndef LANTERN_COCOA_CCPRETTYPRINTER_H
#define LANTERN_COCOA_CCPRETTYPRINTER_H

#include <string>

#include "cocoa/CCDataVisitor.h"

NS_CC_BEGIN

/** Renders a tree of containers and values as tab-indented text. Visits append. */
class CCPrettyPrinter : public CCDataVisitor
{
public:
    explicit CCPrettyPrinter(int level = 0);

    /** Sets the level and rebuilds the indent text of that many tabs. */
    void setIndentLevel(int level);

    virtual void visitObject(const CCObject* p);
    virtual void visit(const CCBool* p);
    virtual void visit(const CCInteger* p);
    virtual void visit(const CCFloat* p);
    virtual void visit(const CCDouble* p);
    virtual void visit(const CCString* p);
    virtual void visit(const CCArray* p);
    virtual void visit(const CCDictionary* p);
    virtual void visit(const CCSet* p);

    /** Empties the text; the level stays. */
    virtual void clear();
    virtual std::string getResult();

private:
    // A line end, the indent and the tag; then one level deeper.
    void beginContainer(const char* tag);
    // Back one level; a line end, the indent and the tag.
    void endContainer(const char* tag);
    // Appends the text of one nested value, printed by a fresh printer one level deeper.
    void appendNested(CCObject* object);

    int indentLevel;
    std::string indent;
    std::string result;
};

NS_CC_END

#endif

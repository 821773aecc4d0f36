#ifndef LANTERN_PLATFORM_XMLSAXHANDER_H
#define LANTERN_PLATFORM_XMLSAXHANDER_H

#include <tinyxml2.h>

#include "platform/CCSAXParser.h"

NS_CC_BEGIN

/** Walks a parsed document and reports to a CCSAXParser. */
class XmlSaxHander : public tinyxml2::XMLVisitor
{
public:
    XmlSaxHander() : m_ccsaxParserImp(nullptr) {}

    virtual bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute);
    virtual bool VisitExit(const tinyxml2::XMLElement& element);
    virtual bool Visit(const tinyxml2::XMLText& text);
    virtual bool Visit(const tinyxml2::XMLUnknown&) { return true; }

    void setCCSAXParserImp(CCSAXParser* parser) { m_ccsaxParserImp = parser; }

private:
    CCSAXParser* m_ccsaxParserImp;  // weak: the parser whose parse call made this handler
};

NS_CC_END

#endif

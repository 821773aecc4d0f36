#ifndef LANTERN_PLATFORM_CCSAXPARSER_H
#define LANTERN_PLATFORM_CCSAXPARSER_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

typedef unsigned char CC_XML_CHAR;

/** Receives the events of a CCSAXParser; ctx is the parser. */
class CCSAXDelegator
{
public:
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

/** Parses a whole XML document and reports element starts, ends and text in document order. */
class CCSAXParser
{
    CCSAXDelegator* m_pDelegator;  // weak: the delegator that runs the parse, for its call

public:
    CCSAXParser();
    ~CCSAXParser();

    /** The encoding is ignored; the document's own declaration applies. */
    bool init(const char* pszEncoding);

    /** Parses the bytes; false (with the XML error logged) when the document is malformed. */
    bool parse(const char* pXMLData, unsigned int uDataLength);

    /** Reads the file through the signed-file reader and parses it; false when it cannot be
     *  read, is empty or is malformed. */
    bool parse(const char* pszFile);

    static void startElement(void* ctx, const CC_XML_CHAR* name, const CC_XML_CHAR** atts);
    static void endElement(void* ctx, const CC_XML_CHAR* name);
    static void textHandler(void* ctx, const CC_XML_CHAR* name, int len);

    void setDelegator(CCSAXDelegator* pDelegator);
};

NS_CC_END

#endif

#ifndef LANTERN_TESTS_EXTENSIONS_CCBREADER_CCBREADERFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_CCBREADER_CCBREADERFIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "platform/CCFileUtils.h"
#include "support/CcbDocumentWriter.h"
#include "support/DirectorFixture.h"
#include "support/TestHelpers.h"

namespace lantern {

// Exact comparisons and readable failures for the geometry the reader produces.
inline bool operator==(const CCPoint& a, const CCPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const CCSize& a, const CCSize& b) { return a.width == b.width && a.height == b.height; }
inline void PrintTo(const CCPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CCSize& s, std::ostream* os) { *os << "(" << s.width << " x " << s.height << ")"; }

namespace test {

using extension::CCBReader;
using extension::CCNodeLoaderLibrary;

/** The smallest useful document: a plain "CCNode" root. */
inline CcbDocumentWriter minimalDocument()
{
    CcbDocumentWriter w;
    w.header().strings({"CCNode"}).noSequences().plainNode();
    return w;
}

/** A "CCNode" root at position (10, 0.5), position type 0. */
inline CcbDocumentWriter positionedDocument()
{
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "position"}).noSequences()
        .node("CCNode").assign(0).animated(0).properties(1, 0)
        .property(CcbDocumentWriter::kPosition, "position").f(10).f(0.5f).u(0)
        .children(0);
    return w;
}

/** A "CCNode" root whose "position" the sequence "seq" (id 0, 1 s, auto-play) moves linearly
 *  from (0, 0) to (10, 0). */
inline CcbDocumentWriter animatedDocument()
{
    CcbDocumentWriter w;
    w.header().strings({"CCNode", "position", "seq"})
        .u(1).sequence(1.0f, "seq", 0, -1).s(0)
        .node("CCNode").assign(0).animated(1)
        .u(0).u(1).str("position").u(CcbDocumentWriter::kPosition).u(2)
        .f(0).u(1).f(0).f(0)
        .f(1).u(1).f(10).f(0)
        .properties(1, 0).property(CcbDocumentWriter::kPosition, "position").f(0).f(0).u(0)
        .children(0);
    return w;
}

/** A document of one node of the class, without sequences or children, whose property block
 *  (count regular properties) the caller writes; the strings are the table after the class
 *  name. */
inline CcbDocumentWriter nodeDocument(const std::string& className, std::vector<std::string> strings, uint32_t count,
                                      const std::function<void(CcbDocumentWriter&)>& properties)
{
    strings.insert(strings.begin(), className);
    CcbDocumentWriter w;
    w.header().strings(strings).noSequences().node(className).assign(0).animated(0).properties(count, 0);
    properties(w);
    w.children(0);
    return w;
}

/** Reads the bytes as one document with the reader. */
inline CCNode* readDocument(CCBReader* pReader, const std::string& bytes, const CCSize& parentSize, CCObject* pOwner)
{
    CCData* pData = new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    CCNode* pNode = pReader->readNodeGraphFromData(pData, pOwner, parentSize);
    pData->release();
    return pNode;
}

/** A library with the default loaders, a reader per read, the pools drained and the file
 *  utilities reset after each test. Documents written with write() are found by name. */
class CcbReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = new CCNodeLoaderLibrary();
        library->registerDefaultCCNodeLoaders();
        CCFileUtils::sharedFileUtils()->addSearchPath((dir.path() + "/").c_str());
    }
    void TearDown() override
    {
        CCPoolManager::sharedPoolManager()->pop();
        library->release();
        CCFileUtils::purgeFileUtils();
        CCPoolManager::purgePoolManager();
    }

    /** A new autoreleased reader over the test's library. */
    CCBReader* newReader(CCNodeLoaderLibrary* pLibrary = nullptr)
    {
        CCBReader* pReader = pLibrary || !useLibrary ? new CCBReader(pLibrary) : new CCBReader(library);
        pReader->autorelease();
        return pReader;
    }

    CCNode* read(const std::string& bytes, const CCSize& parentSize = CCSize(100, 200), CCObject* pOwner = nullptr)
    {
        reader = newReader();
        return readDocument(reader, bytes, parentSize, pOwner);
    }

    CCNode* readFile(const std::string& name, const CCSize& parentSize = CCSize(100, 200))
    {
        reader = newReader();
        return reader->readNodeGraphFromFile(name.c_str(), nullptr, parentSize);
    }

    void write(const std::string& name, const std::string& bytes) { dir.write(name, bytes); }

    TempDir dir;
    CCNodeLoaderLibrary* library = nullptr;
    CCBReader* reader = nullptr;
    bool useLibrary = true;
};

/** Documents read over a director with a GL surface, for the loaders whose nodes draw, and
 *  the director's action manager stepped by hand. */
class CcbDirectorTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        library = new CCNodeLoaderLibrary();
        library->registerDefaultCCNodeLoaders();
    }
    void TearDown() override
    {
        director->getActionManager()->removeAllActions();
        library->release();
        DirectorFixture::TearDown();
    }

    CCNode* read(const std::string& bytes, CCObject* pOwner = nullptr, const CCSize& parentSize = CCSize(100, 200))
    {
        reader = new CCBReader(library);
        reader->autorelease();
        return readDocument(reader, bytes, parentSize, pOwner);
    }

    /** Steps every action by dt until the clock has run the given time. The first step an
     *  action gets only starts it, so a play begins with a step of 0 (start()). */
    void advance(float seconds, float dt = 0.125f)
    {
        for (float t = 0; t + dt / 2 < seconds; t += dt)
        {
            now += dt;
            director->getActionManager()->update(dt);
        }
    }
    void start()
    {
        now = 0;
        director->getActionManager()->update(0);
    }

    CCNodeLoaderLibrary* library = nullptr;
    CCBReader* reader = nullptr;
    float now = 0;
};

/** Whether one captured log line holds the text. */
inline bool logged(StdoutCapture& out, const std::string& text)
{
    for (const std::string& line : out.lines())
    {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace test
}  // namespace lantern

#endif

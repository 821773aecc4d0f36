#ifndef LANTERN_EXTENSIONS_STUDIO_READER_SCENEREADER_H
#define LANTERN_EXTENSIONS_STUDIO_READER_SCENEREADER_H

#include <vector>

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
class CCComponent;
class CCObject;
class CCNode;
NS_CC_END

NS_CC_EXT_BEGIN

class CocoLoader;
class CCComRender;
struct stExpCocoNode;

enum AttachComponentType : int
{
    /** A game object is an empty node; its render component is attached after the others. */
    ATTACH_EMPTY_NODE = 0,
    /** The render component's own node is the game object; the component is dropped. */
    ATTACH_RENDER_NODE = 1,
};

/**
 * Builds node trees with components from scene files, ".json" or ".csb" (the binary form).
 * The reader remembers the root of its last scene for getNodeByTag without holding it: the
 * link is cleared when that root is destroyed.
 */
class SceneReader
{
public:
    SceneReader();
    virtual ~SceneReader();

    static SceneReader* sharedSceneReader();
    static const char* sceneReaderVersion();
    /** The shared instance when one exists, without making one. */
    static SceneReader* existingInstance() { return _sharedReader; }

    /** The scene's root node, autoreleased and not added anywhere, or null. */
    CCNode* createNodeWithSceneFile(const char* pszFileName,
                                    AttachComponentType attachComponent = ATTACH_EMPTY_NODE);
    /** The first node of the last scene with that tag, depth first from the root. */
    CCNode* getNodeByTag(int nTag);
    /** Ends the scene-loading services and deletes the shared reader. */
    void purge();

private:
    class RootNode;
    typedef std::vector<CCComponent*> Components;

    void setRootNode(CCNode* root);
    CCNode* newRootNode();

    CCNode* createObject(const rapidjson::Value& dict, CCNode* parent, AttachComponentType attachComponent);
    void setPropertyFromJsonDict(const rapidjson::Value& dict, CCNode* node);
    CCNode* createObject(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode, CCNode* parent,
                         AttachComponentType attachComponent);
    void setPropertyFromBinary(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode, CCNode* node);
    void createBinaryComponents(CocoLoader* pCocoLoader, stExpCocoNode* pList, Components& components,
                                CCComRender*& render);
    /** Serialises a new component and files it as the render component or in the list. */
    void takeComponent(CCObject* created, const void* serData, Components& components, CCComRender*& render);
    CCNode* nodeForObject(CCNode* parent, CCComRender* render, AttachComponentType attachComponent,
                          Components& components);

    CCNode* nodeByTag(CCNode* parent, int nTag);

    CCNode* _rootNode;  // back-pointer: cleared by the root's destructor (RootNode clears its owner's pointer)

    static SceneReader* _sharedReader;
};

NS_CC_EXT_END

#endif

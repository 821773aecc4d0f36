/*
 * Connects loaded scene documents to Lua scripts. The steps build on each other: a reader from
 * createCCBReader goes into readCCBFromFile, and nodes of the resulting graph can go into
 * getNodeTypeName and setCallback. The type lookup walks a static table from the top. Handler ids
 * that cannot be attached to a node are returned to the script engine.
 */
#include "scripting/lua/lantern_support/CCBProxy.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemAtlasFont.h"
#include "menu_nodes/CCMenuItemFont.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "menu_nodes/CCMenuItemLabel.h"
#include "menu_nodes/CCMenuItemToggle.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCSprite.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

// dynamic_cast also accepts derived classes, so a test succeeds for the class and for everything
// below it; that is why the table's order decides the result.
template <typename T>
bool isA(CCNode* pNode)
{
    return dynamic_cast<T*>(pNode) != nullptr;
}

/** The listed classes, each before every listed class it derives from. */
const struct
{
    const char* name;
    bool (*test)(CCNode*);
} kNodeTypes[] = {
    {"CCLabelTTF", isA<CCLabelTTF>},
    {"CCLabelBMFont", isA<CCLabelBMFont>},
    {"CCSprite", isA<CCSprite>},
    {"CCControlButton", isA<CCControlButton>},
    {"CCLayerGradient", isA<CCLayerGradient>},
    {"CCLayerColor", isA<CCLayerColor>},
    {"CCScale9Sprite", isA<CCScale9Sprite>},
    {"CCMenu", isA<CCMenu>},
    {"CCMenuItemAtlasFont", isA<CCMenuItemAtlasFont>},
    {"CCMenuItemFont", isA<CCMenuItemFont>},
    {"CCMenuItemLabel", isA<CCMenuItemLabel>},
    {"CCMenuItemImage", isA<CCMenuItemImage>},
    {"CCMenuItemToggle", isA<CCMenuItemToggle>},
    {"CCMenuItemSprite", isA<CCMenuItemSprite>},
    {"CCMenuItem", isA<CCMenuItem>},
    {"CCScrollView", isA<CCScrollView>},
    {"CCLayer", isA<CCLayer>},
    {"CCParticleSystemQuad", isA<CCParticleSystemQuad>},
};

// Bits 0 to 8 of the mask are examined, the values 1 to 256; higher bits have no effect.
const int kControlEventBits = 9;

}  // namespace

CCBProxy* CCBProxy::create()
{
    CCBProxy* pRet = ccCreateIfInit<CCBProxy>([&](CCBProxy* p) { return p->init(); });
    return pRet;
}

CCBReader* CCBProxy::createCCBReader()
{
    CCBReader* pReader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    pReader->autorelease();
    return pReader;
}

CCNode* CCBProxy::readCCBFromFile(const char* pszFileName, CCBReader* pCCBReader, bool bSetOwner)
{
    if (!pCCBReader || !pszFileName || !*pszFileName)
        return nullptr;
    return pCCBReader->readNodeGraphFromFile(pszFileName, bSetOwner ? this : nullptr);
}

const char* CCBProxy::getNodeTypeName(CCNode* pNode)
{
    if (!pNode)
        return nullptr;
    for (const auto& type : kNodeTypes)
    {
        // The first match wins. A CCBProxy, itself a CCLayer, is named "CCLayer" this way.
        if (type.test(pNode))
            return type.name;
    }
    return "CCNode";
}

void CCBProxy::setCallback(CCNode* pNode, int nHandle, int nControlEvents)
{
    if (!pNode)
    {
        // No node will refer to this id, so it is removed here; otherwise it would stay registered
        // with the engine.
        if (CCScriptEngineProtocol* pEngine = ccScriptEngine())
            pEngine->removeScriptHandler(nHandle);
        return;
    }
    // Menu items have one click event to bind, so the mask plays no part for them.
    if (dynamic_cast<CCMenuItem*>(pNode))
    {
        pNode->addScriptEventListener(MENU_ITEM_CLICKED_EVENT, nHandle, 0);
        return;
    }
    CCControl* pControl = dynamic_cast<CCControl*>(pNode);
    bool registered = false;
    // A null pControl ends the loop before its first pass, so any other node falls through to the
    // release below.
    for (int i = 0; pControl && i < kControlEventBits; i++)
    {
        // With a mask of 5, bits 0 and 2 are set and the handler is added for events 1 and 4. A
        // mask of 0 or 512 adds nothing.
        if (nControlEvents & (1 << i))
        {
            pControl->addHandleOfControlEvent(nHandle, 1u << i);
            registered = true;
        }
    }
    // Nothing holds an id that was not registered: give it back.
    if (!registered)
    {
        if (CCScriptEngineProtocol* pEngine = ccScriptEngine())
            pEngine->removeScriptHandler(nHandle);
    }
}

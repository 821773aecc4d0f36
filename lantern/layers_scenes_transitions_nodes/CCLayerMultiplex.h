#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYERMULTIPLEX_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYERMULTIPLEX_H

#include <cstdarg>

#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_BEGIN

class CCArray;

/** Holds a list of layers and shows exactly one of them as its child. */
class CCLayerMultiplex : public CCLayer
{
public:
    CCLayerMultiplex();
    virtual ~CCLayerMultiplex();

    /** The layers, ending with null. */
    static CCLayerMultiplex* create(CCLayer* layer, ...);
    static CCLayerMultiplex* createWithLayer(CCLayer* layer);
    static CCLayerMultiplex* createWithArray(CCArray* arrayOfLayers);
    static CCLayerMultiplex* create();

    bool initWithLayers(CCLayer* layer, va_list params);
    bool initWithArray(CCArray* arrayOfLayers);

    void addLayer(CCLayer* layer);
    void switchTo(unsigned int n);
    /** Switches and lets the list drop the layer shown so far (its place stays, empty). */
    void switchToAndReleaseMe(unsigned int n);

    unsigned int getEnabledLayer() const { return m_nEnabledLayer; }
    CCArray* getLayers() { return m_pLayers; }

protected:
    /** Whether place n holds a layer that can be shown. */
    bool canShow(unsigned int n);

    unsigned int m_nEnabledLayer;
    CCOwned<CCArray> m_pLayers{this};
};

NS_CC_END

#endif

#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIIMAGERENDERER_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIIMAGERENDERER_H

#include <string>

#include "cocoa/CCGeometry.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {

class CCNode;
class CCSprite;

namespace ui {

/**
 * The image handling the picture-based widget kinds share. A renderer is a plain sprite, or a
 * nine-slice sprite while the kind is in scale-9 mode; it hangs below its widget as a plain
 * node child with tag -1.
 */
namespace imagerenderer {

/** A new autoreleased renderer without an image: a nine-slice sprite or a plain sprite. */
CCNode* create(bool scale9);

/** Whether the renderer is a nine-slice sprite. */
bool isScale9(CCNode* renderer);

/**
 * A null renderer (a widget made without init) makes every helper below do nothing.
 *
 * Loads a picture into the renderer: an image file for UI_TEX_TYPE_LOCAL, a frame of the
 * sprite-frame cache for UI_TEX_TYPE_PLIST, nothing for any other type. A null or empty name
 * is ignored (false, nothing stored); otherwise name and type are stored for reloads and
 * clones. A nine-slice renderer is sliced with the insets when they are given. A frame the
 * cache does not hold is reported through the assertion path and leaves the renderer without
 * an image; a nine-slice renderer that held one is then replaced in place by an empty one,
 * which is why the renderer is passed by reference.
 */
bool load(CCNode*& renderer, const char* name, TextureResType type, std::string& storedName,
          TextureResType& storedType, const CCRect* capInsets = nullptr);

/** Scales the renderer so that a picture of textureSize covers size; scale 1 and false when
 *  the picture has no area. */
bool scaleToSize(CCNode* renderer, const CCSize& size, const CCSize& textureSize);

/** The preferred size of a nine-slice renderer; other renderers are left alone. */
void setPreferredSize(CCNode* renderer, const CCSize& size);

/** Slices a nine-slice renderer again with the insets; other renderers are left alone. */
void setCapInsets(CCNode* renderer, const CCRect& insets);

/** Mirrors the renderer: by its X (Y) scale in scale-9 mode, by the sprite's flip otherwise. */
void setFlipX(CCNode* renderer, bool flip);
void setFlipY(CCNode* renderer, bool flip);

/** Cuts a sprite's texture rectangle to that width, keeping origin, height and rotation; the
 *  cut also becomes the content size. */
void cutWidth(CCSprite* sprite, float width);

/** Adds the renderer to the widget as a plain node child (tag -1). */
void attach(Widget* owner, CCNode* renderer, int zOrder);

/** Takes the renderer out of its parent with cleanup and returns a new, empty one of the asked
 *  kind, already attached to the widget (so a texture load that raises leaves it owned); null
 *  for a null renderer. */
CCNode* replace(Widget* owner, CCNode* old, bool scale9, int zOrder);

/** The ignore-size step of a scale-9 switch: switching on remembers the widget's setting in
 *  prevIgnoreSize and stops ignoring; switching off brings the remembered setting back. */
void switchIgnoreSize(Widget* owner, bool scale9, bool& prevIgnoreSize);

/** Whether a kind passes an ignore-size request to the widget: in scale-9 mode ignoring is
 *  refused. */
inline bool acceptsIgnoreSize(bool scale9, bool ignore) { return !(scale9 && ignore); }

}  // namespace imagerenderer
}  // namespace ui
}  // namespace lantern

#endif

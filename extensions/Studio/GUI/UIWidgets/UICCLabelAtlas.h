#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UICCLABELATLAS_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UICCLABELATLAS_H

#include <string>

#include "label_nodes/CCLabelAtlas.h"

namespace lantern {
namespace ui {

/**
 * The renderer of a char-map label widget: made empty, before any char map is known, given its
 * char map by setProperty, and showing exactly the opacity its widget passes down.
 */
class UICCLabelAtlas : public CCLabelAtlas
{
public:
    UICCLabelAtlas();
    virtual ~UICCLabelAtlas();

    /** A renderer without a char map: it draws nothing and only stores texts. */
    static UICCLabelAtlas* create();

    /** (Re)initialises the char map. An empty or unloadable image, or cells of zero size or
     *  larger than the image, are refused with a log line, leaving the renderer as it was. */
    bool setProperty(const std::string& string, const std::string& charMapFile, unsigned int itemWidth,
                     unsigned int itemHeight, unsigned int startCharMap);

    /** Without a char map the text is only stored. */
    virtual void setString(const char* label) override;
    virtual void draw() override;
    virtual void updateDisplayedOpacity(uint8_t opacity) override;
};

}  // namespace ui
}  // namespace lantern

#endif

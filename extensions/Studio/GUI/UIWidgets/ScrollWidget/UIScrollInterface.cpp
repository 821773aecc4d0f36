#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollInterface.h"

namespace lantern {
namespace ui {

UIScrollInterface::~UIScrollInterface() {}

}  // namespace ui
}  // namespace lantern

#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_EASEVALUE_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_EASEVALUE_H

namespace boneKit {

/** Eases a tween progress: easing 1 is a full ease-out (sine), 2 a full ease-in-out (half
 *  cosine), −1 a full ease-in; values in between mix the eased curve with the linear one,
 *  and 0 keeps the progress linear. */
float getEaseValue(float value, float easing);

}  // namespace boneKit

#endif

#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCTWEENFUNCTION_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCTWEENFUNCTION_H

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/** The easing of a movement or key frame, as armature files number it. The int base keeps any
 *  number a file carries defined; unknown numbers ease as sine in-out. */
enum CCTweenType : int
{
    TWEEN_CUSTOM_EASING = -1,
    TWEEN_LINEAR = 0,

    TWEEN_SINE_EASE_IN,
    TWEEN_SINE_EASE_OUT,
    TWEEN_SINE_EASE_IN_OUT,

    TWEEN_QUAD_EASE_IN,
    TWEEN_QUAD_EASE_OUT,
    TWEEN_QUAD_EASE_IN_OUT,

    TWEEN_CUBIC_EASE_IN,
    TWEEN_CUBIC_EASE_OUT,
    TWEEN_CUBIC_EASE_IN_OUT,

    TWEEN_QUART_EASE_IN,
    TWEEN_QUART_EASE_OUT,
    TWEEN_QUART_EASE_IN_OUT,

    TWEEN_QUINT_EASE_IN,
    TWEEN_QUINT_EASE_OUT,
    TWEEN_QUINT_EASE_IN_OUT,

    TWEEN_EXPO_EASE_IN,
    TWEEN_EXPO_EASE_OUT,
    TWEEN_EXPO_EASE_IN_OUT,

    TWEEN_CIRC_EASE_IN,
    TWEEN_CIRC_EASE_OUT,
    TWEEN_CIRC_EASE_IN_OUT,

    TWEEN_ELASTIC_EASE_IN,
    TWEEN_ELASTIC_EASE_OUT,
    TWEEN_ELASTIC_EASE_IN_OUT,

    TWEEN_BACK_EASE_IN,
    TWEEN_BACK_EASE_OUT,
    TWEEN_BACK_EASE_IN_OUT,

    TWEEN_BOUNCE_EASE_IN,
    TWEEN_BOUNCE_EASE_OUT,
    TWEEN_BOUNCE_EASE_IN_OUT,

    TWEEN_NONE = 10000,
};

/** The bounce curve of the bounce easings, the same as the bounce ease actions use. */
float bounceTime(float t);

/** Easing curves: each maps a linear fraction t (normally 0 to 1) to an eased one.
 *  The parameter array of a key frame comes with its length: custom easing reads eight values
 *  (fewer give the linear result), the elastic easings read the first as their period. */
class CCTweenFunction
{
public:
    /** t through the curve of the easing type; a type outside the table eases as sine in-out. */
    static float tweenTo(float t, CCTweenType type, const float* easingParam = nullptr, int paramCount = 0);

    static float linear(float t);

    static float sineEaseIn(float t);
    static float sineEaseOut(float t);
    static float sineEaseInOut(float t);

    static float quadEaseIn(float t);
    static float quadEaseOut(float t);
    static float quadEaseInOut(float t);

    static float cubicEaseIn(float t);
    static float cubicEaseOut(float t);
    static float cubicEaseInOut(float t);

    static float quartEaseIn(float t);
    static float quartEaseOut(float t);
    static float quartEaseInOut(float t);

    static float quintEaseIn(float t);
    static float quintEaseOut(float t);
    static float quintEaseInOut(float t);

    static float expoEaseIn(float t);
    static float expoEaseOut(float t);
    static float expoEaseInOut(float t);

    static float circEaseIn(float t);
    static float circEaseOut(float t);
    static float circEaseInOut(float t);

    /** The period is the first parameter when there is one above 0, else 0.3. */
    static float elasticEaseIn(float t, const float* easingParam = nullptr, int paramCount = 0);
    static float elasticEaseOut(float t, const float* easingParam = nullptr, int paramCount = 0);
    /** The period is the first parameter when there is one (0 stands for 0.45), else 0.3. */
    static float elasticEaseInOut(float t, const float* easingParam = nullptr, int paramCount = 0);

    static float backEaseIn(float t);
    static float backEaseOut(float t);
    static float backEaseInOut(float t);

    static float bounceEaseIn(float t);
    static float bounceEaseOut(float t);
    static float bounceEaseInOut(float t);

    /** The cubic Bezier of the control values at positions 1, 3, 5 and 7; t itself unless all
     *  eight parameters are there. */
    static float customEase(float t, const float* easingParam, int paramCount);
};

NS_CC_EXT_END

#endif

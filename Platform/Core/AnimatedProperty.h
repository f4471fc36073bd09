#pragma once
// A property of an engine object that an animation reads and writes (a tween's target).
//
// The module that owns a kind of object describes its animatable properties with one of
// these: Core its transforms (TransformProperties.h), the user interface its rectangles and
// groups (Platform/UI/UIProperties.h). The tween library moves any property so described and
// knows nothing of the objects themselves. Every value travels as three floats: a float
// property uses x (y and z are 0 when read, ignored when written), a 2D one x and y.
//
// `read` and `write` receive the object the description was made for (the target named
// when the animation was made); they may static_cast to it.

#include "Platform/Core/Math.h"

class Object;

struct AnimatedProperty {
    const char* name;                                     // for messages: "localScale", "alpha"
    Vector3 (*read)(Object& target);                      // the value now
    void (*write)(Object& target, const Vector3& value);  // shows a value
};

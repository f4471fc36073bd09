#pragma once
// A perspective camera looking along its object's forward (+z) axis.
//
// Screen points are in pixels of the Screen, origin bottom left. The main camera is the
// first live, enabled camera marked main. The cameras are the run's: a new engine has none.

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/RunState.h"
#include "Platform/Input/Ray.h"

class Camera;

// The cameras of one run, in the order they were made (the Engine holds it; see RunState.h).
struct CameraListState {
    std::vector<Camera*> cameras;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool isMain = true;

    Camera();
    ~Camera() override;

    // The ray from the camera through a screen point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // Where a world point appears on the screen (pixels, origin bottom left); z is the
    // distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    float Aspect() const;

    static Camera* main();
};

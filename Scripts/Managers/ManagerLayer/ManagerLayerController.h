#pragma once
// The start scene's bootstrap: one frame after it starts it keeps its object through scene
// loads and loads the level scene.

#include "Platform/Core/Component.h"
#include "Platform/Tasks/Task.h"

class ManagerLayerController : public Component {
public:
    void Start() override;

private:
    Task Boot();
};

#pragma once
// Fits its object's rectangle to the screen's safe area (Platform/Core/Screen.h): put it right
// under a Canvas (or under a panel that fills the whole canvas, such as a full-screen page),
// and what is anchored to its edges stays clear of a phone's notch, rounded corners and home
// bar. It follows the screen from its creation on, each frame before anything
// is drawn (a turn of the phone, the browser's insets changing). With no insets it is its
// canvas's whole rectangle, exactly.

#include "Platform/Core/Component.h"

class SafeArea : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    void Fit();
};

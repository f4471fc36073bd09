#pragma once
// Keeps a strip at the bottom of the layout free for the banner advertisement: its
// rectangle takes the banner's height, worked out from the screen's dots per inch.

#include "Platform/Core/Component.h"

class BannerArea : public Component {
public:
    void Awake() override;
    // 62 density-independent pixels in physical pixels (160 dpi is unit density), rounded
    // half to even.
    static float CalculateBannerHeightAndroid();
    // The same for the 54-point banner of the other platform.
    static int CalculateBannerHeightIos();
};

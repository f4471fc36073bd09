/*
 * Sets the height of its own rectangle once, on Awake, from the screen's density, and switches on
 * the image beside it; a missing component is skipped.
 */
#include "Scripts/UI/BannerArea.h"

#include <cmath>

#include "Platform/Core/Screen.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

void BannerArea::Awake() {
    if (auto* rect = GetComponent<RectTransform>())
        rect->sizeDelta.y = CalculateBannerHeightAndroid();
    if (auto* image = GetComponent<Image>()) image->SetEnabled(true);
}

// std::nearbyint rounds half to even in the default rounding mode.
float BannerArea::CalculateBannerHeightAndroid() {
    // At 420 dpi: 420 / 160 = 2.625, times 62 is 162.75, rounded to 163.
    return std::nearbyint(Screen::dpi() / 160.0f * 62.0f);
}

int BannerArea::CalculateBannerHeightIos() {
    return static_cast<int>(std::nearbyint(Screen::dpi() / 160.0f * 54.0f));
}

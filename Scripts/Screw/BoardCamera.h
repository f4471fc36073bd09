#pragma once
// Frames the main camera on the board in play: the camera keeps its angle and moves so the
// screws, with the nuts stacked on them and the one hovering above, fill the play area (the
// screen's safe area between the top bar and the power-up panel, in a portrait column in the
// middle of a wide screen) with a margin and nothing cut off. Reframes when the board or the screen
// changes (the board's layout revision, ScrewController::LayoutRevision, says when the
// screws may stand elsewhere: the framing is not worked out every frame); keeps the last
// framing while no screw is on the board. Also sizes the board's plate to the screws. A board
// that rearranges in play (the extra screw) is followed smoothly to where its screws are
// going, not jumped to.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Screen.h"
#include "Platform/Tween/Tween.h"

class Camera;
class ScrewController;

// A rectangle of the screen in pixels, origin bottom left.
struct ScreenArea {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class BoardCamera : public Component {
public:
    // Canvas units kept clear above and below the play area (the interface's own layout).
    float topReserved = 170.0f;
    float bottomReserved = 315.0f;
    // A share of the play area's smaller side left free on every side.
    float marginShare = 0.04f;
    // How far each screw reaches around its axis, and from its foot up to the top of the
    // nut that hovers over it.
    float footprintRadius = 0.45f;
    float reachHeight = 2.45f;
    // Laid out under the screws with this much room around them; may be null.
    Transform* plate = nullptr;
    float platePadding = 0.3f;
    // How long the camera and the plate take to follow a board rearranging in play.
    float glideSeconds = 0.45f;

    void Update() override;

    // The play area on a screen of this size: what the camera frames the board into.
    ScreenArea PlayArea(int screenWidth, int screenHeight) const;
    // The points that bound the board as it stands (each screw where it is going, if it is
    // sliding): none when it has no screws.
    std::vector<Vector3> BoardPoints() const;

    // Where a camera of this rotation and field of view, on a screen of this size, must
    // stand so every point lands inside `area`, as close as that allows and centred in it.
    static Vector3 Frame(const std::vector<Vector3>& points, const Quaternion& rotation,
                         float fieldOfViewDegrees, int screenWidth, int screenHeight,
                         const ScreenArea& area, const Vector3& from);

private:
    void LayPlate(const std::vector<Vector3>& points, float seconds);

    std::vector<Vector3> _framedPoints;
    int _framedWidth = 0, _framedHeight = 0;
    ScreenInsets _framedInsets{};
    // The board's layout the points above were taken from.
    const ScrewController* _framedBoard = nullptr;
    uint64_t _framedRevision = 0;
    size_t _framedScrews = 0;
    Tween _glide;
};

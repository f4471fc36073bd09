/*
 * Finds the nearest stand from which the box around each screw fits the play area, then moves the
 * camera and the plate there together. Update compares the board and the screen with the last
 * framing and stops early when nothing changed. Otherwise BoardPoints gives the corners, PlayArea
 * the pixel rectangle and Frame the camera position, and LayPlate reads the plate's size from the
 * same corners. The _framed fields are the memory between frames; they are written only when there
 * are points, so an empty board is looked at again on the next frame.
 */
#include "Scripts/Screw/BoardCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Core/Screen.h"
#include "Platform/Input/Camera.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Canvas.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Screw/SingleScrew.h"

namespace {

// Starts without bounds, and each point can only narrow it; lower above upper means that no single
// shift serves all the points.
struct Slack {
    float lower = -std::numeric_limits<float>::infinity();
    float upper = std::numeric_limits<float>::infinity();
    bool Fits() const { return lower <= upper; }
};

// For a camera moved `depthShift` along its view, the range of sideways (or upwards) shifts
// that keeps every point between the two edges, given as multiples of the depth.
Slack SideSlack(const std::vector<Vector3>& local, int axis, float depthShift, float lowEdge,
                float highEdge) {
    Slack s;
    for (const Vector3& q : local) {
        // A point seen at q[axis] - shift has to lie between lowEdge * depth and highEdge * depth,
        // which gives one bound on each side. With edges -0.5 and 0.5 and points at -1 and 1,
        // depth 4 leaves the range -1 to 1, while depth 1 gives lower 0.5 and upper -0.5, which
        // does not fit.
        const float depth = q.z - depthShift;
        s.lower = std::max(s.lower, q[axis] - highEdge * depth);
        s.upper = std::min(s.upper, q[axis] - lowEdge * depth);
    }
    return s;
}

}  // namespace

ScreenArea BoardCamera::PlayArea(int screenWidth, int screenHeight) const {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float scale = std::min(w / Canvas::ReferenceWidth, h / Canvas::ReferenceHeight);
    // Inside the screen's safe area, as the top bar and the power-ups are (a phone's notch
    // and home bar); a wide screen plays in a portrait column of the reference's width.
    const ScreenInsets& in = Screen::safeInsets();
    const float safeWidth = std::max(w - in.left - in.right, 1.0f);
    const float column = std::min(safeWidth, Canvas::ReferenceWidth * scale);
    const float middle = in.left + safeWidth * 0.5f;
    ScreenArea area{middle - column * 0.5f, in.bottom + bottomReserved * scale,
                    middle + column * 0.5f, h - in.top - topReserved * scale};
    // On a very low screen the height can come out zero or negative, so it counts as at least one
    // pixel here. An area of 1000 by 1500 pixels with a share of 0.04 loses 40 on every side and
    // becomes 920 by 1420.
    const float margin =
        marginShare * std::min(area.xMax - area.xMin, std::max(area.yMax - area.yMin, 1.0f));
    area.xMin += margin;
    area.xMax -= margin;
    area.yMin += margin;
    area.yMax -= margin;
    return area;
}

std::vector<Vector3> BoardCamera::BoardPoints() const {
    std::vector<Vector3> points;
    ScrewController* board = ScrewController::Instance.Get();
    if (!board) return points;
    for (SingleScrew* screw : board->allScrewList) {
        if (!screw || screw->IsDestroyed()) continue;
        const Vector3 foot = screw->HomePosition();
        // At the foot the plate's edge, above it the nuts.
        for (float y : {0.0f, reachHeight}) {
            // The padding widens only the ground points, to 0.45 + 0.3 = 0.75 with the default
            // values, so the outermost points are the plate's edges when LayPlate reads them.
            const float r = y == 0.0f && plate ? footprintRadius + platePadding : footprintRadius;
            for (float dx : {-r, r})
                for (float dz : {-r, r}) points.push_back(foot + Vector3(dx, y, dz));
        }
    }
    // The plate is a rectangle: on a board whose rows differ in length, its corners stand
    // beyond every screw.
    if (plate && !points.empty()) {
        float x0 = points[0].x, x1 = x0, z0 = points[0].z, z1 = z0, y = points[0].y;
        for (const Vector3& p : points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            z0 = std::min(z0, p.z);
            z1 = std::max(z1, p.z);
            y = std::min(y, p.y);
        }
        for (float x : {x0, x1})
            for (float z : {z0, z1}) points.push_back({x, y, z});
    }
    return points;
}

Vector3 BoardCamera::Frame(const std::vector<Vector3>& points, const Quaternion& rotation,
                           float fieldOfViewDegrees, int screenWidth, int screenHeight,
                           const ScreenArea& area, const Vector3& from) {
    if (points.empty() || screenWidth <= 0 || screenHeight <= 0) return from;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float tanHalf = std::tan(fieldOfViewDegrees * 0.5f * Math::Deg2Rad);
    const float kx = tanHalf * w / h, ky = tanHalf;
    // The area's edges as slopes from the view axis.
    const float left = (2 * area.xMin / w - 1) * kx, right = (2 * area.xMax / w - 1) * kx;
    const float bottom = (2 * area.yMin / h - 1) * ky, top = (2 * area.yMax / h - 1) * ky;
    // An area turned inside out has no stand to find, so the camera keeps its place.
    if (left >= right || bottom >= top) return from;

    const Quaternion toLocal = glm::inverse(rotation);
    std::vector<Vector3> local;
    local.reserve(points.size());
    float nearest = std::numeric_limits<float>::infinity();
    for (const Vector3& p : points) {
        local.push_back(toLocal * (p - from));
        nearest = std::min(nearest, local.back().z);
    }
    // Backing away by one unit widens each slack by the difference of its two edges, so once a
    // shift fits, those further back fit too. Both searches below rest on that.
    auto fits = [&](float shift) {
        return SideSlack(local, 0, shift, left, right).Fits() &&
               SideSlack(local, 1, shift, bottom, top).Fits();
    };
    // Back off until the board fits, then close in on the nearest stand that still fits.
    float nearShift = nearest - 0.5f, farShift = nearShift - 1.0f;
    // The gap to nearShift doubles each round (1, 2, 4), and the cap ends the loop even if nothing
    // fits. nearShift itself leaves the nearest point half a unit in front of the camera.
    for (int i = 0; i < 60 && !fits(farShift); ++i) farShift -= (nearShift - farShift);
    if (fits(nearShift)) farShift = nearShift;
    // farShift stays on the side that fits and nearShift on the side that does not, which is why
    // farShift is the one used afterwards.
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (nearShift + farShift);
        (fits(mid) ? farShift : nearShift) = mid;
    }
    const Slack x = SideSlack(local, 0, farShift, left, right);
    const Slack y = SideSlack(local, 1, farShift, bottom, top);
    const Vector3 shift(0.5f * (x.lower + x.upper), 0.5f * (y.lower + y.upper), farShift);
    return from + rotation * shift;
}

void BoardCamera::Update() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const int w = Screen::width(), h = Screen::height();
    const ScrewController* board = ScrewController::Instance.Get();
    const size_t screws = board ? board->allScrewList.size() : 0;
    const uint64_t revision = board ? board->LayoutRevision() : 0;
    const ScreenInsets insets = Screen::safeInsets();
    if (board && board == _framedBoard && revision == _framedRevision && screws == _framedScrews &&
        w == _framedWidth && h == _framedHeight && insets == _framedInsets)
        return;
    std::vector<Vector3> points = BoardPoints();
    if (points.empty()) return;
    const bool sameScreen = w == _framedWidth && h == _framedHeight && insets == _framedInsets;
    // Only a board already framed on an unchanged screen is followed smoothly; a new board or a
    // resized screen gets its framing at once.
    const bool glide = board && board == _framedBoard && sameScreen && board->IsRearranging();
    // Noted even when the points turn out the same, so a new revision that moved no screw is
    // worked out once and not on every frame.
    _framedBoard = board;
    _framedRevision = revision;
    _framedScrews = screws;
    if (points == _framedPoints && sameScreen) return;
    const Vector3 stand = Frame(points, transform().Rotation(), camera->fieldOfView, w, h,
                                PlayArea(w, h), transform().Position());
    // A glide still under way would go on pulling towards the old stand.
    _glide.Kill(false);
    if (glide)
        _glide = Tweens::Move(transform(), stand, glideSeconds).SetEase(Ease::OutCubic);
    else
        transform().SetPosition(stand);
    LayPlate(points, glide ? glideSeconds : 0.0f);
    _framedPoints = std::move(points);
    _framedWidth = w;
    _framedHeight = h;
    _framedInsets = insets;
}

void BoardCamera::LayPlate(const std::vector<Vector3>& points, float seconds) {
    if (!plate) return;
    // The ground points stand at the plate's edge.
    float x0 = points[0].x, x1 = x0, z0 = points[0].z, z1 = z0;
    for (const Vector3& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
    }
    const Vector3 at = plate->Position();
    // Two screws at x 0 and 1, with the default radius and padding, reach from -0.75 to 1.75: the
    // centre is 0.5 and the width 2.5. The extents go in directly as the scale, while the plate
    // keeps its own height and thickness.
    const Vector3 centre{0.5f * (x0 + x1), at.y, 0.5f * (z0 + z1)};
    const Vector3 size{x1 - x0, plate->LocalScale().y, z1 - z0};
    Tweens::KillTweensOf(*plate);
    if (seconds > 0) {
        Tweens::Move(*plate, centre, seconds).SetEase(Ease::OutCubic);
        Tweens::Scale(*plate, size, seconds).SetEase(Ease::OutCubic);
        return;
    }
    plate->SetPosition(centre);
    plate->SetLocalScale(size);
}

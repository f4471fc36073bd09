/*
 * Keeps the run's list of woken canvases and walks their trees in draw order, which is how drawing
 * and hit testing reach the widgets. WalkAll picks and sorts the root canvases, Walk works out one
 * canvas's starting opacity and placement, and WalkNode recurses from there, handing placement,
 * opacity and clip down as arguments. The tree must not change during a walk.
 */
#include "Platform/UI/Canvas.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectMask.h"
#include "Platform/UI/Text.h"

namespace {
// Each canvas joins at its Awake and leaves when it is freed.
CanvasListState& Canvases() {
    return RunState<CanvasListState>::Get();
}

using Visitor = std::function<void(const CanvasNode&)>;

template <class T>
T* EnabledWidget(const GameObject& obj) {
    T* w = obj.GetComponent<T>();
    return (w && w->enabled()) ? w : nullptr;
}

// Visitors must not change the tree while it is walked.
void WalkNode(GameObject& obj, const UIPlacement& placement, float alpha, int depth,
              const std::optional<Rect>& clip, const Visitor& visitor) {
    CanvasNode node;
    node.gameObject = &obj;
    // Points into the caller's stack frame, so a visitor may use it only during its call and must
    // copy the placement to keep it.
    node.placement = &placement;
    node.alpha = alpha;
    node.image = EnabledWidget<Image>(obj);
    node.text = EnabledWidget<Text>(obj);
    node.button = EnabledWidget<Button>(obj);
    node.depth = depth;
    node.clip = clip;
    visitor(node);
    // The node already holds the clip from above, so a mask limits its children but not the image
    // or text on its own object.
    std::optional<Rect> childClip = clip;
    if (EnabledWidget<RectMask>(obj)) {
        const Rect own = placement.ScreenRect();
        childClip = clip ? clip->Intersect(own) : own;
    }
    // ActiveSelf is enough here: the walk starts at an active canvas and never enters an inactive
    // child.
    for (Transform* t : obj.transform.Children()) {
        GameObject& child = *t->gameObject();
        if (!child.ActiveSelf()) continue;
        const UIPlacement childPlacement = placement.Child(child);
        // Nothing under a scale of zero can be seen or hit.
        if (childPlacement.IsCollapsed()) continue;
        const auto* group = child.GetComponent<CanvasGroup>();
        WalkNode(child, childPlacement, group ? alpha * group->alpha : alpha, depth + 1, childClip,
                 visitor);
    }
}

// Without this test a nested canvas would be visited twice, once in its parent's tree and once by
// itself. A switched-off canvas above still counts.
bool IsRootCanvas(const Canvas& c) {
    for (const Transform* t = c.transform().Parent(); t; t = t->Parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}
}  // namespace

Canvas::~Canvas() {
    std::vector<Canvas*>& canvases = Canvases().canvases;
    // A canvas that never ran Awake is not in the list.
    auto it = std::find(canvases.begin(), canvases.end(), this);
    if (it != canvases.end()) canvases.erase(it);
}

void Canvas::Awake() {
    _wakeOrder = Canvases().nextWakeOrder++;
    Canvases().canvases.push_back(this);
}

float Canvas::ScaleFactor() const {
    assert(referenceResolution.x > 0 && referenceResolution.y > 0 &&
           "Canvas::referenceResolution must be positive");
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
}

UIPlacement Canvas::RootPlacement() const {
    const float s = ScaleFactor();
    UIPlacement p;
    // On 1170 x 2532 the factor is min(1.083, 1.319) = 1.083, so the canvas is 1080 wide and about
    // 2337 high. The origin is the lower left corner, so the map needs no offset.
    p.local = {
        {0, 0},
        Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s};
    p.toScreen = glm::mat3(s, 0, 0, 0, s, 0, 0, 0, 1);
    p.onCanvas = true;
    return p;
}

void Canvas::Walk(const Visitor& visitor) const {
    if (IsDestroyed() || !isActiveAndEnabled()) return;
    float alpha = 1.0f;
    // Starts at the canvas's own object because WalkNode multiplies in only the groups of
    // children.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>()) alpha *= group->alpha;
    const UIPlacement root = RootPlacement();
    WalkNode(*gameObject(), root, alpha, 0, std::nullopt, visitor);
}

void Canvas::WalkAll(const Visitor& visitor) {
    std::vector<Canvas*> order;
    for (Canvas* c : Canvases().canvases)
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && IsRootCanvas(*c)) order.push_back(c);
    // Equal sorting orders fall back to the wake order, which is unique, so the result never
    // depends on how std::sort treats ties.
    std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->_wakeOrder < b->_wakeOrder;
    });
    for (const Canvas* c : order) c->Walk(visitor);
}

Vector2 Canvas::ReferenceToScreenPoint(Vector2 r) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Each axis stretches by its own ratio, unlike ScaleFactor: on 1170 x 2532, (540, 480) becomes
    // (585, 1899).
    return {r.x * w / ReferenceWidth, h - r.y * h / ReferenceHeight};
}

Vector2 Canvas::ScreenToReferencePoint(Vector2 p) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {p.x * ReferenceWidth / w, (h - p.y) * ReferenceHeight / h};
}

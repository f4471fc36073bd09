/*
 * Walks all canvases once and adds a quad and then glyphs for each visible node, so a text lies
 * over the image on its own object. The one state carried between nodes is the depth of the faded
 * button.
 */
#include "Platform/UI/CanvasPainter.h"

#include <algorithm>

#include "Platform/Render/UIDrawList.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

void CanvasPainter::Paint(UIDrawList& list) {
    int fadedDepth = -1;  // the depth of the faded button whose tree is being walked
    Canvas::WalkAll([&](const CanvasNode& node) {
        // A button at depth 2 fades the deeper nodes that follow; the next node at depth 2 or less
        // ends it.
        if (fadedDepth >= 0 && node.depth <= fadedDepth) fadedDepth = -1;
        // Asks the object itself because node.button is null for a disabled button. An unusable
        // button inside a faded one does not fade again.
        if (const Button* b = node.gameObject->GetComponent<Button>();
            fadedDepth < 0 && b && !b->IsUsable())
            fadedDepth = node.depth;
        const float alpha = node.alpha * (fadedDepth >= 0 ? UnusableButtonAlpha : 1.0f);
        if (alpha <= 0 || !node.placement) return;
        if (node.clip)
            list.SetClip(*node.clip);
        else
            list.ClearClip();
        const UIPlacement& place = *node.placement;
        if (const Image* image = node.image) {
            glm::vec4 c = image->color;
            c.a *= alpha;
            float radius = 0;
            if (image->shape == QuadShape::Rounded) {
                const float wanted =
                    image->cornerRadius >= 0 ? image->cornerRadius : DefaultCornerRadius;
                radius = std::min(wanted, 0.5f * std::min(place.local.size.x, place.local.size.y));
            }
            list.AddQuad(place.toScreen, place.local, c, image->shape, radius);
        }
        if (const Text* text = node.text) {
            glm::vec4 c = text->color;
            c.a *= alpha;
            list.AddText(place.toScreen, text->text, place.local, text->fontSize, c,
                         text->alignment);
        }
    });
    list.ClearClip();
}

/*
 * Works out a group's opacity by climbing the parents and multiplying in each group found; 0.5
 * under 0.5 gives 0.25.
 */
#include "Platform/UI/CanvasGroup.h"

#include "Platform/Core/GameObject.h"

CanvasGroup::~CanvasGroup() = default;

float CanvasGroup::EffectiveAlpha() const {
    float result = alpha;
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>())
            result *= group->alpha;
    return result;
}

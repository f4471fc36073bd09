/*
 * Keeps the draw list in step with enabling; destruction also leaves it, so no stale pointer
 * stays.
 */
#include "Platform/Render/MeshRenderer.h"

MeshRenderer::~MeshRenderer() {
    DrawList::Leave(this);
}
void MeshRenderer::OnEnable() {
    DrawList::Join(this);
}
void MeshRenderer::OnDisable() {
    DrawList::Leave(this);
}

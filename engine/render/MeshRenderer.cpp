/*
 * Keeps enabled renderers in one static list and caches each one's mesh filter, found on enabling
 * and dropped on disabling.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ComponentList.h"

namespace engine {
namespace {

ComponentList<MeshRenderer>& Renderers() {
    static ComponentList<MeshRenderer> list;
    return list;
}

} // namespace

MeshFilter* MeshRenderer::meshFilter() const {
    // A failed search isn't remembered, so each call searches again until a filter turns up.
    if (!filter_ || filter_->IsBeingDestroyed()) filter_ = GetComponent<MeshFilter>();
    return filter_;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return Renderers().items();
}

void MeshRenderer::OnEnable() {
    filter_ = GetComponent<MeshFilter>();
    Renderers().Add(this, slot_);
}

void MeshRenderer::OnDisable() {
    Renderers().Remove(slot_);
    filter_ = nullptr;
}

} // namespace engine

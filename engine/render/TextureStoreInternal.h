#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"

// What the renderer needs to mirror the texture store on the GPU.
namespace engine::texture_store {

struct Entry {
    uint32_t id = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    TextureFilter filter = TextureFilter::Linear;
    bool repeat = false;
    std::vector<uint8_t> pixels;
    // Pixels changed since the last upload, as a rectangle; empty when none did.
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    bool uploadedOnce = false;
    bool Dirty() const { return dirtyX1 > dirtyX0 && dirtyY1 > dirtyY0; }
    void MarkClean() { dirtyX0 = dirtyY0 = dirtyX1 = dirtyY1 = 0; }
};

Entry* Find(TextureHandle texture);
// Ids destroyed since the last call.
std::vector<uint32_t> TakeDestroyed();
void SetRepeat(TextureHandle texture, bool repeat);
void SetFilter(TextureHandle texture, TextureFilter filter);
// A new GPU context has none of the textures: every one is uploaded whole at its next use.
void ForgetUploads();

} // namespace engine::texture_store

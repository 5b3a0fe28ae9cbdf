/*
 * Keeps the CPU side of every texture in one process-wide table, keyed by id, for a renderer that
 * mirrors it on the GPU. Nothing here calls the GPU: Create and Update leave a dirty rectangle, a
 * changed filter or wrap clears uploadedOnce, and Destroy queues the id for TakeDestroyed. The
 * table has no lock, so callers must not use it from several threads at once.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/TextureStoreInternal.h"

namespace engine {
namespace {

constexpr int kMaxTextureSize = 8192;

struct Store {
    std::unordered_map<uint32_t, texture_store::Entry> entries;
    // Ids whose entries are gone but whose GPU copies may remain, held until TakeDestroyed
    // collects them.
    std::vector<uint32_t> destroyed;
    // Counts up from 1 and is not reused on Destroy, so an old handle does not come to mean a
    // newer texture.
    uint32_t nextId = 1;
    TextureHandle white;
};

// Never freed: textures held in statics are destroyed at exit and still come back to the store.
Store& TheStore() {
    static auto* store = new Store();
    return *store;
}

int BytesPerPixel(TextureFormat f) {
    return f == TextureFormat::RGBA8 ? 4 : 1;
}

} // namespace

namespace texture_store {

// The pointer stays good while other textures are added, as the map does not move its elements,
// but dies with its own entry.
Entry* Find(TextureHandle texture) {
    auto& s = TheStore();
    auto it = s.entries.find(texture.id);
    return it == s.entries.end() ? nullptr : &it->second;
}

std::vector<uint32_t> TakeDestroyed() {
    std::vector<uint32_t> out;
    out.swap(TheStore().destroyed);
    return out;
}

void SetRepeat(TextureHandle texture, bool repeat) {
    // An unchanged value is skipped, so setting the same mode again does not cost another whole
    // upload.
    if (Entry* e = Find(texture); e && e->repeat != repeat) {
        e->repeat = repeat;
        e->uploadedOnce = false;
    }
}

void SetFilter(TextureHandle texture, TextureFilter filter) {
    if (Entry* e = Find(texture); e && e->filter != filter) {
        e->filter = filter;
        e->uploadedOnce = false;
    }
}

void ForgetUploads() {
    for (auto& [id, e] : TheStore().entries)
        e.uploadedOnce = false;
    // The queued ids belonged to the lost context, so there is nothing left to delete for them.
    TheStore().destroyed.clear();
}

} // namespace texture_store

TextureHandle TextureStore::Create(int width, int height, TextureFormat format, const uint8_t* pixels,
                                   TextureFilter filter) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) {
        Log::Error("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not within 1.." + std::to_string(kMaxTextureSize));
        return {};
    }
    auto& s = TheStore();
    texture_store::Entry e;
    e.id = s.nextId++;
    e.width = width;
    e.height = height;
    e.format = format;
    e.filter = filter;
    // Widened to size_t before multiplying; at the largest size, 8192 * 8192 * 4 is 268435456
    // bytes.
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(format);
    if (pixels)
        e.pixels.assign(pixels, pixels + bytes);
    else
        e.pixels.assign(bytes, 0);
    // The dirty rectangle starts as the whole texture, since its other corner is already 0, 0.
    e.dirtyX1 = width;
    e.dirtyY1 = height;
    TextureHandle h{e.id};
    s.entries.emplace(e.id, std::move(e));
    return h;
}

// Copies a tightly packed block into the CPU pixels. A block that is empty or reaches over an edge
// is refused whole, not clipped, and nothing changes.
bool TextureStore::Update(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) {
    texture_store::Entry* e = texture_store::Find(texture);
    if (!e || !pixels || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > e->width ||
        y + height > e->height)
        return false;
    int bpp = BytesPerPixel(e->format);
    for (int row = 0; row < height; ++row) {
        std::memcpy(e->pixels.data() + (static_cast<size_t>(y + row) * e->width + x) * bpp,
                    pixels + static_cast<size_t>(row) * width * bpp, static_cast<size_t>(width) * bpp);
    }
    // Grows the one rectangle to hold both changes: x 0..2 and then 6..8 gives 0..8, so the
    // untouched columns between are included. A clean rectangle is all zeros and must be replaced,
    // or the result would always reach back to the corner.
    if (e->Dirty()) {
        e->dirtyX0 = std::min(e->dirtyX0, x);
        e->dirtyY0 = std::min(e->dirtyY0, y);
        e->dirtyX1 = std::max(e->dirtyX1, x + width);
        e->dirtyY1 = std::max(e->dirtyY1, y + height);
    } else {
        e->dirtyX0 = x;
        e->dirtyY0 = y;
        e->dirtyX1 = x + width;
        e->dirtyY1 = y + height;
    }
    return true;
}

void TextureStore::Destroy(TextureHandle texture) {
    auto& s = TheStore();
    // The white texture is shared by everyone who called White, so no single holder may destroy
    // it.
    if (texture == s.white) return;
    if (s.entries.erase(texture.id)) s.destroyed.push_back(texture.id);
}

bool TextureStore::IsValid(TextureHandle texture) {
    return texture_store::Find(texture) != nullptr;
}

int TextureStore::Width(TextureHandle texture) {
    auto* e = texture_store::Find(texture);
    return e ? e->width : 0;
}

int TextureStore::Height(TextureHandle texture) {
    auto* e = texture_store::Find(texture);
    return e ? e->height : 0;
}

TextureFormat TextureStore::Format(TextureHandle texture) {
    auto* e = texture_store::Find(texture);
    return e ? e->format : TextureFormat::RGBA8;
}

const std::vector<uint8_t>* TextureStore::Pixels(TextureHandle texture) {
    auto* e = texture_store::Find(texture);
    return e ? &e->pixels : nullptr;
}

TextureHandle TextureStore::White() {
    auto& s = TheStore();
    // Made at the first call and kept from then on.
    if (!s.white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        s.white = Create(1, 1, TextureFormat::RGBA8, white, TextureFilter::Nearest);
    }
    return s.white;
}

} // namespace engine

/*
 * Drives one frame from the scene to the renderer. Sprites and particles become quads and
 * billboards in the shared 2D list, the painters run, each camera adds its pass to the frame, and
 * the renderer draws it all. The frame only borrows the list, which is emptied once drawn. The
 * installed system sits in a function-local static, filled by InstallRender and emptied by
 * ShutdownRender.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Cursor.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureStoreInternal.h"

namespace engine {
namespace {

std::unique_ptr<RenderSystem>& Installed() {
    static std::unique_ptr<RenderSystem> system;
    return system;
}

// The soft round dot that particles without a texture show.
TextureHandle ParticleDot() {
    static TextureHandle dot;
    // Tested on each call, so the dot is made again if its handle is no longer valid.
    if (!TextureStore::IsValid(dot)) {
        constexpr int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Smoothstep of the closeness to the centre: a = 0.5 gives 0.25 * 2 = 0.5, stored
                // as 127. The slope is zero at the rim, so no edge shows.
                p[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
            }
        dot = TextureStore::Create(n, n, TextureFormat::RGBA8, px.data());
    }
    return dot;
}

} // namespace

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Get() {
    return Installed().get();
}

void RenderSystem::EffectsStep(float delta) {
    for (ParticleSystem* ps : ParticleSystem::all())
        ps->Simulate(delta);
}

void RenderSystem::QueueSpritesAndParticles() {
    DrawList2D& list = DrawList2D::Get();
    const auto& sprites = SpriteRenderer::all();
    // By sorting order, then as listed; the keys are kept between frames (a stable sort would take a
    // temporary buffer every frame).
    sortKeys_.clear();
    for (size_t i = 0; i < sprites.size(); ++i)
        sortKeys_.push_back({sprites[i]->sortingOrder, static_cast<uint32_t>(i)});
    // Pairs compare by order, then by index, so no two keys are equal: orders 1, 0, 1 draw as
    // sprites 1, 0, 2.
    std::sort(sortKeys_.begin(), sortKeys_.end());
    for (const auto& [order, index] : sortKeys_) {
        SpriteRenderer* s = sprites[index];
        if (!s->sprite) continue;
        const Sprite& sp = *s->sprite;
        Vector2 size = sp.size();
        Rect uv = sp.uv();
        // A negative width walks the same texels backwards: x 0.25 with width 0.5 becomes x 0.75
        // with width -0.5. The vertical flip starts from this result, so both can apply.
        if (s->flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
        if (s->flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
        Color c = s->color;
        if (const auto& m = s->sharedMaterial()) {
            const Color& mc = m->color();
            c = {c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a};
        }
        Quad2D q;
        // Puts the pivot at the object's origin: a 2 x 1 sprite with pivot (0.5, 0.5) starts at
        // (-1, -0.5).
        q.rect = {-sp.pivot.x * size.x, -sp.pivot.y * size.y, size.x, size.y};
        q.uv = uv;
        q.texture = sp.texture ? sp.texture->handle() : TextureHandle{};
        q.color = c;
        list.BeginWorldCanvas(s->transform().localToWorldMatrix());
        list.AddWorldQuad(q);
        list.EndWorldCanvas();
    }
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->particles().empty()) continue;
        const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
        const Transform& t = ps->transform();
        TextureHandle tex = ps->texture ? ps->texture->handle() : ParticleDot();
        for (const auto& p : ps->particles()) {
            float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            Billboard b;
            // Only the position goes through the transform; the billboard's size ignores the
            // object's scale.
            b.position = local ? t.TransformPoint(p.position) : p.position;
            // Runs linearly from the particle's own size to that size times the multiplier: with
            // 3, a particle halfway through its life is twice as large.
            float size = p.size * (1.0f + (ps->endSizeMultiplier - 1.0f) * life);
            b.size = {size, size};
            b.texture = tex;
            b.color = p.color;
            b.additive = ps->additive;
            if (ps->fadeOut) b.color.a *= 1.0f - life;
            list.AddBillboard(b);
        }
    }
}

void RenderSystem::Render() {
    DrawList2D& lists = DrawList2D::Get();
    // Painters run without a window too, but what was listed is dropped and no camera pass is
    // built.
    if (renderer_->headless()) {
        DrawList2D::RunPainters();
        lists.Clear();
        // Nothing holds GPU copies; drop the notices of freed meshes and textures.
        Mesh::TakeDestroyed();
        texture_store::TakeDestroyed();
        return;
    }
    frame_.Clear();
    QueueSpritesAndParticles();
    DrawList2D::RunPainters();
    frame_.lighting = RenderQueueBuilder::CurrentLighting();
    const int w = renderer_->width(), h = renderer_->height();
    Camera::AllCameras(cameras_);
    for (Camera* cam : cameras_)
        builder_.AddCameraPass(*cam, w, h, frame_);
    frame_.lists = &lists;
    renderer_->DrawFrame(frame_);
    // The frame stays readable through lastFrame(), so it must not keep pointing at a list about
    // to be emptied.
    frame_.lists = nullptr;
    lists.Clear();
}

RenderSystem& InstallRender(const RenderOptions& options) {
    auto& system = Installed();
    if (system) return *system;
    std::unique_ptr<Renderer> r;
    if (!options.headless) {
        r = Renderer::CreateGL(options);
        if (!r) Log::Warning("Running without a window");
    }
    // Reached both when headless was asked for and when the window failed, so a renderer is there
    // either way.
    if (!r) r = Renderer::CreateNull(options.width, options.height);
    system = std::make_unique<RenderSystem>(std::move(r));
    // Applies a cursor that was chosen before there was a renderer to show it.
    if (const auto& cursor = Cursor::current()) system->renderer().SetCursor(cursor.get(), Cursor::hotspot());
    World::Get().AddSystem(system.get());
    return *system;
}

void ShutdownRender() {
    auto& system = Installed();
    if (!system) return;
    // The world was given a plain pointer, so it has to let go before the system is destroyed.
    World::Get().RemoveSystem(system.get());
    system.reset();
}

} // namespace engine

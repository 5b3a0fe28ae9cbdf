/*
 * Turns the scene into the draw lists of a frame. For each camera, AddCameraPass copies the view,
 * fits shadows, culls meshes and figures, and gathers the rest into groups that can be drawn
 * together, each of which becomes one instanced batch. The groups live in Impl between calls and
 * only their instance lists are emptied, so storage is reused. Instances of all passes share one
 * array in the frame, and a batch names its range there. CurrentLighting separately collects
 * light, ambient, fog and sky.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Workers.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/StickFigureRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// What two objects must share to be drawn in one batch. Matrix and colour are missing because they
// travel with each instance.
struct Key {
    const Mesh* mesh;
    uint32_t texture;
    uint32_t flags;
    Vector4 uv;
    bool operator==(const Key& o) const {
        return mesh == o.mesh && texture == o.texture && flags == o.flags && uv == o.uv;
    }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        // The shifts keep the 32 texture bits and the flags from overlapping; the shift by 40
        // needs a 64-bit size_t.
        h ^= (static_cast<size_t>(k.texture) << 8) ^ (static_cast<size_t>(k.flags) << 40);
        uint32_t u[4];
        std::memcpy(u, &k.uv, sizeof(u));
        for (uint32_t x : u)
            h = h * 1099511628211ull ^ x;
        return h;
    }
};

Vector4 Row(const Matrix4& m, int i) {
    // The first index of a matrix is the column, so a row takes one element from each.
    return {m[0][i], m[1][i], m[2][i], m[3][i]};
}

// The length of the longest axis: a scale of (1, 3, 2) gives 3. A bounding radius multiplied by it
// still covers an unevenly scaled object.
float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// True only when the sphere lies wholly behind one plane. The planes must have unit normals
// pointing inwards. A sphere near a corner may pass although it is out of view, which costs a
// needless draw but never loses a visible object.
bool Outside(const Vector4 (&planes)[6], const Vector3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return true;
    return false;
}

} // namespace

struct RenderQueueBuilder::Impl {
    struct Group {
        DrawBatch batch;
        std::vector<InstanceData> instances;
    };
    // Maps to positions in groups, not pointers, because groups moves its elements when it grows.
    std::unordered_map<Key, uint32_t, KeyHash> index;
    std::vector<Group> groups;
    // The groups with instances in the current pass, in the order they were first seen.
    std::vector<uint32_t> used;
    // The figures in view, and the primitives of each run of them, posed on the workers.
    static constexpr size_t kFigureRun = 32;
    std::vector<const StickFigureRenderer*> figures;
    std::vector<std::vector<StickFigureRenderer::Primitive>> runs;
    Material fallback;

    void Add(const Mesh& mesh, TextureHandle texture, RenderMode mode, bool lit, const Vector4& uv,
             const Matrix4& model, const Color& mc, const Color& rc) {
        // A negative determinant, as from a scale of (-1, 1, 1), reverses the winding of the
        // triangles, so mirrored instances need a batch of their own.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        // The mode must stay below 4 to keep clear of the other bits: mode value 1, lit and
        // mirrored gives 1 + 4 + 8 = 13.
        Key key{&mesh, texture.id, static_cast<uint32_t>(mode) | (lit ? 4u : 0u) | (mirrored ? 8u : 0u), uv};
        auto [it, inserted] = index.try_emplace(key, static_cast<uint32_t>(groups.size()));
        if (inserted) {
            Group group;
            group.batch.mesh = &mesh;
            group.batch.texture = texture;
            group.batch.uvTransform = uv;
            group.batch.mode = mode;
            group.batch.lit = lit;
            group.batch.mirrored = mirrored;
            groups.push_back(std::move(group));
        }
        Group& group = groups[it->second];
        // An empty list means the group's first instance in this pass, so it enters used exactly
        // once.
        if (group.instances.empty()) used.push_back(it->second);
        group.instances.push_back({model, {mc.r * rc.r, mc.g * rc.g, mc.b * rc.b, mc.a * rc.a}});
    }
};

RenderQueueBuilder::RenderQueueBuilder() : impl_(std::make_unique<Impl>()) {}
RenderQueueBuilder::~RenderQueueBuilder() = default;

SceneLighting RenderQueueBuilder::CurrentLighting() {
    SceneLighting l;
    // Without a main directional light, the direction and colour keep the defaults of
    // SceneLighting.
    if (Light* light = Light::mainDirectional()) {
        l.lightDirection = glm::normalize(light->direction());
        l.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                        light->color.b * light->intensity, 1};
    }
    const Color& a = RenderSettings::ambientLight;
    float k = RenderSettings::ambientIntensity;
    l.ambient = {a.r * k, a.g * k, a.b * k, 1};
    l.fog = RenderSettings::fog;
    l.fogMode = RenderSettings::fogMode;
    l.fogColor = RenderSettings::fogColor;
    l.fogDensity = RenderSettings::fogDensity;
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;
    l.skyTop = RenderSettings::skyTopColor;
    l.skyHorizon = RenderSettings::skyHorizonColor;
    l.skyBottom = RenderSettings::skyBottomColor;
    // A skybox material replaces only the colours it has; the others stay as set above.
    if (const auto& sky = RenderSettings::skybox) {
        if (sky->HasColor("_SkyTint")) l.skyTop = sky->GetColor("_SkyTint");
        if (sky->HasColor("_HorizonColor")) l.skyHorizon = sky->GetColor("_HorizonColor");
        if (sky->HasColor("_GroundColor")) l.skyBottom = sky->GetColor("_GroundColor");
    }
    return l;
}

void RenderQueueBuilder::AddCameraPass(const Camera& camera, int screenWidth, int screenHeight,
                                       FrameData& frame) {
    Impl& m = *impl_;
    CameraPass pass;
    // Takes over the storage of a spare list. It must come in empty, because batches are appended
    // to it below.
    if (!frame.spareBatches.empty()) {
        pass.batches = std::move(frame.spareBatches.back());
        frame.spareBatches.pop_back();
    }
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    const Transform& ct = camera.transform();
    pass.position = ct.position();
    Quaternion rot = ct.rotation();
    pass.right = rot * Vector3(1, 0, 0);
    pass.up = rot * Vector3(0, 1, 0);
    pass.forward = rot * Vector3(0, 0, 1);
    pass.fieldOfView = camera.fieldOfView;
    pass.aspect =
        screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 1.0f;
    pass.clearFlags = camera.clearFlags;
    pass.backgroundColor = camera.backgroundColor;
    // Only the main camera gets fitted shadows; the passes of other cameras keep the default
    // shadow data.
    if (const Light* sun = Light::mainDirectional();
        sun && sun->shadows != LightShadows::None && sun->intensity > 0 &&
        QualitySettings::shadows() != ShadowQuality::Disable && &camera == Camera::main()) {
        ShadowView v{pass.position,        pass.right,         pass.up,
                     pass.forward,         camera.fieldOfView, pass.aspect,
                     camera.nearClipPlane, camera.farClipPlane};
        pass.shadow = FitShadowCascades(
            v, sun->direction(), QualitySettings::shadowDistance(), QualitySettings::shadowCascades(),
            QualitySettings::shadowProjection(), ShadowTileSize(QualitySettings::shadowCascades()));
        // Soft shadows need both the light and the quality setting to ask for them.
        pass.shadow.soft =
            sun->shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All;
    }

    // Screen pixels a world unit covers at distance 1, for the figures' level of detail.
    const float pixelsPerUnit =
        0.5f * static_cast<float>(screenHeight) / std::tan(0.5f * camera.fieldOfView * math::kDeg2Rad);

    Vector4 planes[6];
    {
        const Matrix4& vp = pass.viewProjection;
        Vector4 r0 = Row(vp, 0), r1 = Row(vp, 1), r2 = Row(vp, 2), r3 = Row(vp, 3);
        // A point is in view when its clip x lies between -w and w. Row 3 plus row 0 is the test x
        // + w >= 0, row 3 minus row 0 is w - x >= 0, and the other pairs do the same for y and z.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Scaling to unit normals turns the plane results into world distances, which Outside
        // compares with a radius.
        for (auto& p : planes)
            p /= glm::length(Vector3(p));
    }

    // Must run before used is cleared, since used tells which lists to empty. A list left full
    // would draw old instances, and Add would not enter its group in used.
    for (uint32_t g : m.used)
        m.groups[g].instances.clear();
    m.used.clear();

    for (MeshRenderer* r : MeshRenderer::all()) {
        const GameObject& go = r->gameObject();
        // Bit n of the mask stands for layer n, so layer 5 needs the value 32. The & 31 keeps the
        // shift within range.
        if (!((static_cast<unsigned>(camera.cullingMask) >> (go.layer() & 31)) & 1u)) continue;
        MeshFilter* filter = r->meshFilter();
        const Mesh* mesh = filter ? filter->mesh().get() : nullptr;
        if (!mesh || mesh->indices().empty()) continue;
        const Material& mat = r->sharedMaterial() ? *r->sharedMaterial() : m.fallback;

        const Matrix4& model = r->transform().localToWorldMatrix();
        const Bounds& b = mesh->bounds();
        // Tests the sphere around the bounding box: extents of (1, 1, 1) give a radius of about
        // 1.73, doubled under a scale of 2.
        if (Outside(planes, Vector3(model * Vector4(b.center, 1.0f)),
                    glm::length(b.extents) * MaxScale(model)))
            continue;
        const Texture2D* tex = mat.mainTexture().get();
        m.Add(*mesh, tex ? tex->handle() : TextureHandle{}, mat.renderMode(), mat.lit(),
              {mat.mainTextureScale(), mat.mainTextureOffset()}, model, mat.color(), r->color);
    }

    // The culling brings every figure's world matrix up to date here, so that posing only reads them.
    m.figures.clear();
    for (StickFigureRenderer* f : StickFigureRenderer::all()) {
        const GameObject& go = f->gameObject();
        if (!((static_cast<unsigned>(camera.cullingMask) >> (go.layer() & 31)) & 1u)) continue;
        const Matrix4& model = f->transform().localToWorldMatrix();
        const float scale = MaxScale(model);
        // The sphere is centred half the figure's height up its own y axis.
        const Vector3 centre = Vector3(model * Vector4(0, f->height * 0.5f, 0, 1));
        if (Outside(planes, centre, f->boundingRadius() * scale)) continue;
        m.figures.push_back(f);
    }
    // Each run of figures is posed into its own list, and the lists are added in order: the batches are
    // the same for any number of workers.
    const size_t runs = (m.figures.size() + Impl::kFigureRun - 1) / Impl::kFigureRun;
    // The count is rounded up: 70 figures make runs of 32, 32 and 6. The lists must all exist
    // before the workers start, because adding one could move the others.
    while (m.runs.size() < runs)
        m.runs.emplace_back().reserve(Impl::kFigureRun * 16);
    const Vector3 eye = pass.position;
    // Each run writes only to its own list, so no lock is needed. Add stays out of here because it
    // changes the shared map and groups. The loop below relies on all runs being finished when
    // this returns.
    Workers::Get().ParallelFor(runs, 1, [&m, &eye, pixelsPerUnit](size_t begin, size_t end, int) {
        for (size_t r = begin; r < end; ++r) {
            auto& list = m.runs[r];
            list.clear();
            const size_t last = std::min(m.figures.size(), (r + 1) * Impl::kFigureRun);
            for (size_t i = r * Impl::kFigureRun; i < last; ++i)
                m.figures[i]->CollectPrimitives(list, &eye, pixelsPerUnit);
        }
    });
    // Stops at runs because lists beyond it may still hold figures of an earlier pass.
    for (size_t r = 0; r < runs; ++r)
        for (const auto& prim : m.runs[r])
            m.Add(*prim.mesh, {}, RenderMode::Opaque, true, {1, 1, 0, 0}, prim.model, prim.color,
                  Color::White());

    // Opaque, then transparent, then additive; within each, the order groups were first seen in.
    // (One walk a mode: a stable sort would take a temporary buffer every frame.)
    for (RenderMode mode : {RenderMode::Opaque, RenderMode::Transparent, RenderMode::Additive})
        for (uint32_t g : m.used) {
            Impl::Group& group = m.groups[g];
            if (group.batch.mode != mode) continue;
            // Works on a copy, so the group's own batch carries no range from one pass to the
            // next.
            DrawBatch batch = group.batch;
            // Taken before the insert: with 100 instances in the frame and 20 in the group, the
            // batch starts at 100 and the next one at 120.
            batch.firstInstance = static_cast<uint32_t>(frame.instances.size());
            batch.instanceCount = static_cast<uint32_t>(group.instances.size());
            frame.instances.insert(frame.instances.end(), group.instances.begin(), group.instances.end());
            pass.batches.push_back(batch);
        }
    frame.passes.push_back(std::move(pass));
}

} // namespace engine

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/render/Mesh.h"
#include "engine/render/Png.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SampleCoverage.h"
#include "engine/render/TextureStoreInternal.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Vertex stages start with VertexHeader: the fragment stage's defines that they share.
const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uUV;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
#if CASCADES > 0
uniform mat4 uLightView;
out vec3 vLight;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
#if CASCADES > 0
    vLight = (uLightView * w).xyz;
#endif
    // Dividing by the squared axis scales turns mat3(m) into its inverse transpose for scale-rotations.
    vec3 s = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s, vec3(1e-12)));
    vUV = aUV * uUV.xy + uUV.zw;
    vColor = iColor;
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// Small meshes are drawn pre-transformed: the software rasteriser pays a fixed cost for every instance of
// an instanced draw, which is far above the cost of transforming a few dozen vertices on the CPU.
const char* kFlatVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUV;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
#if CASCADES > 0
uniform mat4 uLightView;
out vec3 vLight;
#endif
void main() {
#if CASCADES > 0
    vLight = (uLightView * vec4(aPos, 1.0)).xyz;
#endif
    vNormal = aNormal;
    vUV = aUV * uUV.xy + uUV.zw;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Each program is built for one combination of lighting, texture, blending and fog, given as constants: the
// software rasteriser runs every side of a branch on a uniform, texture look-ups and exponentials included.
const char* kFogGLSL = R"(
const int uFogMode = FOG_MODE;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
float FogFactor(float d) {
    if (uFogMode == 1) {
        float span = uFogParams.z - uFogParams.y;
        return clamp(span != 0.0 ? (uFogParams.z - d) / span : step(d, uFogParams.z), 0.0, 1.0);
    }
    if (uFogMode == 2) return clamp(exp(-uFogParams.x * d), 0.0, 1.0);
    if (uFogMode == 3) { float x = uFogParams.x * d; return clamp(exp(-x * x), 0.0, 1.0); }
    return 1.0;
}
)";

// The sun's shadow from the cascade the pixel's view depth falls in, faded out towards the shadow distance.
const char* kShadowGLSL = R"(
// Every cascade shares the light's turn, so the vertex stage passes the light-space position and each
// cascade is a scale and an offset of it.
#if CASCADES > 0
in vec3 vLight;
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadowScale[CASCADES];
uniform vec3 uShadowOffset[CASCADES];
uniform vec4 uShadowSplits; // view depth where each cascade but the last ends
uniform vec4 uShadowFade;   // fade start depth, 1 / fade length
uniform vec3 uCamForward;
float Shadow(vec3 world, vec3 camPos) {
    float depth = dot(world - camPos, uCamForward);
#if CASCADES > 1
    int i = min(int(dot(step(uShadowSplits, vec4(depth)), vec4(1.0))), CASCADES - 1);
    vec3 p = vLight * uShadowScale[i] + uShadowOffset[i];
#else
    vec3 p = vLight * uShadowScale[0] + uShadowOffset[0];
#endif
    p.z -= 0.0002;
    float s = texture(uShadowMap, p);
    return mix(s, 1.0, clamp((depth - uShadowFade.x) * uShadowFade.y, 0.0, 1.0));
}
#endif
)";

const char* kMeshFS = R"(
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform sampler2D uTex;
const int uLit = LIT;
const int uTextured = TEXTURED;
const int uAdditive = ADDITIVE;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = uTextured == 1 ? texture(uTex, vUV) * vColor : vColor;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDir), 0.0);
#if CASCADES > 0
        d *= Shadow(vWorld, uCamPos);
#endif
        c.rgb *= uAmbient + uLightColor * d;
    }
    float f = FogFactor(length(vWorld - uCamPos));
    c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

const char* kQuadVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec2 aLocal;
uniform int uScreen;
uniform vec2 uScreenSize;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUV;
out vec4 vColor;
out vec4 vClip;
out vec2 vLocal;
out vec3 vWorld;
void main() {
    vUV = aUV;
    vColor = aColor;
    vClip = aClip;
    vLocal = aLocal;
    if (uScreen == 1) {
        gl_Position = vec4(aPos.xy / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
        vWorld = uCamPos;
    } else {
        vec3 w = aPos + uCamRight * aCorner.x + uCamUp * aCorner.y;
        vWorld = w;
        gl_Position = uViewProj * vec4(w, 1.0);
    }
}
)";

const char* kQuadFS = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vClip;
in vec2 vLocal;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform sampler2D uTex;
const int uAdditive = ADDITIVE;
out vec4 fragColor;
void main() {
    if (vLocal.x < vClip.x || vLocal.y < vClip.y || vLocal.x >= vClip.z || vLocal.y >= vClip.w) discard;
    vec4 c = texture(uTex, vUV) * vColor;
    float f = FogFactor(length(vWorld - uCamPos));
    c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

const char* kSkyVS = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    // The far-plane point's homogeneous w is positive and the triangle is flat on screen, so the
    // direction scaled by w is linear across it and can be interpolated rather than rebuilt per pixel.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz - uCamPos * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFS = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    // One power for both halves: the software rasteriser computes both sides of a choice.
    fragColor = vec4(mix(uHorizon, y >= 0.0 ? uTop : uBottom, pow(abs(y), 0.6)), 1.0);
}
)";

GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error(std::string("Shader did not compile: ") + log);
    }
    return s;
}

GLuint Link(const std::string& vs, const std::string& fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        Log::Error(std::string("Shader did not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct MeshProgram {
    GLuint id = 0;
    GLint viewProj, camPos, uv, tex, lightDir, lightColor, ambient, fogColor, fogParams;
    GLint shadowMap, lightView, shadowScale, shadowOffset, shadowSplits, shadowFade, camForward;
};

// Depth alone, from the sun, for the shadow map.
struct DepthProgram {
    GLuint id = 0;
    GLint viewProj;
};

const char* kDepthFS = "#version 330 core\nvoid main() {}\n";

struct QuadProgram {
    GLuint id = 0;
    GLint screen, screenSize, viewProj, camPos, camRight, camUp, tex, fogColor, fogParams;
};

// Which build of a program: bit 0 lit, 1 textured, 2 additive, 3 the flat (pre-transformed) vertex stage,
// bits 4 and 5 the fog mode, 6 to 8 the shadow cascades (lit builds only).
uint32_t VariantKey(bool lit, bool textured, bool additive, bool flat, int fogMode, int cascades = 0) {
    if (!lit) cascades = 0;
    return (lit ? 1u : 0u) | (textured ? 2u : 0u) | (additive ? 4u : 0u) | (flat ? 8u : 0u) |
           (static_cast<uint32_t>(fogMode) << 4) | (static_cast<uint32_t>(cascades) << 6);
}

std::string VertexHeader(uint32_t key) {
    return "#version 330 core\n#define CASCADES " + std::to_string((key >> 6) & 7u) + "\n";
}

std::string FragmentHeader(uint32_t key) {
    return "#version 330 core\n#define LIT " + std::to_string(key & 1u) + "\n#define TEXTURED " +
           std::to_string((key >> 1) & 1u) + "\n#define ADDITIVE " + std::to_string((key >> 2) & 1u) +
           "\n#define FOG_MODE " + std::to_string((key >> 4) & 3u) + "\n#define CASCADES " +
           std::to_string((key >> 6) & 7u) + "\n" + kFogGLSL + kShadowGLSL;
}

struct SkyProgram {
    GLuint id = 0;
    GLint invViewProj, camPos, top, horizon, bottom;
};

struct FlatVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color; // RGBA8
};

// How much of a lit batch the sampled shadow map can reach: none of it, all of it, or only what lies inside
// the screen rectangle round the shadows' reach (the rest is drawn without the look-up).
enum class ShadowReachClass : uint8_t { None, Whole, Part };

struct FlatDraw {
    TextureHandle texture;
    RenderMode mode;
    bool lit;
    ShadowReachClass reach = ShadowReachClass::None;
    // The first `earlyCount` indices are of meshes large on screen, drawn before the sky.
    uint32_t firstIndex = 0, indexCount = 0, earlyCount = 0;
};

// The world box of a mesh's instances.
ShadowBox InstanceBox(const Bounds& local, const Matrix4& m) {
    const Vector3 c = Vector3(m * Vector4(local.center, 1.0f));
    const Vector3 e = glm::abs(Vector3(m[0])) * local.extents.x + glm::abs(Vector3(m[1])) * local.extents.y +
                      glm::abs(Vector3(m[2])) * local.extents.z;
    ShadowBox box;
    box.Add(c - e, c + e);
    return box;
}

// Meshes up to this many vertices take the pre-transformed path.
constexpr size_t kFlattenLimit = 256;
// A batch of at most this many instances is drawn before the sky when one of them spans at least this share
// of half the view's height.
constexpr uint32_t kLargeOnScreenInstances = 16;
constexpr float kLargeOnScreenShare = 0.1f;

uint32_t PackColor(const Vector4& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
};

// Scene colour and depth, drawn into before being shown when the window cannot be drawn into directly.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
    bool Make(int w, int h, int s) {
        Release();
        width = w;
        height = h;
        samples = s;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (s > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (s > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok)
            Log::Error("Render target " + std::to_string(w) + "x" + std::to_string(h) + " is not complete");
        return ok;
    }
};

// The sun's depth, one tile per cascade, in 16 bits: half the memory each frame's clear and look-ups go
// through, and still 13 steps inside the look-up's bias.
struct ShadowTarget {
    GLuint fbo = 0, depth = 0;
    int width = 0, height = 0;
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteTextures(1, &depth);
        *this = {};
    }
    bool Make(int w, int h) {
        Release();
        width = w;
        height = h;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!ok) {
            Log::Error("Shadow map " + std::to_string(w) + "x" + std::to_string(h) + " is not complete");
            Release();
        }
        return ok;
    }
};

int FogModeIndex(const SceneLighting& l) {
    return l.fog ? static_cast<int>(l.fogMode) : 0;
}

class GLRenderer final : public Renderer {
  public:
    explicit GLRenderer(std::unique_ptr<Window> window) : window_(std::move(window)) {
        sky_.id = Link(kSkyVS, kSkyFS);
        depthInstanced_.id = Link(VertexHeader(0) + kMeshVS, kDepthFS);
        depthFlat_.id = Link(VertexHeader(0) + kFlatVS, kDepthFS);
        depthInstanced_.viewProj = glGetUniformLocation(depthInstanced_.id, "uViewProj");
        depthFlat_.viewProj = glGetUniformLocation(depthFlat_.id, "uViewProj");
        // The common builds, so that shaders that do not compile are found here.
        ok_ = sky_.id && MeshVariant(VariantKey(true, false, false, true, 0)).id &&
              MeshVariant(VariantKey(true, false, false, false, 0)).id && QuadVariant(false, 0).id;
        if (!ok_) return;
        auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
        sky_.invViewProj = u(sky_.id, "uInvViewProj");
        sky_.camPos = u(sky_.id, "uCamPos");
        sky_.top = u(sky_.id, "uTop");
        sky_.horizon = u(sky_.id, "uHorizon");
        sky_.bottom = u(sky_.id, "uBottom");

        glGenBuffers(1, &instanceVbo_);
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        using V = DrawList2D::Vertex;
        auto attr = [](GLuint i, GLint n, size_t off) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(off));
        };
        attr(0, 3, offsetof(V, position));
        attr(1, 2, offsetof(V, corner));
        attr(2, 2, offsetof(V, uv));
        attr(3, 4, offsetof(V, color));
        attr(4, 4, offsetof(V, clip));
        attr(5, 2, offsetof(V, local));
        glGenVertexArrays(1, &flatVao_);
        glGenBuffers(1, &flatVbo_);
        glGenBuffers(1, &flatIbo_);
        glBindVertexArray(flatVao_);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIbo_);
        using F = FlatVertex;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(F),
                              reinterpret_cast<const void*>(offsetof(F, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(F),
                              reinterpret_cast<const void*>(offsetof(F, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(F),
                              reinterpret_cast<const void*>(offsetof(F, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(F),
                              reinterpret_cast<const void*>(offsetof(F, color)));
        glBindVertexArray(0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Copying a drawn target into the window makes a software rasteriser finish the frame before the
        // copy, so a window with a depth buffer is drawn into directly.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depthType = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &depthType);
        GLint depthBits = 0;
        if (depthType != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        windowHasDepth_ = depthBits >= 16;
        while (glGetError() != GL_NO_ERROR) {
        }
        texture_store::ForgetUploads();
        Mesh::TakeDestroyed();
        ApplyQuality();
    }

    ~GLRenderer() override {
        for (auto& [id, m] : meshes_)
            FreeMesh(m);
        for (auto& [id, t] : textures_)
            glDeleteTextures(1, &t.id);
        msaa_.Release();
        resolved_.Release();
        for (ShadowTarget& t : shadowMaps_)
            t.Release();
        glDeleteProgram(depthInstanced_.id);
        glDeleteProgram(depthFlat_.id);
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteBuffers(1, &flatVbo_);
        glDeleteBuffers(1, &flatIbo_);
        glDeleteVertexArrays(1, &flatVao_);
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteVertexArrays(1, &emptyVao_);
        for (auto& [key, p] : meshPrograms_)
            glDeleteProgram(p.id);
        for (auto& [key, p] : quadPrograms_)
            glDeleteProgram(p.id);
        glDeleteProgram(sky_.id);
    }

    bool ok() const { return ok_; }

    bool headless() const override { return false; }
    int width() const override {
        int w, h;
        window_->DrawableSize(w, h);
        return w;
    }
    int height() const override {
        int w, h;
        window_->DrawableSize(w, h);
        return h;
    }
    bool fullScreen() const override { return window_->fullScreen(); }
    void SetFullScreen(bool on) override { window_->SetFullScreen(on); }
    void SetSize(int w, int h) override { window_->SetSize(w, h); }
    void ApplyQuality() override {
        window_->SetVSync(QualitySettings::vSyncCount());
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples_ = std::min(QualitySettings::antiAliasing(), static_cast<int>(maxSamples));
        if (samples_ < 2) samples_ = 0;
    }
    void SetCursor(const Texture2D* texture, Vector2 hotspot) override {
        window_->SetCursor(texture, hotspot);
    }

    void DrawFrame(const FrameData& frame) override;
    bool Screenshot(const std::string& path) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;

  private:
    // A buffer written every frame: its storage's size, and the frame that last wrote it.
    struct StreamBuffer {
        size_t capacity = 0;
        uint64_t writtenIn = 0;
    };
    // Fills the buffer bound to `target` from its start. The storage is kept between frames, so steady
    // frames allocate nothing (and take no fresh pages from the system): by the time a frame writes, the
    // draws of the frame before that read it are done, since the frame before was shown first. Only a
    // second write in one frame, which this frame's queued draws may still read, gets fresh storage; so
    // does a buffer grown, to twice its size.
    void Stream(GLenum target, StreamBuffer& buffer, const void* data, size_t bytes) {
        const bool again = buffer.writtenIn == frameNumber_;
        buffer.writtenIn = frameNumber_;
        if (bytes > buffer.capacity || (again && buffer.capacity)) {
            if (bytes > buffer.capacity) buffer.capacity = std::max(bytes, buffer.capacity * 2 + 4096);
            glBufferData(target, static_cast<GLsizeiptr>(buffer.capacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes && data) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
    void FreeMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    GpuMesh& Upload(const Mesh& mesh);
    GLuint Bind(TextureHandle texture);
    void ReleaseDestroyed();
    void EnsureTargets(int w, int h);
    void DrawSky(const CameraPass& pass, const SceneLighting& l);
    void DrawBatches(const CameraPass& pass, const SceneLighting& l, const FrameData& frame);
    bool DrawShadowMap(const CameraPass& pass, const FrameData& frame);
    // Which of a mode's draws: the meshes large on screen (large meshes and the pre-transformed ones that
    // cover much of the screen), the other pre-transformed ones, or all.
    enum class Draws { Early, Late, All };
    void DrawMode(RenderMode mode, const CameraPass& pass, const SceneLighting& l, const FrameData& frame,
                  Draws draws = Draws::All);
    void Flatten(const CameraPass& pass, const FrameData& frame);
    void FindShadowReach(const CameraPass& pass, const FrameData& frame);
    void PrepareFlat(const CameraPass& pass, const FrameData& frame);
    void SetMeshUniforms(const MeshProgram& p, const CameraPass& pass, const SceneLighting& l);
    const MeshProgram& MeshVariant(uint32_t key);
    const QuadProgram& QuadVariant(bool additive, int fogMode);
    static void SetBlend(RenderMode mode);
    void DrawQuads(const std::vector<DrawList2D::Batch>& batches, bool screen, const CameraPass* pass,
                   const SceneLighting& l, GLint first);

    std::unique_ptr<Window> window_;
    bool ok_ = false;
    std::unordered_map<uint32_t, MeshProgram> meshPrograms_;
    std::unordered_map<uint32_t, QuadProgram> quadPrograms_;
    SkyProgram sky_;
    DepthProgram depthInstanced_, depthFlat_;
    // Two sun maps in turn: a frame draws one and samples the one the frame before drew, with the cascades it
    // was drawn for. Sampling a map drawn in the same frame makes a software rasteriser finish everything
    // queued before it, the last frame included, before it goes on.
    ShadowTarget shadowMaps_[2];
    ShadowCascades shadowDrawn_[2];
    int shadowWrite_ = 0;
    const CameraPass* shadowPass_ = nullptr;        // the pass whose casters went into this frame's map
    const ShadowCascades* shadowSampled_ = nullptr; // what that pass samples, or none
    // The box round the casters each map drew, the box the sampled map's shadows can reach this frame, and
    // its screen rectangle (x0, y0, x1, y1 in pixels).
    ShadowBox shadowCasters_[2], castersNow_;
    ShadowCascades casting_; // the cascades drawn now, their readers bound to the receivers
    std::vector<unsigned> batchCascades_;
    std::array<int, 4> reachRect_{};
    std::vector<ShadowReachClass> batchReach_; // per batch of the sampling pass
    std::vector<ShadowBox> batchBoxes_;
    // Where the flat casters' indices start in the flat index buffer, and how many there are.
    // Each cascade draws only the flat casters that reach its tile.
    std::array<uint32_t, ShadowCascades::kMaxCascades> flatShadowFirst_{}, flatShadowCount_{};
    GLuint instanceVbo_ = 0, emptyVao_ = 0, quadVao_ = 0, quadVbo_ = 0, flatVao_ = 0, flatVbo_ = 0,
           flatIbo_ = 0;
    StreamBuffer instanceVboSize_, quadVboSize_, flatVboSize_, flatIboSize_;
    uint64_t frameNumber_ = 1; // counts DrawFrame calls
    std::vector<FlatVertex> flatVertices_;
    // Flatten's work: runs of instances of one batch, what each run made, and each worker's scratch for
    // one instance's vertices (in the world, projected, and where each went in the run's list).
    static constexpr uint32_t kFlatChunk = 64, kNoSlot = ~0u;
    struct FlatChunk {
        const DrawBatch* batch;
        uint32_t bucket, first, count;
        bool early;
    };
    struct FlatChunkOut {
        std::vector<FlatVertex> vertices;
        std::vector<uint32_t> indices;
        std::array<std::vector<uint32_t>, ShadowCascades::kMaxCascades> shadowIndices;
        ShadowBox casters; // round the run's instances that cast
        // Where the run's vertices, indices and each cascade's indices go in the joined lists.
        uint32_t vertexAt = 0, indexAt = 0;
        std::array<uint32_t, ShadowCascades::kMaxCascades> shadowAt{};
    };
    struct FlatScratch {
        std::vector<Vector3> world;
        std::vector<WindowPoint> window;
        std::vector<uint32_t> slot;
    };
    const CameraPass* preparedPass_ = nullptr; // whose flat lists are made and not yet uploaded
    std::vector<FlatChunk> flatChunks_;
    std::vector<FlatChunkOut> flatChunkOut_;
    std::vector<FlatScratch> flatScratch_;
    std::vector<uint32_t> flatIndices_;
    std::vector<FlatDraw> flatDraws_;
    std::vector<std::vector<const DrawBatch*>> flatBuckets_;
    std::vector<uint32_t> flatBucketEarly_; // how many of a bucket's batches, at its front, are early
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    Target msaa_, resolved_;
    int samples_ = 0;
    bool hasFrame_ = false, swapPending_ = false;
    // Whether the window has a depth buffer, whether the last frame went straight into it, and its size.
    bool windowHasDepth_ = false, drewDirect_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
    std::vector<GLenum> reportedErrors_;
};

// Built on first use; one that does not build stays empty (its error logged once) and its draws are skipped.
const MeshProgram& GLRenderer::MeshVariant(uint32_t key) {
    auto [it, inserted] = meshPrograms_.try_emplace(key);
    MeshProgram& m = it->second;
    if (!inserted) return m;
    m.id = Link(VertexHeader(key) + ((key & 8u) ? kFlatVS : kMeshVS), FragmentHeader(key) + kMeshFS);
    if (!m.id) return m;
    auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
    m.viewProj = u("uViewProj");
    m.camPos = u("uCamPos");
    m.uv = u("uUV");
    m.tex = u("uTex");
    m.lightDir = u("uLightDir");
    m.lightColor = u("uLightColor");
    m.ambient = u("uAmbient");
    m.fogColor = u("uFogColor");
    m.fogParams = u("uFogParams");
    m.shadowMap = u("uShadowMap");
    m.lightView = u("uLightView");
    m.shadowScale = u("uShadowScale");
    m.shadowOffset = u("uShadowOffset");
    m.shadowSplits = u("uShadowSplits");
    m.shadowFade = u("uShadowFade");
    m.camForward = u("uCamForward");
    return m;
}

const QuadProgram& GLRenderer::QuadVariant(bool additive, int fogMode) {
    const uint32_t key = VariantKey(false, true, additive, false, fogMode);
    auto [it, inserted] = quadPrograms_.try_emplace(key);
    QuadProgram& q = it->second;
    if (!inserted) return q;
    q.id = Link(kQuadVS, FragmentHeader(key) + kQuadFS);
    if (!q.id) return q;
    auto u = [&](const char* n) { return glGetUniformLocation(q.id, n); };
    q.screen = u("uScreen");
    q.screenSize = u("uScreenSize");
    q.viewProj = u("uViewProj");
    q.camPos = u("uCamPos");
    q.camRight = u("uCamRight");
    q.camUp = u("uCamUp");
    q.tex = u("uTex");
    q.fogColor = u("uFogColor");
    q.fogParams = u("uFogParams");
    return q;
}

GpuMesh& GLRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    if (g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        using V = Mesh::Vertex;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(offsetof(V, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(offsetof(V, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(offsetof(V, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        for (GLuint i = 3; i <= 7; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    } else {
        glBindVertexArray(g.vao);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Mesh::Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
    g.version = mesh.version();
    return g;
}

GLuint GLRenderer::Bind(TextureHandle handle) {
    texture_store::Entry* e = texture_store::Find(handle);
    if (!e) e = texture_store::Find(TextureStore::White());
    GpuTexture& t = textures_[e->id];
    const bool a8 = e->format == TextureFormat::A8;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (!e->uploadedOnce) {
        GLint filter = e->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        GLint wrap = e->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (a8) {
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, a8 ? GL_R8 : GL_RGBA8, e->width, e->height, 0, a8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, e->pixels.data());
        e->uploadedOnce = true;
        e->MarkClean();
    } else if (e->Dirty()) {
        const int bpp = a8 ? 1 : 4;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, e->width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, e->dirtyX0, e->dirtyY0, e->dirtyX1 - e->dirtyX0,
                        e->dirtyY1 - e->dirtyY0, a8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        e->pixels.data() + (static_cast<size_t>(e->dirtyY0) * e->width + e->dirtyX0) * bpp);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        e->MarkClean();
    }
    return t.id;
}

void GLRenderer::ReleaseDestroyed() {
    for (uint32_t id : Mesh::TakeDestroyed()) {
        auto it = meshes_.find(id);
        if (it == meshes_.end()) continue;
        FreeMesh(it->second);
        meshes_.erase(it);
    }
    for (uint32_t id : texture_store::TakeDestroyed()) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
}

void GLRenderer::EnsureTargets(int w, int h) {
    if (samples_ <= 1 && windowHasDepth_) {
        resolved_.Release();
        msaa_.Release();
        return;
    }
    if (resolved_.width != w || resolved_.height != h || !resolved_.fbo) resolved_.Make(w, h, 0);
    if (samples_ > 1) {
        if (msaa_.width != w || msaa_.height != h || msaa_.samples != samples_ || !msaa_.fbo)
            msaa_.Make(w, h, samples_);
    } else if (msaa_.fbo) {
        msaa_.Release();
    }
}

void GLRenderer::DrawSky(const CameraPass& pass, const SceneLighting& l) {
    glUseProgram(sky_.id);
    Matrix4 inv = glm::inverse(pass.viewProjection);
    glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(sky_.camPos, pass.position.x, pass.position.y, pass.position.z);
    glUniform3f(sky_.top, l.skyTop.r, l.skyTop.g, l.skyTop.b);
    glUniform3f(sky_.horizon, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    glUniform3f(sky_.bottom, l.skyBottom.r, l.skyBottom.g, l.skyBottom.b);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GLRenderer::SetMeshUniforms(const MeshProgram& p, const CameraPass& pass, const SceneLighting& l) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3f(p.camPos, pass.position.x, pass.position.y, pass.position.z);
    Vector3 ld = l.lightDirection;
    glUniform3f(p.lightDir, ld.x, ld.y, ld.z);
    glUniform3f(p.lightColor, l.lightColor.r, l.lightColor.g, l.lightColor.b);
    glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(p.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
    glUniform3f(p.fogParams, l.fogDensity, l.fogStart, l.fogEnd);
    glUniform1i(p.tex, 0);
    glUniform4f(p.uv, 1, 1, 0, 0);
    if (p.shadowMap >= 0 && shadowSampled_ && &pass == shadowPass_) {
        const ShadowCascades& s = *shadowSampled_;
        glUniform1i(p.shadowMap, 1);
        glUniformMatrix4fv(p.lightView, 1, GL_FALSE, glm::value_ptr(s.lightView));
        glUniform3fv(p.shadowScale, s.count, &s.scale[0].x);
        glUniform3fv(p.shadowOffset, s.count, &s.offset[0].x);
        float splits[4] = {1e9f, 1e9f, 1e9f, 1e9f};
        for (int i = 0; i + 1 < s.count; ++i)
            splits[i] = s.splitFar[i];
        glUniform4fv(p.shadowSplits, 1, splits);
        const float fade = 0.15f * s.distance;
        glUniform4f(p.shadowFade, s.distance - fade, 1.0f / std::max(fade, 1e-3f),
                    1.0f / static_cast<float>(ShadowTileColumns(s.count) * s.tileSize),
                    1.0f / static_cast<float>(ShadowTileRows(s.count) * s.tileSize));
        glUniform3f(p.camForward, pass.forward.x, pass.forward.y, pass.forward.z);
    }
}

void GLRenderer::SetBlend(RenderMode mode) {
    switch (mode) {
    case RenderMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case RenderMode::Transparent:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case RenderMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

// The boxes of the pass's lit batches; the box round the casters of the map drawn now; and which lit batches
// the shadows of the map sampled now can reach, and the screen rectangle round that reach.
void GLRenderer::FindShadowReach(const CameraPass& pass, const FrameData& frame) {
    const size_t n = pass.batches.size();
    batchBoxes_.assign(n, ShadowBox{});
    batchReach_.assign(n, ShadowReachClass::None);
    ShadowBox receivers;
    castersNow_ = {};
    for (size_t k = 0; k < n; ++k) {
        const DrawBatch& b = pass.batches[k];
        if (!b.lit || !b.mesh || b.instanceCount == 0) continue;
        ShadowBox& box = batchBoxes_[k];
        const Bounds& local = b.mesh->bounds();
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            const ShadowBox ib = InstanceBox(local, frame.instances[b.firstInstance + i].model);
            box.Add(ib.lo, ib.hi);
        }
        receivers.Add(box.lo, box.hi);
        // Small meshes count as casters where Flatten finds them casting: a ground turned to the sun casts
        // nothing.
        if (b.mode == RenderMode::Opaque && b.mesh->vertices().size() > kFlattenLimit)
            castersNow_.Add(box.lo, box.hi);
    }
    casting_ = pass.shadow;
    BoundShadowReceivers(casting_, receivers);
    if (!shadowSampled_) return;
    const ShadowCascades& s = *shadowSampled_;
    ShadowBox casters = shadowCasters_[1 - shadowWrite_];
    if (casters.empty()) return;
    // A soft look-up blends in the next texel: two texels of the coarsest cascade to spare.
    float texel = 0;
    for (int i = 0; i < s.count; ++i)
        texel = std::max(texel, ShadowTexel(s, i));
    casters.lo -= Vector3(2 * texel);
    casters.hi += Vector3(2 * texel);
    const Matrix4& lv = s.lightView;
    const ShadowBox reach = ShadowReach(casters, Vector3(lv[0][2], lv[1][2], lv[2][2]), receivers);
    if (reach.empty()) return;
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    bool wholeScreen = false;
    for (int c = 0; c < 8 && !wholeScreen; ++c) {
        const Vector3 corner((c & 1) ? reach.hi.x : reach.lo.x, (c & 2) ? reach.hi.y : reach.lo.y,
                             (c & 4) ? reach.hi.z : reach.lo.z);
        const Vector4 clip = pass.viewProjection * Vector4(corner, 1.0f);
        // A corner behind the eye has no place on screen: the reach may then be anywhere on it.
        if (clip.w < 1e-3f) wholeScreen = true;
        x0 = std::min(x0, clip.x / clip.w);
        y0 = std::min(y0, clip.y / clip.w);
        x1 = std::max(x1, clip.x / clip.w);
        y1 = std::max(y1, clip.y / clip.w);
    }
    const int w = frameWidth_, h = frameHeight_;
    auto pixel = [](float ndc, int size, int extra) {
        return std::clamp(
            static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * static_cast<float>(size))) + extra, 0, size);
    };
    reachRect_ = wholeScreen ? std::array<int, 4>{0, 0, w, h}
                             : std::array<int, 4>{pixel(x0, w, -2), pixel(y0, h, -2), pixel(x1, w, 3),
                                                  pixel(y1, h, 3)};
    const bool onScreen = reachRect_[2] > reachRect_[0] && reachRect_[3] > reachRect_[1];
    const bool everywhere = reachRect_ == std::array<int, 4>{0, 0, w, h};
    for (size_t k = 0; k < n; ++k) {
        const ShadowBox& box = batchBoxes_[k];
        if (box.empty() || !box.Meets(reach) || !onScreen) continue;
        batchReach_[k] = everywhere || reach.Contains(box) ? ShadowReachClass::Whole : ShadowReachClass::Part;
    }
}

// Into the flat buffers, made now unless PrepareFlat already made them for this pass.
void GLRenderer::Flatten(const CameraPass& pass, const FrameData& frame) {
    if (preparedPass_ != &pass) PrepareFlat(pass, frame);
    preparedPass_ = nullptr;
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    Stream(GL_ARRAY_BUFFER, flatVboSize_, flatVertices_.data(), flatVertices_.size() * sizeof(FlatVertex));
    Stream(GL_ELEMENT_ARRAY_BUFFER, flatIboSize_, flatIndices_.data(),
           flatIndices_.size() * sizeof(uint32_t));
    glBindVertexArray(0);
}

// Whether a batch of few instances has one that covers much of the screen (a ground, a wall), judged by its
// bounding sphere; a batch of many is taken for a crowd.
bool LargeOnScreen(const CameraPass& pass, const DrawBatch& b, const FrameData& frame) {
    if (b.instanceCount > kLargeOnScreenInstances) return false;
    const Bounds& bounds = b.mesh->bounds();
    // Half the view's height, in units of the projection (1 for a view of 90 degrees at distance 1).
    const float focal = pass.projection[1][1];
    for (uint32_t i = 0; i < b.instanceCount; ++i) {
        const Matrix4& m = frame.instances[b.firstInstance + i].model;
        const float scale = std::sqrt(
            std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                      glm::dot(Vector3(m[2]), Vector3(m[2]))}));
        const float radius = glm::length(bounds.extents) * scale;
        const float distance = glm::length(Vector3(m * Vector4(bounds.center, 1.0f)) - pass.position);
        if (radius * focal >= kLargeOnScreenShare * std::max(distance, radius)) return true;
    }
    return false;
}

// Small meshes of every batch, grouped by texture, mode and lighting, become world-space triangles in one
// list; a mirrored instance's triangles are turned so that all of them wind alike. No OpenGL call: the
// first pass's lists are made while the rasteriser still draws the frame before.
void GLRenderer::PrepareFlat(const CameraPass& pass, const FrameData& frame) {
    flatVertices_.clear();
    flatIndices_.clear();
    flatDraws_.clear();
    for (auto& bucket : flatBuckets_)
        bucket.clear();
    flatBucketEarly_.clear();
    if (&pass == shadowPass_) FindShadowReach(pass, frame);
    const bool sampling = shadowSampled_ && &pass == shadowPass_;
    size_t buckets = 0;
    const Vector3 eye = pass.position;
    const Vector3 light = frame.lighting.lightDirection;
    // Triangles that reach no pixel centre are left out of the view's list (the sun's map keeps them):
    // distant figures are mostly such slivers, and each costs the rasteriser its set-up.
    const bool dropSlivers = samples_ <= 1 && frameWidth_ > 0 && frameHeight_ > 0;
    const float fw = static_cast<float>(frameWidth_), fh = static_cast<float>(frameHeight_);
    const ShadowCascades& cascades = &pass == shadowPass_ ? casting_ : pass.shadow;
    const bool shadows = cascades.count > 0;
    for (size_t index = 0; index < pass.batches.size(); ++index) {
        const DrawBatch& b = pass.batches[index];
        if (!b.mesh || b.instanceCount == 0 || b.mesh->vertices().size() > kFlattenLimit) continue;
        const ShadowReachClass reached = sampling && b.lit ? batchReach_[index] : ShadowReachClass::None;
        size_t k = 0;
        while (k < buckets && !(flatDraws_[k].texture == b.texture && flatDraws_[k].mode == b.mode &&
                                flatDraws_[k].lit == b.lit && flatDraws_[k].reach == reached))
            ++k;
        if (k == buckets) {
            flatDraws_.push_back({b.texture, b.mode, b.lit, reached});
            if (flatBuckets_.size() <= k) flatBuckets_.emplace_back();
            flatBucketEarly_.push_back(0);
            ++buckets;
        }
        auto& bucket = flatBuckets_[k];
        if (b.mode == RenderMode::Opaque && LargeOnScreen(pass, b, frame))
            bucket.insert(bucket.begin() + flatBucketEarly_[k]++, &b);
        else
            bucket.push_back(&b);
    }
    // Runs of up to kFlatChunk instances of one batch, in order: the workers pre-transform them, each run
    // into its own lists, and the runs are joined in order, so the buffers are the same for any number of
    // workers.
    flatChunks_.clear();
    for (size_t k = 0; k < buckets; ++k)
        for (size_t j = 0; j < flatBuckets_[k].size(); ++j) {
            const DrawBatch* b = flatBuckets_[k][j];
            for (uint32_t first = 0; first < b->instanceCount; first += kFlatChunk)
                flatChunks_.push_back({b, static_cast<uint32_t>(k), first,
                                       std::min(kFlatChunk, b->instanceCount - first),
                                       j < flatBucketEarly_[k]});
        }
    if (flatChunkOut_.size() < flatChunks_.size()) {
        flatChunkOut_.reserve(2 * flatChunks_.size());
        flatChunkOut_.resize(flatChunks_.size());
    }
    Workers& workers = Workers::Get();
    // Whichever worker takes the largest mesh, its scratch is already big enough.
    while (flatScratch_.size() < static_cast<size_t>(workers.threads())) {
        FlatScratch& scratch = flatScratch_.emplace_back();
        scratch.world.reserve(kFlattenLimit);
        scratch.window.reserve(kFlattenLimit);
        scratch.slot.reserve(kFlattenLimit);
    }
    workers.ParallelFor(flatChunks_.size(), 1, [&](size_t begin, size_t end, int worker) {
        FlatScratch& scratch = flatScratch_[static_cast<size_t>(worker)];
        for (size_t ci = begin; ci < end; ++ci) {
            const FlatChunk& chunk = flatChunks_[ci];
            FlatChunkOut& out = flatChunkOut_[ci];
            out.vertices.clear();
            out.indices.clear();
            for (auto& list : out.shadowIndices)
                list.clear();
            out.casters = {};
            const DrawBatch* b = chunk.batch;
            const bool casts = shadows && b->mode == RenderMode::Opaque && b->lit;
            const auto& verts = b->mesh->vertices();
            const auto& idx = b->mesh->indices();
            const Vector4 uvt = b->uvTransform;
            // Room for every vertex and triangle of the run: how many are kept changes from frame to frame.
            out.vertices.reserve(static_cast<size_t>(chunk.count) * verts.size());
            out.indices.reserve(static_cast<size_t>(chunk.count) * idx.size());
            if (casts)
                for (int c = 0; c < cascades.count; ++c)
                    out.shadowIndices[c].reserve(static_cast<size_t>(chunk.count) * idx.size());
            for (uint32_t i = chunk.first; i < chunk.first + chunk.count; ++i) {
                const InstanceData& inst = frame.instances[b->firstInstance + i];
                const Matrix4& m = inst.model;
                const glm::mat3 r(m);
                const Vector3 s2{glm::dot(r[0], r[0]), glm::dot(r[1], r[1]), glm::dot(r[2], r[2])};
                const Vector3 inv = 1.0f / glm::max(s2, Vector3(1e-12f));
                const uint32_t color = PackColor(inst.color);
                // World positions first; a vertex goes into the list only once a kept triangle uses it.
                scratch.world.resize(verts.size());
                scratch.slot.assign(verts.size(), kNoSlot);
                for (size_t v = 0; v < verts.size(); ++v)
                    scratch.world[v] = Vector3(m * Vector4(verts[v].position, 1.0f));
                if (dropSlivers) {
                    const Matrix4 toClip = pass.viewProjection * m;
                    scratch.window.resize(verts.size());
                    for (size_t v = 0; v < verts.size(); ++v)
                        scratch.window[v] = ToWindow(toClip * Vector4(verts[v].position, 1.0f), fw, fh);
                }
                auto slot = [&](uint32_t v) {
                    if (scratch.slot[v] == kNoSlot) {
                        const Mesh::Vertex& mv = verts[v];
                        scratch.slot[v] = static_cast<uint32_t>(out.vertices.size());
                        // Written in place: a copy built on the stack was read back before its last store
                        // had landed, a stall on every vertex.
                        FlatVertex& f = out.vertices.emplace_back();
                        f.position = scratch.world[v];
                        f.normal = r * (mv.normal * inv);
                        f.uv = {mv.uv.x * uvt.x + uvt.z, mv.uv.y * uvt.y + uvt.w};
                        f.color = color;
                    }
                    return scratch.slot[v];
                };
                // Back faces are dropped here: the rasteriser's per-triangle set-up costs more than this
                // test.
                const Vector3* wp = scratch.world.data();
                unsigned cascadeMask = 0;
                if (casts) {
                    const Bounds& bounds = b->mesh->bounds();
                    cascadeMask = ShadowCascadeMask(cascades, Vector3(m * Vector4(bounds.center, 1.0f)),
                                                    glm::length(bounds.extents) *
                                                        std::sqrt(std::max({s2.x, s2.y, s2.z})));
                }
                bool cast = false;
                for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                    uint32_t i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
                    if (b->mirrored) std::swap(i1, i2);
                    const Vector3& a = wp[i0];
                    Vector3 n = glm::cross(wp[i1] - a, wp[i2] - a);
                    // The sun's map holds the faces turned away from it, so lit faces never shadow
                    // themselves.
                    if (cascadeMask && glm::dot(n, light) > 0) {
                        cast = true;
                        const uint32_t tri[3] = {slot(i0), slot(i1), slot(i2)};
                        for (int c = 0; c < cascades.count; ++c)
                            if (cascadeMask & (1u << c))
                                out.shadowIndices[c].insert(out.shadowIndices[c].end(), tri, tri + 3);
                    }
                    if (glm::dot(n, a - eye) >= 0) continue;
                    if (dropSlivers && MissesEveryPixelCentre(scratch.window[i0], scratch.window[i1],
                                                              scratch.window[i2], frameWidth_, frameHeight_))
                        continue;
                    out.indices.insert(out.indices.end(), {slot(i0), slot(i1), slot(i2)});
                }
                if (cast) {
                    const ShadowBox box = InstanceBox(b->mesh->bounds(), m);
                    out.casters.Add(box.lo, box.hi);
                }
            }
        }
    });
    // Each run's place in the joined lists, in order; then the workers copy the runs there.
    uint32_t vertexCount = 0, indexCount = 0;
    std::array<uint32_t, ShadowCascades::kMaxCascades> shadowCount{};
    size_t ci = 0;
    for (size_t k = 0; k < buckets; ++k) {
        FlatDraw& d = flatDraws_[k];
        d.firstIndex = indexCount;
        for (; ci < flatChunks_.size() && flatChunks_[ci].bucket == k; ++ci) {
            FlatChunkOut& out = flatChunkOut_[ci];
            if (!out.casters.empty()) castersNow_.Add(out.casters.lo, out.casters.hi);
            out.vertexAt = vertexCount;
            out.indexAt = indexCount;
            vertexCount += static_cast<uint32_t>(out.vertices.size());
            indexCount += static_cast<uint32_t>(out.indices.size());
            for (int c = 0; c < cascades.count; ++c) {
                out.shadowAt[c] = shadowCount[c];
                shadowCount[c] += static_cast<uint32_t>(out.shadowIndices[c].size());
            }
            if (flatChunks_[ci].early) d.earlyCount = indexCount - d.firstIndex;
        }
        d.indexCount = indexCount - d.firstIndex;
    }
    // The sun's cascades' lists follow the view's.
    for (size_t c = 0; c < shadowCount.size(); ++c) {
        flatShadowFirst_[c] = indexCount;
        flatShadowCount_[c] = shadowCount[c];
        indexCount += shadowCount[c];
    }
    // With room to spare: how many are kept changes from frame to frame.
    if (flatVertices_.capacity() < vertexCount) flatVertices_.reserve(2 * static_cast<size_t>(vertexCount));
    if (flatIndices_.capacity() < indexCount) flatIndices_.reserve(2 * static_cast<size_t>(indexCount));
    flatVertices_.resize(vertexCount);
    flatIndices_.resize(indexCount);
    workers.ParallelFor(flatChunks_.size(), 1, [&](size_t begin, size_t end, int) {
        for (size_t run = begin; run < end; ++run) {
            const FlatChunkOut& out = flatChunkOut_[run];
            std::copy(out.vertices.begin(), out.vertices.end(), flatVertices_.begin() + out.vertexAt);
            auto rebase = [&out, this](const std::vector<uint32_t>& from, uint32_t at) {
                uint32_t* to = flatIndices_.data() + at;
                for (size_t i = 0; i < from.size(); ++i)
                    to[i] = from[i] + out.vertexAt;
            };
            rebase(out.indices, out.indexAt);
            for (int c = 0; c < cascades.count; ++c)
                rebase(out.shadowIndices[c], flatShadowFirst_[c] + out.shadowAt[c]);
        }
    });
    preparedPass_ = &pass;
}

void GLRenderer::DrawBatches(const CameraPass& pass, const SceneLighting& l, const FrameData& frame) {
    if (&pass != shadowPass_) Flatten(pass, frame);
    const bool sampled = shadowSampled_ && &pass == shadowPass_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sampled ? shadowMaps_[1 - shadowWrite_].depth : 0);
    if (sampled) {
        // Soft shadows compare four texels and blend them; hard ones the nearest texel alone.
        const GLint filter = shadowSampled_->soft ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // What is large on screen and the sky (on the pixels it left at the far plane; it writes no depth, so
    // the small opaque meshes still cover it) are most of the frame's pixels. The flush hands them to a
    // software rasteriser's threads, which shade them while this thread sets up the many small triangles.
    DrawMode(RenderMode::Opaque, pass, l, frame, Draws::Early);
    if (pass.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(pass, l);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    glFlush();
    DrawMode(RenderMode::Opaque, pass, l, frame, Draws::Late);
    DrawMode(RenderMode::Transparent, pass, l, frame);
    DrawMode(RenderMode::Additive, pass, l, frame);
    for (const DrawBatch& b : pass.batches)
        if (b.mesh && b.mesh->vertices().size() <= kFlattenLimit)
            stats_.instances += static_cast<int>(b.instanceCount);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Into the map of this frame's turn; true when drawn.
bool GLRenderer::DrawShadowMap(const CameraPass& pass, const FrameData& frame) {
    const ShadowCascades& s = casting_;
    ShadowTarget& map = shadowMaps_[shadowWrite_];
    const int w = ShadowTileColumns(s.count) * s.tileSize, h = ShadowTileRows(s.count) * s.tileSize;
    if ((map.width != w || map.height != h || !map.fbo) && !map.Make(w, h)) return false;
    if (!depthInstanced_.id || !depthFlat_.id) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The cascades each large mesh's instances can shade.
    batchCascades_.assign(pass.batches.size(), 0u);
    for (size_t k = 0; k < pass.batches.size(); ++k) {
        const DrawBatch& b = pass.batches[k];
        if (b.mode != RenderMode::Opaque || !b.lit || !b.mesh || b.mesh->vertices().size() <= kFlattenLimit)
            continue;
        const Bounds& bounds = b.mesh->bounds();
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            const Matrix4& m = frame.instances[b.firstInstance + i].model;
            const float scale = std::max(
                {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
            batchCascades_[k] |= ShadowCascadeMask(s, Vector3(m * Vector4(bounds.center, 1.0f)),
                                                   glm::length(bounds.extents) * scale);
        }
    }
    // Casters between the sun and the cascade's near plane still cast, at the nearest depth.
    glEnable(GL_DEPTH_CLAMP);
    for (int i = 0; i < s.count; ++i) {
        glViewport((i % 2) * s.tileSize, (i / 2) * s.tileSize, s.tileSize, s.tileSize);
        const float* vp = glm::value_ptr(s.viewProjection[i]);
        glUseProgram(depthInstanced_.id);
        glUniformMatrix4fv(depthInstanced_.viewProj, 1, GL_FALSE, vp);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        for (size_t k = 0; k < pass.batches.size(); ++k) {
            const DrawBatch& b = pass.batches[k];
            if (!(batchCascades_[k] & (1u << i))) continue;
            GpuMesh& g = Upload(*b.mesh);
            if (g.indexCount == 0) continue;
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(InstanceData);
            for (GLuint a = 0; a < 4; ++a)
                glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<const void*>(base + a * sizeof(Vector4)));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.instanceCount));
            stats_.drawCalls++;
        }
        glDisable(GL_CULL_FACE);
        if (flatShadowCount_[i] > 0) {
            glUseProgram(depthFlat_.id);
            glUniformMatrix4fv(depthFlat_.viewProj, 1, GL_FALSE, vp);
            glBindVertexArray(flatVao_);
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(flatShadowCount_[i]), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(flatShadowFirst_[i]) * sizeof(uint32_t)));
            stats_.drawCalls++;
        }
    }
    glDisable(GL_DEPTH_CLAMP);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    return true;
}

void GLRenderer::DrawMode(RenderMode mode, const CameraPass& pass, const SceneLighting& l,
                          const FrameData& frame, Draws draws) {
    SetBlend(mode);
    const bool additive = mode == RenderMode::Additive;
    const int fog = FogModeIndex(l);
    const bool sampled = shadowSampled_ && &pass == shadowPass_;
    const int cascades = sampled ? shadowSampled_->count : 0;
    const MeshProgram* current = nullptr;
    auto use = [&](uint32_t key) -> const MeshProgram* {
        const MeshProgram& p = MeshVariant(key);
        if (!p.id) return nullptr;
        if (&p != current) {
            SetMeshUniforms(p, pass, l);
            current = &p;
        }
        return &p;
    };
    // A batch the shadows reach in part looks the shadow up inside the reach's rectangle only, and is drawn
    // without the look-up in the bands round it.
    auto drawReached = [&](ShadowReachClass reach, uint32_t shadowKey, uint32_t plainKey, auto&& issue) {
        if (reach != ShadowReachClass::Part) {
            if (const MeshProgram* p = use(reach == ShadowReachClass::Whole ? shadowKey : plainKey))
                issue(*p);
            return;
        }
        const auto [x0, y0, x1, y1] = reachRect_;
        const int w = frameWidth_, h = frameHeight_;
        const std::array<int, 4> parts[5] = {
            {x0, y0, x1, y1}, {0, 0, w, y0}, {0, y1, w, h}, {0, y0, x0, y1}, {x1, y0, w, y1}};
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; i < 5; ++i) {
            const std::array<int, 4>& r = parts[i];
            if (r[2] <= r[0] || r[3] <= r[1]) continue;
            const MeshProgram* p = use(i == 0 ? shadowKey : plainKey);
            if (!p) continue;
            glScissor(r[0], r[1], r[2] - r[0], r[3] - r[1]);
            issue(*p);
        }
        glDisable(GL_SCISSOR_TEST);
    };
    for (size_t k = 0; k < pass.batches.size() && draws != Draws::Late; ++k) {
        const DrawBatch& b = pass.batches[k];
        if (b.mode != mode || !b.mesh || b.instanceCount == 0 || b.mesh->vertices().size() <= kFlattenLimit)
            continue;
        GpuMesh& g = Upload(*b.mesh);
        if (g.indexCount == 0) continue;
        const bool textured = static_cast<bool>(b.texture);
        const ShadowReachClass reach = cascades > 0 && b.lit ? batchReach_[k] : ShadowReachClass::None;
        // Meshes wind so that the outward cross product faces the viewer, which in a left-handed view
        // is clockwise on screen; a mirroring scale turns that round.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glBindTexture(GL_TEXTURE_2D, Bind(b.texture));
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(InstanceData);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<const void*>(base + i * sizeof(Vector4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
        bool drawn = false;
        drawReached(reach, VariantKey(b.lit, textured, additive, false, fog, cascades),
                    VariantKey(b.lit, textured, additive, false, fog), [&](const MeshProgram& p) {
                        glUniform4f(p.uv, b.uvTransform.x, b.uvTransform.y, b.uvTransform.z, b.uvTransform.w);
                        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                                static_cast<GLsizei>(b.instanceCount));
                        stats_.drawCalls++;
                        drawn = true;
                    });
        if (!drawn) continue;
        stats_.instances += static_cast<int>(b.instanceCount);
        stats_.triangles += g.indexCount / 3 * static_cast<int>(b.instanceCount);
    }
    bool flatBound = false;
    for (const FlatDraw& d : flatDraws_) {
        const uint32_t first = d.firstIndex + (draws == Draws::Late ? d.earlyCount : 0);
        const uint32_t count = draws == Draws::All    ? d.indexCount
                               : draws == Draws::Late ? d.indexCount - d.earlyCount
                                                      : d.earlyCount;
        if (d.mode != mode || count == 0) continue;
        if (!flatBound) {
            glFrontFace(GL_CW);
            glBindVertexArray(flatVao_);
            flatBound = true;
        }
        const bool textured = static_cast<bool>(d.texture);
        glBindTexture(GL_TEXTURE_2D, Bind(d.texture));
        bool drawn = false;
        drawReached(cascades > 0 ? d.reach : ShadowReachClass::None,
                    VariantKey(d.lit, textured, additive, true, fog, cascades),
                    VariantKey(d.lit, textured, additive, true, fog), [&](const MeshProgram&) {
                        glDrawElements(
                            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
                        stats_.drawCalls++;
                        drawn = true;
                    });
        if (drawn) stats_.triangles += static_cast<int>(count / 3);
    }
}

void GLRenderer::DrawQuads(const std::vector<DrawList2D::Batch>& batches, bool screen, const CameraPass* pass,
                           const SceneLighting& l, GLint first) {
    if (batches.empty()) return;
    const int fog = screen ? 0 : FogModeIndex(l);
    auto use = [&](bool additive) -> bool {
        const QuadProgram& q = QuadVariant(additive, fog);
        if (!q.id) return false;
        glUseProgram(q.id);
        glUniform1i(q.screen, screen ? 1 : 0);
        glUniform1i(q.tex, 0);
        if (screen) {
            glUniform2f(q.screenSize, static_cast<float>(frameWidth_), static_cast<float>(frameHeight_));
        } else {
            glUniformMatrix4fv(q.viewProj, 1, GL_FALSE, glm::value_ptr(pass->viewProjection));
            glUniform3f(q.camPos, pass->position.x, pass->position.y, pass->position.z);
            glUniform3f(q.camRight, pass->right.x, pass->right.y, pass->right.z);
            glUniform3f(q.camUp, pass->up.x, pass->up.y, pass->up.z);
            glUniform3f(q.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
            glUniform3f(q.fogParams, l.fogDensity, l.fogStart, l.fogEnd);
        }
        return true;
    };
    if (screen) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    bool additive = false;
    bool usable = use(false);
    for (const auto& b : batches) {
        if (b.additive != additive) {
            additive = b.additive;
            if (additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            usable = use(additive);
        }
        if (!usable) continue;
        glBindTexture(GL_TEXTURE_2D, Bind(b.texture));
        glDrawArrays(GL_TRIANGLES, first + static_cast<GLint>(b.firstVertex),
                     static_cast<GLsizei>(b.vertexCount));
        stats_.drawCalls++;
    }
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawFrame(const FrameData& frame) {
    stats_ = {};
    ++frameNumber_;
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    // The first pass to be pre-transformed (the one with the sun's shadows, else the first), before the
    // frame before is shown: the swap waits for the rasteriser, which meanwhile still draws that frame.
    // The pass that draws the sun's map (the first with shadows) samples the map the frame before drew.
    shadowPass_ = nullptr;
    shadowSampled_ = nullptr;
    for (const CameraPass& pass : frame.passes) {
        if (pass.shadow.count == 0) continue;
        shadowPass_ = &pass;
        const ShadowCascades& last = shadowDrawn_[1 - shadowWrite_];
        if (last.count > 0 && shadowMaps_[1 - shadowWrite_].fbo) shadowSampled_ = &last;
        break;
    }
    preparedPass_ = nullptr;
    if (w > 0 && h > 0 && !frame.passes.empty()) {
        frameWidth_ = w;
        frameHeight_ = h;
        PrepareFlat(shadowPass_ ? *shadowPass_ : frame.passes.front(), frame);
    }
    if (swapPending_) {
        window_->Swap();
        swapPending_ = false;
    }
    ReleaseDestroyed();
    if (w <= 0 || h <= 0) return;
    EnsureTargets(w, h);
    frameWidth_ = w;
    frameHeight_ = h;

    // This frame's instances before anything draws them, the sun's map included.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    Stream(GL_ARRAY_BUFFER, instanceVboSize_, frame.instances.data(),
           frame.instances.size() * sizeof(InstanceData));

    // The sun's map first, before the scene's target is touched.
    if (shadowPass_) {
        const CameraPass& pass = *shadowPass_;
        Flatten(pass, frame);
        const bool drawn = DrawShadowMap(pass, frame);
        shadowDrawn_[shadowWrite_] = drawn ? casting_ : ShadowCascades{};
        shadowCasters_[shadowWrite_] = drawn ? castersNow_ : ShadowBox{};
    } else {
        shadowDrawn_[0] = shadowDrawn_[1] = {};
        shadowCasters_[0] = shadowCasters_[1] = {};
    }
    drewDirect_ = !resolved_.fbo;
    const Target& target = samples_ > 1 ? msaa_ : resolved_;
    glBindFramebuffer(GL_FRAMEBUFFER, drewDirect_ ? 0 : target.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // A first pass with the sky writes every pixel: the opaque scene or the sky behind it.
    const bool skyFirst =
        !frame.passes.empty() && frame.passes.front().clearFlags == CameraClearFlags::Skybox;
    glClear(skyFirst ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // World quads first, then screen quads, in one buffer.
    const DrawList2D* lists = frame.lists;
    GLint screenFirst = 0;
    if (lists) {
        const auto& wv = lists->worldVertices();
        const auto& sv = lists->screenVertices();
        screenFirst = static_cast<GLint>(wv.size());
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        Stream(GL_ARRAY_BUFFER, quadVboSize_, nullptr, (wv.size() + sv.size()) * sizeof(DrawList2D::Vertex));
        if (!wv.empty())
            glBufferSubData(GL_ARRAY_BUFFER, 0,
                            static_cast<GLsizeiptr>(wv.size() * sizeof(DrawList2D::Vertex)), wv.data());
        if (!sv.empty())
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(wv.size() * sizeof(DrawList2D::Vertex)),
                            static_cast<GLsizeiptr>(sv.size() * sizeof(DrawList2D::Vertex)), sv.data());
        stats_.worldQuads = static_cast<int>(lists->worldQuadCount());
        stats_.screenQuads = static_cast<int>(lists->screenQuadCount());
    }

    for (const CameraPass& pass : frame.passes) {
        switch (pass.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
        }
        DrawBatches(pass, frame.lighting, frame);
        // The scene so far goes to the rasteriser while the many small world quads (health bars) are set up.
        glFlush();
        if (lists) DrawQuads(lists->worldBatches(), false, &pass, frame.lighting, 0);
    }
    if (lists) DrawQuads(lists->screenBatches(), true, nullptr, frame.lighting, screenFirst);
    glDisable(GL_BLEND);

    if (!drewDirect_) {
        if (samples_ > 1) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    // The frame is shown at the start of the next one: the flush hands it to a software rasteriser's
    // threads, which then draw it while the game computes its next frame instead of after.
    glFlush();
    if (shadowPass_) shadowWrite_ = 1 - shadowWrite_;
    swapPending_ = true;
    hasFrame_ = true;
    // One line per kind of error, so a driver that refuses something says so without flooding the log.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (std::find(reportedErrors_.begin(), reportedErrors_.end(), e) == reportedErrors_.end()) {
            reportedErrors_.push_back(e);
            Log::Error("OpenGL error " + std::to_string(e) + " while drawing a frame");
        }
}

bool GLRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!hasFrame_ || (!drewDirect_ && !resolved_.fbo)) return false;
    w = frameWidth_;
    h = frameHeight_;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    // A frame drawn into the window is still in its back buffer: it is shown at the next frame's start.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drewDirect_ ? 0 : resolved_.fbo);
    if (drewDirect_) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool GLRenderer::Screenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        Log::Error("Screenshot " + path + " not taken: no frame has been drawn yet");
        return false;
    }
    // Rows come bottom-up from OpenGL; PNG wants them top-down, and fully opaque.
    std::vector<uint8_t> flipped(px.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(px.data() + (h - 1 - y) * stride, stride, flipped.data() + y * stride);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    if (!Png::Write(path, w, h, flipped.data())) return false;
    Log::Info("Screenshot written to " + path);
    return true;
}

} // namespace

std::unique_ptr<Renderer> Renderer::CreateGL(const RenderOptions& options) {
    auto window = Window::Open(options);
    if (!window) return nullptr;
    if (epoxy_gl_version() < 33) {
        Log::Warning("No window: OpenGL " + std::to_string(epoxy_gl_version()) + " is older than 3.3");
        return nullptr;
    }
    auto r = std::make_unique<GLRenderer>(std::move(window));
    if (!r->ok()) return nullptr;
    return r;
}

} // namespace engine

#pragma once
#include <string>
#include <vector>

namespace engine {

enum class ShadowProjection { CloseFit = 0, StableFit = 1 };
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class BlendWeights { OneBone = 1, TwoBones = 2, FourBones = 4 };
enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

// Graphics quality: named levels that set the values below. Anti-aliasing, vertical sync and the shadow
// values are applied by the renderer; the texture-limit, blend-weight and filtering values are kept and
// reported.
class QualitySettings {
  public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Out-of-range levels are clamped to the list.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static int antiAliasing();                 // samples: 0, 2, 4 or 8
    static void set_antiAliasing(int samples); // other counts round down to one of those
    static int vSyncCount();                   // 0 (off) to 4 vertical blanks a frame
    static void set_vSyncCount(int count);
    static int masterTextureLimit(); // mip levels dropped, >= 0
    static void set_masterTextureLimit(int limit);
    static ShadowQuality shadows(); // HardOnly draws soft-shadowed lights with hard shadows
    static void set_shadows(ShadowQuality q);
    static float shadowDistance(); // world units from the camera, >= 0; 0 draws no shadows
    static void set_shadowDistance(float distance);
    static int shadowCascades(); // 1, 2 or 4
    static void set_shadowCascades(int cascades);
    static ShadowProjection shadowProjection();
    static void set_shadowProjection(ShadowProjection p);
    static BlendWeights blendWeights();
    static void set_blendWeights(BlendWeights w);
    static AnisotropicFiltering anisotropicFiltering();
    static void set_anisotropicFiltering(AnisotropicFiltering a);

    // Back to the default level and its values (tests).
    static void Reset();
};

} // namespace engine

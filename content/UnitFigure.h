#pragma once
#include <string>
#include <vector>

#include "content/UnitLook.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/StickFigureRenderer.h"

namespace pinfolk {

// What a unit's clips look like on the figure: the names its attack plays under.
struct FigureClips {
    std::vector<std::string> attacks;
};

// Fills a figure from a unit's look: proportions, colours, weapon, shield, headgear, the face its head
// sprite stands for and the motion of each attack clip. The figure stands at its object's origin, so a
// mounted look is filled by AttachUnitFigure, which raises the rider.
void ApplyLook(const StickFigure& look, const FigureClips& clips, engine::StickFigureRenderer& figure);

// Swings the legs of a mount while its rider's clip is a run, every frame after the animation step.
class MountGait : public engine::Behaviour {
  public:
    engine::Ref<engine::StickFigureRenderer> figure;
    // Indices in figure->parts of each leg, its hip joint in the bone's space and its length.
    struct Leg {
        int part = 0;
        engine::Vector3 hip{0, 0, 0};
        float length = 1.0f;
        float phase = 0.0f;  // of a stride, in [0, 1)
        float swing = 30.0f; // degrees either way
    };
    std::vector<Leg> legs;

    void LateUpdate() override;
};

// Gives a unit from a template its stick figure from its UnitLook: on the unit's own object, or with a
// mount on a child "Rider" raised onto the mount's back, the mount drawn as parts of the rider. The unit's
// Character dresses the figure in its enemy material, and with `useArmyColour` its UnitColors in the army
// colours. Returns the figure; none without a UnitLook.
engine::StickFigureRenderer* AttachUnitFigure(engine::GameObject& unit);

// Height of a mount's back above the ground for a look `height` tall; 0 without a mount that carries.
float MountBackHeight(const StickFigure& look);

} // namespace pinfolk

/*
 * Registers two closing scenes that share one layout and differ in text, backdrop, zone row and
 * successor. Each registered function calls BuildOutro, which creates a camera, a canvas with the
 * zone row, a black fade cover and an OutroScene object. OutroScene receives the cover and the
 * name of the scene to go to next, which chains "Outro0" to "Outro1" and that to "Map".
 */
#include "content/OutroScenes.h"

#include <string>
#include <string_view>

#include "content/GameGlobals.h"
#include "content/MapScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/OutroScene.h"
#include "model/CampaignTable.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

using engine::Color;
using ui::Place;

// Brings its image from clear to its colour over `seconds` each time it is shown.
class FadeInOnEnable : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> image;
    float seconds = 1.5f;

    // Alpha is set to zero at once, without waiting for the first Update, so the image does not
    // flash at full strength when shown again.
    void OnEnable() override {
        shownAt_ = engine::Time::time();
        Apply(0.0f);
    }
    // A duration of zero or less counts as finished, which also avoids dividing by zero. With 2
    // seconds, half a second after being shown gives an alpha of 0.25.
    void Update() override { Apply(seconds > 0 ? (engine::Time::time() - shownAt_) / seconds : 1.0f); }

  private:
    // Red, green and blue are kept and alpha is replaced, so the image ends fully opaque whatever
    // alpha it began with. The null check also covers an enable that happens before `image` is
    // assigned, since BuildOutro assigns it after adding the component.
    void Apply(float t) {
        if (engine::Image* i = image.Get()) {
            Color c = i->color();
            c.a = t < 0 ? 0 : (t > 1 ? 1 : t);
            i->set_color(c);
        }
    }
    float shownAt_ = 0;
};

// The four zones in a row: each one's last castle with its star and name (with pictures), or the stars.
void BuildZoneRow(engine::Transform& canvas, bool pictures) {
    // The campaign table must be set up before the location counts and zone names are read below.
    CampaignTable::InitCampaign();
    for (int zone = 0; zone < 4; ++zone) {
        // The centres fall at -390, -130, 130 and 390, which keeps the row of four symmetrical
        // about the middle.
        const float x = -390.0f + 260.0f * static_cast<float>(zone);
        if (pictures) {
            engine::Image* picture = ui::Panel("Outro zone " + std::to_string(zone), canvas,
                                               Place::At({0.5f, 0.5f}, {x, 10}, {180, 180}), Color::White());
            // Locations are numbered from zero, so the last castle is the count minus one.
            picture->set_sprite(MapLocationPicture(zone, CampaignTable::GetLocationCount(zone) - 1));
            picture->set_raycastTarget(false);
            // The star and the name are children of the picture, so they keep their place on it if
            // the row is moved.
            engine::Image* star = ui::Panel("Outro star", picture->transform(),
                                            Place::At({1, 1}, {-8, -8}, {76, 76}), Color::White());
            star->set_sprite(MapStarSprite(true));
            star->set_raycastTarget(false);
            ui::Label("Outro zone name", picture->transform(), Place::At({0.5f, 0}, {0, -32}, {250, 40}),
                      CampaignTable::ZoneNames[static_cast<size_t>(zone)], 28);
        } else {
            engine::Image* star = ui::Panel("Outro star " + std::to_string(zone), canvas,
                                            Place::At({0.5f, 0.5f}, {x, 0}, {110, 110}), Color::White());
            star->set_sprite(MapStarSprite(true));
            star->set_raycastTarget(false);
        }
    }
}

void BuildOutro(std::string_view title, std::string_view line, const Color& backdrop, bool pictures,
                std::string next) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->set_tag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = backdrop;

    engine::GameObject* canvas = ui::ScreenCanvas("Outro UI", 10);
    ui::Panel("Outro backdrop", canvas->transform(), Place::Stretch(), backdrop);
    ui::Panel("Outro band", canvas->transform(), Place::Stretch({0, 0.3f}, {1, 0.72f}), Color{0, 0, 0, 0.3f});
    ui::Label("Outro title", canvas->transform(), Place::Stretch({0, 0.74f}, {1, 0.95f}), title, 80,
              engine::TextAnchor::MiddleCenter, Color::Hex(0xffd24a));
    BuildZoneRow(canvas->transform(), pictures);
    ui::Label("Outro text", canvas->transform(), Place::Stretch({0.04f, 0.06f}, {0.96f, 0.28f}), line, 36);

    // The cover is the last child added to the canvas, so it draws over everything built before
    // it. Panels added later would show through the fade.
    engine::Image* fade = ui::Panel("Fade", canvas->transform(), Place::Stretch(), Color::Black());
    auto* fader = fade->gameObject().AddComponent<FadeInOnEnable>();
    fader->image = fade;
    fader->seconds = 2.0f;

    engine::GameObject* outro = engine::GameObject::Create("OutroScene");
    auto* scene = outro->AddComponent<OutroScene>();
    scene->_fade = &fade->gameObject();
    scene->_nextSceneName = std::move(next);
}

} // namespace

void RegisterOutroScenes() {
    RegisterScene("Outro0", [] {
        BuildOutro("Victory!", "The last castle of Hell has fallen. All four zones are yours.",
                   Color::Hex(0x3a0c08), true, "Outro1");
    });
    RegisterScene("Outro1", [] {
        BuildOutro("The End", "Thank you for playing Pinfolk.", Color::Hex(0x10141c), false, "Map");
    });
}

} // namespace pinfolk

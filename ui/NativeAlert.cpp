/*
 * Builds a modal window from UI parts and reports the pressed button by its caption. openAlert
 * holds the one open window: ShowAlert returns early while it is showing, and Press clears it
 * before listeners hear of the press. Listeners get nothing but the caption, so the two captions
 * must differ to be told apart.
 */
#include "ui/NativeAlert.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "ui/UiBuilder.h"

namespace pinfolk {
namespace {

engine::Ref<engine::GameObject> openAlert;

void Press(const std::string& caption) {
    if (engine::GameObject* alert = openAlert.Get()) engine::Destroy(alert);
    // Reset before the signal, so a listener may open the next alert at once; otherwise ShowAlert
    // could still find this one.
    openAlert.Reset();
    NativeAlert::onAlertButton.Invoke(caption);
}

} // namespace

void NativeAlert::ShowAlert(std::string_view title, std::string_view message, std::string_view positiveButton,
                            std::string_view negativeButton) {
    if (IsShowing()) return;
    engine::Log::Info("ALERT " + std::string(title) + " |" + std::string(message));
    engine::GameObject* canvas = ui::ScreenCanvas("Native alert", 1000);
    openAlert = canvas;
    engine::Transform& root = canvas->transform();
    ui::Panel("Native alert shade", root, ui::Place::Stretch(), {0, 0, 0, 0.6f});
    engine::Image* box = ui::Panel("Native alert box", root, ui::Place::At({0.5f, 0.5f}, {0, 0}, {560, 260}),
                                   {0.93f, 0.93f, 0.93f, 1});
    engine::Transform& frame = box->transform();
    const engine::Color ink{0.1f, 0.1f, 0.1f, 1};
    ui::Label("Title", frame, ui::Place::At({0.5f, 1}, {0, -40}, {520, 44}), title, 30,
              engine::TextAnchor::MiddleCenter, ink);
    ui::Label("Message", frame, ui::Place::At({0.5f, 0.5f}, {0, 15}, {520, 80}), message, 24,
              engine::TextAnchor::MiddleCenter, ink);
    // Owned copies: the buttons' callbacks run after this call returns, when the views' text may
    // be gone.
    const std::string positive(positiveButton), negative(negativeButton);
    ui::TextButton("Native alert " + negative, frame, ui::Place::At({0.5f, 0}, {-130, 50}, {220, 64}),
                   negative, [negative] { Press(negative); });
    ui::TextButton("Native alert " + positive, frame, ui::Place::At({0.5f, 0}, {130, 50}, {220, 64}),
                   positive, [positive] { Press(positive); });
}

bool NativeAlert::IsShowing() {
    const engine::GameObject* alert = openAlert.Get();
    // A window already on its way out no longer blocks a new alert.
    return alert && !alert->IsBeingDestroyed();
}

} // namespace pinfolk

/*
 * Builds a modal box from the overlay elements and keeps the one open alert in a static record.
 * Each button and the back key lead to Press with their caption, which takes the box down and then
 * hands the caption to the stored answer. ShowAlert is the same path with an answer that raises
 * the signal.
 */
#include "engine/platform/NativeAlert.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/BackKey.h"
#include "engine/platform/OverlayUi.h"
#include "engine/widgets/Image.h"

namespace engine {
namespace {

struct Open {
    Ref<GameObject> alert;
    BackKey::ScreenId backScreen = 0;
    NativeAlert::Answer answer;
};

Open& TheOpen() {
    static Open open;
    return open;
}

void Press(const std::string& caption) {
    Open& open = TheOpen();
    if (GameObject* alert = open.alert.Get()) Destroy(alert);
    open.alert.Reset();
    BackKey::Unregister(open.backScreen);
    open.backScreen = 0;
    // The record is emptied before the answer runs, so the answer may itself open the next alert
    // without being refused or having its own record wiped. A moved-from std::function has no
    // promised state, hence the explicit null.
    NativeAlert::Answer answer = std::move(open.answer);
    open.answer = nullptr;
    if (answer) answer(caption);
}

} // namespace

void NativeAlert::ShowAlert(std::string_view title, std::string_view message, std::string_view positiveButton,
                            std::string_view negativeButton) {
    ShowChoice(title, message, {std::string(negativeButton), std::string(positiveButton)},
               [](const std::string& caption) { onAlertButton.Invoke(caption); });
}

bool NativeAlert::ShowChoice(std::string_view title, std::string_view message,
                             const std::vector<std::string>& buttons, Answer answer) {
    // Refusing an empty list here also keeps `buttons.size() - 1` and `buttons.front()` below
    // valid.
    if (IsShowing() || buttons.empty()) return false;
    Log::Info("ALERT " + std::string(title) + " |" + std::string(message));
    GameObject* canvas = overlay::Canvas("Native alert", 1000);
    Open& open = TheOpen();
    open.alert = canvas;
    open.answer = std::move(answer);
    Transform& root = canvas->transform();
    overlay::Shade("Native alert shade", root, {0, 0, 0, 0.6f});
    const float width = buttons.size() > 2 ? 760.0f : 560.0f;
    Image* box = overlay::Panel("Native alert box", root, {{0.5f, 0.5f}, {0, 0}, {width, 260}},
                                {0.93f, 0.93f, 0.93f, 1});
    Transform& frame = box->transform();
    const Color ink{0.1f, 0.1f, 0.1f, 1};
    overlay::Label("Title", frame, {{0.5f, 1}, {0, -40}, {width - 40, 44}}, title, 30, ink);
    overlay::Label("Message", frame, {{0.5f, 0.5f}, {0, 15}, {width - 40, 80}}, message, 24, ink);
    const float step = 240.0f;
    // Centres the row: three buttons stand at -240, 0 and 240, two at -120 and 120. Each is 220
    // wide, which leaves gaps of 20.
    const float first = -step * static_cast<float>(buttons.size() - 1) / 2.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const std::string caption = buttons[i];
        overlay::TextButton(
            "Native alert " + caption, frame,
            {{0.5f, 0}, {first + step * static_cast<float>(i), 50}, {220, 64}}, caption,
            [caption] { Press(caption); }, Color::Hex(0x3b6ea5));
    }
    // The negative answer stands first, as on the device; the back key gives it.
    open.backScreen = BackKey::Register(*canvas, [caption = buttons.front()] { Press(caption); });
    return true;
}

bool NativeAlert::IsShowing() {
    // A box already marked for destruction counts as closed, even while its object still exists.
    const GameObject* alert = TheOpen().alert.Get();
    return alert && !alert->IsBeingDestroyed();
}

} // namespace engine

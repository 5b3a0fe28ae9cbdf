#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/widgets/Signal.h"

namespace pinfolk {

// The back key (Escape), when no screen over the game takes it, asks whether to quit; any answer but
// "Cancel" quits the application.
class GameQuitDialog : public engine::Behaviour {
  public:
    static constexpr const char* OkButton = "Ok";
    static constexpr const char* CancelButton = "Cancel";

    void OnAlertButton(const std::string& caption);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::Signal<const std::string&>::ListenerId listener_ = 0;
};

} // namespace pinfolk

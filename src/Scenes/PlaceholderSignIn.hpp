#pragma once

#include "Platform/Component.hpp"

namespace Vellum::Scenes {

// Stands in for the sign-in screen: when the main flow reaches its "SignIn"
// state, it fires "Finish" so the flow goes on to the home screen.
class PlaceholderSignIn : public Platform::Component {
protected:
    void Update() override;

private:
    bool finished_ = false;
};

}  // namespace Vellum::Scenes

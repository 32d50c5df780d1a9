#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Scene-object names the runner scripts drive the sign-in screen by.
inline constexpr const char* kAnonymousSignInButton = "AnonymousSignInButton";
inline constexpr const char* kGamesPlatformSignInButton = "GamesPlatformSignInButton";
inline constexpr const char* kSocialSignInButton = "SocialSignInButton";
inline constexpr const char* kTOSPanel = "TOSPanel";
inline constexpr const char* kAcceptToSButton = "AcceptToSButton";
inline constexpr const char* kChooseNamePanel = "ChooseNamePanel";
inline constexpr const char* kNameInputField = "NameInputField";
inline constexpr const char* kConfirmNameButton = "ConfirmNameButton";
inline constexpr const char* kSignInButtonGroup = "SignInButtonGroup";
inline constexpr const char* kSignInLoadingIndicator = "SignInLoadingIndicator";
inline constexpr const char* kNameHint = "NameHint";
inline constexpr const char* kTransferCodeButton = "TransferCodeButton";
inline constexpr const char* kTransferCodePanel = "TransferCodePanel";
inline constexpr const char* kTransferCodeField = "TransferCodeField";
inline constexpr const char* kConfirmTransferButton = "ConfirmTransferButton";
inline constexpr const char* kCancelTransferButton = "CancelTransferButton";
inline constexpr const char* kTransferCodeHint = "TransferCodeHint";
inline constexpr const char* kTransferCodeMessage = "TransferCodeMessage";

// The sign-in screen of "Startup": the sign-in manager (its own persistent object)
// and the screen's canvas with the sign-in buttons (the transfer code's only where the
// services offer codes), the busy indicator, the terms panel, the name panel and the
// transfer-code panel.
void buildSignInScreen(Platform::Engine& engine);

}  // namespace Vellum::Scenes

#pragma once

#include "Platform/Component.hpp"
#include "Platform/Services/VideoAds.hpp"

#include <string>

// Starts the video-advertisement service once, with the privacy settings the game
// declares, and then has the rewarded unit on the same object loaded.
class ADs : public Vellum::Platform::Component {
public:
    // Empty: taken from the ads configuration asset.
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;

    void InitializeAds();
    void OnInitializationComplete();
    void OnInitializationFailed(Vellum::Platform::AdsInitializationError error, const std::string& message);

protected:
    void Awake() override;
};

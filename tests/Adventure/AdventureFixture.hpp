#pragma once

#include "Adventure/AdventureManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Platform/Render/Presentation.hpp"

namespace Vellum::Testing {

// The adventure screen as the game builds it, on the embedded services with the cat and
// gift catalogues loaded and no cat held.
class AdventureFixture : public CatsFixture {
protected:
    void SetUp() override;

    // Adds adventure tickets on the service and waits until the screen shows them.
    void grantTickets(int count);
    // A touch that begins (and ends a frame later) on the building, as a finger would.
    void tapBuilding();
    // Steps until the run under way has ended (its reward given, or refused).
    void finishRun();

    AdventureManager* adventure = nullptr;
    Platform::Presentation presentation;
};

}  // namespace Vellum::Testing

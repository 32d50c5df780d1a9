/*
 * Reads one fixed document at start and logs the outcome. Start() looks up the database, hooks up
 * the button and calls GetData(), which starts the routine that waits for the read.
 */
#include "Shop/ShopOperate.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/DocumentDatabase.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/UI/Button.hpp"

using namespace Vellum::Platform;

void ShopOperate::Start() {
    // Has to come before GetData(); without a service hub db stays null and GetData() logs an
    // error instead of reading.
    if (auto* hub = engine().facility<ServiceHub>()) db = &hub->documents();
    if (button) button->onClick.AddListener(*this, &ShopOperate::SetGift);
    GetData();
}

void ShopOperate::GetData() {
    Log::info("vvv");
    if (!db) {
        Log::error("ShopOperate: no document database; \"" + std::string(kCollection) + "/" + kDocument +
                   "\" cannot be read");
        return;
    }
    StartRoutine(readTestDocument());
}

Routine ShopOperate::readTestDocument() {
    auto read = co_await db->getDocument(kCollection, kDocument);
    if (!read.succeeded()) {
        Log::error("ShopOperate: reading \"" + std::string(kCollection) + "/" + kDocument +
                   "\" failed: " + read.errorMessage());
        co_return;
    }
    // A read can succeed although the document does not exist, so that case is logged apart from a
    // failure.
    const DocumentSnapshot& snapshot = read.result();
    Log::info("ShopOperate: " + snapshot.collection + "/" + snapshot.documentId +
              (snapshot.exists ? " " + snapshot.json : " does not exist"));
}

#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

namespace Vellum::Platform {
class Button;
class DocumentDatabase;
class Text;
}  // namespace Vellum::Platform

// Checks the connection to the document database by reading one test document and logging it.
class ShopOperate : public Vellum::Platform::Component {
public:
    static constexpr const char* kCollection = "test";
    static constexpr const char* kDocument = "testConnect";

    Vellum::Platform::DocumentDatabase* db = nullptr;
    Vellum::Platform::Ref<Vellum::Platform::Button> button;
    Vellum::Platform::Ref<Vellum::Platform::Text> dubugtext;

    void GetData();
    void SetGift() {}

protected:
    void Start() override;

private:
    Vellum::Platform::Routine readTestDocument();
};

#pragma once

#include "Platform/Component.hpp"

// A tier tab's label: white while its tab is selected, black otherwise.
class SelectText : public Vellum::Platform::Component {
public:
    void OnSelect();
    void OnDeselect();
};

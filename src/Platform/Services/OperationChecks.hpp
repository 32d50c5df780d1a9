#pragma once

#include "Platform/Services/PlayerOperations.hpp"

#include <string>
#include <vector>

// What both backends check of an operation before sending or applying it.
namespace Vellum::Platform::OperationChecks {

// "Operation: <label>" (or the kinds of its changes when it has no label), for the log.
std::string label(const PlayerOperation& operation);
// InvalidArgument for an empty operation or one of more than maxChanges changes;
// LimitExceeded for more cloud writes than a save may hold.
void requireShape(const std::vector<OperationChange>& changes);

}  // namespace Vellum::Platform::OperationChecks

/*
 * Names an operation for the log and refuses one whose shape is wrong. Both functions only read
 * the changes, so they can run before anything is sent or applied. The shape check covers counts
 * alone: amounts, ids and versions are not looked at here.
 */
#include "Platform/Services/OperationChecks.hpp"

#include "Platform/Services/ServiceCalls.hpp"

#include <algorithm>

namespace Vellum::Platform::OperationChecks {

std::string label(const PlayerOperation& operation) {
    if (!operation.label().empty()) return "Operation: " + operation.label();
    std::string text = "Operation:";
    // An increment of "gold" followed by a decrement of "gem" reads "Operation: +gold -gem".
    for (const auto& change : operation.changes()) {
        switch (change.kind) {
            case OperationChange::Kind::Increment: text += " +" + change.currencyId; break;
            case OperationChange::Kind::Decrement: text += " -" + change.currencyId; break;
            case OperationChange::Kind::AddItem: text += " add " + change.playerItemId; break;
            case OperationChange::Kind::UpdateItem: text += " update " + change.playerItemId; break;
            case OperationChange::Kind::DeleteItem: text += " delete " + change.playerItemId; break;
            case OperationChange::Kind::CloudWrite: text += " write " + change.cloudKey; break;
        }
        // Checked after each change, so a long list stops early and the text is at most 203
        // characters with its dots; a label given by the caller is not cut.
        if (text.size() > 200) return text.substr(0, 200) + "...";
    }
    return text;
}

void requireShape(const std::vector<OperationChange>& changes) {
    if (changes.empty()) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the operation changes nothing");
    if (changes.size() > PlayerOperation::maxChanges) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                             "an operation holds at most " + std::to_string(PlayerOperation::maxChanges) + " changes");
    }
    // Cloud writes have a limit of their own, so an operation within maxChanges can still be
    // refused here.
    const auto writes = std::count_if(changes.begin(), changes.end(), [](const OperationChange& change) {
        return change.kind == OperationChange::Kind::CloudWrite;
    });
    if (static_cast<std::size_t>(writes) > CloudSaveLimits::maxKeysPerSave) {
        throw ServiceFailure(ServiceErrorCode::LimitExceeded, "at most 100 cloud keys are written at once");
    }
}

}  // namespace Vellum::Platform::OperationChecks

#pragma once

#include "App/ScriptRunner.hpp"

#include <functional>
#include <string>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::App {

// Script-only verbs that set the player up through the game's own managers and
// services: grant CURRENCY AMOUNT, own-cat ID, own-gift ID COUNT, pause, resume.
// Normal play never reaches them.
bool isGameVerb(const std::string& verb);
// The usage line of a game verb and its argument count, for the parser.
struct GameVerbShape {
    const char* verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* usage;
};
const GameVerbShape* gameVerbShape(const std::string& verb);
// Checks a game verb's arguments; empty when they are well formed.
std::string checkGameVerb(const ScriptLine& line);
// Runs a game verb; `step` advances one frame (a verb may wait for the service's answer).
// Empty on success, otherwise why the line failed.
std::string runGameVerb(Platform::Engine& engine, const ScriptLine& line, const std::function<void()>& step);

}  // namespace Vellum::App

/*
 * Takes a snapshot of what the engine holds and turns it into JSON text. Objects, components and
 * routines come from the given engine, while listeners and textures come from static counters that
 * take no engine.
 */
#include "Framework/EngineFigures.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Render/Texture.hpp"

#include <nlohmann/json.hpp>

namespace Vellum {

EngineFigures engineFigures(Platform::Engine& engine) {
    EngineFigures figures;
    for (const Platform::SceneObject* object : engine.liveObjects()) {
        ++figures.objects;
        // A destroyed component can still be in its object's list, so it adds 0 here and only the
        // others add 1.
        for (const auto& component : object->components()) figures.components += component->isDestroyed() ? 0 : 1;
    }
    figures.listeners = NotificationCenter::TotalListenerCount();
    figures.routines = engine.routines().liveCount();
    figures.textures = Platform::Texture::liveCount();
    figures.textureBytes = Platform::Texture::liveBytes();
    return figures;
}

std::string engineFiguresJson(const EngineFigures& figures) {
    return nlohmann::json{{"objects", figures.objects},   {"components", figures.components},
                          {"listeners", figures.listeners}, {"routines", figures.routines},
                          {"textures", figures.textures},   {"textureBytes", figures.textureBytes}}
        .dump();
}

}  // namespace Vellum

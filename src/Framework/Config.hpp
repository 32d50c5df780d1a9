#pragma once

#include "Framework/DataSet.hpp"

#include <memory>
#include <optional>
#include <string>

namespace Vellum {

namespace detail {
// The text of the built-in resource at `path`, or none.
std::optional<std::string> loadResourceText(const std::string& path);
// Whether a configuration asset's text is a JSON object.
bool isJsonObject(const std::string& text);
}  // namespace detail

// A configuration asset found by the path its class names (`static constexpr
// const char* ConfigPath`; "T" when it names none) among the built-in resources.
// Classes provide `void Read(const DataFields&)`.
template <class T>
class Config {
public:
    static inline std::unique_ptr<T> instance;

    // The loaded configuration, loading it on first use; null (with an error line) if missing.
    static T* Instance() {
        if (!instance) {
            const std::string path = GetSavePath();
            auto text = detail::loadResourceText(path);
            if (!text) {
                detail::logError("Config not found: " + path);
                return nullptr;
            }
            auto loaded = std::make_unique<T>();
            if (!detail::isJsonObject(*text)) {
                detail::logError("Config " + path + " is damaged (not a JSON object); its defaults are used");
            }
            loaded->Read(DataFields(*text));
            instance = std::move(loaded);
        }
        return instance.get();
    }

    static std::string GetSavePath() {
        if constexpr (requires { T::ConfigPath; }) {
            return T::ConfigPath;
        } else {
            return "T";
        }
    }

    static void Reset() { instance.reset(); }
};

struct DataSetConfig {
    static constexpr const char* ConfigPath = "Config/DataSetConfig";
    std::string DataSetSavePath = "Data";
    void Read(const DataFields& fields) { DataSetSavePath = fields.getString("DataSetSavePath", "Data"); }
};

struct ProjectConfig {
    std::string Version;
    void Read(const DataFields& fields) { Version = fields.getString("Version"); }
};

}  // namespace Vellum

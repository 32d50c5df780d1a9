#pragma once

#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/Routine.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellum {

// A table row: keyed by ID.
struct BaseData {
    std::int32_t ID = 0;
};

// The fields of one row of a data asset, read by name.
using DataFields = Platform::BehaviourFields;

namespace detail {
// Parses a data asset ({"data": [rows...]}) into its rows' fields; false with `error` if damaged.
// A row whose ID does not fit 32 bits is skipped with an error line naming `table`.
bool parseDataRows(const std::string& text, std::vector<DataFields>& rows, std::string& error, const char* table);
// Starts an asynchronous text load; `done` runs on the main thread.
void loadDataText(const std::string& path, std::function<void(bool, std::string, std::string)> done);
void logInfo(const std::string& line);
void logError(const std::string& line);
}  // namespace detail

// A table of rows loaded from a data asset. Row types provide
// `static constexpr const char* TableName` and `void Read(const DataFields&)`.
template <class T>
class DataSet {
public:
    static inline std::unique_ptr<DataSet<T>> Instance;
    static inline std::map<std::int32_t, T> DataContainer;
    // Counts loads and resets, so an index built over the rows knows when it is stale.
    static inline std::uint64_t Generation = 0;

    std::vector<T> data;
    const std::vector<T>& Data() const { return data; }

    // Loads the table at `path` (an asset path), one frame at a time until it is in.
    static Platform::Routine LoadAsync(std::string path) {
        auto done = std::make_shared<bool>(false);
        GetLoadAsyncRequest(std::move(path), [done] { *done = true; });
        while (!*done) co_await Platform::NextFrame{};
    }

    // Starts the load; `completed` runs after the table is in (or failed).
    static void GetLoadAsyncRequest(std::string path, std::function<void()> completed = {}) {
        detail::loadDataText(path, [completed](bool ok, std::string text, std::string error) {
            if (ok) {
                complete(text);
            } else {
                detail::logError(std::string("Failed to load ") + T::TableName + ": " + error);
            }
            if (completed) completed();
        });
    }

    // Builds the table from asset text at once (tests, built-in tables).
    static bool LoadFromText(const std::string& text) { return complete(text); }

    static std::vector<std::int32_t> GetAllID() {
        std::vector<std::int32_t> ids;
        for (const auto& [id, row] : DataContainer) ids.push_back(id);
        return ids;
    }
    static std::vector<T> GetAllData() {
        std::vector<T> rows;
        for (const auto& [id, row] : DataContainer) rows.push_back(row);
        return rows;
    }
    static std::vector<T> FindAll(const std::function<bool(const T&)>& predicate) {
        std::vector<T> rows;
        for (const auto& [id, row] : DataContainer) {
            if (predicate(row)) rows.push_back(row);
        }
        return rows;
    }
    static bool TryGetFirst(const std::function<bool(const T&)>& predicate, const T*& found) {
        for (const auto& [id, row] : DataContainer) {
            if (predicate(row)) {
                found = &row;
                return true;
            }
        }
        found = nullptr;
        return false;
    }
    static bool TryGetData(std::int32_t id, const T*& found) {
        auto it = DataContainer.find(id);
        found = it == DataContainer.end() ? nullptr : &it->second;
        return found != nullptr;
    }
    static bool IsLoaded() { return Instance != nullptr; }
    static void Reset() {
        Instance.reset();
        DataContainer.clear();
        ++Generation;
    }

private:
    static bool complete(const std::string& text) {
        std::vector<DataFields> rows;
        std::string error;
        if (!detail::parseDataRows(text, rows, error, T::TableName)) {
            detail::logError(std::string("Failed to load ") + T::TableName + ": " + error);
            return false;
        }
        auto table = std::make_unique<DataSet<T>>();
        std::map<std::int32_t, T> container;
        for (const auto& fields : rows) {
            T row;
            row.ID = static_cast<std::int32_t>(fields.getNumber("ID"));
            row.Read(fields);
            if (!container.emplace(row.ID, row).second) {
                detail::logError(std::string("Failed to load ") + T::TableName + ": ID " + std::to_string(row.ID) +
                                 " appears twice");
                return false;
            }
            table->data.push_back(std::move(row));
        }
        Instance = std::move(table);
        DataContainer = std::move(container);
        ++Generation;
        detail::logInfo(std::string("Load ") + T::TableName);
        return true;
    }
};

}  // namespace Vellum

#pragma once

#include <string>
#include <typeinfo>

namespace Vellum::Platform {

// The readable class name of a type (for log lines and error messages).
std::string demangle(const char* mangled);

template <class T>
std::string typeName(const T& object) {
    return demangle(typeid(object).name());
}

template <class T>
std::string typeName() {
    return demangle(typeid(T).name());
}

// The class name without its namespaces ("Vellum::Global" gives "Global").
std::string shortTypeName(const std::string& qualified);

}  // namespace Vellum::Platform

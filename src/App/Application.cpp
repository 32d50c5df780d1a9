#include "App/Application.hpp"

#include <cstdio>

namespace Vellum::App {

int runApplication(int, char**) {
    std::fprintf(stderr, "Vellum\n");
    return 0;
}

}  // namespace Vellum::App

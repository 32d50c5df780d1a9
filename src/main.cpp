/*
 * Passes the command line to the application and returns its result.
 */
#include "App/Application.hpp"

int main(int argc, char** argv) {
    return Vellum::App::runApplication(argc, argv);
}

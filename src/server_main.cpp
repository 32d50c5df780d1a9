/*
 * Passes the command line to the server and returns its result.
 */
#include "Server/ServerApp.hpp"

int main(int argc, char** argv) { return Vellum::Server::runServer(argc, argv); }

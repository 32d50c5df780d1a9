/*
 * Walks the process's file descriptors for sockets that listen on the given port and calls
 * listen() on them again with the new backlog, so it has to run after the server has bound its
 * port.
 */
#include "Server/Http/ListenBacklog.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace Vellum::Server {

bool raiseListenBacklog(int port, int backlog) {
    rlimit limit{};
    // The scan stops at the soft descriptor limit or at 65536, whichever is lower; a failed
    // getrlimit also gives 65536.
    const int highest = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
    bool raised = false;
    for (int fd = 0; fd < highest; ++fd) {
        int listening = 0;
        socklen_t length = sizeof(listening);
        // Closed descriptors and plain files fail this call and are passed over.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || listening == 0) continue;
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
        int bound = 0;
        if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (address.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        if (bound == port && listen(fd, backlog) == 0) raised = true;
    }
    return raised;
}

}  // namespace Vellum::Server

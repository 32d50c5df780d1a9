#pragma once

#include <map>
#include <regex>
#include <string>
#include <strings.h>

namespace Vellum::Server::Http {

// Header names compare without regard to case, as HTTP has it.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
using Headers = std::multimap<std::string, std::string, CaseInsensitiveLess>;

// A request as the routes see it: read whole (its body bounded) before a route runs.
struct Request {
    std::string method;
    std::string path;  // without the query
    std::multimap<std::string, std::string> params;  // the query's, decoded
    Headers headers;
    std::string body;
    std::string remoteAddress;
    std::smatch matches;  // the route pattern's groups, over `path`

    bool hasHeader(const std::string& name) const { return headers.count(name) != 0; }
    // The first value of the header, or empty.
    std::string header(const std::string& name) const;
    bool hasParam(const std::string& name) const { return params.count(name) != 0; }
    std::string param(const std::string& name) const;
};

struct Response {
    int status = 200;
    Headers headers;
    std::string body;

    void setHeader(const std::string& name, const std::string& value);
    void setContent(std::string content, const std::string& contentType);
};

}  // namespace Vellum::Server::Http

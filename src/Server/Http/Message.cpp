/*
 * Looks up and replaces single values in multimaps that can hold a name several times; an absent
 * header or parameter reads as empty text, just like one sent empty.
 */
#include "Server/Http/Message.hpp"

namespace Vellum::Server::Http {

std::string Request::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

std::string Request::param(const std::string& name) const {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

void Response::setHeader(const std::string& name, const std::string& value) {
    // Erases all values under the name, in any case, since emplace alone would add another.
    headers.erase(name);
    headers.emplace(name, value);
}

void Response::setContent(std::string content, const std::string& contentType) {
    body = std::move(content);
    setHeader("Content-Type", contentType);
}

}  // namespace Vellum::Server::Http

#pragma once

#include <filesystem>

namespace Vellum::Platform::Testing {

// Writes a self-signed certificate for 127.0.0.1 (valid one hour) and its key as PEM files, for
// a vellum-server started over TLS. Built where the tests link OpenSSL (VELLUM_TEST_TLS).
void writeSelfSignedCertificate(const std::filesystem::path& cert, const std::filesystem::path& key);

}  // namespace Vellum::Platform::Testing

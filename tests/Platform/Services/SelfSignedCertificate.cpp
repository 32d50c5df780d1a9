/*
 * Fills an X.509 certificate in memory, signs it with its own fresh P-256 key and writes both as
 * PEM; without VELLUM_TEST_TLS only the include remains.
 */
#include "SelfSignedCertificate.hpp"

#ifdef VELLUM_TEST_TLS
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace Vellum::Platform::Testing {

void writeSelfSignedCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    ASSERT_NE(pkey, nullptr);
    X509* x509 = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer and subject are one name, as a self-signed certificate needs.
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    // Clients connecting by address match it against this entry, not the common name.
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(x509, altName, -1);
    // X509_add_ext stored a copy, so this one must still be freed.
    X509_EXTENSION_free(altName);
    // Signing comes last because the signature covers the fields set above.
    X509_sign(x509, pkey, EVP_sha256());
    FILE* certFile = std::fopen(cert.c_str(), "w");
    FILE* keyFile = std::fopen(key.c_str(), "w");
    PEM_write_X509(certFile, x509);
    PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(certFile);
    std::fclose(keyFile);
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

}  // namespace Vellum::Platform::Testing
#endif

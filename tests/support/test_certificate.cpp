/*
 * Generates a P-256 key, builds an X.509 certificate signed with that same key and writes both as
 * PEM files. The constructor does all the work, and names, dates, key and extensions are set
 * before signing because the signature covers them. Failures go through check as exceptions, with
 * the key and certificate freed by their smart pointers.
 */
#include "tests/support/test_certificate.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace dovalek::test {

namespace {

// The free function is a template argument, so the smart pointer stores no function pointer.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

void addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here, as it is self-signed.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

} // namespace

TestCertificate::TestCertificate(const QString& folder)
    : certificateFile_(QDir(folder).filePath(QStringLiteral("cert.pem")))
    , keyFile_(QDir(folder).filePath(QStringLiteral("key.pem")))
{
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    CertPtr cert(X509_new());
    check(cert != nullptr, "certificate");
    // The version is stored counting from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago, which leaves room for clock differences, until seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    // Points into the certificate, which keeps ownership; it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    BIO* certOut = BIO_new_file(QFile::encodeName(certificateFile_).constData(), "w");
    check(certOut != nullptr, "certificate file");
    const bool certWritten = PEM_write_bio_X509(certOut, cert.get()) == 1;
    // Closed before the check, which may throw and would otherwise leave the file open.
    BIO_free(certOut);
    check(certWritten, "certificate file");
    BIO* keyOut = BIO_new_file(QFile::encodeName(keyFile_).constData(), "w");
    check(keyOut != nullptr, "key file");
    // No cipher is given, so the key is written unencrypted and loads without a password.
    const bool keyWritten = PEM_write_bio_PrivateKey(keyOut, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(keyOut);
    check(keyWritten, "key file");
}

} // namespace dovalek::test

// Tokens reached through PKCS#11, on a SoftHSM2 token made for each test.
#include "platform/security/pkcs11tokens.h"
#include "platform/security/tests/softhsmtoken.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

// Members are built in declaration order, and the order matters: the CA issues `company`, whose
// key and certificate the token then imports. The counter goes into the label, so the first test
// gets "pkcs11tokens-1" and the next "pkcs11tokens-2", and a lookup by label does not land on
// another test's token.
struct Pkcs11TokensTest : ::testing::Test {
    TestCertificate ca = makeTestCa();
    TestCertificate company = makeTestCertificate(ca, certificateFields(u"EMPRESA TOKEN LTDA:11222333000181"_s));
    SoftHsmToken token{u"pkcs11tokens-"_s + QString::number(++tokens), u"2468"_s, company};
    static inline int tokens = 0;  // SoftHSM2's folder is shared by the tests of a process

    // Picks by label, because the module may list other tokens of the shared folder too. With no
    // match it returns an empty value, whose null `certificate` is what the tests check.
    TokenCertificate onToken() const {
        for (const TokenCertificate& c : Pkcs11Tokens::certificates({SoftHsmToken::module()}))
            if (c.tokenLabel == token.label()) return c;
        return {};
    }
};

// Signs with `key` and verifies with the certificate's public key, so true also proves that the
// two belong together. A failed step skips the ones after it, yet both contexts are still freed.
bool signsFor(EVP_PKEY* key, X509* certificate) {
    const unsigned char data[] = "nota";
    unsigned char signature[512];
    // Goes in as the buffer's capacity and comes out as the signature's length; a 2048-bit RSA key
    // fills 256 of the 512 bytes.
    size_t size = sizeof signature;
    EVP_MD_CTX* sign = EVP_MD_CTX_new();
    bool ok = EVP_DigestSignInit(sign, nullptr, EVP_sha1(), nullptr, key) == 1 &&
              EVP_DigestSign(sign, signature, &size, data, sizeof data) == 1;
    EVP_MD_CTX_free(sign);
    EVP_MD_CTX* verify = EVP_MD_CTX_new();
    ok = ok && EVP_DigestVerifyInit(verify, nullptr, EVP_sha1(), nullptr, X509_get0_pubkey(certificate)) == 1 &&
         EVP_DigestVerify(verify, signature, size, data, sizeof data) == 1;
    EVP_MD_CTX_free(verify);
    return ok;
}

}  // namespace

TEST_F(Pkcs11TokensTest, ListsTheTokensCertificateAndNothingFromAModuleThatIsNotThere) {
    const TokenCertificate found = onToken();
    ASSERT_TRUE(found.certificate);
    EXPECT_EQ(X509_cmp(found.certificate.get(), company.certificate.get()), 0);
    EXPECT_EQ(found.id, QByteArray("\x01"));
    EXPECT_FALSE(found.tokenSerial.isEmpty());
    EXPECT_TRUE(Pkcs11Tokens::certificates({u"/nao/existe/modulo.so"_s}).empty());
}

TEST_F(Pkcs11TokensTest, KeySignsOnlyWhileLoggedInWithTheRightPin) {
    const TokenCertificate found = onToken();
    ASSERT_TRUE(found.certificate);
    EXPECT_FALSE(Pkcs11Tokens::privateKey(found));
    try {
        Pkcs11Tokens::login(found, u"1111"_s);
        FAIL() << "wrong PIN accepted";
    } catch (const Pkcs11Error& e) {
        EXPECT_EQ(e.reason(), Pkcs11Error::Reason::WrongPin);
    }
    Pkcs11Tokens::login(found, u"2468"_s);
    const std::shared_ptr<EVP_PKEY> key = Pkcs11Tokens::privateKey(found);
    ASSERT_TRUE(key);
    EXPECT_TRUE(signsFor(key.get(), company.certificate.get()));

    Pkcs11Tokens::logout(found);
    // The key object outlives the logout, but signing with it must now fail.
    EXPECT_FALSE(signsFor(key.get(), company.certificate.get()));
    EXPECT_FALSE(Pkcs11Tokens::privateKey(found));
}

TEST_F(Pkcs11TokensTest, ARemovedTokenIsNoLongerListedNorLoggedInto) {
    const TokenCertificate found = onToken();
    ASSERT_TRUE(found.certificate);
    token.remove();
    EXPECT_FALSE(onToken().certificate);
    try {
        // `found` was read before the removal, so login has to notice by itself that the token is
        // gone.
        Pkcs11Tokens::login(found, u"2468"_s);
        FAIL() << "login on a removed token";
    } catch (const Pkcs11Error& e) {
        EXPECT_EQ(e.reason(), Pkcs11Error::Reason::TokenAbsent);
    }
}

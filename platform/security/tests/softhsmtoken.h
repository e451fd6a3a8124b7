#pragma once
// A software token (SoftHSM2) holding a key and its certificate, made at test
// time: SoftHSM2 keeps its tokens in a temporary folder of this process, the
// key and certificate are imported with OpenSC's pkcs11-tool.

#include "platform/security/tests/testcertificates.h"

#include <QString>

class SoftHsmToken {
public:
    static QString module();

    // A new token labelled `label`, user PIN `pin`, holding the certificate
    // and its key under id 01. Fails the test when the tools fail.
    SoftHsmToken(const QString& label, const QString& pin, const TestCertificate& certificate);
    // Deletes the token, unless the test did.
    ~SoftHsmToken();
    SoftHsmToken(const SoftHsmToken&) = delete;
    SoftHsmToken& operator=(const SoftHsmToken&) = delete;

    const QString& label() const { return label_; }
    // Deletes the token, as when it is pulled out.
    void remove();
    // The folder that holds every token of this process.
    static QString folder();

private:
    QString label_;
    bool removed_ = false;
};

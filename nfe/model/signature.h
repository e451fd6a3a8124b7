#pragma once
// The XMLDSig signature of a fiscal document: the four values the signers
// fill and the Signature element that carries them.

#include "nfe/model/gerador.h"

#include <QString>

class TSignature {
public:
    TGerador Gerador;
    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;

    // Copies the four values, not the generator.
    void Assign(const TSignature& origem);
    // Writes the element into Gerador; true when it recorded no alert.
    bool GerarXML();
};

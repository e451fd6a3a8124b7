#pragma once
// The CAPICOM back-end. CAPICOM's COM objects do not exist here: its loading
// rules, messages and picker run on the store back-end, and its in-memory
// store for the MSXML signer is not made.

#include "nfe/transmission/dfewincrypt.h"

class TDFeCapicom : public TDFeWinCrypt {
public:
    explicit TDFeCapicom(TDFeSSL& dfeSSL);
    ~TDFeCapicom() override;

    QString ClassName() const override { return QStringLiteral("TDFeCapicom"); }

    void CarregarCertificado() override;
    QString SelecionarCertificado() override;
};

#pragma once
// The authority's answer to a voiding of a range of NF-e numbers on a
// portrait A4 page.

#include "nfe/transmission/danfe/nfedainutrl.h"

// The project's web address of the credit line; none in this build.
extern const QString EnderecoWebProjeto;

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
public:
    TfrmNFeDAInutRLRetrato();

    void Preparar() override;
    double EspessuraRetangulosPDF() const override;
};

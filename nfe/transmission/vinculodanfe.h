#pragma once
// What the NF-e component and its notes need of a linked DANFE printer.

#include "nfe/model/generalcodes.h"

#include <QString>

class TNFe;
class TZEDuDFe;
class TZEDuNFe;

class VinculoDANFE {
public:
    virtual ~VinculoDANFE() = default;
    // Layout preset into every new note.
    virtual TdfTipoImpressao TipoDANFE() const = 0;
    // Prints that note, or every note of the component when none is given.
    virtual void ImprimirDANFE(const TNFe* nfe) = 0;
    // The same as PDF files into PathPDF: key + "-nfe.pdf".
    virtual void ImprimirDANFEPDF(const TNFe* nfe) = 0;
    virtual QString PathPDF() = 0;

    // The printer's side of the two-way link: setting it links the component
    // back; only an NF-e component is accepted.
    virtual TZEDuNFe* ZEDuNFe() const = 0;
    virtual void SetZEDuNFe(TZEDuDFe* componente) = 0;
};

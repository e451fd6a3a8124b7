#pragma once
// The invoice screen (Tfrmorca) lends its NF-e and DANFE components while it
// is open: a documents browser sets them up for the company of the document
// it shows, without depending on the invoice subsystem.

#include <QString>

#include <functional>

struct InvoiceNFeSettings {
    QString numeroSerie;  // the certificate's serial number (CFG_CERTIFICADO)
    QString uf;  // the company's state (EMP_UF)
    bool producao = false;  // CFG_AMBIENTE "P"; otherwise homologation
    bool retrato = false;  // CFG_DANFE "R"; otherwise landscape
    QString logo;  // CFG_LOGO
};

// Set by the invoice screen while it exists; empty otherwise. Attaches the
// DANFE to the NF-e component and applies the settings, normal emission,
// files saved, no messages shown.
inline std::function<void(const InvoiceNFeSettings&)> ConfiguraNFeDaNota;

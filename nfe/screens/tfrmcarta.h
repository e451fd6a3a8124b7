#pragma once
// Tfrmcarta, "Carta de Correção": the preview of the correction letters of
// the invoice of the document in EmpresaOrcamento and NumeroOrcamento, as its
// opener set them before opening it by name; shown modally and freed.

#include "platform/report/reportpreview.h"

class Tfrmcarta : public ReportPreview {
    Q_OBJECT
public:
    explicit Tfrmcarta(QWidget* parent = nullptr);
};

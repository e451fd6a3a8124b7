#pragma once
// The print driver the boleto screens use: lays the titles out on the boleto
// report and shows it in the modal preview, from which the operator prints or
// saves a PDF; without preview it prints at once. Copies, the print dialog,
// the progress window and the proposed PDF name follow the driver's settings
// on both paths.

#include "boleto/engine/zeduboletofcclass.h"

class TZEDuBoletoFCFortes : public TZEDuBoletoFCClass {
public:
    void Imprimir() override;
};

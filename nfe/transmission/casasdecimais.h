#pragma once
// How many decimals (or which mask) the fiscal prints use for quantities and
// unit prices.

#include "nfe/model/generalcodes.h"

#include <QString>

class TCasasDecimais {
public:
    TDetFormato Formato = TDetFormato::tdetInteger;
    int qCom() const { return qCom_; }
    void SetqCom(int valor);  // kept within 0..4
    int vUnCom() const { return vUnCom_; }
    void SetvUnCom(int valor);  // kept within 0..10
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");

private:
    int qCom_ = 2;
    int vUnCom_ = 2;
};

// `valor` written with a Delphi-style mask ("0", ",0.00", "#,##0.000"):
// "," as decimal separator and "." between thousands when the mask asks for
// grouping, whatever the machine's settings.
QString FormatarComMascara(double valor, const QString& mascara);
// The mask of n decimals: "0" below 1, else ",0." and n zeros.
QString MascaraDeCasas(int casas);

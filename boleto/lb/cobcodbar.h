#pragma once
// A boleto's code as digits, and its two printed forms: the interleaved
// 2 of 5 bars and the digitable line.

#include <QString>

class QImage;

class TRLCobCodBar {
public:
    QString Codigo;

    // "0" narrow and "1" wide modules from the start to the stop pattern,
    // or "Erro" when the code holds a non-digit.
    QString PadraoBarras() const;
    // The bars' width in pixels of 96 per inch: 1 per narrow and 3 per wide
    // module; 0 for "Erro".
    int Largura() const;
    // 50 pixels high, 1 pixel per narrow and 3 per wide module; a null image
    // for "Erro".
    QImage Imagem() const;
    // Five fields in the bank's typing order: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
    QString LinhaDigitavel() const;
};

#pragma once
// The boleto page: delivery receipt, payer's receipt and the compensation
// part the bank reads, as three bands of one A4 report.

#include "platform/report/report.h"

#include <QImage>
#include <QStringList>

class TRLCobCodBar;

class TLayoutBoleto {
public:
    TLayoutBoleto();
    TLayoutBoleto(const TLayoutBoleto&) = delete;
    TLayoutBoleto& operator=(const TLayoutBoleto&) = delete;

    // The page: RLBand1 as the title band, RLBand2 as the one detail record,
    // RLBand3 as the summary, printed one below the other.
    Report LayoutBoleto;
    bool PrintDialog = true;

    void setText(const QString& name, const QString& text);
    void setLines(const QString& name, const QStringList& lines);
    void setPicture(const QString& name, const QImage& picture);
    // The compensation part's bar code (imgCodigoBarra): solid bars as wide as
    // the code's picture, 1 pixel per narrow and 3 per wide module, 50 high,
    // drawn at the output's own resolution; nothing shows for "Erro".
    void setBarcode(const TRLCobCodBar& code);
    // The delivery receipt (RLBand1) shows or is left out.
    void setDeliveryReceiptVisible(bool visible);
    bool deliveryReceiptVisible() const { return deliveryReceiptVisible_; }

    // The bank logos, 155 x 38 pixels each, at the index the bank rules give.
    static QImage logo(int index);

private:
    ReportElement& element(const QString& name);
    bool deliveryReceiptVisible_ = true;
};

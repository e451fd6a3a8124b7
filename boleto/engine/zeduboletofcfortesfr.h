#pragma once
// The boleto report: for every title of the linked component, the delivery
// receipt, the payer's receipt and the compensation form, on A4 pages.

#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <QImage>
#include <QHash>
#include <optional>

class TZEDuBoletoFCClass;

class TZEDuBoletoFCFortesFr {
public:
    explicit TZEDuBoletoFCFortesFr(TZEDuBoletoFCClass& boletoFC);
    TZEDuBoletoFCFortesFr(const TZEDuBoletoFCFortesFr&) = delete;
    TZEDuBoletoFCFortesFr& operator=(const TZEDuBoletoFCFortesFr&) = delete;

    TZEDuBoletoFCClass& BoletoFC;
    int IndiceTitulo = 0;
    Report LayoutBoleto;

    // Lays out every title, with the progress window when asked; nothing when
    // the operator cancels it. A bank operation that fails aborts the report.
    std::optional<PageModel> Preparar(bool mostrarProgresso = false);

private:
    bool registro(int numero);

    QHash<QString, QString> campos_;
    QImage logo_;
};

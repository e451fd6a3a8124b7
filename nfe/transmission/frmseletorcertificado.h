#pragma once
// The certificate picker of the store back-ends: a grid of the store's
// certificates under a title and a short text; OK gives the serial number of
// the chosen row.

#include "platform/ui/form.h"

class QLabel;
class QTableWidget;
class TListaCertificados;

class TfrmSeletorCertificado : public Form {
    Q_OBJECT
public:
    TfrmSeletorCertificado(const QString& titulo, const QString& texto, const TListaCertificados& certificados,
                           QWidget* parent = nullptr);

    // Shows the picker modally; the chosen serial number, empty when cancelled.
    static QString Escolher(const QString& titulo, const QString& texto, const TListaCertificados& certificados);

    QTableWidget* grade() const { return grade_; }
    // Chooses the row with this serial number and confirms; false when there is none.
    bool EscolherNumeroSerie(const QString& numeroSerie);
    QString NumeroSerieEscolhido() const;

private:
    void btnOKClick();

    QLabel* texto_;
    QTableWidget* grade_;
};

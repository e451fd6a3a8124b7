#pragma once
// One NF-e event on a portrait A4 page: correction letter, cancellation,
// recipient's manifestation, EPEC or cancellation by substitution, with its
// registration and, when the note is known, its emitter and recipient.

#include "nfe/transmission/danfe/danfeeventorl.h"

#include <QStringList>

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
public:
    TfrlDANFeEventoRLRetrato();

    void Preparar() override;
    std::vector<Report*> RelatoriosImpressos() override;

private:
    void prepararLayout();
    void prepararDados();
    void preencherParte(const QString& prefixo, const QString& nome, const QString& documento,
                        const struct TEndereco& e, const QString& ie);
    void ajustarCondicoes();

    QStringList valores_;  // the value labels the bold setting reads
};

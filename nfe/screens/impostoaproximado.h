#pragma once
// The approximate taxes of a note (national, state, municipal) from the
// online IBPT table: the average of the items' rates applied to the note's
// total, written as the line the additional information carries.

#include "platform/text/currency.h"

#include <QString>
#include <optional>

class Connection;

struct AliquotasIbpt {
    Currency nacional, estadual, municipal;
};

// Reads the rates of an NCM from the online database. A failed read closes
// and opens the connection and tries once more; a second failure throws.
class TabelaIbpt {
public:
    // `online` none: no online database, every NCM reads as having no row.
    explicit TabelaIbpt(Connection* online) : online_(online) {}
    // No row: nothing. A row whose values do not read: 20 / 18 / 0.
    std::optional<AliquotasIbpt> ler(const QString& ncm);

private:
    Connection* online_;
};

class ImpostoAproximado {
public:
    explicit ImpostoAproximado(Currency aliquotaSimples) : aliquotaSimples_(aliquotaSimples) {}
    // One item's rates, or none when its NCM has no row.
    void somar(const std::optional<AliquotasIbpt>& aliquotas);
    // "Valor aproximado dos impostos: Nac. R$..." or empty when the national
    // amount is not above zero.
    QString linha(Currency totalNota) const;

private:
    Currency aliquotaSimples_;
    AliquotasIbpt somas_;
    int itens_ = 0;
};

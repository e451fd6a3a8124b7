#pragma once
// A benefit-card payment form of FORMAPG: the provider's codes, the
// integrator key and the daily key last obtained. The keys are stored
// protected (see ProtectedStore) and revealed only here, for the calls;
// plain keys of an older installation are still read, and the integrator key
// is protected the first time the row is written.

#include "sales/counter/solucard/servicossoap.h"

#include <QDate>
#include <QString>
#include <optional>

class Connection;
class ProtectedStore;

struct CardPaymentForm {
    int FPG_CODIGO = 0;
    CardOperator op;  // COD_OPERADORA, COD_ESTABELECIMENTO, COD_INTEGRADOR (plain)
    QString chaveDiaria;  // CHAVE_DIARIA, plain
    QDate DATA_CHAVE;
    bool integratorKeyProtected = true;

    // Nothing when the form does not exist.
    static std::optional<CardPaymentForm> load(Connection& db, int formCode, const ProtectedStore& store);
    // The first form of the given operator, by code.
    static std::optional<CardPaymentForm> firstOfOperator(Connection& db, int operatorCode,
                                                          const ProtectedStore& store);

    // Stores the daily key and its date.
    void storeDailyKey(Connection& db, const QString& plainKey, QDate day, ProtectedStore& store);
};

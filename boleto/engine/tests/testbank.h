#pragma once
// A bank layout for the engine's own tests, registered under cobBancoob: the
// widths of a cooperative bank (nosso número 7, carteira 1, account 12,
// interest codes "012") and remittance writers whose records show what the
// engine handed them.

#include "boleto/engine/zedubancoclass.h"

#include <QStringList>

class TestBank : public TZEDuBancoClass {
public:
    explicit TestBank(TZEDuBanco& owner);

    // What the 240 detail writer returns for every title (may hold CR LF).
    static inline QString detalhe240;
    // Throws from the detail writers when set.
    static inline bool falharDetalhe = false;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) override;
    void GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) override;
    void GerarRegistroTrailer400(QStringList& linhas) override;
    QString GerarRegistroHeader240(int numeroRemessa) override;
    QString GerarRegistroTransacao240(TZEDuTitulo& titulo) override;
    QString GerarRegistroTrailer240(QStringList& linhas) override;
};

// Registers TestBank for cobBancoob (once per test program).
void registerTestBank();

#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/tests/remessafixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The payer's name takes a different share of detail positions 235-274 at
// each bank; a name longer than all of them shows where each one cuts, and
// that the address after it still starts at 275.
TEST(RemessaCnab400, PayerNameCutAtTheBanksWidth) {
    const QString nome = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    const TLBanco000 b000;
    const TLBanco001 b001;
    const TLBanco033 b033;
    const TLBanco104 b104;
    const TLBanco237 b237;
    struct Case {
        const char16_t* codigo;
        const LBBankRules& banco;
        int largura;
    };
    for (const Case& c : {Case{u"000", b000, 30}, Case{u"001", b001, 37}, Case{u"033", b033, 40},
                          Case{u"104", b104, 40}, Case{u"237", b237, 40}}) {
        const QString codigo = QString::fromUtf16(c.codigo);
        TLBTitulo t = tituloRemessa(codigo);
        t.Sacado.Nome = nome;
        t.EspecieDocumento = edOutros;  // a kind every bank's table takes
        TLBRemessa remessa = remessaCom({t}, laCNAB400);
        QStringList linhas;
        const bool gerou =
            codigo == u"033" ? b033.GerarRemessaCNAB400(remessa, linhas) : c.banco.GerarRemessa(remessa, linhas);
        ASSERT_TRUE(gerou) << codigo.toStdString();
        EXPECT_EQ(linhas.value(1).mid(234, 40), L(nome.left(c.largura), 40)) << codigo.toStdString();
        EXPECT_TRUE(linhas.value(1).mid(274).startsWith(u"RUA DAS FLORES"_s)) << codigo.toStdString();
    }
}

}  // namespace

/*
 * Sends one title through several banks' remittance writers and checks the payer's columns in the
 * records they produce. Each case takes the shared fixture title, changes the one payer field
 * under test, wraps the title in a TLBRemessa with the wanted layout and lets the bank fill a list
 * of lines. The first test reads the name and the address after it in the CNAB 400 detail. The
 * second runs the CEP through seven pairs of bank and layout, covering both accepted and refused
 * values.
 */
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/tests/remessafixture.h"
#include "platform/text/cep.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The payer's name takes a different share of detail positions 235-274 at
// each bank; a name longer than all of them shows where each one cuts, and
// that the address after it still starts at 275.
TEST(RemessaCnab400, PayerNameCutAtTheBanksWidth) {
    // 53 characters, longer than the widest share of 40. The blank at 27 and the restarted
    // alphabet make each cut end differently: 30 characters end in C, 37 in J and 40 in M.
    const QString nome = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    const TLBanco000 b000;
    const TLBanco001 b001;
    const TLBanco033 b033;
    const TLBanco104 b104;
    const TLBanco237 b237;
    // Holds a reference, so the bank objects above have to outlive the loop.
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
        // Bank 033 calls its 400 writer directly on the concrete object; the others go through
        // GerarRemessa, which works from the layout set in remessa.
        const bool gerou =
            codigo == u"033" ? b033.GerarRemessaCNAB400(remessa, linhas) : c.banco.GerarRemessa(remessa, linhas);
        ASSERT_TRUE(gerou) << codigo.toStdString();
        // Index 1 is the detail, after the header. value() gives an empty string if that line is
        // absent, so the check fails instead of reading out of range. For bank 000 the expected
        // text is 30 letters of name and 10 blanks.
        EXPECT_EQ(linhas.value(1).mid(234, 40), L(nome.left(c.largura), 40)) << codigo.toStdString();
        EXPECT_TRUE(linhas.value(1).mid(274).startsWith(u"RUA DAS FLORES"_s)) << codigo.toStdString();
    }
}

// Every writer gives the payer's CEP in eight digits zero-filled on the left
// at its layout's columns (CNAB 400 detail 327-334, CNAB 240 segment Q
// 129-136), and refuses a payer without one by name, writing no line.
TEST(Remessa, PayerCepZeroFilledOrRefusedInEveryLayout) {
    const TLBanco000 b000;
    const TLBanco001 b001;
    const TLBanco033 b033;
    const TLBanco104 b104;
    const TLBanco237 b237;
    struct Layout {
        const char16_t* codigo;
        const LBBankRules& banco;
        TLayoutArquivo arquivo;
    };
    // Bank 033 appears with the 240 layout alone, banks 000 and 237 with the 400 alone, and 001
    // and 104 with both.
    const Layout layouts[] = {{u"000", b000, laCNAB400}, {u"001", b001, laCNAB400}, {u"104", b104, laCNAB400},
                              {u"237", b237, laCNAB400}, {u"001", b001, laCNAB240}, {u"033", b033, laCNAB240},
                              {u"104", b104, laCNAB240}};
    // Stored CEP and expected column; nullptr means that the writer must refuse. Punctuation is
    // dropped before the zeros are added, so "1234-567" has seven digits and gains one zero. The
    // last entry has a hyphen but no digit, and counts as no CEP.
    const std::pair<const char16_t*, const char16_t*> ceps[] = {{u"01310100", u"01310100"},
                                                                {u"1234567", u"01234567"},
                                                                {u"1234-567", u"01234567"},
                                                                {u"12345", u"00012345"},
                                                                {u"", nullptr},
                                                                {u"     -   ", nullptr}};
    for (const Layout& l : layouts) {
        const bool cnab240 = l.arquivo == laCNAB240;
        for (const auto& [guardado, esperado] : ceps) {
            const QString caso = QString::fromUtf16(l.codigo) + (cnab240 ? u" 240 "_s : u" 400 "_s) + u'"' +
                                 QString::fromUtf16(guardado) + u'"';
            TLBTitulo t = tituloRemessa(QString::fromUtf16(l.codigo));
            t.EspecieDocumento = edOutros;  // a kind every bank's table takes
            t.Sacado.Endereco.CEP = QString::fromUtf16(guardado);
            TLBRemessa remessa = remessaCom({t}, l.arquivo);
            QStringList linhas;
            if (!esperado) {
                // The message carries the name as the title holds it, with accent and lower case,
                // not the folded capitals written to the file.
                EXPECT_EQ(failureOf([&] { l.banco.GerarRemessa(remessa, linhas); }),
                          missingCepMessage({u"José da Silva"_s}))
                    << caso.toStdString();
                // Not even the header may remain after a refusal.
                EXPECT_TRUE(linhas.isEmpty()) << caso.toStdString();
                continue;
            }
            ASSERT_TRUE(l.banco.GerarRemessa(remessa, linhas)) << caso.toStdString();
            // The payer sits in segment Q in the 240 layout, whose letter is at position 14, and
            // in the type 1 detail in the 400 layout.
            const auto pagador = std::find_if(linhas.begin(), linhas.end(), [cnab240](const QString& r) {
                return cnab240 ? r.mid(13, 1) == u"Q" : r.startsWith(u'1');
            });
            // Has to stop the test here, since the iterator is dereferenced next.
            ASSERT_NE(pagador, linhas.end()) << caso.toStdString();
            EXPECT_EQ(pagador->mid(cnab240 ? 128 : 326, 8), QString::fromUtf16(esperado)) << caso.toStdString();
        }
    }
}

}  // namespace

// "Notas Fiscais" worked as an operator does: the company, the recipient,
// items typed with their tax fields, the freight; the totals the screen
// shows are the note's, and the note goes to the stand-in authority, which
// judges as São Paulo's does and authorises it at the first send.

#include "nfe/screens/tests/telanotafixture.h"
#include "platform/clock/shopclock.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

TEST_F(EmissaoDeImpostos, EachTaxSituationTypedOnTheScreenGivesTheTotalsShownAndIsAuthorised) {
    const Produto cst00{601, "000", "", 18, 0, 0, 0}, cst00a12{602, "000", "", 12, 0, 0, 0},
        cst10{603, "010", "", 18, 0, 40, 18}, cst00ipi{604, "000", "", 18, 10, 0, 0},
        csosn102{605, "000", "102", 18, 0, 0, 0}, csosn500{606, "060", "500", 18, 0, 0, 0};
    struct Caso {
        const char* nome;
        bool simples;
        std::vector<Item> itens;
        const char* frete;
        // Shown in "Base ICMS", "ICMS", "B ICMS Sub.", "ICMS Sub.", "Vlr. IPI", "Descontos", "Total da Nota".
        const char *base, *icms, *baseSt, *st, *ipi, *desconto, *total;
    };
    const Caso casos[] = {
        {"1a: CST 00, ICMS 18", false, {{cst00, "10"}}, "", "100", "18", "0", "0", "0", "0", "100"},
        {"1b: CST 00 with discount, CST 00 at 12, freight",
         false,
         {{cst00, "10", {{u"DBEdit37"_s, u"10,00"_s}}}, {cst00a12, "5"}},
         "15,00",
         "155",
         "24.6",
         "0",
         "0",
         "0",
         "10",
         "155"},
        {"1c: CST 10, MVA 40, ST 18", false, {{cst10, "10"}}, "", "100", "18", "140", "7.2", "0", "0", "107.2"},
        {"1e: CST 00 with IPI 10, final consumer",
         false,
         {{cst00ipi, "20"}},
         "",
         "220",
         "39.6",
         "0",
         "0",
         "20",
         "0",
         "220"},
        {"2a: CSOSN 102, product ICMS 18", true, {{csosn102, "10"}}, "", "0", "0", "0", "0", "0", "0", "100"},
        {"CSOSN 500 and 102 with a typed IPI rate",
         true,
         {{csosn500, "10"}, {csosn102, "5", {{u"DBEdit29"_s, u"5,00"_s}}}},
         "",
         "0",
         "0",
         "0",
         "0",
         "2.5",
         "0",
         "152.5"},
        {"rates typed below zero",
         false,
         {{cst10, "10", {{u"DBEdit15"_s, u"-18,00"_s}, {u"DBEdit29"_s, u"-5,00"_s}, {u"DBEdit35"_s, u"-18,00"_s}}}},
         "",
         "0",
         "0",
         "0",
         "0",
         "0",
         "0",
         "100"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db->execute("update empresa set emp_simples = :s where emp_empresa = 1", {{u"s"_s, caso.simples ? 1 : 0}});
        for (const Item& i : caso.itens) produto(i.produto);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        Tfrmorca& f = *tela;
        cabecalho(f);
        for (const Item& i : caso.itens) item(f, i);
        if (*caso.frete) frete(f, QString::fromLatin1(caso.frete));

        const std::pair<QLineEdit*, const char*> totais[] = {
            {f.DBEdit17, caso.base},      {f.DBEdit18, caso.icms}, {f.DBEdit27, caso.baseSt},
            {f.DBEdit28, caso.st},        {f.DBEdit22, caso.ipi},  {f.dbedesconto, caso.desconto},
            {f.CurrencyEdit1, caso.total}};
        for (const auto& [campo, esperado] : totais)
            EXPECT_EQ(mostrado(campo), plainAmount(esperado)) << campo->objectName().toStdString();
        // The items hold what the totals show, and no tax of theirs is below zero.
        const QString itens = u"select %1 from itensorca where orc_numero = %2"_s;
        const auto soma = [&](const char* coluna) {
            return valueconversion::toCurrency(
                valor(itens.arg(u"coalesce(sum(%1), 0)"_s.arg(QString::fromLatin1(coluna))).arg(NumeroOrcamento)));
        };
        EXPECT_EQ(soma("ite_icms"), plainAmount(caso.icms));
        EXPECT_EQ(soma("ite_icmssub"), plainAmount(caso.st));
        EXPECT_EQ(soma("ite_baseicmssub"), plainAmount(caso.baseSt));
        EXPECT_EQ(soma("ite_ipi"), plainAmount(caso.ipi));
        EXPECT_EQ(valor(itens.arg(u"count(*)"_s).arg(NumeroOrcamento) +
                        u" and (ite_icms < 0 or ite_baseicms < 0 or ite_icmssub < 0 or ite_baseicmssub < 0 or "
                        "ite_ipi < 0)"_s)
                      .toInt(),
                  0);
        if (qEnvironmentVariableIsSet("SCREENSHOT_DIR"))
            saveScreenshot(f, u"Tfrmorca-"_s + QString::fromLatin1(caso.nome).section(u':', 0, 0));

        salvaAutorizada(f);
        ASSERT_TRUE(f.BitBtn7->isEnabled());
        const TICMSTot& t = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe().total.ICMSTot;
        EXPECT_EQ(t.vNF, plainAmount(caso.total));
        EXPECT_EQ(t.vBC, plainAmount(caso.base));
        EXPECT_EQ(t.vST, plainAmount(caso.st));
        // The receivable and the payment are the note's total.
        EXPECT_EQ(valueconversion::toCurrency(
                      valor(u"select onf_total from orcamento where orc_numero = %1"_s.arg(NumeroOrcamento))),
                  t.vNF);
        EXPECT_EQ(pago(NumeroOrcamento), t.vNF);
        f.close();
    }
}

// Every tax situation the screen takes, on a product with ICMS, IPI and
// substitution rates, with a typed discount and freight: what the screen
// shows is the note's, each ICMS value only where its group carries it, and
// the stand-in authorises the note at the first send.
TEST_F(EmissaoDeImpostos, EveryTaxSituationTypedOnTheScreenIsAuthorised) {
    struct Situacao {
        const char* codigo;
        bool simples, proprio, substituicao;
    };
    const Situacao situacoes[] = {
        {"000", false, true, false},  {"010", false, true, true},   {"020", false, true, false},
        {"030", false, false, true},  {"040", false, false, false}, {"041", false, false, false},
        {"050", false, false, false}, {"051", false, true, false},  {"060", false, false, false},
        {"070", false, true, true},   {"090", false, true, true},   {"101", true, false, false},
        {"102", true, false, false},  {"103", true, false, false},  {"201", true, false, true},
        {"202", true, false, true},   {"203", true, false, true},   {"300", true, false, false},
        {"400", true, false, false},  {"500", true, false, false},  {"900", true, true, true},
    };
    int codigo = 700;
    for (const Situacao& s : situacoes) {
        SCOPED_TRACE(s.codigo);
        db->execute("update empresa set emp_simples = :s where emp_empresa = 1", {{u"s"_s, s.simples ? 1 : 0}});
        const Produto p{++codigo, s.simples ? "000" : s.codigo, s.simples ? s.codigo : "", 18, 10, 40, 18};
        produto(p);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        Tfrmorca& f = *tela;
        cabecalho(f);
        item(f, {p, "10", {{u"DBEdit37"_s, u"10,00"_s}}});
        frete(f, u"15,00"_s);
        salvaAutorizada(f);
        const TICMSTot& t = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe().total.ICMSTot;
        EXPECT_EQ(mostrado(f.CurrencyEdit1), t.vNF);
        EXPECT_EQ(mostrado(f.DBEdit17), t.vBC);
        EXPECT_EQ(mostrado(f.DBEdit28), t.vST);
        // The value less the discount, with the freight and, for this final consumer, the IPI.
        EXPECT_EQ(t.vBC, s.proprio ? Currency(100 - 10 + 15 + 10) : Currency());
        EXPECT_EQ(t.vST > Currency(), s.substituicao);
        EXPECT_EQ(t.vIPI, Currency(10));
        EXPECT_EQ(t.vNF, Currency(100 - 10 + 15 + 10) + t.vST);
        EXPECT_EQ(pago(NumeroOrcamento), t.vNF);
        f.close();
    }
}

// The next note on the same screen starts with nothing of the previous
// note's instalments, and is paid by its own total.
TEST_F(EmissaoDeImpostos, TheNextNoteOnTheSameScreenKeepsNoneOfThePreviousInstalments) {
    const Produto cst00{601, "000", "", 18, 0, 0, 0}, cst10{603, "010", "", 18, 0, 40, 18};
    for (const Produto& p : {cst00, cst10}) produto(p);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    const std::pair<Produto, const char*> notas[] = {{cst00, "182.4"}, {cst10, "107.2"}};
    for (const auto& [produtoDaNota, total] : notas) {
        cabecalho(f);
        EXPECT_TRUE(f.Label40->text().isEmpty()) << f.Label40->text().toStdString();
        item(f, {produtoDaNota, produtoDaNota.codigo == cst00.codigo ? "18,24" : "10"});
        EXPECT_EQ(mostrado(f.CurrencyEdit1), plainAmount(total));
        salvaAutorizada(f);
        EXPECT_EQ(pago(NumeroOrcamento), plainAmount(total));
        op::click(f.BitBtn3);  // "Desistir": on to the next note
    }
}

// A document of the counters, the quotes or the service orders, written as
// each of them writes it, recalled on "Notas Fiscais" and saved there: its
// note is authorised at the first send, its discount spread, its totals
// the items' sums, each item taxed at its product's rates whatever the
// origin wrote (this final consumer pays ICMS on the IPI).
TEST_F(EmissaoDeImpostos, DocumentsOfTheCountersQuotesAndServiceOrdersRecalledAreAuthorised) {
    struct Caso {
        const char* origem;
        bool simples;
        int pedido, ordem;  // ORC_PEDIDO and ORD_NUMERO as the origin leaves them
        Produto produto;
        QVariantMap item;  // the item's tax columns the origin writes
        int desconto;  // the header's discount, spread by the recall
        const char *base, *total;
    };
    const Caso casos[] = {
        {"counter sale",
         false,
         501,
         0,
         {611, "000", "", 18, 10, 0, 0},
         {{u"ite_baseicms"_s, 100},
          {u"ite_icms"_s, 18},
          {u"ite_ipi"_s, 10},
          {u"ite_aliqipi"_s, 10},
          {u"ite_alicms"_s, 18},
          {u"ite_strib"_s, u"000"_s}},
         0,
         "110",
         "110"},
        {"counter sale kept with an IPI its product no longer has",
         false,
         504,
         0,
         {615, "000", "", 18, 0, 0, 0},
         {{u"ite_baseicms"_s, 100},
          {u"ite_icms"_s, 18},
          {u"ite_ipi"_s, u"7.5"_s},
          {u"ite_alicms"_s, 18},
          {u"ite_strib"_s, u"000"_s}},
         0,
         "100",
         "100"},
        {"order of the quote screens with IPI",
         false,
         505,
         0,
         {616, "000", "", 18, 5, 0, 0},
         {{u"ite_baseicms"_s, 100},
          {u"ite_icms"_s, 18},
          {u"ite_ipi"_s, 5},
          {u"ite_aliqipi"_s, 5},
          {u"ite_alicms"_s, 18},
          {u"ite_strib"_s, u"000"_s}},
         0,
         "105",
         "105"},
        {"counter sale with a discount, Simples Nacional",
         true,
         502,
         0,
         {612, "000", "102", 18, 0, 0, 0},
         {{u"ite_baseicms"_s, 100}, {u"ite_icms"_s, 18}, {u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"000"_s}},
         10,
         "0",
         "90"},
        {"quote with substitution the quote screens leave out",
         false,
         0,
         0,
         {613, "010", "", 18, 0, 40, 18},
         {{u"ite_baseicms"_s, 100}, {u"ite_icms"_s, 18}, {u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"010"_s}},
         0,
         "100",
         "107.2"},
        {"service order, Simples Nacional",
         true,
         503,
         8,
         {614, "000", "102", 18, 0, 0, 0},
         {{u"ite_csosn"_s, u"102"_s}, {u"ite_ncm"_s, u"96081000"_s}, {u"orc_tipo"_s, u"S"_s}},
         5,
         "0",
         "95"},
    };
    int numero = 300;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.origem);
        db->execute("update empresa set emp_simples = :s where emp_empresa = 1", {{u"s"_s, caso.simples ? 1 : 0}});
        produto(caso.produto);
        const int documento = ++numero;
        origem(documento, {caso.pedido, caso.ordem, caso.desconto}, caso.produto, caso.item);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        Tfrmorca& f = *tela;
        procura(f, documento);
        // The recipient confirmed: its address comes from its register.
        op::fill(f.dbecliente, u"10"_s);
        salvaAutorizada(f);
        const TICMSTot& t = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe().total.ICMSTot;
        EXPECT_EQ(t.vBC, plainAmount(caso.base));
        EXPECT_EQ(t.vDesc, Currency(caso.desconto));
        EXPECT_EQ(t.vNF, plainAmount(caso.total));
        // Paid by the note's total.
        EXPECT_EQ(pago(documento), t.vNF);
        f.close();
    }
}

// Every tax group of an item as the note carries it, to compare notes by.
QString gruposDosItens(const TNFe& nota) {
    QStringList linhas;
    for (int i = 0; i < nota.det.Count(); ++i) {
        const TDetCollectionItem& det = nota.det.Items(i);
        const TImposto& t = det.imposto;
        const TICMS& icms = t.ICMS;
        linhas << u"vDesc %1 vFrete %2 | ICMS CST %3 CSOSN %4 vBC %5 pICMS %6 vICMS %7 | ST vBC %8 pMVA %9 pICMS %10 "
                  "vICMS %11 | IPI vBC %12 pIPI %13 vIPI %14 | PIS %15 vBC %16 p %17 v %18 | COFINS %19 vBC %20 "
                  "p %21 v %22"_s.arg(det.prod.vDesc.toPlain(2), det.prod.vFrete.toPlain(2))
                      .arg(int(icms.CST))
                      .arg(int(icms.CSOSN))
                      .arg(icms.vBC.toPlain(2), icms.pICMS.toPlain(2), icms.vICMS.toPlain(2), icms.vBCST.toPlain(2),
                           icms.pMVAST.toPlain(2), icms.pICMSST.toPlain(2), icms.vICMSST.toPlain(2))
                      .arg(t.IPI.vBC.toPlain(2), t.IPI.pIPI.toPlain(2), t.IPI.vIPI.toPlain(2))
                      .arg(int(t.PIS.CST))
                      .arg(t.PIS.vBC.toPlain(2), t.PIS.pPIS.toPlain(2), t.PIS.vPIS.toPlain(2))
                      .arg(int(t.COFINS.CST))
                      .arg(t.COFINS.vBC.toPlain(2), t.COFINS.pCOFINS.toPlain(2), t.COFINS.vCOFINS.toPlain(2));
    }
    return linhas.join(u'\n');
}

// The same product with ICMS, substitution and IPI, sold to this final
// consumer with a discount of 10.00 and freight of 15.00: typed on the
// screen, or brought in from a counter sale, an order, a quote or a service
// order, each as its screen writes it, its note carries the same ICMS, ST,
// IPI, PIS and COFINS groups, and the authority takes it at the first send.
TEST_F(EmissaoDeImpostos, AProductIsTaxedAlikeTypedOrBroughtInFromAnyDocument) {
    const Produto p{620, "010", "", 18, 10, 40, 18};
    produto(p);
    QString digitado;
    {
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        cabecalho(*tela);
        item(*tela, {p, "10", {{u"DBEdit37"_s, u"10,00"_s}}});
        frete(*tela, u"15,00"_s);
        salvaAutorizada(*tela);
        digitado = gruposDosItens(tela->emissao().ZEDuNFe1().NotasFiscais()[0].NFe());
        // 100 − 10 + 15 + the IPI of 10, then the margin of 40 % over it.
        EXPECT_TRUE(digitado.contains(u"vBC 115.00 pICMS 18.00 vICMS 20.70 | ST vBC 161.00"_s))
            << digitado.toStdString();
        tela->close();
    }
    const QVariantMap escritoPelasVendas{{u"ite_baseicms"_s, 100}, {u"ite_icms"_s, 18},   {u"ite_ipi"_s, 10},
                                         {u"ite_aliqipi"_s, 10},   {u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"010"_s}};
    const struct {
        const char* nome;
        Origem origem;
        QVariantMap item;
    } origens[] = {
        {"counter sale", {501, 0, 10}, escritoPelasVendas},
        {"order", {502, 0, 10}, escritoPelasVendas},
        {"quote", {0, 0, 10}, {{u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"010"_s}}},
        {"service order", {503, 8, 10}, {{u"orc_tipo"_s, u"S"_s}}},
    };
    int documento = 400;
    for (const auto& o : origens) {
        SCOPED_TRACE(o.nome);
        origem(++documento, o.origem, p, o.item);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        procura(*tela, documento);
        frete(*tela, u"15,00"_s);
        salvaAutorizada(*tela);
        EXPECT_EQ(gruposDosItens(tela->emissao().ZEDuNFe1().NotasFiscais()[0].NFe()), digitado);
        tela->close();
    }
}

// The recipient changed once the items are on the note: a contributor pays
// no ICMS on the IPI, which this final consumer paid.
TEST_F(EmissaoDeImpostos, TheRecipientChangedTaxesTheItemsAgain) {
    db->execute(
        "insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_bairro, cid_codigo, cli_estado, "
        "cli_cep, cli_cgc, cli_inscrest, cli_consufinal) values (11, 'MERCADO CENTRAL LTDA', 'RUA TRES', '30', "
        "'CENTRO', 1, 'SP', '14801-000', '33.444.555/0001-81', '110042490114', 'N')");
    const Produto p{623, "000", "", 18, 10, 0, 0};
    produto(p);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f);
    item(f, {p, "10"});
    EXPECT_EQ(mostrado(f.DBEdit17), Currency(110));
    op::fill(f.dbecliente, u"11"_s);
    EXPECT_EQ(f.dbenome->text(), u"MERCADO CENTRAL LTDA"_s);
    EXPECT_EQ(mostrado(f.DBEdit17), Currency(100));
    salvaAutorizada(f);
    EXPECT_EQ(f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe().total.ICMSTot.vBC, Currency(100));
}

// A counter sale paid in cash, invoiced on the screen (Shift+F9): its item
// carries the ICMS of its product, and the note the sale's payment form
// whatever the header proposed.
TEST_F(EmissaoDeImpostos, ANoteOfACounterSaleCarriesItsIcmsAndItsPayment) {
    registerNFeScreens();
    const Produto p{621, "000", "", 18, 0, 0, 0};
    produto(p);
    origem(600, {700, 0, 0}, p,
           {{u"ite_quantidade"_s, 2}, {u"ite_total"_s, 20}, {u"ite_strib"_s, u"000"_s}, {u"ite_alicms"_s, 18}});
    db->execute(
        "update orcamento set onf_nota = 0, orc_data = cast(shop_now() as date) - 1, onf_total = 20 "
        "where orc_numero = 600");
    pagoEmDinheiro(600, 20);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f, u"DUPLICATA"_s);
    op::focus(f.editbar);
    {
        ScriptedModals cupons{modalStep<Tfrmselcupom>([](Tfrmselcupom& s) {
            EXPECT_EQ(s.edcliente->text(), u"10"_s);  // the note's recipient
            op::focus(s.eddata2);
            op::enter();  // past the period: the list
            ASSERT_TRUE(op::clickRow(s.DBGrid1, u"700"_s));  // the sale's order
            op::key(Qt::Key_Space);
            op::click(s.btnconfirmar);
        })};
        QTest::keyClick(f.editbar, Qt::Key_F9, Qt::ShiftModifier);
    }
    EXPECT_EQ(f.dblfin->currentText(), u"DINHEIRO"_s);
    salvaAutorizada(f, true);
    const TNFe& nota = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe();
    ASSERT_EQ(nota.det.Count(), 1);
    const TICMS& icms = nota.det.Items(0).imposto.ICMS;
    EXPECT_EQ(icms.vBC, Currency(20));
    EXPECT_EQ(icms.pICMS, Currency(18));
    EXPECT_EQ(icms.vICMS, plainAmount("3.6"));
    ASSERT_EQ(nota.pag.Count(), 1);
    EXPECT_EQ(nota.pag.Items(0).tPag, TdfFormaPagamento::fpDinheiro);
}

// A note on credit whose header is done first (no freight takes the focus
// to the dates, where the financed value was taken before any item): its
// instalment is its total, follows it as the freight comes, and a note whose
// instalments were changed off its total is not emitted; Esc on that
// message keeps the document on the screen.
TEST_F(EmissaoDeImpostos, ANoteOnCreditIsPaidByItsTotalAsTheTotalChanges) {
    db->execute("update cfo set cfo_receber = 'S' where cfo_codigo = '5102'");
    const Produto p{601, "000", "", 18, 0, 0, 0};
    produto(p);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f, u"DUPLICATA"_s);
    const int documento = NumeroOrcamento;
    EXPECT_TRUE(op::choose(f.DBRadioGroup1, u"Sem "_s));
    op::tab();
    EXPECT_EQ(QApplication::focusWidget(), f.DBEdit16);
    ASSERT_NO_FATAL_FAILURE(itemEmUmaParcela(f, p));

    frete(f, u"15,00"_s);
    EXPECT_EQ(mostrado(f.CurrencyEdit1), Currency(105));
    EXPECT_EQ(pago(documento), Currency(105));

    // The instalment changed by hand: the note is not emitted, and says why.
    op::click(f.btnalterar);
    op::fill(f.DBEVALOR, u"50,00"_s);
    {
        ScriptedDialogs grava{Answer::Yes};
        op::click(f.BTNINCLUIR);
    }
    {
        ScriptedDialogs respostas{Answer::Yes};  // the stock
        op::click(f.btnpedido);
    }
    EXPECT_TRUE(f.Panel7->isVisible());
    EXPECT_TRUE(
        f.Memo5->toPlainText().contains(u"As parcelas de pagamento somam R$ 50,00 e o total da nota é R$ 105,00"_s))
        << f.Memo5->toPlainText().toStdString();
    EXPECT_EQ(valor(u"select orc_pedido from orcamento where orc_numero = %1"_s.arg(documento)).toInt(), 0);
    op::key(Qt::Key_Escape);
    EXPECT_FALSE(f.Panel7->isVisible());
    EXPECT_EQ(NumeroOrcamento, documento);
    EXPECT_EQ(f.dbenome->text(), u"ANA PAULA"_s);
    EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);

    // Made again from the total, the note goes.
    op::focus(f.editpar);
    op::enter();
    EXPECT_EQ(pago(documento), Currency(105));
    salvaAutorizada(f);
    const Currency vNF = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe().total.ICMSTot.vNF;
    EXPECT_EQ(vNF, Currency(105));
    EXPECT_EQ(valueconversion::toCurrency(
                  valor(u"select sum(ctr_debito) from receber where orc_numero = %1"_s.arg(documento))),
              vNF);
}

// A typed note paid at once in cash: its receivable is written paid and
// stamped with the shift that took the money (cashier, turn and day), as
// the counters stamp theirs, so a report by shift finds it.
TEST_F(EmissaoDeImpostos, ATypedNotePaidAtOnceStampsItsReceivableWithTheShift) {
    db->execute("update cfo set cfo_receber = 'S' where cfo_codigo = '5102'");
    db->execute("update formapg set fpg_credito = 'S' where fpg_codigo = 1");
    const Produto p{603, "000", "", 18, 0, 0, 0};
    produto(p);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f);  // DINHEIRO
    const int documento = NumeroOrcamento;
    ASSERT_NO_FATAL_FAILURE(itemEmUmaParcela(f, p));
    salvaAutorizada(f);
    const ResultSet contas = db->query(
        u"select ctr_debito, ctr_credito, cax_codigo, cax_turno, cax_data from receber where orc_numero = :n"_s,
        {{u"n"_s, documento}});
    ASSERT_EQ(contas.rows.size(), 1);
    const QVariantList& conta = contas.rows[0];
    EXPECT_EQ(valueconversion::toCurrency(conta[0]), Currency(90));
    EXPECT_EQ(valueconversion::toCurrency(conta[1]), Currency(90));
    EXPECT_EQ(conta[2].toInt(), 5);
    EXPECT_EQ(conta[3].toInt(), 1);
    EXPECT_EQ(valueconversion::toDate(conta[4]), shopToday());
}

// A note paid through a financing company (the payment form's client): the
// company's receivable is the amount financed, which follows the note's
// total as the freight comes after the instalments were made.
TEST_F(EmissaoDeImpostos, AFinancedNoteOwesTheFinancingCompanyItsTotalAsTheTotalChanges) {
    db->execute("update cfo set cfo_receber = 'S' where cfo_codigo = '5102'");
    db->execute(
        "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_tiponfe, cli_codigo) "
        "values (3, 'FINANCEIRA', 'N', 14, 20)");
    const Produto p{602, "000", "", 18, 0, 0, 0};
    produto(p);
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f, u"FINANCEIRA"_s);
    const int documento = NumeroOrcamento;
    EXPECT_TRUE(op::choose(f.DBRadioGroup1, u"Emit."_s));
    ASSERT_NO_FATAL_FAILURE(itemEmUmaParcela(f, p));
    op::fill(f.DBEdit23, u"15,00"_s);
    EXPECT_EQ(pago(documento), Currency(105));

    salvaAutorizada(f);
    const Currency vNF = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe().total.ICMSTot.vNF;
    EXPECT_EQ(vNF, Currency(105));
    EXPECT_EQ(valueconversion::toCurrency(valor(
                  u"select sum(ctr_debito) from receber where orc_numero = %1 and cli_codigo = 20"_s.arg(documento))),
              vNF);
}

// An order or a quote whose header kept no house number, recalled and
// emitted at once: the address checked is the register's, and the note goes
// at the first "Emitir".
TEST_F(EmissaoDeImpostos, ARecalledDocumentTakesItsAddressFromTheRegisterAtTheFirstEmission) {
    const Produto p{622, "000", "", 18, 0, 0, 0};
    produto(p);
    db->execute("update cliente set cli_endnumero = '500' where cli_codigo = 10");
    for (const auto& [documento, pedido] : {std::pair{610, 710}, std::pair{611, 0}}) {
        SCOPED_TRACE(pedido ? "order" : "quote");
        origem(documento, {pedido, 0, 0}, p, {{u"ite_strib"_s, u"000"_s}});
        db->execute("update orcamento set orc_endnumero = '' where orc_numero = :n", {{u"n"_s, documento}});
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        procura(*tela, documento);
        salvaAutorizada(*tela);
        EXPECT_EQ(tela->emissao().ZEDuNFe1().NotasFiscais()[0].NFe().dest.enderDest.nro, u"500"_s);
        tela->close();
    }
}

// The ICMS group of each item of the note's XML.
QStringList gruposIcms(const QString& xml) {
    QStringList grupos;
    for (const QString& det : xml.split(u"<det nItem="_s).mid(1)) grupos << campo(det, u"ICMS"_s);
    return grupos;
}

// A quote or a sale of the counter brought in with "Procurar" is a normal
// note paid by its own payment form, as a note typed here is: never "sem
// pagamento".
TEST_F(EmissaoDeImpostos, ADocumentBroughtInIsPaidByItsOwnPaymentForm) {
    const Produto p{630, "000", "", 18, 0, 0, 0};
    produto(p);
    const struct {
        const char* origem;
        int pedido, forma;
        const char* tPag;
    } casos[] = {{"a quote of the counter, in cash", 0, 1, "01"},
                 {"a sale of the counter, on duplicata", 520, 2, "14"}};
    int documento = 640;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.origem);
        origem(++documento, {caso.pedido, 0, 0}, p, {{u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"000"_s}});
        // The counter writes its payment form and no kind of note.
        db->execute("update orcamento set orc_formapg = :f, orc_tiponota = null where orc_numero = :n",
                    {{u"f"_s, caso.forma}, {u"n"_s, documento}});
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        Tfrmorca& f = *tela;
        procura(f, documento);
        EXPECT_EQ(f.DBRadioGroup3->items().value(f.DBRadioGroup3->itemIndex()), u"Normal"_s);
        salvaAutorizada(f);
        const QString xml = enviado(f);
        EXPECT_EQ(campo(xml, u"tPag"_s), QString::fromLatin1(caso.tPag)) << xml.toStdString();
        EXPECT_EQ(campo(xml, u"vPag"_s), u"100.00"_s);
        EXPECT_EQ(campo(xml, u"vNF"_s), u"100.00"_s);
        f.close();
    }
}

// Freight charged is declared as paid by whom the operator chose, through
// the carrier field and the save; a note that charges freight and says no one
// pays it ("Sem ", or no choice) is stopped in the check panel, nothing sent.
TEST_F(EmissaoDeImpostos, FreightIsDeclaredAsChosenAndNeverAsNone) {
    db->execute(
        "insert into transporta (tra_codigo, tra_nome, tra_endereco, tra_numero, tra_cnpjcpf, tra_inscr, cid_codigo, "
        "tra_placa, tra_plcidade) values (7, 'TRANSPORTES RAPIDOS', 'RODOVIA SP 310', 'KM 5', '55666777000181', "
        "'587123456', 1, 'ABC1D23', '1')");
    db->execute("update cidade set cid_estado = 'SP' where cid_codigo = 1");
    const Produto p{631, "000", "", 18, 0, 0, 0};
    produto(p);
    const struct {
        const char* nome;
        const char* escolha;  // "Frete por Conta do", none when empty
        const char* transportador;  // typed in "Transportador"
        const char* modFrete;  // declared; none: stopped
        const char* naDanfe;
        const char* xNome;
    } casos[] = {
        {"the shop's freight, no carrier", "Emit.", "", "0", "0 - REMETENTE", ""},
        {"a carrier by its code", "", "7", "1", "1 - DESTINATARIO", "TRANSPORTES RAPIDOS"},
        {"the shop's freight by a carrier", "Emit.", "7", "0", "0 - REMETENTE", "TRANSPORTES RAPIDOS"},
        {"no choice", "", "", nullptr, nullptr, nullptr},
        {"no freight chosen", "Sem ", nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        Tfrmorca& f = *tela;
        cabecalho(f);
        const int documento = NumeroOrcamento;
        item(f, {p, "10"});
        op::fill(f.DBEdit23, u"15,00"_s);
        if (*caso.escolha) EXPECT_TRUE(op::choose(f.DBRadioGroup1, QString::fromLatin1(caso.escolha)));
        if (caso.transportador) op::fill(f.DBEdit3, QString::fromLatin1(caso.transportador));
        if (!caso.modFrete) {
            const size_t antes = julgadora.Julgamentos().size();
            ScriptedDialogs respostas{Answer::Yes};  // the stock
            op::click(f.btnpedido);
            EXPECT_TRUE(f.Panel7->isVisible());
            EXPECT_TRUE(f.Memo5->toPlainText().contains(
                u"A nota cobra frete de R$ 15,00: escolha em \"Frete por Conta do\" quem o contratou"_s))
                << f.Memo5->toPlainText().toStdString();
            EXPECT_EQ(julgadora.Julgamentos().size(), antes);
            EXPECT_EQ(valor(u"select orc_pedido from orcamento where orc_numero = %1"_s.arg(documento)).toInt(), 0);
            f.close();
            continue;
        }
        salvaAutorizada(f);
        const QString xml = enviado(f);
        EXPECT_EQ(campo(xml, u"modFrete"_s), QString::fromLatin1(caso.modFrete)) << xml.toStdString();
        EXPECT_EQ(campo(xml, u"vFrete"_s), u"15.00"_s);
        EXPECT_EQ(campo(campo(xml, u"transporta"_s), u"xNome"_s), QString::fromLatin1(caso.xNome));
        if (!xml.isEmpty()) {
            const QString impresso = danfe(f);
            EXPECT_TRUE(impresso.contains(QString::fromLatin1(caso.naDanfe))) << impresso.toStdString();
        }
        f.close();
    }
}

// Each item's ICMS declares how its base was found: the value of the
// operation (3), reduced by the product's "Reduc. ICMS" where its group
// carries a reduction; the substitution by the margin of a product set to
// "IVA" (4), or by the list price of one set to "Pauta" (5), which is no
// margin. The authority takes the note at the first send.
TEST_F(EmissaoDeImpostos, EachItemDeclaresTheReductionAndTheMethodOfItsBases) {
    const struct {
        Produto produto;
        const char *modBC, *pRedBC, *vBC, *modBCST, *pMVAST, *vBCST;
    } itens[] = {
        // 100 + 10 of freight, less 33,33 %.
        {{641, "020", "", 18, 0, 0, 0, "33.33"}, "3", "33.3300", "73.34", "", "", ""},
        {{642, "070", "", 18, 0, 40, 18, "33.33"}, "3", "33.3300", "73.34", "4", "40.0000", "154.00"},
        {{643, "090", "", 18, 0, 0, 0, "10"}, "3", "10.0000", "99.00", "", "", ""},
        {{644, "000", "", 18, 0, 0, 0}, "3", "", "110.00", "", "", ""},
        // 10 units at the list price of 12,50.
        {{645, "010", "", 18, 0, 0, 0, "0", "P"}, "3", "", "110.00", "5", "", "125.00"},
    };
    for (const auto& i : itens) {
        Produto p = i.produto;
        if (QByteArray(p.ivapauta) == "P") {
            p.iva = 0;
            produto(p);
            db->execute("update produtos set pro_iva = 12.5, pro_alisub = 18 where pro_codigo = :c",
                        {{u"c"_s, p.codigo}});
        } else {
            produto(p);
        }
    }
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f);
    for (const auto& i : itens) item(f, {i.produto, "10"});
    frete(f, u"50,00"_s);  // 10,00 an item
    salvaAutorizada(f);
    const QStringList grupos = gruposIcms(enviado(f));
    ASSERT_EQ(grupos.size(), std::size(itens));
    for (int n = 0; n < grupos.size(); ++n) {
        SCOPED_TRACE(itens[n].produto.strib);
        const QString& g = grupos[n];
        EXPECT_EQ(campo(g, u"modBC"_s), QString::fromLatin1(itens[n].modBC)) << g.toStdString();
        EXPECT_EQ(campo(g, u"pRedBC"_s), QString::fromLatin1(itens[n].pRedBC)) << g.toStdString();
        EXPECT_EQ(campo(g, u"vBC"_s), QString::fromLatin1(itens[n].vBC)) << g.toStdString();
        EXPECT_EQ(campo(g, u"modBCST"_s), QString::fromLatin1(itens[n].modBCST)) << g.toStdString();
        EXPECT_EQ(campo(g, u"pMVAST"_s), QString::fromLatin1(itens[n].pMVAST)) << g.toStdString();
        EXPECT_EQ(campo(g, u"vBCST"_s), QString::fromLatin1(itens[n].vBCST)) << g.toStdString();
    }
}

// A note on credit made without passing the instalments box, typed or
// brought in: its first instalment falls due after the grace its payment
// form shows in "Carência", in the note's duplicates and its receivables.
TEST_F(EmissaoDeImpostos, ACreditNotesFirstInstalmentHonoursTheGrace) {
    db->execute(
        "insert into condicaopgto (con_codigo, cli_codigo, con_parcelas, con_dia, con_difdia) values (5, 0, 2, 30, 30)");
    db->execute("update formapg set con_codigo = 5, fpg_dia = 30 where fpg_codigo = 2");
    const Produto p{650, "000", "", 18, 0, 0, 0};
    produto(p);
    origem(660, {}, p, {{u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"000"_s}});
    db->execute("update orcamento set orc_formapg = 2 where orc_numero = 660");
    for (const bool trazido : {false, true}) {
        SCOPED_TRACE(trazido ? "brought in" : "typed");
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        Tfrmorca& f = *tela;
        if (trazido) {
            procura(f, 660);
        } else {
            cabecalho(f, u"DUPLICATA"_s);
            item(f, {p, "10"});
        }
        EXPECT_EQ(f.Edit2->text(), u"30"_s);
        const int documento = NumeroOrcamento;
        salvaAutorizada(f);
        const QDate saida = valor(u"select onf_saida from orcamento where orc_numero = %1"_s.arg(documento)).toDate();
        const QString xml = enviado(f);
        EXPECT_EQ(campo(campo(xml, u"dup"_s), u"dVenc"_s), saida.addDays(30).toString(Qt::ISODate))
            << xml.toStdString();
        EXPECT_EQ(valor(u"select min(ctr_vencto) from receber where orc_numero = %1"_s.arg(documento)).toDate(),
                  saida.addDays(30));
        f.close();
    }
}

// A note given up ("Desistir", also after a save the check panel stopped,
// or the screen left) leaves no document: Shift+F9 does not offer it among the sales to invoice.
TEST_F(EmissaoDeImpostos, ANoteGivenUpLeavesNothingToInvoice) {
    registerNFeScreens();
    const Produto p{651, "000", "", 18, 0, 0, 0};
    produto(p);
    const struct {
        const char* nome;
        std::function<void(Tfrmorca&)> desiste;
    } casos[] = {
        {"Desistir", [](Tfrmorca& f) { op::click(f.BitBtn3); }},
        {"Desistir after a save the check panel stopped",
         [](Tfrmorca& f) {
             op::fill(f.DBEdit23, u"15,00"_s);  // freight with no choice
             {
                 ScriptedDialogs respostas{Answer::Yes};
                 op::click(f.btnpedido);
             }
             ASSERT_TRUE(f.Panel7->isVisible());
             op::key(Qt::Key_Escape);
             op::click(f.BitBtn3);
         }},
        {"Sair", [](Tfrmorca& f) { op::click(f.btnsair); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        cabecalho(*tela);
        const int documento = NumeroOrcamento;
        item(*tela, {p, "10"});
        caso.desiste(*tela);
        const QString onde = u" where orc_numero = %1"_s.arg(documento);
        EXPECT_EQ(valor(u"select count(*) from orcamento"_s + onde).toInt(), 0);
        EXPECT_EQ(valor(u"select count(*) from itensorca"_s + onde).toInt(), 0);
        if (tela) tela->close();
        // The next note's Shift+F9 lists the day's sales: the one given up is not among them.
        FormHandle<Tfrmorca> proxima = abreTela();
        ASSERT_TRUE(proxima && proxima->isActiveWindow());
        cabecalho(*proxima);
        op::focus(proxima->editbar);
        QStringList listados;
        ScriptedModals cupons{modalStep<Tfrmselcupom>([&](Tfrmselcupom& s) {
            op::fill(s.edcliente, QString());
            op::focus(s.eddata2);
            op::enter();
            Dataset& lista = *dmvend->tblcupom;
            for (int linha = 0; lista.isActive() && linha < lista.recordCount(); ++linha)
                listados << lista.valueAt(linha, lista.fieldByName(u"ORC_NUMERO"_s).index()).toString();
            s.close();
        })};
        QTest::keyClick(proxima->editbar, Qt::Key_F9, Qt::ShiftModifier);
        EXPECT_FALSE(listados.contains(QString::number(documento))) << listados.join(u' ').toStdString();
        proxima->close();
    }
}

// A note of counter sales that had no fiscal coupon says nothing of coupons
// in its complementary information, nor on its DANFE.
TEST_F(EmissaoDeImpostos, ANoteOfSalesWithoutCouponsNamesNoCoupon) {
    registerNFeScreens();
    const Produto p{652, "000", "", 18, 0, 0, 0};
    produto(p);
    origem(670, {720, 0, 0}, p, {{u"ite_strib"_s, u"000"_s}, {u"ite_alicms"_s, 18}});
    pagoEmDinheiro(670, 100);
    db->execute("update orcamento set onf_nota = 0, onf_cupom = 0, orc_data = cast(shop_now() as date) - 1 where orc_numero = 670");
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f);
    op::focus(f.editbar);
    {
        ScriptedModals cupons{modalStep<Tfrmselcupom>([](Tfrmselcupom& s) {
            op::focus(s.eddata2);
            op::enter();
            ASSERT_TRUE(op::clickRow(s.DBGrid1, u"720"_s));
            op::key(Qt::Key_Space);
            op::click(s.btnconfirmar);
        })};
        QTest::keyClick(f.editbar, Qt::Key_F9, Qt::ShiftModifier);
    }
    salvaAutorizada(f, true);
    const QString xml = enviado(f);
    EXPECT_FALSE(xml.contains(u"COO"_s)) << campo(xml, u"infAdic"_s).toStdString();
    const QString impresso = danfe(f);
    EXPECT_TRUE(impresso.contains(u"DADOS ADICIONAIS"_s));
    EXPECT_FALSE(impresso.contains(u"COO"_s)) << impresso.toStdString();
}

// Brought in with "Procurar" and invoiced, it keeps its cash entry once, as
// it was closed: nothing reopened on the way, its order number, its payment
// line counted in the shift that took it, its stock written off once.
TEST_F(VendaPagaNoFechamento, InvoicedItKeepsItsCashAsItWasClosed) {
    const QString antes = dinheiroDaVenda();
    ASSERT_EQ(vendasDoTurno(5, 1), Currency(100));
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    procura(*tela, Venda);
    EXPECT_EQ(dinheiroDaVenda(), antes);
    EXPECT_EQ(daVenda("orc_pedido").toInt(), 520);
    EXPECT_EQ(estoque(), Currency(1000));
    salvaAutorizada(*tela);
    const QString xml = enviado(*tela);
    EXPECT_TRUE(xml.contains(u"<detPag><tPag>01</tPag><vPag>100.00</vPag></detPag>"_s)) << xml.toStdString();
    const QString hoje = shopToday().toString(u"dd/MM/yyyy"_s);
    EXPECT_EQ(dinheiroDaVenda(), u"1|100|100|%1|5\n1|1|100|5|1\n1|100|1"_s.arg(hoje));
    EXPECT_EQ(daVenda("orc_pedido").toInt(), 520);
    EXPECT_GT(daVenda("onf_nota").toInt(), 0);
    EXPECT_EQ(estoque(), Currency(1000));
    EXPECT_EQ(vendasDoTurno(5, 1), Currency(100));
    EXPECT_EQ(vendasDoTurno(6, 2), Currency());
}

// Freight added on the note: what was paid stays in its shift; only the rest
// is planned, settled in cash and counted in the shift that takes it now.
TEST_F(VendaPagaNoFechamento, TheRestOfAGreaterTotalBelongsToTheShiftTakingIt) {
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    procura(*tela, Venda);
    frete(*tela, u"5,00"_s);
    salvaAutorizada(*tela);
    ASSERT_EQ(valueconversion::toCurrency(daVenda("onf_total")), Currency(105));
    // Paid at its closing on the computer's day; the rest on the note's, the state's.
    const QString hoje = shopToday().toString(u"dd/MM/yyyy"_s);
    const QString daNota = AgoraNoEstado(u"SP"_s).date().toString(u"dd/MM/yyyy"_s);
    EXPECT_EQ(dinheiroDaVenda(),
              u"1|100|100|%1|5\n2|5|5|%2|6\n1|1|100|5|1\n2|1|5|6|2\n1|100|1\n2|5|1"_s.arg(hoje, daNota));
    EXPECT_EQ(vendasDoTurno(5, 1), Currency(100));
    EXPECT_EQ(vendasDoTurno(6, 2), Currency(5));
}

// Its item taken off, the note would come below what was paid: the paid
// instalment cannot be deleted, the save is refused with the reason, and
// "Desistir" leaves the sale as it was closed.
TEST_F(VendaPagaNoFechamento, ATotalBelowWhatWasPaidIsRefusedAndGivenUpLeavesItAsClosed) {
    const QString antes = dinheiroDaVenda();
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    procura(f, Venda);
    {
        ScriptedDialogs respostas{Answer::Ok};
        op::click(f.btnexcluir);
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"Esta parcela é do pedido como foi fechado, com recebimentos, e fica como está."_s});
    }
    op::focus(f.dbgitens);
    op::key(Qt::Key_Delete);
    ASSERT_EQ(valor(u"select count(*) from itensorca where orc_numero = %1"_s.arg(Venda)).toInt(), 0);
    {
        ScriptedDialogs respostas{Answer::Yes};  // lower the stock
        op::click(f.btnpedido);
    }
    EXPECT_TRUE(f.Panel7->isVisible());
    EXPECT_TRUE(f.Memo5->toPlainText().contains(
        u"Este pedido já foi fechado com R$ 100,00 em pagamentos, que ficam como estão: o novo total de R$ 0,00 "
        "não pode ficar abaixo disso."_s))
        << f.Memo5->toPlainText().toStdString();
    EXPECT_EQ(dinheiroDaVenda(), antes);
    op::key(Qt::Key_Escape);
    op::click(f.BitBtn3);
    EXPECT_EQ(valor(u"select count(*) from itensorca where orc_numero = %1"_s.arg(Venda)).toInt(), 1);
    EXPECT_EQ(dinheiroDaVenda(), antes);
    EXPECT_EQ(daVenda("orc_pedido").toInt(), 520);
    EXPECT_EQ(daVenda("orc_caixa").toInt(), 5);
    EXPECT_EQ(estoque(), Currency(1000));
    EXPECT_EQ(vendasDoTurno(5, 1), Currency(100));
}

// Its item taken off and the note left unsaved, by "Sair" or by starting
// over at "Empresa": the sale goes back as it was closed, its item with it.
TEST_F(VendaPagaNoFechamento, LeftUnsavedItGoesBackAsItWasClosed) {
    const struct {
        const char* nome;
        std::function<void(Tfrmorca&)> sai;
    } casos[] = {
        {"Sair", [](Tfrmorca& f) { op::click(f.btnsair); }},
        {"Empresa", [](Tfrmorca& f) { op::focus(f.dblempresa); }},
    };
    const QString antes = dinheiroDaVenda();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        procura(*tela, Venda);
        op::focus(tela->dbgitens);
        op::key(Qt::Key_Delete);
        ASSERT_EQ(valor(u"select count(*) from itensorca where orc_numero = %1"_s.arg(Venda)).toInt(), 0);
        caso.sai(*tela);
        EXPECT_EQ(valor(u"select count(*) from itensorca where orc_numero = %1"_s.arg(Venda)).toInt(), 1);
        EXPECT_EQ(dinheiroDaVenda(), antes);
        EXPECT_EQ(daVenda("orc_pedido").toInt(), 520);
        EXPECT_EQ(estoque(), Currency(1000));
        if (tela) tela->close();
    }
}

}  // namespace

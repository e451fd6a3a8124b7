#pragma once
// "Notas Fiscais" open in front of the stand-in authority, which judges as
// São Paulo's does: the company, customers, products typed or brought in
// from other screens' documents, and what the screen shows and sends.

#include "acceptance/tests/operator.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/screenagrees.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "nfe/model/nfe.h"
#include "nfe/screens/registration.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/screens/tfrmselcupom.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <optional>
#include <ranges>

using namespace Qt::StringLiterals;

// The text of the first element `tag` of `xml`; empty when it has none.
inline QString campo(const QString& xml, const QString& tag) {
    const QString abre = u'<' + tag + u'>', fecha = u"</"_s + tag + u'>';
    const qsizetype inicio = xml.indexOf(abre);
    if (inicio < 0) return {};
    return xml.mid(inicio + abre.size(), xml.indexOf(fecha, inicio) - inicio - abre.size());
}

// A product of the case: its code, price and tax data on its register.
struct Produto {
    int codigo;
    const char* strib;
    const char* csosn;
    int aliquota, ipi, iva, aliquotaSt;
    const char* reducao = "0";  // "Reduc. ICMS"
    const char* ivapauta = "I";  // "Modalidade de ST": "I" by margin, "P" by a list price per unit (in "IVA")
};

// An item as typed: its product, quantity, and the values typed into the
// item fields on the way (by the field's object name).
struct Item {
    Produto produto;
    const char* quantidade;
    std::map<QString, QString> digitado = {};
};

class EmissaoDeImpostos : public BooksChecked<NFeFixture> {
protected:
    // Its documents and stocks are written by hand, moving no stock by the rule.
    EmissaoDeImpostos() { exemptFromBooks(Invariant::Stock); }
    void SetUp() override {
        NFeFixture::SetUp();
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente, cfg_envio) values (1, 'R', 'H', :envio)"_s,
            {{u"envio"_s, pasta.filePath(u"nfe"_s)}});
        db->execute(
            "update empresa set sonota = 'S', emp_modelonota = 55, cfop = '5102', emp_pis = 0.65, emp_cofins = 3 "
            "where emp_empresa = 1");
        db->execute("update cfo set cfo_imposto = 'S', cfo_tipo = 'S' where cfo_codigo = '5102'");
        db->execute("update formapg set fpg_descricao = 'DINHEIRO' where fpg_codigo = 1");
        db->execute(
            "update cliente set cli_endereco = 'RUA DOIS', cli_endnumero = '20', cli_bairro = 'CENTRO', "
            "cid_codigo = 1, cli_estado = 'SP', cli_cep = '14801-000', cli_cpf = '123.456.789-09', "
            "cli_consufinal = 'S' where cli_codigo = 10");
    }

    void produto(const Produto& p) {
        db->execute(
            "update or insert into produtos (pro_codigo, descricao, preco, unidade, ncm, strib, csosn, aliquota, "
            "reducao, ipi, pro_iva, pro_alisub, ivapauta, custo, customedio, qtdatual) values (:c, :d, 10, 'UN', "
            "'96081000', :strib, :csosn, :aliq, :red, :ipi, :iva, :alist, :pauta, 4, 4, 1000) matching (pro_codigo)",
            {{u"c"_s, p.codigo},
             {u"d"_s, u"PRODUTO %1"_s.arg(p.codigo)},
             {u"strib"_s, QString::fromLatin1(p.strib)},
             {u"csosn"_s, QString::fromLatin1(p.csosn)},
             {u"aliq"_s, p.aliquota},
             {u"ipi"_s, p.ipi},
             {u"iva"_s, p.iva},
             {u"alist"_s, p.aliquotaSt},
             {u"red"_s, QString::fromLatin1(p.reducao)},
             {u"pauta"_s, QString::fromLatin1(p.ivapauta)}});
    }

    // "Notas Fiscais" open in front, sending to the stand-in.
    FormHandle<Tfrmorca> abreTela() {
        FormHandle<Tfrmorca> tela = openScreen<Tfrmorca>();
        if (!tela) return tela;
        configura(tela->emissao());
        tela->show();
        tela->activateWindow();
        QTest::qWaitForWindowActive(tela.get());
        return tela;
    }

    // The company chosen, Return; the CFOP it proposes; the customer; the payment form.
    void cabecalho(Tfrmorca& f, const QString& forma = u"DINHEIRO"_s) {
        EXPECT_TRUE(op::pick(f.dblempresa, u"EMPRESA TESTE"_s));
        op::enter();
        ASSERT_GT(NumeroOrcamento, 0);
        EXPECT_EQ(f.DBEdit19->text(), u"5102"_s);
        op::fill(f.dbecliente, u"10"_s);
        EXPECT_EQ(f.dbenome->text(), u"ANA PAULA"_s);
        EXPECT_TRUE(op::pick(f.dblfin, forma));
    }

    // The code, the quantity, then Enter through the item's fields, typing
    // what the case types; leaving the last one stores the item.
    void item(Tfrmorca& f, const Item& i) {
        op::scan(f.editbar, QString::number(i.produto.codigo));
        op::scan(f.dbeqtd, QString::fromLatin1(i.quantidade));
        for (int campo = 0; campo < 30 && QApplication::focusWidget() != f.editbar; ++campo) {
            QWidget* atual = QApplication::focusWidget();
            const auto digitado = i.digitado.find(atual ? atual->objectName() : QString());
            if (digitado != i.digitado.end()) op::type(atual, digitado->second);
            op::enter();
        }
        ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "the item was not stored";
    }

    // What "Notas Fiscais" shows of the note it saves: "Total da Nota", the
    // customer, the payment form and the company.
    ShownFigures mostradoNaNota(const Tfrmorca& f) const {
        ShownFigures mostrado;
        mostrado.total = f.CurrencyEdit1->value();
        mostrado.customer = f.dbecliente->text().toInt();
        if (const QVariant forma = f.dblfin->keyValue(); !forma.isNull()) mostrado.paymentForm = forma.toInt();
        mostrado.company = f.dblempresa->keyValue().toInt();
        return mostrado;
    }

    // Where the save keeps what the screen showed: the sale's places, but the
    // receivables of a note paid through a financing party, which are that
    // party's debt beside the customer's instalments settled by it.
    QList<StoredFigure> guardadoNaNota(int documento) const {
        QList<StoredFigure> lugares = storedSale(1, documento);
        const bool financiada =
            valor(u"select f.cli_codigo from orcamento o join formapg f on f.fpg_codigo = o.orc_formapg "
                  "where o.emp_codigo = 1 and o.orc_numero = %1"_s.arg(documento))
                .toInt() != 0;
        if (financiada) lugares.removeIf([](const StoredFigure& l) { return l.sql.contains(u"from receber"_s); });
        return lugares;
    }

    // "Salvar": the stock lowered, the note emitted and authorised by the stand-in,
    // each item's ICMS base its value, discount and charges, its IPI its rate
    // times its base.
    // A standalone note (a note of coupons) asks nothing of the stock.
    void salvaAutorizada(Tfrmorca& f, bool avulsa = false) {
        const size_t antes = julgadora.Julgamentos().size();
        const int documento = NumeroOrcamento;
        const ShownFigures mostrado = mostradoNaNota(f);
        std::optional<ScriptedDialogs> respostas;
        if (avulsa) respostas.emplace(std::initializer_list<ScriptedAnswer>{Answer::Yes});
        else respostas.emplace(std::initializer_list<ScriptedAnswer>{Answer::Yes, Answer::Yes});
        op::click(f.btnpedido);
        EXPECT_EQ(respostas->texts().size(), avulsa ? 1 : 2)
            << respostas->texts().join(u" | "_s).toStdString() << f.Memo5->toPlainText().toStdString();
        respostas.reset();
        ASSERT_GT(julgadora.Julgamentos().size(), antes)
            << "nothing reached the authority: " << f.Memo5->toPlainText().toStdString();
        const SefazJulgadora::Julgamento julgamento = ultimaAutorizacao();
        EXPECT_EQ(julgamento.cStat, 100) << julgamento.xMotivo.toStdString() << " " << julgamento.detalhe.toStdString()
                                         << f.Memo5->toPlainText().toStdString();
        // What the screen showed is what the save stored.
        expectScreenAgrees(*db, mostrado, guardadoNaNota(documento));
        const TNFe& nota = f.emissao().ZEDuNFe1().NotasFiscais()[0].NFe();
        ConfereBasesDoIcms(nota);
        for (int i = 0; i < nota.det.Count(); ++i) {
            const TIPI& ipi = nota.det.Items(i).imposto.IPI;
            EXPECT_EQ(ipi.vIPI, (ipi.vBC * ipi.pIPI / 100).rounded(2))
                << ipi.vBC.format(4).toStdString() << " × " << ipi.pIPI.format(4).toStdString();
        }
    }

    // What the document's instalments come to.
    // An item of 10 × 10,00 less 10,00, F11, and one instalment made from
    // "N.Parcelas": 90,00 to pay.
    void itemEmUmaParcela(Tfrmorca& f, const Produto& p) {
        item(f, {p, "10", {{u"DBEdit37"_s, u"10,00"_s}}});
        op::key(Qt::Key_F11);
        op::type(f.Edit1, u"1"_s);
        for (int campo = 0; campo < 4 && QApplication::focusWidget() != f.DBGrid3; ++campo) op::enter();
        ASSERT_EQ(QApplication::focusWidget(), f.DBGrid3);
        EXPECT_EQ(pago(NumeroOrcamento), Currency(90));
    }

    // Freight the shop contracted ("Emit."), typed in "Frete".
    void frete(Tfrmorca& f, const QString& valor) {
        EXPECT_TRUE(op::choose(f.DBRadioGroup1, u"Emit."_s));
        op::fill(f.DBEdit23, valor);
    }

    Currency pago(int documento) const {
        return valueconversion::toCurrency(
            valor(u"select sum(pag_valor) from pagamento where orc_numero = %1"_s.arg(documento)));
    }

    // What another screen leaves of a document: its order and service-order
    // numbers, the discount of its header.
    struct Origem {
        int pedido = 0, ordem = 0, desconto = 0;
        QString tipo = u"O"_s;
    };
    // Document `documento` of customer 10, as another screen writes it: one
    // item of 10 × 10.00 of `p` with the tax columns that screen fills.
    void origem(int documento, const Origem& o, const Produto& p, const QVariantMap& impostos) {
        db->execute(
            "insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_endereco, orc_bairro, "
            "cid_codigo, orc_uf, orc_data, orc_desconto, orc_pedido, orc_formapg, orc_tipo, cfo_codigo, onf_serie, "
            "ord_numero, onf_total) values (1, :n, 10, 'ANA PAULA', 'RUA DOIS 20', 'CENTRO', 1, 'SP', "
            "cast(shop_now() as date), :desc, :ped, 1, :tipo, '5102', '1', :ord, :total)",
            {{u"n"_s, documento},
             {u"desc"_s, o.desconto},
             {u"ped"_s, o.pedido},
             {u"tipo"_s, o.tipo},
             {u"ord"_s, o.ordem},
             {u"total"_s, 100 - o.desconto}});
        QVariantMap colunas{{u"pro_codigo"_s, p.codigo}, {u"pro_descricao"_s, u"PRODUTO %1"_s.arg(p.codigo)},
                            {u"ite_quantidade"_s, 10},   {u"ite_unitario"_s, 10},
                            {u"ite_total"_s, 100},       {u"cfo_codigo"_s, u"5102"_s},
                            {u"ite_nserie"_s, u"UN"_s},  {u"ite_encomenda"_s, u"Não"_s}};
        for (auto it = impostos.begin(); it != impostos.end(); ++it) colunas.insert(it.key(), it.value());
        const QStringList nomes = colunas.keys();
        colunas.insert(u"orc_numero"_s, documento);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, %1) values (1, :orc_numero, 1, :%2)"_s.arg(
                nomes.join(u", "_s), nomes.join(u", :"_s)),
            colunas);
    }

    // The payment line of a sale that took `valor` in cash at its closing.
    void pagoEmDinheiro(int documento, int valor) {
        db->execute(
            "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, opg_descricao) "
            "values (1, :n, 1, 1, :v, :v, 'DINHEIRO')",
            {{u"n"_s, documento}, {u"v"_s, valor}});
    }

    // "Procurar", the documents browser choosing `documento`.
    void procura(Tfrmorca& f, int documento) {
        StandInScreen navegador(u"Tfrmedorca"_s);
        navegador.onShow([documento](Form&) {
            NumeroOrcamento = documento;
            EmpresaOrcamento = 1;
        });
        op::click(f.btnprocurar);
        ASSERT_EQ(NumeroOrcamento, documento);
    }

    SefazJulgadora::Julgamento ultimaAutorizacao() const {
        for (const auto& julgamento : julgadora.Julgamentos() | std::views::reverse)
            if (julgamento.servico == SefazJulgadora::Servico::Autorizacao) return julgamento;
        return {};
    }

    Currency mostrado(QLineEdit* campo) const { return Currency::parse(campo->text()).value_or(Currency()); }

    // The note on the screen as the stand-in authority received and kept it.
    QString enviado(Tfrmorca& f) const {
        TNotasFiscais& notas = f.emissao().ZEDuNFe1().NotasFiscais();
        if (notas.Count() == 0) return {};
        const auto nota = julgadora.Nota(notas[0].NumID());
        return nota ? nota->xml : QString();
    }

    // "Imprimir Danfe": the texts of the DANFE shown; no e-mail.
    QString danfe(Tfrmorca& f) {
        QString texto;
        ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
            for (const Page& pagina : p.model().pages) texto += pagina.texts().join(u'\n');
            p.close();
        })};
        ScriptedDialogs respostas{Answer::Ok, Answer::No};
        op::click(f.BitBtn7);
        return texto;
    }

    SefazJulgadora julgadora{servidor, certificados.ac};
};

// A counter sale of 100,00 paid in cash at its closing, in shift 5, turn 1:
// its payment line, instalment and receivable settled then, its stock
// written off. This terminal is now in shift 6, turn 2 of the same day.
class VendaPagaNoFechamento : public EmissaoDeImpostos {
protected:
    void SetUp() override {
        EmissaoDeImpostos::SetUp();
        produto(p);
        origem(Venda, {520, 0, 0}, p, {{u"ite_alicms"_s, 18}, {u"ite_strib"_s, u"000"_s}});
        db->execute("update formapg set fpg_credito = 'S', fpg_somarel = 'S' where fpg_codigo = 1");
        db->execute(
            "update orcamento set orc_caixa = 5, cax_turno = 1, cax_data = cast(shop_now() as date), orc_estoque = 'S', "
            "orc_tiponota = null where orc_numero = :n",
            {{u"n"_s, Venda}});
        db->execute(
            "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, opg_descricao) "
            "values (1, :n, 1, 1, 100, 100, 'DINHEIRO')",
            {{u"n"_s, Venda}});
        db->execute(
            "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
            "values (1, :n, 1, cast(shop_now() as date), 100, 1)",
            {{u"n"_s, Venda}});
        db->execute(
            "insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, fpg_codigo, ctr_debito, ctr_credito, "
            "ctr_data, ctr_vencto, ctr_pgto, cax_codigo, cax_turno, ctr_titular) values "
            "(1, 99999999, :n, 10, 1, 100, 100, cast(shop_now() as date), cast(shop_now() as date), cast(shop_now() as date), 5, 1, '01')",
            {{u"n"_s, Venda}});
        AbreTurnoDeHoje(*db, 2, 6, 2);  // after shift 5, turn 1 of the fixture
        dmvend->tblcaixa->close();
        dmvend->tblcaixa->open();
    }
    // The sale's money rows, one line each: receivables, payment lines, instalments.
    QString dinheiroDaVenda() const {
        QStringList linhas;
        for (const char* sql :
             {"select ctr_lcto, ctr_debito, ctr_credito, ctr_pgto, cax_codigo from receber where orc_numero = :n "
              "order by ctr_lcto",
              "select opg_ordem, fpg_codigo, opg_real, opg_caixa, opg_turno from orcapg where orc_numero = :n "
              "order by opg_ordem",
              "select pag_ordem, pag_valor, fpg_codigo from pagamento where orc_numero = :n order by pag_ordem"})
            for (const QVariantList& linha : db->query(QString::fromLatin1(sql), {{u"n"_s, Venda}}).rows) {
                QStringList valores;
                for (const QVariant& v : linha) valores << valueconversion::toText(v);
                linhas << valores.join(u'|');
            }
        return linhas.join(u'\n');
    }
    Currency vendasDoTurno(int caixa, int turno) const {
        return loadCashClosing(*db, shopToday(), caixa, turno).salesTotal();
    }
    Currency estoque() const {
        return valueconversion::toCurrency(
            valor(u"select qtdatual from produtos where pro_codigo = %1"_s.arg(p.codigo)));
    }
    QVariant daVenda(const char* coluna) const {
        return valor(u"select %1 from orcamento where orc_numero = %2"_s.arg(QString::fromLatin1(coluna)).arg(Venda));
    }

    static constexpr int Venda = 660;
    const Produto p{660, "000", "", 18, 0, 0, 0};
};

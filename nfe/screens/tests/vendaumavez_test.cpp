// A sale is invoiced once, and its money counted once: worked on "Notas
// Fiscais" and the documents browser as the shop does, each note judged by
// the stand-in authority and the database read after.

#include "nfe/screens/pesqorca.h"
#include "nfe/screens/tests/telanotafixture.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/shopclockat.h"

using namespace Qt::StringLiterals;

namespace {

class VendaUmaVez : public VendaPagaNoFechamento {
protected:
    void SetUp() override {
        VendaPagaNoFechamento::SetUp();
        registerNFeScreens();
    }

    // A new note of customer 10 paid in cash; Shift+F9 lists the customer's
    // sales of the month, marks the sale (order 520) when it is listed and
    // confirms. Answers whether it was listed.
    bool notaPorShiftF9(Tfrmorca& f) {
        cabecalho(f);
        op::focus(f.editbar);
        bool listada = false;
        ScriptedModals cupons{modalStep<Tfrmselcupom>([&](Tfrmselcupom& s) {
            op::focus(s.eddata2);
            op::enter();
            listada = op::clickRow(s.DBGrid1, u"520"_s);
            if (listada) op::key(Qt::Key_Space);
            op::click(s.btnconfirmar);
        })};
        QTest::keyClick(f.editbar, Qt::Key_F9, Qt::ShiftModifier);
        return listada;
    }

    // The documents browser on document `documento`, reaching the stand-in.
    FormHandle<Tfrmedorca> navegador(int documento) {
        auto browser = openScreen<Tfrmedorca>();
        configura(browser->emissao());
        EXPECT_TRUE(op::clickRow(browser->DBGrid1, QString::number(documento))) << documento;
        return browser;
    }

    // "Cancelar NF-e" on `documento`, the questions answered by `respostas`
    // (the justification among them); what was said.
    QStringList cancela(int documento, std::initializer_list<ScriptedAnswer> respostas) {
        auto browser = navegador(documento);
        ScriptedDialogs ditas{respostas};
        op::click(browser->BitBtn6);
        return ditas.texts();
    }

    int documentoDaNota(int nota) const {
        return valor(u"select orc_numero from orcamento where onf_nota = %1"_s.arg(nota)).toInt();
    }
    // The note the receivables of order 520 name (CTR_BANCO), "" for none.
    QString notaNosRecebiveis() const {
        QStringList notas;
        for (const QVariantList& linha :
             db->query(u"select r.ctr_banco from receber r join orcamento o on o.emp_codigo = r.emp_codigo and "
                       "o.orc_numero = r.orc_numero where o.orc_pedido = 520"_s)
                 .rows)
            notas << linha[0].toString().trimmed();
        return notas.join(u'|');
    }
    int itensDe(int documento) const {
        return valor(u"select count(*) from itensorca where orc_numero = %1"_s.arg(documento)).toInt();
    }
    // The sale's money wherever it stands: receivables, payment lines and
    // instalments of every document of order 520, and the shifts' sales.
    QString dinheiroDoPedido() const {
        QStringList linhas;
        for (const char* sql :
             {"select r.ctr_debito, r.ctr_credito, r.cax_codigo from receber r join orcamento o on "
              "o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero where coalesce(o.orc_pedido, "
              "(select orc_pedido from orcamento c where c.orc_numero = o.orc_reemissao)) = 520",
              "select p.opg_real from orcapg p join orcamento o on o.emp_codigo = "
              "p.emp_codigo and o.orc_numero = p.orc_numero where o.orc_pedido = 520",
              "select p.pag_valor from pagamento p join orcamento o on o.emp_codigo = p.emp_numero and "
              "o.orc_numero = p.orc_numero where o.orc_pedido = 520"})
            for (const QVariantList& linha : db->query(QString::fromLatin1(sql)).rows) {
                QStringList valores;
                for (const QVariant& v : linha) valores << valueconversion::toText(v);
                linhas << valores.join(u'|');
            }
        linhas << vendasDoTurno(5, 1).format(2) << vendasDoTurno(6, 2).format(2);
        return linhas.join(u'\n');
    }

    const QString justificativa = u"Nota emitida com erro no cadastro"_s;
};

// Sale 520 invoiced by Shift+F9 is offered to no other note: the next
// note's Shift+F9 does not list it and brings nothing in, and "Procurar"
// refuses it. Once its note is cancelled, the sale is invoiced again.
TEST_F(VendaUmaVez, ASaleInvoicedByShiftF9IsNotInvoicedAgainUntilItsNoteIsCancelled) {
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    ASSERT_TRUE(notaPorShiftF9(f));
    EXPECT_EQ(itensDe(NumeroOrcamento), 1);
    salvaAutorizada(f, true);
    const int primeira = valor(u"select max(onf_nota) from orcamento where onf_nota < 99999999"_s).toInt();
    ASSERT_GT(primeira, 0);
    EXPECT_EQ(notaNosRecebiveis(), QString::number(primeira));
    op::click(f.BitBtn3);

    EXPECT_FALSE(notaPorShiftF9(f));
    EXPECT_EQ(itensDe(NumeroOrcamento), 0);
    {
        ScriptedDialogs respostas{Answer::Ok};
        procura(f, Venda);
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"O pedido 520 já está na nota fiscal %1: uma venda entra em uma nota só, enquanto essa "
                              "nota não for cancelada."_s.arg(primeira)});
    }
    EXPECT_FALSE(f.btnpedido->isEnabled());
    EXPECT_EQ(daVenda("onf_nota").toInt(), 0);
    f.close();

    const QStringList ditas = cancela(documentoDaNota(primeira), {Answer::Yes, justificativa, Answer::Ok});
    ASSERT_EQ(ditas.size(), 3);
    EXPECT_TRUE(ditas[2].startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s)) << ditas[2].toStdString();
    // Free to be invoiced again, the sale's receivable names no note, as the counter wrote it.
    EXPECT_EQ(notaNosRecebiveis(), QString());
    FormHandle<Tfrmorca> outra = abreTela();
    ASSERT_TRUE(outra && outra->isActiveWindow());
    EXPECT_TRUE(notaPorShiftF9(*outra));
    salvaAutorizada(*outra, true);
    const int segunda = valor(u"select max(onf_nota) from orcamento where onf_nota < 99999999"_s).toInt();
    EXPECT_GT(segunda, primeira);
    EXPECT_EQ(notaNosRecebiveis(), QString::number(segunda));
    // The sale's own money never moved.
    EXPECT_EQ(dinheiroDoPedido(), u"100|100|5\n100\n100\n100,00\n0,00"_s);
}

// Sale 520 took 100,00 in cash; its product now carries IPI 10 %, so the
// note Shift+F9 makes of it totals 110,00. Declared paid, 10,00 of it would
// be money nobody took: "Salvar" refuses the note naming both amounts, and
// nothing is numbered, sent or counted.
TEST_F(VendaUmaVez, ANoteOfSalesAboveWhatTheyTookIsRefused) {
    db->execute(u"update produtos set ipi = 10 where pro_codigo = :p"_s, {{u"p"_s, p.codigo}});
    const QString antes = dinheiroDoPedido();
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    ASSERT_TRUE(notaPorShiftF9(f));
    const size_t julgamentos = julgadora.Julgamentos().size();
    const auto numeradas = [&] {
        return valor(u"select count(*) from orcamento where onf_nota > 0 and onf_nota < 99999999"_s).toInt();
    };
    const int notas = numeradas();
    {
        ScriptedDialogs nenhuma;
        op::click(f.btnpedido);
    }
    EXPECT_TRUE(f.Memo5->toPlainText().contains(
        u"A nota soma R$ 110,00 e as vendas trazidas receberam R$ 100,00: ela declararia pagos R$ 10,00 que "
        "ninguém recebeu."_s))
        << f.Memo5->toPlainText().toStdString();
    EXPECT_EQ(julgadora.Julgamentos().size(), julgamentos);
    EXPECT_EQ(numeradas(), notas);
    EXPECT_EQ(valor(u"select count(*) from orcapg where orc_numero = %1"_s.arg(NumeroOrcamento)).toInt(), 0);
    EXPECT_EQ(dinheiroDoPedido(), antes);
}

// The counter's cash sale invoiced by "Procurar" (brought in without the
// reversal question or the supervisor, since nothing is reversed) has its
// note cancelled to be issued again: the money is not given back, the sale
// passes to a new document, which "Duplicar Nota" points at, and whose note
// carries the sale's payment; the closing counts the cash once.
TEST_F(VendaUmaVez, ACashSalesNoteCancelledAndIssuedAgainCarriesItsMoneyOnce) {
    const QString comoFechada = dinheiroDoPedido();
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    {
        ScriptedModals escolhe{modalStep<Tfrmedorca>([](Tfrmedorca& b) {
            ASSERT_TRUE(op::clickRow(b.DBGrid1, QString::number(Venda)));
            op::click(b.btnaceitar);
            EXPECT_FALSE(b.Panel3->isVisible());
        })};
        ScriptedDialogs nenhuma{};
        op::click(tela->btnprocurar);
    }
    ASSERT_EQ(NumeroOrcamento, Venda);
    salvaAutorizada(*tela);
    tela->close();
    const int nota = daVenda("onf_nota").toInt();
    ASSERT_GT(nota, 0);
    EXPECT_EQ(dinheiroDoPedido(), comoFechada);

    const QStringList ditas = cancela(Venda, {Answer::Yes, Answer::Yes, justificativa, Answer::Ok});
    ASSERT_EQ(ditas.size(), 4) << ditas.join(u" | "_s).toStdString();
    EXPECT_TRUE(ditas[1].contains(u"Esta venda tem dinheiro recebido"_s)) << ditas[1].toStdString();
    const int copia = daVenda("orc_reemissao").toInt();
    ASSERT_GT(copia, 0);
    EXPECT_TRUE(ditas[3].startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s)) << ditas[3].toStdString();
    EXPECT_TRUE(ditas[3].contains(u"A venda passou para o documento %1"_s.arg(copia))) << ditas[3].toStdString();
    EXPECT_FALSE(daVenda("orc_datacancel").isNull());
    EXPECT_EQ(NumeroOrcamento, copia);
    const auto daCopia = [&](const char* coluna) {
        return valor(u"select %1 from orcamento where orc_numero = %2"_s.arg(QString::fromLatin1(coluna)).arg(copia));
    };
    EXPECT_EQ(daCopia("orc_pedido").toInt(), 520);
    EXPECT_TRUE(daCopia("orc_datacancel").isNull());
    EXPECT_TRUE(daCopia("onf_nota").isNull());
    EXPECT_EQ(dinheiroDoPedido(), comoFechada);
    EXPECT_EQ(estoque(), Currency(1000));

    const QString documentos = u"select count(*) from orcamento"_s;
    const int antes = valor(documentos).toInt();
    {
        auto browser = navegador(Venda);
        ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
        op::click(browser->btnduplicar);
        ASSERT_EQ(respostas.texts().size(), 2);
        EXPECT_TRUE(respostas.texts()[1].contains(u"passou para o documento %1"_s.arg(copia)));
    }
    EXPECT_EQ(valor(documentos).toInt(), antes);

    FormHandle<Tfrmorca> outra = abreTela();
    ASSERT_TRUE(outra && outra->isActiveWindow());
    procura(*outra, copia);
    EXPECT_EQ(outra->Label40->text(), u"100,00"_s);
    salvaAutorizada(*outra);
    const QString xml = enviado(*outra);
    EXPECT_TRUE(xml.contains(u"<detPag><tPag>01</tPag><vPag>100.00</vPag></detPag>"_s)) << xml.toStdString();
    EXPECT_GT(daCopia("onf_nota").toInt(), nota);
    EXPECT_TRUE(daCopia("orc_datacancel").isNull());
    EXPECT_EQ(dinheiroDoPedido(), comoFechada);
    EXPECT_EQ(estoque(), Currency(1000));

    // "Duplicar Nota" of the cancelled note now: the sale has its note.
    const int depois = valor(documentos).toInt();
    {
        auto browser = navegador(Venda);
        ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
        op::click(browser->btnduplicar);
        ASSERT_EQ(respostas.texts().size(), 2);
        EXPECT_EQ(respostas.texts()[1],
                  u"A venda desta nota passou para o documento %1 ao cancelá-la, e a nota %2 desse documento já foi "
                  "autorizada: não há nota a emitir de novo."_s.arg(copia)
                      .arg(daCopia("onf_nota").toInt()));
    }
    EXPECT_EQ(valor(documentos).toInt(), depois);
}

// A sale on account cancelled with its note gives its stock back; its
// open receivables and instalments go with it.
TEST_F(EmissaoDeImpostos, ASaleCancelledWithItsNoteGivesItsStockBack) {
    const Produto p{670, "000", "", 18, 0, 0, 0};
    produto(p);
    db->execute("update formapg set fpg_credito = 'N' where fpg_codigo = 2");
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    cabecalho(*tela, u"DUPLICATA"_s);
    item(*tela, {p, "2"});
    salvaAutorizada(*tela);
    const int documento = NumeroOrcamento;
    tela->close();
    const QString estoque = u"select qtdatual from produtos where pro_codigo = 670"_s;
    ASSERT_EQ(valueconversion::toCurrency(valor(estoque)), Currency(998));
    auto browser = openScreen<Tfrmedorca>();
    configura(browser->emissao());
    ASSERT_TRUE(op::clickRow(browser->DBGrid1, QString::number(documento)));
    {
        ScriptedDialogs respostas{Answer::Yes, u"Nota emitida com erro no cadastro"_s, Answer::Ok};
        op::click(browser->BitBtn6);
    }
    EXPECT_EQ(valueconversion::toCurrency(valor(estoque)), Currency(1000));
    EXPECT_EQ(valor(u"select count(*) from receber where orc_numero = %1"_s.arg(documento)).toInt(), 0);
    EXPECT_FALSE(valor(u"select orc_datacancel from orcamento where orc_numero = %1"_s.arg(documento)).isNull());
}

// No shift opened on this terminal: the note paid in cash is refused as
// the counters refuse a sale, nothing written; opened, the note is
// authorised and its cash is in that shift's closing.
TEST_F(EmissaoDeImpostos, CashIsTakenOnlyInAnOpenShift) {
    const Produto p{671, "000", "", 18, 0, 0, 0};
    produto(p);
    db->execute("delete from caixa");
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    cabecalho(f);
    item(f, {p, "3"});
    const int documento = NumeroOrcamento;
    {
        ScriptedDialogs respostas{Answer::Ok};
        op::click(f.btnpedido);
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"Falta Abrir o Caixa!!\r\n\r\nO documento %1 fica guardado: traga-o com \"Procurar\" "
                              "depois de abrir o caixa."_s.arg(documento)});
    }
    const QString escritos =
        u"select (select count(*) from orcapg where orc_numero = :n) + (select count(*) from receber where "
        "orc_numero = :n) + (select coalesce(max(orc_pedido), 0) + coalesce(max(onf_nota), 0) from orcamento "
        "where orc_numero = :n) from rdb$database"_s;
    EXPECT_EQ(db->value(escritos, {{u"n"_s, documento}}).toInt(), 0);
    EXPECT_TRUE(f.btnpedido->isEnabled());
    // The screen left to open the cash: the note typed is kept, and comes back.
    f.close();
    ASSERT_EQ(valor(u"select count(*) from itensorca where orc_numero = %1"_s.arg(documento)).toInt(), 1);
    AbreTurnoDeHoje(*db, 3, 9, 2);
    FormHandle<Tfrmorca> outra = abreTela();
    ASSERT_TRUE(outra && outra->isActiveWindow());
    procura(*outra, documento);
    salvaAutorizada(*outra);
    EXPECT_EQ(loadCashClosing(*db, shopToday(), 9, 2).salesTotal(), Currency(30));
    // Paid as typed: one entry of the cash, settled, with the cashier of that shift.
    EXPECT_EQ(valor(u"select list(cax_codigo || ':' || ctr_debito || ':' || ctr_credito) from receber "
                    "where orc_numero = %1"_s.arg(documento))
                  .toString(),
              u"9:30.00:30.00"_s);
}

// A customer without a payment form of their own: Enter from the customer
// lands on the first form of the list, a boleto with 30 days; the cash chosen
// instead is due the day it is paid.
TEST_F(EmissaoDeImpostos, TheCashChosenAfterTheBoletoIsDueToday) {
    const Produto p{672, "000", "", 18, 0, 0, 0};
    produto(p);
    db->execute(
        "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_dia) values (7, 'BOLETO', 'N', "
        "30) matching (fpg_codigo)");
    db->execute("update cliente set fpg_formapg = null where cli_codigo = 10");
    FormHandle<Tfrmorca> tela = abreTela();
    ASSERT_TRUE(tela && tela->isActiveWindow());
    Tfrmorca& f = *tela;
    EXPECT_TRUE(op::pick(f.dblempresa, u"EMPRESA TESTE"_s));
    op::enter();
    op::fill(f.dbecliente, u"10"_s);
    op::enter();
    ASSERT_EQ(QApplication::focusWidget(), f.dblfin);
    EXPECT_EQ(f.dblfin->currentText(), u"BOLETO"_s);
    op::tab();
    EXPECT_EQ(f.Edit2->text(), u"30"_s);
    EXPECT_TRUE(op::pick(f.dblfin, u"DINHEIRO"_s));
    op::tab();
    EXPECT_EQ(f.Edit2->text(), u"0"_s);
    item(f, {p, "1"});
    salvaAutorizada(f);
    const DocumentRow conta = DocumentRow::first(
        *db, u"select ctr_vencto, ctr_pgto from receber where orc_numero = :n"_s, {{u"n"_s, NumeroOrcamento}});
    EXPECT_EQ(conta.date(u"CTR_VENCTO"_s), conta.date(u"CTR_PGTO"_s));
}

// After 21:00 in São Paulo on a computer a day ahead (or behind): what the
// screen, the database and the note say of the note's day agree, its
// cancellation and its copy too, whatever the computer's own day.
TEST_F(EmissaoDeImpostos, TheDatesANoteStoresAreThoseItsXmlDeclares) {
    const Produto p{673, "000", "", 18, 0, 0, 0};
    produto(p);
    ZonaDoComputador zona("UTC");
    bool outroDia = false;
    int turno = 1;
    for (const char* fuso : {"Pacific/Kiritimati", "Etc/GMT+12"}) {
        SCOPED_TRACE(fuso);
        zona.Muda(fuso);
        ++turno;
        AbreTurnoDeHoje(*db, turno, 5, turno);
        const QDate noEstado = AgoraNoEstado(u"SP"_s).date();
        outroDia = outroDia || noEstado != QDate::currentDate();
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        cabecalho(*tela);
        EXPECT_EQ(tela->DBEdit16->text(), noEstado.toString(u"dd/MM/yyyy"_s));
        EXPECT_EQ(tela->DBEdit24->text(), noEstado.toString(u"dd/MM/yyyy"_s));
        item(*tela, {p, "1"});
        salvaAutorizada(*tela);
        const QString xml = enviado(*tela);
        const int documento = NumeroOrcamento;
        tela->close();
        const QDate dhEmi = QDateTime::fromString(campo(xml, u"dhEmi"_s), Qt::ISODate).date();
        const QDate dhSaiEnt = QDateTime::fromString(campo(xml, u"dhSaiEnt"_s), Qt::ISODate).date();
        EXPECT_EQ(dhEmi, noEstado);
        EXPECT_EQ(dhSaiEnt, noEstado);
        const DocumentRow doc = DocumentRow::first(
            *db,
            u"select o.orc_data, o.onf_saida, o.onf_dtentrsai, o.orc_dtpedido, r.ctr_data, r.ctr_pgto, r.ctr_vencto "
            "from orcamento o join receber r on r.emp_codigo = o.emp_codigo and r.orc_numero = o.orc_numero "
            "where o.orc_numero = :n"_s,
            {{u"n"_s, documento}});
        for (const char* coluna :
             {"ORC_DATA", "ONF_SAIDA", "ONF_DTENTRSAI", "ORC_DTPEDIDO", "CTR_DATA", "CTR_PGTO", "CTR_VENCTO"})
            EXPECT_EQ(doc.date(QString::fromLatin1(coluna)), noEstado) << coluna;

        auto browser = openScreen<Tfrmedorca>();
        configura(browser->emissao());
        ASSERT_TRUE(op::clickRow(browser->DBGrid1, QString::number(documento)));
        {
            ScriptedDialogs respostas{Answer::Yes, Answer::Yes, u"Nota emitida com erro no cadastro"_s, Answer::Ok};
            op::click(browser->BitBtn6);
        }
        const int copia = valor(u"select orc_reemissao from orcamento where orc_numero = %1"_s.arg(documento)).toInt();
        ASSERT_GT(copia, 0);
        const DocumentRow datas = DocumentRow::first(
            *db,
            u"select d.orc_datacancel, c.orc_data, c.onf_saida, c.onf_horasaida, c.orc_datacancel as copia_cancelada "
            "from orcamento d join orcamento c on c.orc_numero = d.orc_reemissao where d.orc_numero = :n"_s,
            {{u"n"_s, documento}});
        EXPECT_EQ(datas.date(u"ORC_DATACANCEL"_s), noEstado);
        EXPECT_EQ(datas.date(u"ORC_DATA"_s), noEstado);
        EXPECT_EQ(datas.date(u"ONF_SAIDA"_s), noEstado);
        EXPECT_LE(qAbs(datas.value(u"ONF_HORASAIDA"_s).toTime().secsTo(AgoraNoEstado(u"SP"_s).time())), 600);
        EXPECT_TRUE(datas.value(u"COPIA_CANCELADA"_s).isNull());
    }
    EXPECT_TRUE(outroDia) << "the computer's day was the state's in both zones";
}

// In the shop's evening and the first hour of its next day, on a computer
// kept on UTC and on a terminal in Tokyo: a note typed on "Notas Fiscais" is
// taken in the shift of the shop's day, and the note, its document and its
// hour, its payment line and its receivable are the shop's day and hour.
TEST_F(EmissaoDeImpostos, ATypedNoteIsOfTheShopsDayHourAndShift) {
    const Produto p{674, "000", "", 18, 0, 0, 0};
    produto(p);
    int turno = 10;
    onEachShopClock([&](const ShopClockCase& c) {
        julgadora.DefinirRelogio(c.shopInstant);
        const QDate dia = c.shopInstant.date();
        ++turno;
        AbreTurnoDeHoje(*db, turno, 5, turno);
        FormHandle<Tfrmorca> tela = abreTela();
        ASSERT_TRUE(tela && tela->isActiveWindow());
        cabecalho(*tela);
        EXPECT_EQ(tela->DBEdit16->text(), dia.toString(u"dd/MM/yyyy"_s));
        item(*tela, {p, "1"});
        salvaAutorizada(*tela);
        const QString dhEmi = campo(enviado(*tela), u"dhEmi"_s);
        const int documento = NumeroOrcamento;
        tela->close();
        EXPECT_TRUE(dhEmi.startsWith(dia.toString(u"yyyy-MM-dd"_s))) << dhEmi.toStdString();
        EXPECT_TRUE(dhEmi.endsWith(u"-03:00"_s)) << dhEmi.toStdString();
        const auto aoLado = [&](const QTime& hora) { return qAbs(c.shopInstant.time().secsTo(hora)) <= 300; };
        EXPECT_TRUE(aoLado(QDateTime::fromString(dhEmi, Qt::ISODate).time())) << dhEmi.toStdString();

        const DocumentRow doc = DocumentRow::first(
            *db,
            u"select o.orc_data, o.orc_hora, o.cax_data, o.cax_turno, p.opg_data, p.opg_turno, r.ctr_data, "
            "r.ctr_pgto from orcamento o "
            "join orcapg p on p.emp_codigo = o.emp_codigo and p.orc_numero = o.orc_numero "
            "join receber r on r.emp_codigo = o.emp_codigo and r.orc_numero = o.orc_numero "
            "where o.orc_numero = :n"_s,
            {{u"n"_s, documento}});
        for (const char* coluna : {"ORC_DATA", "CAX_DATA", "OPG_DATA", "CTR_DATA", "CTR_PGTO"})
            EXPECT_EQ(doc.date(QString::fromLatin1(coluna)), dia) << coluna;
        for (const char* coluna : {"CAX_TURNO", "OPG_TURNO"})
            EXPECT_EQ(doc.value(QString::fromLatin1(coluna)).toInt(), turno) << coluna;
        const QString hora = doc.value(u"ORC_HORA"_s).toString();
        EXPECT_TRUE(aoLado(QTime::fromString(hora.trimmed(), u"hh:mm:ss"_s))) << hora.toStdString();
    });
}

}  // namespace

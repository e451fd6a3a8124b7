#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/loggedinowner.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "app/menuopen.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/report/pagemodel.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/screens.h"
#include "purchasing/frmorcares2.h"
#include "purchasing/registration.h"
#include "purchasing/tests/killedat.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/tests/transferschema.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "purchasing/tests/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class TransferScreen : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        gPastaSistema = database.folder() + u"/"_s;
        gTrgEstoque = u"N"_s;
        registerPurchasing();
        form = openScreen<Tfrmorcares2>();
        ASSERT_TRUE(form);
    }

    // Focus moves as the operator's Tab would: the leave and enter handlers run.
    void moveTo(QWidget* control) {
        control->setFocus();
        QApplication::processEvents();
    }
    // Enters "Empresa" and leaves it for "Cliente": a new document.
    int start() {
        moveTo(form->BitBtn3);
        moveTo(form->dblempresa);
        moveTo(form->dbecliente);
        return NumeroOrcamento;
    }
    void recipient(const QString& code) {
        moveTo(form->dbecliente);
        form->dbecliente->setText(code);
        moveTo(form->dbenome);
    }
    // Types the code, leaves it for the quantity, and leaves the price.
    void item(const QString& code, int quantity) {
        typeProduct(code);
        form->dbeqtd->setValue(Currency(quantity));
        moveTo(form->dbeunit);
        moveTo(form->dbetot);
    }
    void typeProduct(const QString& code) {
        moveTo(form->editbar);
        form->editbar->setText(code);
        moveTo(form->dbeqtd);
    }
    // A document for the branch with 3 rice, paid by the cash-price form.
    int documentForTheBranch() {
        const int number = start();
        recipient(u"20"_s);
        form->dblfin->setCurrentIndex(form->dblfin->findData(AtCash));
        item(u"101"_s, 3);
        return number;
    }

    // Typed as the operator types: the company, the branch, the payment
    // form, then the rice's code; false when the form is not in the list.
    bool typeTheBranchAndRice() {
        typing::focus(form->dblempresa);
        typing::press(Qt::Key_Tab);
        typing::fill(form->dbecliente, u"20"_s);
        if (!typing::choose(form->dblfin, u"TRANSF VISTA"_s)) return false;
        typing::fill(form->editbar, u"101"_s);
        return true;
    }

    FormHandle<Tfrmorcares2> form;
};

TEST_F(TransferScreen, LeavingTheCompanyStartsADocumentAndReenteringDropsANamelessOne) {
    for (QWidget* button : {form->btnprocurar, form->btnsair, form->BitBtn3}) form->dblempresaExit(button);
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 0);
    const int number = start();
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, number}}), 1);
    EXPECT_TRUE(form->btnpedido->isEnabled());
    recipient(u"20"_s);
    form->dblfin->setCurrentIndex(form->dblfin->findData(AtCash));
    item(u"101"_s, 2);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}), 1);
    moveTo(form->dblempresa);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
}

TEST_F(TransferScreen, AnotherWindowBeforeTheRecipientTakesThePickedClientAndAsksForAProduct) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    start();
    form->dblfin->setCurrentIndex(form->dblfin->findData(AtCash));
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = u"101"_s; });
    CodigoSelecionado = Branch;
    form->Tag = TagClienteCompleto;
    form->FormActivate();
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(form->dbecliente->text(), u"20"_s);
    EXPECT_EQ(form->dbenome->text(), u"FILIAL RIO"_s);
    EXPECT_EQ(form->editbar->text(), u"101"_s);
    EXPECT_EQ(form->dbeunit->value(), Currency(3));
    EXPECT_EQ(form->Tag, 0);
}

TEST_F(TransferScreen, RecipientRefusals) {
    // The screen is left with its document in entry; the balance row is written by hand, for receivables the test does not write.
    exemptFromBooks(Invariant::OrphanRows);
    exemptFromBooks(Invariant::CustomerBalance);

    start();
    db->execute(u"update cliente set cli_limite = 100 where cli_codigo = 20"_s);
    db->execute(u"insert into saldocli (cli_codigo, saldo) values (20, 100)"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        recipient(u"20"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Saldo insuficiente, procurar a administração!"_s});
        EXPECT_EQ(answers.shown()[0].title, u"Aviso"_s);
    }
    db->execute(u"update cliente set cli_limite = 0, cli_situacao = 'S' where cli_codigo = 20"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        recipient(u"20"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Procurar a Administração!"_s});
    }
    {
        ScriptedDialogs answers{Answer::No};
        recipient(u"FILIAL"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente Inválido, deseja cadastrar?"_s});
        EXPECT_FALSE(form->recipient());
    }
}

TEST_F(TransferScreen, TheItemLimitRefusesTheThirdItem) {
    db->execute(u"update cliente set cli_ip = 2 where cli_codigo = 20"_s);
    const int number = documentForTheBranch();
    item(u"102"_s, 1);
    ScriptedDialogs answers{Answer::Ok};
    typeProduct(u"101"_s);
    EXPECT_EQ(answers.texts(), QStringList{u"Esgotado o número de itens permitidos para este cliente!"_s});
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}), 2);
}

TEST_F(TransferScreen, ItemsArePricedByThePaymentFormAndTotalled) {
    const int number = documentForTheBranch();
    EXPECT_EQ(form->dbeunit->value(), Currency(3));
    form->dblfin->setCurrentIndex(form->dblfin->findData(AtCost));
    item(u"102"_s, 2);
    EXPECT_EQ(form->dbgitens->rowCount(), 2);
    EXPECT_EQ(form->TotalItens, Currency(17));  // 3 x 3 + 2 x 4
    EXPECT_EQ(toCurrency(header(number, u"ONF_TOTAL"_s)), Currency(17));
    ScriptedDialogs answers{Answer::Yes};
    form->dbgitens->setCurrentCell(1, 0);
    form->btnexcluitClick();
    EXPECT_EQ(form->TotalItens, Currency(9));
}

TEST_F(TransferScreen, ConfirmingWritesTheFileAndOffersThePrintByTheCompany) {
    db->execute(u"update empresa set sonota = 'S'"_s);
    StandInScreen print(u"Tfrmimptransf"_s);
    const int number = documentForTheBranch();
    {
        ScriptedDialogs none;
        form->btnpedidoClick();
    }
    EXPECT_EQ(print.timesOpened(), 0);
    EXPECT_GT(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_EQ(toText(header(number, u"ORC_NOME"_s)), u"FILIAL RIO"_s);
    EXPECT_EQ(stockOf(Rice), Currency(7));
    EXPECT_TRUE(QFile::exists(database.folder() + u"/transfer/tr%1.xml"_s.arg(number, 6, 10, QChar(u'0'))));
    EXPECT_FALSE(form->btnpedido->isEnabled());

    db->execute(u"update empresa set sonota = 'N'"_s);
    documentForTheBranch();
    // The print's e-mail button sends the pages with the transfer's text.
    print.onShow([&](Form& shown) {
        const auto send = shown.property("enviar").value<std::function<void(const PageModel&)>>();
        ASSERT_TRUE(send);
        ScriptedModals mail{modalStep<Tfrmsendmail>([](Tfrmsendmail& f) { f.close(); })};
        send(PageModel{});
    });
    ScriptedDialogs answers{Answer::Yes};
    form->btnpedidoClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
    EXPECT_EQ(print.timesOpened(), 1);
    EXPECT_EQ(TextoEmail, u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s);
}

// The program killed at the print question: the confirmed transfer already
// has its file.
TEST_F(TransferScreen, ATransferKilledAtThePrintQuestionHasItsFile) {
    db->execute(u"update empresa set sonota = 'N'"_s);
    const int number = documentForTheBranch();
    {
        KilledAt kill(u"Deseja imprimir o pedido?"_s, {});
        EXPECT_THROW(form->btnpedidoClick(), ProcessKilled);
        ASSERT_TRUE(kill.killed());
    }
    EXPECT_GT(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_TRUE(QFile::exists(database.folder() + u"/transfer/tr%1.xml"_s.arg(number, 6, 10, QChar(u'0'))));
}

TEST_F(TransferScreen, AFailingFileIsShownWhileTheDocumentStaysConfirmed) {
    db->execute(u"update empresa set sonota = 'S'"_s);
    const int number = documentForTheBranch();
    QFile blocker(database.folder() + u"/transfer"_s);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedDialogs answers{Answer::Ok};
    form->btnpedidoClick();
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_GT(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
}

// The transfer confirmed and its file not written (here it cannot be; a
// terminal dying there leaves the same): the next opening of the screen on
// the same database writes it and names it, once.
TEST_F(TransferScreen, AConfirmedTransferWithoutItsFileGetsItAtTheNextOpening) {
    db->execute(u"update empresa set sonota = 'S'"_s);
    const int number = documentForTheBranch();
    const QString file = database.folder() + u"/transfer/tr%1.xml"_s.arg(number, 6, 10, QChar(u'0'));
    QFile blocker(database.folder() + u"/transfer"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnpedidoClick();
    }
    ASSERT_GT(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    ASSERT_FALSE(QFile::exists(file));
    blocker.remove();

    form.reset();
    startDataModule();  // the next start
    {
        ScriptedDialogs told{Answer::Ok};
        form = openScreen<Tfrmorcares2>();
        ASSERT_EQ(told.texts().size(), 1);
        EXPECT_TRUE(told.texts()[0].contains(QDir::toNativeSeparators(file))) << told.texts()[0].toStdString();
    }
    EXPECT_TRUE(QFile::exists(file));
    form.reset();
    ScriptedDialogs none;
    form = openScreen<Tfrmorcares2>();
}

TEST_F(TransferScreen, RefusedWithoutPaymentForm) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    const int number = start();
    recipient(u"20"_s);
    form->dblfin->setCurrentIndex(0);
    ScriptedDialogs answers{Answer::Ok};
    form->btnpedidoClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Falta forma de pagamento!"_s});
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
}

// Typed as the operator types: the company, the recipient, the payment form,
// then the product and its quantity.
TEST_F(TransferScreen, NegativeAndZeroQuantitiesAreRefused) {
    ASSERT_TRUE(typeTheBranchAndRice());
    for (const QString& quantity : {u"-5"_s, u"0"_s}) {
        ScriptedDialogs answers{Answer::Ok};
        typing::fill(form->dbeqtd, quantity);
        typing::press(Qt::Key_Tab);  // leaving the price posts the item
        EXPECT_EQ(answers.texts(), QStringList{u"A quantidade deve ser maior que zero!"_s}) << quantity.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form->dbeqtd);
    }
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, NumeroOrcamento}}), 0);
    typing::fill(form->dbeqtd, u"5"_s);
    typing::press(Qt::Key_Tab);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, NumeroOrcamento}}), 1);
}

// A price typed below zero (by the owner, who may type over the price
// proposed) is refused where it was typed: the focus back in it and no item;
// typed right, the item is stored at it.
TEST_F(TransferScreen, ANegativePriceIsRefused) {
    const LoggedInOwner owner;
    ASSERT_TRUE(typeTheBranchAndRice());
    typing::fill(form->dbeqtd, u"5"_s);
    ASSERT_EQ(QApplication::focusWidget(), form->dbeunit);
    {
        ScriptedDialogs answers{Answer::Ok};
        typing::fill(form->dbeunit, u"-3"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Unitário não pode ser negativo."_s});
    }
    EXPECT_EQ(QApplication::focusWidget(), form->dbeunit);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, NumeroOrcamento}}), 0);
    typing::fill(form->dbeunit, u"3"_s);
    EXPECT_EQ(toCurrency(db->value(u"select ite_unitario from itensorca where orc_numero = :n"_s,
                                   {{u"n"_s, NumeroOrcamento}})),
              Currency(3));
}

// After an item the focus comes back to the product box, which still shows
// the last code: the next code is typed over it, and so is the quantity of
// an item taken back from the grid.
TEST_F(TransferScreen, TheNextCodeAndAChangedQuantityAreTypedOverWhatTheBoxesShow) {
    ASSERT_TRUE(typeTheBranchAndRice());
    typing::fill(form->dbeqtd, u"5"_s);
    typing::press(Qt::Key_Tab);  // leaving the price posts the item
    ASSERT_EQ(QApplication::focusWidget(), form->editbar);
    QTest::keyClicks(form->editbar, u"102"_s);
    typing::press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
    typing::press(Qt::Key_Tab);
    typing::press(Qt::Key_Tab);
    const QString lines = u"select pro_codigo, ite_quantidade from itensorca where orc_numero = :n order by ite_item"_s;
    const auto stored = [&] {
        QStringList rows;
        for (const QVariantList& row : db->query(lines, {{u"n"_s, NumeroOrcamento}}).rows)
            rows << u"%1 x %2"_s.arg(toInt64(row[0])).arg(toCurrency(row[1]).toDouble());
        return rows;
    };
    EXPECT_EQ(stored(), (QStringList{u"101 x 5"_s, u"102 x 2"_s}));

    typing::focus(form->dbgitens);
    form->dbgitens->setCurrentCell(0, 0);
    typing::press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->dbeqtd);
    QTest::keyClicks(form->dbeqtd, u"7"_s);
    typing::press(Qt::Key_Tab);
    typing::press(Qt::Key_Tab);
    EXPECT_EQ(stored(), (QStringList{u"101 x 7"_s, u"102 x 2"_s}));
}

TEST_F(TransferScreen, DesistirAndSairGiveUpAfterOneQuestion) {
    typing::focus(form->dblempresa);
    typing::press(Qt::Key_Tab);
    typing::fill(form->dbecliente, u"20"_s);
    typing::fill(form->editbar, u"101"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->BitBtn3);
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Deseja desistir deste documento? O que foi digitado será descartado."_s});
    }
    EXPECT_FALSE(form->btnpedido->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->dblempresa);
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 0);

    // "Sair" asks the same; No keeps the screen and the document.
    typing::press(Qt::Key_Tab);
    typing::fill(form->dbecliente, u"20"_s);
    {
        ScriptedDialogs answers{Answer::No};
        typing::click(form->btnsair);
        EXPECT_EQ(answers.texts().size(), 1);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 1);
    {
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->btnsair);
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 0);
}

TEST_F(TransferScreen, ProcurarGivesUpTheDocumentBeingTypedFirst) {
    const int started = documentForTheBranch();
    StandInScreen browser(u"Tfrmedorca"_s);
    {
        ScriptedDialogs answers{Answer::No};
        typing::click(form->btnprocurar);
    }
    EXPECT_EQ(browser.timesOpened(), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, started}}), 1);
    {
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->btnprocurar);
    }
    EXPECT_EQ(browser.timesOpened(), 1);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, started}}), 0);
}

TEST_F(TransferScreen, ProcurarReopensAConfirmedDocumentAndGivesItsStockBack) {
    db->execute(u"update empresa set sonota = 'S'"_s);
    const int number = documentForTheBranch();
    {
        ScriptedDialogs none;
        form->btnpedidoClick();
    }
    ASSERT_EQ(stockOf(Rice), Currency(7));
    const QString file = database.folder() + u"/transfer/tr%1.xml"_s.arg(number, 6, 10, QChar(u'0'));
    ASSERT_TRUE(QFile::exists(file));
    QString origin;
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([&](Form&) {
        origin = OrigemChamada;
        EmpresaOrcamento = Company;
        NumeroOrcamento = number;
    });
    form->btnprocurarClick();
    EXPECT_EQ(browser.timesOpened(), 1);
    EXPECT_EQ(origin, u"TRANSF"_s);
    EXPECT_TRUE(OrigemChamada.isEmpty());
    EXPECT_TRUE(form->Reaberto);
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_EQ(stockOf(Rice), Currency(10));
    EXPECT_EQ(form->dbgitens->rowCount(), 1);
    EXPECT_EQ(form->dbenome->text(), u"FILIAL RIO"_s);
    // Its file is no transfer's now: marked, under a name no one takes for a note.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(database.folder() + u"/transfer"_s).entryList({u"tr*.xml.desfeita-*"_s}, QDir::Files).size(), 1);
}

// A transfer and a loss confirmed on the screen, for a recipient and a
// product as their registers have them: each file is a note the official
// schema accepts, with the recipient's number and state and the product's
// NCM; the loss's file says what it is.
TEST_F(TransferScreen, TheFilesOfATransferAndOfALossPassTheSchema) {
    db->execute(u"update empresa set sonota = 'S'"_s);  // no print offered
    db->execute(
        u"update cliente set cli_endnumero = '200', cli_cep = '20000-000', cli_cgc = '33.444.555/0001-81', "
        "cli_inscrest = '81.234.567' where cli_codigo = 20"_s);
    db->execute(u"update produtos set ncm = '10063021'"_s);
    const CertificadosTeste certificates;
    for (const int paymentForm : {AtCash, AtCost}) {
        SCOPED_TRACE(paymentForm);
        const int number = start();
        recipient(u"20"_s);
        form->dblfin->setCurrentIndex(form->dblfin->findData(paymentForm));
        item(u"101"_s, 3);
        {
            ScriptedDialogs none;
            form->btnpedidoClick();
        }
        const QString path = database.folder() + u"/transfer/tr%1.xml"_s.arg(number, 6, 10, QChar(u'0'));
        const QString complaint = transferSchemaComplaint(path, database.folder(), certificates);
        EXPECT_TRUE(complaint.isEmpty()) << complaint.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        for (const char16_t* part : {u"<nro>200</nro>", u"<UF>RJ</UF>", u"<NCM>10063021</NCM>", u"<CST>00</CST>"})
            EXPECT_TRUE(xml.contains(QString::fromUtf16(part))) << QString::fromUtf16(part).toStdString();
        const bool loss = paymentForm == AtCost;
        EXPECT_EQ(xml.contains(u"<natOp>BAIXA DE ESTOQUE POR PERDA</natOp>"_s), loss);
        EXPECT_EQ(xml.contains(u"<CFOP>5927</CFOP>"_s), loss);
        EXPECT_TRUE(xml.contains(u"<tpNF>1</tpNF>"_s));  // goods that leave, transferred or lost
    }
    EXPECT_EQ(toText(header(NumeroOrcamento, u"ORC_UF"_s)), u"RJ"_s);
}

// A new database has no payment form of transfers or losses: the operator is
// told where the list comes from.
TEST_F(TransferScreen, AnEmptyPaymentFormListSaysWhy) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    db->execute(u"update formapg set fpg_tipo = 'N'"_s);
    form.reset();
    form = openScreen<Tfrmorcares2>();
    start();
    recipient(u"20"_s);
    ScriptedDialogs answers{Answer::Ok};
    moveTo(form->dblfin);
    EXPECT_EQ(answers.texts(),
              QStringList{u"Nenhuma forma de pagamento de transferência ou de perda está cadastrada. Em Formas de "
                          "Pagamento, dê a uma forma o Tipo \"Transf.\" ou \"Perdas\"."_s});
}

TEST_F(TransferScreen, StandardTextGoesBeforeTheObservations) {
    db->execute(u"insert into texto (tex_codigo, tex_texto) values (1, 'ENTREGAR NA DOCA 2')"_s);
    StandInScreen picker(u"Tfrmtexto"_s);
    int tagSeen = 0;
    picker.onShow([&](Form& shown) {
        tagSeen = shown.Tag;
        dmvend->tbltexto->close();
        dmvend->tbltexto->open();
        shown.Tag = 2;
    });
    form->DBMemo2->setPlainText(u"FRAGIL"_s);
    form->DBMemo2KeyDown(Qt::Key_F5);
    EXPECT_EQ(tagSeen, 1);
    EXPECT_EQ(form->DBMemo2->toPlainText(), u"ENTREGAR NA DOCA 2\nFRAGIL"_s);
}

TEST_F(TransferScreen, MenuOpensTheScreensAndTheScreenFits) {
    documentForTheBranch();
    item(u"102"_s, 2);
    form->resize(1000, 640);
    saveScreenshot(*form, u"frmorcares2"_s);
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
    EXPECT_LE(form->minimumSizeHint().height(), 800);
    form.reset();
    for (const char* name : {"Tfrmorcares2", "Tfrmajuste", "Tfrmaccusto", "Tfrmcontagem"})
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(name))) << name;
    const struct {
        const char* caption;
        const char* screen;
    } entries[] = {{"Transferências e perdas", "Tfrmorcares2"},
                   {"Ajuste de estoque", "Tfrmajuste"},
                   {"Correção do custo das vendas", "Tfrmaccusto"}};
    for (const auto& e : entries) {
        StandInScreen standIn(QString::fromLatin1(e.screen));
        const MenuEntry* entry = menuEntry(QString::fromUtf8(e.caption));
        ASSERT_TRUE(entry) << e.caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << e.caption;
    }
}

}  // namespace

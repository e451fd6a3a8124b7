// The goods receipts typed by hand as a person types them, on a database as
// the program makes it: the product and the supplier registered on their own
// screens first.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "masterdata/frmfornec.h"
#include "masterdata/frmgrupo.h"
#include "masterdata/frmproduto.h"
#include "masterdata/registration.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmrelentr.h"
#include "purchasing/registration.h"
#include "purchasing/tests/killedat.h"
#include "purchasing/tests/typing.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

struct TypedCase {
    const char* className;
    const char* cfopStored;  // "1102" typed; none where the screen has no CFOP edit
    // The simplified receipt computes its invoice total from the lines.
    bool computesTotal;
};

const TypedCase TypedCases[] = {
    {"TFrmcompra1", "5102", false}, {"TFrmcompra2", nullptr, true}, {"TFrmcompra3", "1102", false}};

class TypedReceipt : public BooksChecked<StartedDataModule>, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        registerMasterdata();
        registerPurchasing();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(database.folder());
        registerProductAndSupplier();
        openReceiptScreen();
    }
    void openReceiptScreen() {
        auto* screen = dynamic_cast<TFrmcompra1*>(createScreen(QString::fromLatin1(GetParam().className)));
        form = FormHandle<TFrmcompra1>(screen);
        ASSERT_TRUE(screen);
        showScreen(*screen);
    }
    void TearDown() override {
        form.reset();
        QDir::setCurrent(previousFolder);
    }

    void registerProductAndSupplier() {
        FormHandle<Tfrmgrupo> groups = openScreen<Tfrmgrupo>();
        typing::click(groups->btnincluir);
        typing::fill(groups->edtnome, u"MERCEARIA"_s);
        {
            ScriptedDialogs answers{Answer::Yes};
            typing::click(groups->btnincluir);
        }
        groups.reset();
        FormHandle<TFrmproduto> products = openScreen<TFrmproduto>();
        typing::click(products->btnincluir);
        typing::fill(products->fieldFor(u"DESCRICAO"_s), u"CAFE TORRADO 500G"_s);
        ASSERT_TRUE(typing::choose(products->cmbgrupo, u"MERCEARIA"_s));
        typing::fill(products->fieldFor(u"UNIDADE"_s), u"UN"_s);
        typing::fill(products->fieldFor(u"CUSTO"_s), u"7,00"_s);
        typing::fill(products->fieldFor(u"PRECO"_s), u"12,00"_s);
        typing::fill(products->fieldFor(u"QTDATUAL"_s), u"20"_s);
        typing::fill(products->fieldFor(u"CFOP"_s), u"5405"_s);
        {
            ScriptedDialogs answers{Answer::Yes};
            typing::click(products->btnincluir);
        }
        products.reset();
        FormHandle<TFrmFornec> suppliers = openScreen<TFrmFornec>();
        typing::click(suppliers->btnincluir);
        typing::fill(suppliers->edtnome, u"DISTRIBUIDORA PAULISTA LTDA"_s);
        typing::fill(suppliers->edtuf, u"SP"_s);
        typing::fill(suppliers->edtcnpj, u"33000167000101"_s);
        {
            ScriptedDialogs answers{Answer::Yes};
            typing::click(suppliers->btnincluir);
        }
        suppliers.reset();
        ASSERT_EQ(db->value(u"select count(*) from produtos"_s).toInt(), 1);
        ASSERT_EQ(db->value(u"select count(*) from fornecedor"_s).toInt(), 1);
    }

    // "&Nova Nota", then company, supplier, number, series and payment form.
    void typeHeader() {
        typing::click(form->btngravar);
        ASSERT_TRUE(typing::choose(form->dblock1, db->value(u"select emp_descricao from empresa"_s).toString()));
        typing::fill(form->dbedit14,
                     QString::number(db->value(u"select for_codigo from fornecedor"_s).toInt()));
        typing::fill(form->dbenota, u"123"_s);
        typing::fill(form->dbedit5, u"1"_s);
        ASSERT_TRUE(typing::choose(form->dblfin, u"DINHEIRO"_s));
    }
    // The product's code, then tabbing on through the line to the CFOP.
    void typeLine(const QString& quantity, const QString& unit, const QString& cfop) {
        typing::fill(form->EditBar, QString::number(db->value(u"select pro_codigo from produtos"_s).toInt()));
        const auto fillIfShown = [](QWidget* edit, const QString& text) {
            if (edit->isVisible()) typing::fill(edit, text);
        };
        typing::fill(form->DBEDIT9, quantity);
        typing::fill(form->dbedit10, unit);
        fillIfShown(form->DBEdit20, cfop);
    }

    QString previousFolder;
    FormHandle<TFrmcompra1> form;
};

TEST_P(TypedReceipt, ALineTypedAndConfirmedIsStored) {
    typeHeader();
    typeLine(u"10"_s, u"8,00"_s, u"1102"_s);
    {
        ScriptedDialogs answers{Answer::No};  // not complete: no payables asked
        typing::click(form->btngravar);
    }
    const ResultSet lines = db->query(u"select ico_quantidade, ico_unitario, ico_total, cfo_codigo from itenscompra"_s);
    ASSERT_EQ(lines.rows.size(), 1);
    EXPECT_EQ(toCurrency(lines.rows[0][0]), Currency(10));
    EXPECT_EQ(toCurrency(lines.rows[0][1]), Currency(8));
    EXPECT_EQ(toCurrency(lines.rows[0][2]), Currency(80));
    if (GetParam().cfopStored) EXPECT_EQ(toText(lines.rows[0][3]), QString::fromLatin1(GetParam().cfopStored));
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(30));
    // The line's CFOP is the receipt's: the product's sales keep their own.
    EXPECT_EQ(toText(db->value(u"select cfop from produtos"_s)), u"5405"_s);
    EXPECT_EQ(form->btngravar->text(), u"&Nova Nota"_s);
}

// "&Confirmar" clicked from the line's last edit with no invoice total: the
// save is refused and writes nothing (not the line, not the header, no
// stock), the line stays on screen; the save done right then enters the
// stock once.
TEST_P(TypedReceipt, ARefusedSaveWritesNothingAndTheSaveDoneRightEntersStockOnce) {
    const bool computed = GetParam().computesTotal;
    typeHeader();
    typeLine(u"10"_s, computed ? u"0"_s : u"8,00"_s, u"1102"_s);
    // Clicked, then pressed as Alt+C, each time from the line's last edit.
    for (const bool byMouse : {true, false}) {
        typing::focus(computed ? form->DBEdit30 : form->DBEdit11);
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        if (byMouse) typing::click(form->btngravar);
        else QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        // The shortcut's click comes a moment later.
        static_cast<void>(QTest::qWaitFor([&answers] { return answers.texts().size() == 2; }));

        EXPECT_EQ(answers.texts().value(1),
                  computed ? u"O Total da Nota está zerado: informe os valores dos itens antes de gravar!"_s
                           : u"Informe o Total da Nota antes de gravar!"_s);
    }
    saveScreenshot(*form, u"receipt_refused_"_s + QString::fromLatin1(GetParam().className));
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(20));
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
    EXPECT_TRUE(db->value(u"select com_lancado from compra"_s).isNull());
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
    EXPECT_EQ(dmvend->tblitenscompra->state(), Dataset::State::Insert);  // still being typed
    EXPECT_EQ(form->btngravar->text(), u"&Confirmar"_s);

    if (computed) {
        typing::fill(form->dbedit10, u"8,00"_s);
    } else {
        EXPECT_EQ(QApplication::focusWidget(), form->DBEdit29);
        QTest::keyClicks(form->DBEdit29, u"80,00"_s);
    }
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
        typing::click(form->btngravar);
    }
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(30));
    EXPECT_EQ(toCurrency(db->value(u"select ico_applied from itenscompra"_s)), Currency(10));
    EXPECT_EQ(db->value(u"select com_lancado from compra"_s).toString(), u"N"_s);
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctp_debito) from pagar"_s)), Currency(80));
}

// The line's quantity, value and sale prices typed below zero × what leaving
// them says: refused naming the field, the focus back in it and nothing
// stored; one left for "&Confirmar" is refused by the save, which writes
// nothing. Typed right, the line is stored.
TEST_P(TypedReceipt, AQuantityOrAValueBelowZeroIsRefusedWhereTyped) {
    const bool computed = GetParam().computesTotal;
    typeHeader();
    typing::fill(form->EditBar, QString::number(db->value(u"select pro_codigo from produtos"_s).toInt()));
    const struct {
        QLineEdit* edit;
        const char16_t* typed;
        const char16_t* refusal;
        const char16_t* right;
    } cases[] = {
        {form->DBEDIT9, u"-10", u"O valor em Quantidade não pode ser negativo.", u"10"},
        {form->dbedit10, u"-8", u"O valor em Valor Unitário não pode ser negativo.", u"8,00"},
        {form->DBEdit22, u"-12", u"O valor em Preço de Venda não pode ser negativo.", u"12,00"},
    };
    for (const auto& c : cases) {
        if (!c.edit->isVisible()) continue;
        {
            ScriptedDialogs answers{Answer::Ok};
            typing::fill(c.edit, QString::fromUtf16(c.typed));
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.refusal)});
        }
        EXPECT_EQ(QApplication::focusWidget(), c.edit) << QString::fromUtf16(c.refusal).toStdString();
        EXPECT_EQ(dmvend->tblitenscompra->state(), Dataset::State::Insert);
        typing::fill(c.edit, QString::fromUtf16(c.right));
    }
    // The line's last edit left for "&Confirmar".
    QLineEdit* last = computed ? form->DBEdit30 : form->DBEdit11;
    typing::focus(last);
    last->selectAll();
    QTest::keyClicks(last, u"-1"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        typing::click(form->btngravar);
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em %1 não pode ser negativo."_s.arg(
                                       computed ? u"Preço a Prazo"_s : u"Desconto"_s)});
    }
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 0);
    EXPECT_TRUE(db->value(u"select com_lancado from compra"_s).isNull());
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(20));
    last->selectAll();
    QTest::keyClicks(last, u"0"_s);
    {
        ScriptedDialogs answers{Answer::No};  // not complete: no payables asked
        typing::click(form->btngravar);
    }
    EXPECT_EQ(toCurrency(db->value(u"select ico_quantidade * ico_unitario from itenscompra"_s)), Currency(80));
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(30));
}

// Once the header is stored its lines belong to it: company, supplier,
// number and series are locked, so choosing the company no longer empties
// the grid nor moves the lines typed next to another receipt.
TEST_P(TypedReceipt, AStoredReceiptKeepsItsKeyAndItsLinesInSight) {
    typeHeader();
    typeLine(u"10"_s, u"8,00"_s, u"1102"_s);
    typing::fill(GetParam().computesTotal ? form->DBEdit30 : form->DBEdit11, QString());  // on to "&Confirmar"
    ASSERT_EQ(db->value(u"select count(*) from itenscompra"_s).toInt(), 1);
    for (QWidget* key : {static_cast<QWidget*>(form->dblock1), static_cast<QWidget*>(form->dbedit14),
                         static_cast<QWidget*>(form->dbenota), static_cast<QWidget*>(form->dbedit5)})
        EXPECT_FALSE(key->isEnabled()) << key->objectName().toStdString();
    typing::focus(form->dblock1);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 1);
    typeLine(u"2"_s, u"1,00"_s, u"1102"_s);
    typing::fill(GetParam().computesTotal ? form->DBEdit30 : form->DBEdit11, QString());
    {
        ScriptedDialogs answers{Answer::No};  // not complete: no payables
        typing::click(form->btngravar);
    }
    EXPECT_EQ(db->value(u"select count(*) from itenscompra i join compra c on c.emp_codigo = i.emp_codigo and "
                        "c.for_codigo = i.for_codigo and c.com_nota = i.com_nota and c.com_serie = i.com_serie"_s)
                  .toInt(),
              2);
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(32));
}

// The program killed at "Deseja lançar as parcelas de pagamento?" of a
// complete receipt: the stock its line moved stays, and from the next start
// the receipt screen and the purchases report name the receipt incomplete
// until it is reopened and saved whole.
TEST_P(TypedReceipt, AReceiptKilledBeforeItsPayablesIsNamedIncompleteUntilSavedWhole) {
    const bool computed = GetParam().computesTotal;
    typeHeader();
    if (!computed) typing::fill(form->DBEdit29, u"80,00"_s);
    typeLine(u"10"_s, u"8,00"_s, u"1102"_s);
    {
        KilledAt kill(u"Deseja lançar as parcelas de pagamento?"_s, {Answer::Yes});  // complete
        typing::click(form->btngravar);
        ASSERT_TRUE(kill.killed());
    }
    form.reset();
    startDataModule();  // the next start, on the same database
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(30));
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
    openReceiptScreen();
    form->resize(1280, 800);
    saveScreenshot(*form, u"receipt_incomplete_"_s + QString::fromLatin1(GetParam().className));
    EXPECT_TRUE(form->lblincomplete->isVisible());
    EXPECT_TRUE(form->lblincomplete->text().contains(u"Nota incompleta: 123/1 DISTRIBUIDORA PAULISTA LTDA"_s))
        << form->lblincomplete->text().toStdString();
    const PurchaseReportFilter today{QDate(2000, 1, 1), shopToday().addYears(1), {}, {}, {}};
    EXPECT_TRUE(
        Tfrmrelentr(*db, today, {}, shopToday()).pages().pages.front().texts().contains(u"INCOMPLETA"_s));

    // Reopened for change and saved whole: its one payable, no longer named.
    typing::click(form->btngravar);
    ASSERT_TRUE(typing::choose(form->dblock1, db->value(u"select emp_descricao from empresa"_s).toString()));
    typing::fill(form->dbedit14, QString::number(db->value(u"select for_codigo from fornecedor"_s).toInt()));
    typing::fill(form->dbenota, u"123"_s);
    {
        ScriptedDialogs answers{Answer::No};  // "NÃO para alterar dados da nota"
        typing::fill(form->dbedit5, u"1"_s);
    }
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; no instalments typed
        typing::click(form->btngravar);
    }
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctp_debito) from pagar"_s)), Currency(80));
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(30));
    EXPECT_TRUE(db->value(u"select com_incomplete from compra"_s).isNull());
    EXPECT_FALSE(form->lblincomplete->isVisible());

    // Reopened again and a line added, then the program killed before the
    // save: its stock moved past its payables, so it is named again.
    typing::click(form->btngravar);
    QTest::qWait(QApplication::keyboardInputInterval());  // a list's typed search goes on from the keys before
    ASSERT_TRUE(typing::choose(form->dblock1, db->value(u"select emp_descricao from empresa"_s).toString()));
    typing::fill(form->dbedit14, QString::number(db->value(u"select for_codigo from fornecedor"_s).toInt()));
    typing::fill(form->dbenota, u"123"_s);
    {
        ScriptedDialogs answers{Answer::No};
        typing::fill(form->dbedit5, u"1"_s);
    }
    typeLine(u"2"_s, u"8,00"_s, u"1102"_s);
    typing::fill(computed ? form->DBEdit30 : form->DBEdit11, QString());  // on to "&Confirmar": committed
    EXPECT_EQ(toCurrency(db->value(u"select qtdatual from produtos"_s)), Currency(32));
    form.reset();
    startDataModule();
    openReceiptScreen();
    EXPECT_TRUE(form->lblincomplete->text().contains(u"123/1"_s));
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedReceipt, ::testing::ValuesIn(TypedCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) {
                             return std::string(info.param.className);
                         });

}  // namespace

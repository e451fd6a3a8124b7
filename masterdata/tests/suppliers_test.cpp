/*
 * Tests the supplier register and its picker: the giving of codes, the checks made on saving, the
 * refusal to delete, and the passing of a choice between the two screens. The tests share the
 * supplier dataset of dmvend, so moving it to a record by locate also decides which supplier an
 * open screen shows or deletes. The globals ModoCadastro and CodigoSelecionado link register and
 * picker: the first tells the picker who called it, the second brings back the code. Message boxes
 * are answered from a script that has to be in place before the action that raises them.
 */
#include "app/globals.h"
#include "app/nextcode.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "masterdata/frmcfor.h"
#include "masterdata/frmfornec.h"
#include "masterdata/registerrules.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The box gets the focus as the operator's click would give it.
void enterOn(QWidget* box) {
    // Sent straight to the box, the event runs its focus handling at once, even if the window is
    // not active. It does not move the real keyboard focus.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
}

class SuppliersTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        // These globals outlive a test, and others in this suite change them to RECO and 8, so
        // each test starts from known values.
        gTipoLoja = u"COME"_s;
        ModoCadastro = 0;
    }
    // An empty CNPJ is stored as null, not as an empty text. The shared dataset is reopened
    // because the row goes in around it.
    void addSupplier(int code, const QString& name, const QString& cnpj = {}) {
        db->execute(u"insert into fornecedor (for_codigo, for_nome, for_cgc) values (:c, :n, :g)"_s,
                    {{u"c"_s, code}, {u"n"_s, name}, {u"g"_s, cnpj.isEmpty() ? QVariant() : QVariant(cnpj)}});
        dmvend->tblfornec->close();
        dmvend->tblfornec->open();
    }
    FormHandle<TFrmFornec> open() {
        FormHandle<TFrmFornec> form(new TFrmFornec);
        showScreen(*form);
        return form;
    }
    Dataset& suppliers() { return *dmvend->tblfornec; }
};

TEST_F(SuppliersTest, ANewSupplierTakesTheNextCodeInUpperCase) {
    // The gap between 2 and 7 shows that the next code follows the highest one, 8, and not the
    // first free one, 3.
    for (int code : {1, 2, 7}) addSupplier(code, u"F%1"_s.arg(code));
    auto form = open();
    form->btnincluir->click();
    EXPECT_EQ(suppliers().fieldByName(u"FOR_CODIGO"_s).asInteger(), 8);
    form->edtnome->setFocus();
    QTest::keyClicks(form->edtnome, u"acme ltda"_s);
    enterOn(form->edtnome);
    form->edtcnpj->setFocus();
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluir->click();
    // The name was typed in small letters and is stored in capitals. The kind below was never
    // entered; N is what a new supplier gets.
    EXPECT_EQ(db->value(u"select for_nome from fornecedor where for_codigo = 8"_s).toString(), u"ACME LTDA"_s);
    EXPECT_EQ(db->value(u"select for_tipo from fornecedor where for_codigo = 8"_s).toString(), u"N"_s);
}

// A current-account supplier renamed keeps "C"; a CNPJ whose digits do not
// check is asked about (No: still editing, nothing stored; Yes: saved as typed).
TEST_F(SuppliersTest, SavingAChangedSupplierKeepsItsKindAndAsksAboutAWrongCnpj) {
    // The check digits for this number would be 81, so the ending 80 makes it fail the check while
    // its length and mask are right.
    addSupplier(3, u"VELHO"_s, u"11.222.333/0001-80"_s);
    db->execute(u"update fornecedor set for_tipo = 'C' where for_codigo = 3"_s);
    // The kind was changed by SQL after addSupplier had reopened the dataset, so the record must
    // be read again before it is edited.
    suppliers().refresh();
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnalterar->click();
    form->edtcodigo->setText(u"3"_s);
    form->edtcodigoExit();
    ASSERT_EQ(suppliers().state(), Dataset::State::Edit);
    form->edtnome->setFocus();
    form->edtnome->selectAll();
    QTest::keyClicks(form->edtnome, u"novo nome"_s);
    QTest::keyClick(form->edtnome, Qt::Key_Tab);
    const QString question =
        u"O CNPJ 11.222.333/0001-80 não é válido (dígitos verificadores não conferem). Deseja gravar mesmo assim?"_s;
    {
        ScriptedDialogs answers{Answer::No};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{question});
    }
    EXPECT_EQ(suppliers().state(), Dataset::State::Edit);
    EXPECT_EQ(db->value(u"select for_nome from fornecedor where for_codigo = 3"_s).toString(), u"VELHO"_s);
    {
        // The doubt about the CNPJ is raised first and the usual confirmation follows only after a
        // Yes, hence two answers here and one in the block above.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), (QStringList{question, u"Confirma a Gravação?"_s}));
    }
    EXPECT_EQ(db->value(u"select for_nome from fornecedor where for_codigo = 3"_s).toString(), u"NOVO NOME"_s);
    EXPECT_EQ(db->value(u"select for_tipo from fornecedor where for_codigo = 3"_s).toString(), u"C"_s);
}

// The city chosen gives its UF; a UF typed over it that disagrees is told
// and nothing is stored; the supplier is saved once they agree.
TEST_F(SuppliersTest, ACityOfAnotherStateIsTold) {
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'FRANCA', 'SP')"_s);
    dmvend->tblcidade->refresh();
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    typeInto(form->edtnome, u"ACME LTDA"_s);
    ASSERT_TRUE(pickFromList(form->cmbcidade, u"FRANCA / SP"_s));
    EXPECT_EQ(form->edtuf->text(), u"SP"_s);
    // The city has just filled in SP; typing over it makes the two disagree, which is checked when
    // saving and not while typing.
    typeInto(form->edtuf, u"MG"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), cityOfAnotherState(u"FRANCA / SP"_s, u"MG"_s));
    }
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 0);
    typeInto(form->edtuf, u"SP"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    }
    EXPECT_EQ(db->value(u"select cid_codigo from fornecedor where for_nome = 'ACME LTDA'"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select for_estado from fornecedor where for_nome = 'ACME LTDA'"_s).toString(), u"SP"_s);
}

TEST_F(SuppliersTest, AnEmptyNameAndAnUnknownCodeAreRefused) {
    auto form = open();
    {
        ScriptedDialogs answers{Answer::Ok};
        // The first click only starts the entry; the second tries to save it without a name. The
        // single message expected for both shows that starting raises none.
        form->btnincluir->click();
        enterOn(form->edtnome);
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O nome do Fornecedor deve ser digitado"_s});
    }
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 0);
    ScriptedDialogs answers{Answer::Ok};
    // A code that is not a number cannot belong to a supplier, so leaving the box gives the
    // message instead of opening a record.
    form->edtcodigo->setText(u"x"_s);
    form->edtcodigoExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor inválido"_s});
}

TEST_F(SuppliersTest, ADuplicateCnpjWarnsWithTheSupplierAsStored) {
    addSupplier(12, u"DOZE"_s, u"11.222.333/0001-81"_s);
    addSupplier(13, u"TREZE"_s, u"99888777000166"_s);
    auto form = open();
    form->btnincluir->click();
    form->edtcnpj->setText(u"11.222.333/0001-81"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->edtcnpjExit();
        EXPECT_EQ(answers.texts(), QStringList{u"Já existe como 12 DOZE"_s});
    }
    // No answers are queued from here on, as this exit should raise no message: the number is
    // compared as text with its mask, and supplier 13 is stored without one.
    form->edtcnpj->setText(u"99.888.777/0001-66"_s);
    form->edtcnpjExit();  // the digits stored without the mask are not found
}

TEST_F(SuppliersTest, PendingOrdersOnlyForReco) {
    auto come = open();
    EXPECT_EQ(come->PageControl1->count(), 1);
    // Lets go of the first screen before the store kind changes, so the second one is built
    // entirely under RECO.
    come.reset();
    gTipoLoja = u"RECO"_s;
    addSupplier(4, u"QUATRO"_s);
    // Two orders of supplier 4: number 30 has a total and no pco_pedido, number 31 has pco_pedido
    // and no total. Only 30 counts as pending, and the double click opens it.
    db->execute(u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_total) values (2, 30, 4, 100)"_s);
    db->execute(u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_pedido) values (2, 31, 4, 9)"_s);
    suppliers().locate(u"FOR_CODIGO"_s, 4);
    auto reco = open();
    ASSERT_EQ(reco->PageControl1->count(), 2);
    reco->PageControl1->setCurrentWidget(reco->TabSheet2);
    EXPECT_EQ(reco->tblpendentes->recordCount(), 1);
    StandInScreen order(u"Tfrmpedcompra"_s);
    QStringList seen;
    // The values are copied while the order screen is showing because OrigemChamada is emptied
    // again when it closes.
    order.onShow([&seen](Form&) { seen = {EmpresaPagar, QString::number(NumeroOrdem), OrigemChamada}; });
    reco->dbgpedidosDblClick();
    EXPECT_EQ(seen, (QStringList{u"2"_s, u"30"_s, u"PEDCOMPRA"_s}));
    EXPECT_TRUE(OrigemChamada.isEmpty());
}

TEST_F(SuppliersTest, ASupplierWithPayablesIsNotDeleted) {
    addSupplier(5, u"CINCO"_s);
    addSupplier(6, u"SEIS"_s);
    db->execute(u"insert into pagar (emp_codigo, ctp_lcto, for_codigo) values (1, 1, 5)"_s);
    auto form = open();
    suppliers().locate(u"FOR_CODIGO"_s, 5);
    {
        // The refusal comes after the confirmation, so the supplier with a payable needs two
        // answers and the free one below needs one.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btnexcluir->click();
    }
    suppliers().locate(u"FOR_CODIGO"_s, 6);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluir->click();
    }
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 1);
    EXPECT_EQ(count(u"select count(*) from fornecedor where for_codigo = 5"_s), 1);
}

TEST_F(SuppliersTest, ThePickerOfTheRegisterCannotOpenItAgainAndEscGivesZero) {
    addSupplier(1, u"ALFA"_s);
    addSupplier(2, u"BETA"_s);
    // Mode 8 marks a picker opened from the register itself. Its button for registering is then
    // disabled, so the register cannot be opened a second time on top of itself.
    ModoCadastro = 8;
    CodigoSelecionado = 7;
    FormHandle<Tfrmcfor> picker(new Tfrmcfor);
    showScreen(*picker);
    EXPECT_FALSE(picker->btncadastrar->isEnabled());
    EXPECT_EQ(CodigoSelecionado, 0);
    picker->Edit1->setText(u"BE"_s);
    EXPECT_EQ(suppliers().fieldByName(u"FOR_CODIGO"_s).asInteger(), 2);
    // Typing BE has already moved the dataset to supplier 2, yet Esc must still give 0: only
    // accepting a row makes it the choice.
    press(picker->Edit1, Qt::Key_Escape);
    EXPECT_EQ(CodigoSelecionado, 0);
    // The mode is cleared on closing, so the next picker, opened from elsewhere, offers
    // registering again.
    EXPECT_EQ(ModoCadastro, 0);

    FormHandle<Tfrmcfor> again(new Tfrmcfor);
    showScreen(*again);
    EXPECT_TRUE(again->btncadastrar->isEnabled());
    again->Edit1->setText(u"BE"_s);
    press(again->Edit1, Qt::Key_Return);
    EXPECT_EQ(CodigoSelecionado, 2);
}

TEST_F(SuppliersTest, TheRegisterTakesThePickersChoiceOnce) {
    addSupplier(9, u"NOVE"_s);
    StandInScreen picker(u"Tfrmcfor"_s);
    int mode = -1;
    picker.onShow([&mode](Form&) {
        mode = ModoCadastro;
        CodigoSelecionado = 9;
    });
    auto form = open();
    form->btnprocurar->click();
    EXPECT_EQ(mode, 8);
    EXPECT_EQ(suppliers().state(), Dataset::State::Edit);
    // The choice is used up once it is loaded, so the later activation does not read the record
    // again over the unsaved name.
    EXPECT_EQ(form->Tag, 0);
    suppliers().fieldByName(u"FOR_NOME"_s).setValue(u"NOVE SA"_s);
    form->FormActivate();  // back from another window: nothing is dropped
    EXPECT_EQ(suppliers().fieldByName(u"FOR_NOME"_s).asString(), u"NOVE SA"_s);
}

TEST_F(SuppliersTest, TwoConnectionsRegisteringAtOnceGetDifferentCodes) {
    auto other = database.connect();
    Dataset first(dmvend->juxdados.get()), second(other.get());
    for (Dataset* rows : {&first, &second}) {
        rows->setSql(u"select * from fornecedor where for_codigo = 0"_s);
        rows->setUpdateTable(u"FORNECEDOR"_s);
        rows->open();
        rows->insert();
        rows->fieldByName(u"FOR_NOME"_s).setValue(u"NOVO"_s);
    }
    const NextCodeQuery codes{u"FORNECEDOR"_s, u"FOR_CODIGO"_s, {}, {}};
    int secondCode = 0;
    // Runs inside the first connection's save, so the second asks for a code before the first call
    // has returned. The guard keeps it to one registration even if the first posts more than once.
    auto once = first.afterPost.add([&](Dataset&) {
        if (!secondCode) secondCode = postWithNextCode(second, codes);
    });
    const int firstCode = postWithNextCode(first, codes);
    EXPECT_NE(firstCode, secondCode);
    // Two distinct codes prove that both suppliers were stored, which the comparison of the two
    // numbers alone would not.
    EXPECT_EQ(count(u"select count(distinct for_codigo) from fornecedor where for_nome = 'NOVO'"_s), 2);
}

}  // namespace

/*
 * Drives the small register screens and their pickers through their own buttons, boxes and grids,
 * then checks what reached the database, the datasets shared through dmvend and the global
 * selection variables. A test usually puts rows in by SQL, opens a screen, queues the message-box
 * answers in a ScriptedDialogs and only then makes the click that raises them. Rows written by SQL
 * go around the open datasets, so these are reopened before a screen has to show them. Pickers
 * hand their result back through globals, which outlive the form and are read after the closing
 * key. Two further fixtures add the saving of a payment form and a text picker to the common
 * helpers.
 */
#include "app/globals.h"
#include "app/nextcode.h"
#include "app/testing/standinscreen.h"
#include "masterdata/cfostates.h"
#include "masterdata/frmcadcfo.h"
#include "masterdata/frmcfo.h"
#include "masterdata/frmcfor.h"
#include "masterdata/frmcfopest.h"
#include "masterdata/frmctra.h"
#include "masterdata/frmformas.h"
#include "masterdata/frmmenucid.h"
#include "masterdata/frmtexto.h"
#include "masterdata/frmvendedor.h"
#include "masterdata/registerrules.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SmallRegistersTest : public MasterdataFixture {
protected:
    // Creates and shows the screen in one step, so anything the screen reads while it is being
    // shown must be in place before the call. The caller keeps the handle for as long as it uses
    // the form's widgets.
    template <class T>
    FormHandle<T> open() {
        FormHandle<T> form(new T);
        showScreen(*form);
        return form;
    }
    // Runs the dataset's query again, so that rows written through db->execute become visible to
    // the screens that share it.
    void reopen(Dataset& d) {
        d.close();
        d.open();
    }
};

// The next code is the highest one in use plus one, and it is already in the field when the entry
// starts, not only after saving.
TEST_F(SmallRegistersTest, SalespeopleTakeTheNextCodeOfCompanyOne) {
    auto form = open<Tfrmvendedor>();
    Dataset& people = *dmvend->tblvendedor;
    form->btnincluir->click();
    EXPECT_EQ(people.fieldByName(u"FUN_CODIGO"_s).asInteger(), 1);
    people.fieldByName(u"FUN_NOME"_s).setValue(u"ANA"_s);
    {
        // The same button opens the entry on its first click and saves it on the second, which
        // asks for one confirmation. The block ends the script there, so its answer serves this
        // save alone.
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
    }
    EXPECT_EQ(db->value(u"select emp_codigo from funcionario where fun_codigo = 1"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select fun_situa from funcionario where fun_codigo = 1"_s).toString(), u"C"_s);
    // Code 5 leaves a gap from 2 to 4. The next entry must get 5 + 1 = 6; gaps are not filled.
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 5, 'BIA')"_s);
    reopen(people);
    form->btnincluir->click();
    EXPECT_EQ(people.fieldByName(u"FUN_CODIGO"_s).asInteger(), 6);
    form->edtcomissao->setFocus();
    // The point is typed through real key events because the box turns it into the decimal comma
    // as it is entered; setting the text directly would not exercise that.
    QTest::keyClicks(form->edtcomissao, u"2.5"_s);
    EXPECT_EQ(form->edtcomissao->text(), u"2,5"_s);
    people.fieldByName(u"FUN_NOME"_s).setValue(u"CAIO"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluir->click();
    EXPECT_EQ(db->value(u"select fun_codigo from funcionario where fun_nome = 'CAIO'"_s).toInt(), 6);
    EXPECT_EQ(people.order(), QStringList{u"FUN_NOME"_s});
}

// A commission below zero is refused and the entry stays open to correct it.
TEST_F(SmallRegistersTest, ANegativeCommissionIsRefused) {
    auto form = open<Tfrmvendedor>();
    form->btnincluir->click();
    form->edtnome->setFocus();
    QTest::keyClicks(form->edtnome, u"ANA"_s);
    form->edtcomissao->setFocus();
    QTest::keyClicks(form->edtcomissao, u"-5"_s);
    {
        // One answer is enough: the refusal comes instead of the save confirmation, not after it.
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"A comissão não pode ser negativa!"_s});
    }
    // Nothing is stored, the button still offers to save and the focus is back on the box to
    // correct, so the operator can go on from here.
    EXPECT_EQ(db->value(u"select count(*) from funcionario"_s).toInt(), 0);
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    EXPECT_EQ(form->focusWidget(), form->edtcomissao);
    // Selecting the text first makes the typed 5 replace the refused value instead of being added
    // to it.
    form->edtcomissao->selectAll();
    QTest::keyClicks(form->edtcomissao, u"5"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluir->click();
    // The cast fixes the text at two decimals, so 5 reads as 5.00 whatever scale the expression
    // would otherwise have.
    EXPECT_EQ(db->value(u"select fun_nome || '/' || cast(fun_comissao as numeric(9,2)) from funcionario"_s).toString(),
              u"ANA/5.00"_s);
}

TEST_F(SmallRegistersTest, CitiesTakeTheNextCodeAndTheSearchLandsOnTheNextName) {
    auto form = open<Tfrmmenucid>();
    Dataset& cities = *dmvend->tblcidade;
    form->btnincluir->click();
    EXPECT_EQ(cities.fieldByName(u"CID_CODIGO"_s).asInteger(), 1);
    cities.fieldByName(u"CID_NOME"_s).setValue(u"ARARAQUARA"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
    }
    // As with salespeople, a row with code 5 makes the next code 6, although only code 1 was given
    // by the screen.
    db->execute(u"insert into cidade (cid_codigo, cid_nome) values (5, 'MATAO')"_s);
    reopen(cities);
    form->btnincluir->click();
    EXPECT_EQ(cities.fieldByName(u"CID_CODIGO"_s).asInteger(), 6);
    cities.fieldByName(u"CID_NOME"_s).setValue(u"BAURU"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
    }
    // The searched text is trimmed and compared without regard to case. No city starts with LIM,
    // so among ARARAQUARA, BAURU and MATAO the search stops at the first name that comes after it,
    // MATAO.
    ScriptedDialogs answers{u"  lim "_s};
    form->btnprocurarClick();
    EXPECT_EQ(cities.fieldByName(u"CID_NOME"_s).asString(), u"MATAO"_s);
    // The search goes by name, yet the list is in code order once it is done.
    EXPECT_EQ(cities.order(), QStringList{u"CID_CODIGO"_s});
}

// Clicks the list's row whose column `column` shows `text`.
void clickRow(DBGrid* grid, int column, const QString& text) {
    QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, column);
        if (cell.data().toString() != text) continue;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        return;
    }
    // ADD_FAILURE marks the test as failed but does not stop it; the caller carries on with
    // whichever row was current.
    ADD_FAILURE() << "no row shows " << text.toStdString();
}

// A salesperson or a city that other rows name is kept (its code would pass
// to the next one registered); one that nobody names is deleted.
TEST_F(SmallRegistersTest, SalespeopleAndCitiesInUseAreNotDeleted) {
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 1, 'ANA')"_s);
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 2, 'BIA')"_s);
    // This quote is what ties salesperson 1 down; salesperson 2 is named by no row and can go.
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, fun_codigo) values (1, 1, 1)"_s);
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'FRANCA', 'SP')"_s);
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'FORMOSO', 'GO')"_s);
    // The customer names city 1 through cli_cobcid, so the deletion check has to look at that
    // column too.
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_cobcid) values (7, 'JOSE', 1)"_s);
    reopen(*dmvend->tblvendedor);
    reopen(*dmvend->tblcidade);
    // Selects the row before the script starts, so the returned texts belong to the delete button
    // alone. The column is the position of the name in that grid: 2 for salespeople, 1 for cities.
    const auto deleteRow = [](DBGrid* grid, int column, const QString& text, QPushButton* button,
                              std::initializer_list<ScriptedAnswer> script) {
        clickRow(grid, column, text);
        ScriptedDialogs answers(script);
        QTest::mouseClick(button, Qt::LeftButton);
        return answers.texts();
    };
    auto people = open<Tfrmvendedor>();
    // The confirmation is asked first and the check for use runs after the Yes, hence two answers
    // for a refused deletion and one for a deletion that goes through.
    EXPECT_EQ(deleteRow(people->DBGrid1, 2, u"ANA"_s, people->btnexcluir, {Answer::Yes, Answer::Ok}),
              (QStringList{u"Confirma a Exclusão?"_s,
                           u"Este vendedor não pode ser excluído: há vendas, clientes, ordens de serviço ou caixas "
                           "em seu nome."_s}));
    deleteRow(people->DBGrid1, 2, u"BIA"_s, people->btnexcluir, {Answer::Yes});
    // list() joins all the names left into one text, so a lone name proves both that this row
    // stayed and that the other one went.
    EXPECT_EQ(db->value(u"select list(fun_nome) from funcionario"_s).toString(), u"ANA"_s);

    auto cities = open<Tfrmmenucid>();
    // Only the last text is compared, which skips the confirmation that comes before the refusal.
    EXPECT_EQ(deleteRow(cities->DBGrid1, 1, u"FRANCA"_s, cities->btnexcluir, {Answer::Yes, Answer::Ok}).last(),
              u"Esta cidade não pode ser excluída: há clientes, fornecedores, empresas ou documentos nela."_s);
    deleteRow(cities->DBGrid1, 1, u"FORMOSO"_s, cities->btnexcluir, {Answer::Yes});
    EXPECT_EQ(db->value(u"select list(cid_nome) from cidade"_s).toString(), u"FRANCA"_s);
}

// The NF-e names the town by its IBGE code: seven digits, or none yet.
TEST_F(SmallRegistersTest, ACityTakesOnlyASevenDigitIbgeCode) {
    auto form = open<Tfrmmenucid>();
    form->activateWindow();
    // The test moves between boxes by mouse and Tab, and Qt delivers those focus changes only in
    // an active window. ASSERT stops here rather than let the later steps fail for that reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // Name and state are typed in small letters and expected in capitals in the stored row.
    QTest::keyClicks(form->edtnome, u"formoso"_s);
    QTest::keyClick(form->edtnome, Qt::Key_Tab);
    QTest::keyClicks(form->edtuf, u"go"_s);
    // One text holds letters and only three digits, the other has eight digits, one too many. Both
    // must be refused alike, and since the entry stays open the second round starts from the same
    // unsaved city.
    for (const QString& typed : {u"ABC123"_s, u"35032080"_s}) {
        form->edtibge->setFocus();
        form->edtibge->selectAll();
        QTest::keyClicks(form->edtibge, typed);
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"O código IBGE do município deve ter 7 dígitos (ou ficar em branco)."_s});
        EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
        EXPECT_EQ(count(u"select count(*) from cidade"_s), 0);
    }
    form->edtibge->selectAll();
    QTest::keyClicks(form->edtibge, u"5208004"_s);
    ScriptedDialogs answers{Answer::Yes};
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // In SQL a null in a concatenation makes the whole result null, so this one text also proves
    // that none of the three columns was left empty.
    EXPECT_EQ(db->value(u"select cid_nome || '/' || cid_estado || '/' || cid_ibge from cidade"_s).toString(),
              u"FORMOSO/GO/5208004"_s);
}

// Two towns of one name in different states are told apart by their state.
TEST_F(SmallRegistersTest, CityListsShowTheStateBesideTheName) {
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'FORMOSO', 'GO')"_s);
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'FORMOSO', 'MG')"_s);
    reopen(*dmvend->tblcidade);
    auto people = open<Tfrmvendedor>();
    QStringList shown;
    // Both towns share a name, so the list entries can differ only by the state after the slash.
    for (int i = 0; i < people->cmbcidade->count(); ++i) shown << people->cmbcidade->itemText(i);
    EXPECT_EQ(shown, (QStringList{u"FORMOSO / GO"_s, u"FORMOSO / MG"_s}));
    auto cities = open<Tfrmmenucid>();
    EXPECT_EQ(cities->DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), u"U.F."_s);
    // Row 1 is the second town, the one in MG; the grid gives the state a column of its own
    // instead of joining it to the name.
    EXPECT_EQ(cities->DBGrid1->model()->index(1, 2).data().toString(), u"MG"_s);
}

TEST_F(SmallRegistersTest, TheCarrierPickerGivesTheCodeOrZero) {
    db->execute(u"insert into transporta (tra_codigo, tra_nome) values (3, 'RAPIDO SUL')"_s);
    db->execute(u"insert into transporta (tra_codigo, tra_nome) values (4, 'EXPRESSO')"_s);
    // The 9 plays a choice left over from an earlier picker. Opening the picker must clear it, or
    // a cancelled search would hand the old code to the caller.
    CodigoSelecionado = 9;
    auto form = open<TFRMCTRA>();
    EXPECT_EQ(CodigoSelecionado, 0);
    // The beginning of a name is enough to land on the carrier: RAP finds RAPIDO SUL, code 3, and
    // the button accepts the current row.
    form->Edit1->setText(u"RAP"_s);
    form->btnaceitar->click();
    EXPECT_EQ(CodigoSelecionado, 3);
    auto again = open<TFRMCTRA>();
    // The first pick left 3 in the global, so the zero shows that Esc does not pass an earlier
    // choice on.
    press(again->Edit1, Qt::Key_Escape);
    EXPECT_EQ(CodigoSelecionado, 0);
}

class PaymentFormsTest : public SmallRegistersTest {
protected:
    // Enters a payment form, confirms the save and returns the con_codigo the register stored with
    // it, or 0 if that column is null. The row is read back by its description, so the name must
    // not be in the table yet.
    int saveNew(Tfrmformas& form, const QString& name, const QString& credit) {
        form.btnincluir->click();
        form.tblformas->fieldByName(u"FPG_DESCRICAO"_s).setValue(name);
        form.tblformas->fieldByName(u"FPG_CREDITO"_s).setValue(credit);
        ScriptedDialogs answers{Answer::Yes};
        form.btngravar->click();
        return db->value(u"select con_codigo from formapg where fpg_descricao = :n"_s, {{u"n"_s, name}}).toInt();
    }
};

// The operator never enters the condition here; the register derives it from FPG_CREDITO. S and C
// both lead to 1, N leads to 2.
TEST_F(PaymentFormsTest, TheConditionFollowsTheCreditKind) {
    auto form = open<Tfrmformas>();
    EXPECT_EQ(saveNew(*form, u"A VISTA"_s, u"S"_s), 1);
    EXPECT_EQ(saveNew(*form, u"FIADO"_s, u"N"_s), 2);
    EXPECT_EQ(saveNew(*form, u"PERMUTA"_s, u"C"_s), 1);
    // The table can hold rows from the start, so the newest code is compared with the current
    // maximum and not with a fixed number.
    const int highest = db->value(u"select max(fpg_codigo) from formapg"_s).toInt();
    EXPECT_EQ(db->value(u"select fpg_codigo from formapg where fpg_descricao = 'PERMUTA'"_s).toInt(), highest);
    // saveNew does not set this column, so the N is the default that the register gives.
    EXPECT_EQ(db->value(u"select fpg_arredonda from formapg where fpg_descricao = 'PERMUTA'"_s).toString(), u"N"_s);
}

TEST_F(PaymentFormsTest, NoShowsTheLastFormAndClickingAnOptionEdits) {
    auto form = open<Tfrmformas>();
    saveNew(*form, u"ULTIMA"_s, u"S"_s);
    // Moves away from the saved form, so that standing on ULTIMA afterwards can only come from the
    // handling of the No.
    form->tblformas->first();
    form->btnincluir->click();
    {
        ScriptedDialogs answers{Answer::No};
        form->btngravar->click();
    }
    EXPECT_EQ(form->tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString(), u"ULTIMA"_s);
    // Clicking the second option is enough to begin an edit, which shows in the save and cancel
    // buttons becoming available. No edit button is pressed first.
    form->rgpreco->findChildren<QRadioButton*>().at(1)->click();
    EXPECT_TRUE(form->btngravar->isEnabled());
    EXPECT_TRUE(form->btncancelar->isEnabled());
    form->btncancelar->click();
}

TEST_F(PaymentFormsTest, NegativeDaysOrInstalmentsAreRefusedAndTheEntryStaysOpen) {
    auto form = open<Tfrmformas>();
    const int before = db->value(u"select count(*) from formapg"_s).toInt();
    // Pairs each box with the caption its message must quote. The captions are plain char literals
    // in UTF-8, hence the fromUtf8 when the expected text is built.
    const struct {
        DBEdit* edit;
        const char* caption;
    } cases[] = {{form->edtdia, "Carência"}, {form->edtdifdia, "Dif. Dia"}, {form->edtparcelas, "Parcelas"}};
    form->btnincluir->click();
    form->tblformas->fieldByName(u"FPG_DESCRICAO"_s).setValue(u"CREDIARIO"_s);
    // All three boxes are tried within one open entry. Each is put right with a 2 at the end of
    // its round, so the next refusal can only be due to the next box.
    for (const auto& c : cases) {
        c.edit->setFocus();
        c.edit->selectAll();
        QTest::keyClicks(c.edit, u"-2"_s);
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em %1 não pode ser negativo."_s.arg(QString::fromUtf8(c.caption))});
        EXPECT_EQ(db->value(u"select count(*) from formapg"_s).toInt(), before) << c.caption;
        EXPECT_TRUE(form->btngravar->isEnabled()) << c.caption;
        c.edit->selectAll();
        QTest::keyClicks(c.edit, u"2"_s);
    }
    ScriptedDialogs answers{Answer::Yes};
    form->btngravar->click();
    // Reading 2/2/2 shows that the corrected values were saved and that the refusals in between
    // lost nothing of the entry.
    EXPECT_EQ(db->value(u"select fpg_dia || '/' || fpg_difdia || '/' || fpg_parcelas from formapg "
                        "where fpg_descricao = 'CREDIARIO'"_s)
                  .toString(),
              u"2/2/2"_s);
}

TEST_F(PaymentFormsTest, DeletingIsRefusedOnAnEmptyTableAndForFormsInUse) {
    // The table is emptied before the screen opens, so the screen starts without a current record.
    db->execute(u"delete from formapg"_s);
    auto form = open<Tfrmformas>();
    {
        // With no record there is nothing to confirm: the message comes at once and takes a single
        // Ok.
        ScriptedDialogs answers{Answer::Ok};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Não há registro a ser excluído!"_s});
    }
    saveNew(*form, u"CARTAO"_s, u"S"_s);
    // After the save the dataset still stands on the new form. That gives the code for the
    // receivable below, and it is also the record that the delete button acts on.
    const int code = form->tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger();
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, fpg_codigo) values (1, 1, :f)"_s, {{u"f"_s, code}});
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btnexcluir->click();
    EXPECT_EQ(count(u"select count(*) from formapg"_s), 1);
}

// Puts two registrations on top of each other without threads. The second connection asks for its
// code from inside the first one's afterPost, while postWithNextCode for the first is still
// running.
TEST_F(PaymentFormsTest, TwoConnectionsGetDifferentCodes) {
    auto other = database.connect();
    Dataset first(dmvend->mdcon.get()), second(other.get());
    for (Dataset* rows : {&first, &second}) {
        // The select is there to supply the columns for the insert; setUpdateTable names the table
        // that the new row goes to.
        rows->setSql(u"select * from formapg where fpg_codigo = 0"_s);
        rows->setUpdateTable(u"FORMAPG"_s);
        rows->open();
        rows->insert();
        rows->fieldByName(u"FPG_DESCRICAO"_s).setValue(u"NOVA"_s);
    }
    const NextCodeQuery codes{u"FORMAPG"_s, u"FPG_CODIGO"_s, {}, {}};
    int secondCode = 0;
    auto once = first.afterPost.add([&](Dataset&) {
        // The guard lets the second connection register just once, even if the first has to post
        // again to get a free code.
        if (!secondCode) secondCode = postWithNextCode(second, codes);
    });
    // secondCode is filled during the call on the left. EXPECT_NE binds its operands by reference
    // and compares them after both are evaluated, so it sees the new value and not the initial 0.
    EXPECT_NE(postWithNextCode(first, codes), secondCode);
    // Needed besides the comparison above, which would also pass if secondCode had stayed 0: two
    // distinct codes mean that both rows were stored.
    EXPECT_EQ(count(u"select count(distinct fpg_codigo) from formapg where fpg_descricao = 'NOVA'"_s), 2);
}

TEST_F(SmallRegistersTest, ANewCfopOpensWithItsDefaultsAndIsSavedAsTyped) {
    auto form = open<Tfrmcadcfo>();
    form->edtcodigo->setText(u"5102"_s);
    // Calling the exit handler stands for leaving the code box. A code that is not registered
    // opens a new record with its defaults; a known one, as further down, opens the stored record.
    form->edtcodigoExit(true);
    Dataset& cfops = *dmvend->tblcfo;
    ASSERT_EQ(cfops.state(), Dataset::State::Insert);
    // The delete button serves as cancel while a new record is open and goes back to deleting once
    // a stored one is loaded.
    EXPECT_EQ(form->btnexcluir->text(), u"&Cancelar"_s);
    EXPECT_EQ(form->StatusBar1->text(), u"Cadastrando novo CFOP"_s);
    EXPECT_EQ(cfops.fieldByName(u"CFO_TIPO"_s).asString(), u"E"_s);
    EXPECT_EQ(cfops.fieldByName(u"CFO_RECEBER"_s).asString(), u"S"_s);
    EXPECT_EQ(cfops.fieldByName(u"CFO_FRETE"_s).asString(), u"N"_s);
    cfops.fieldByName(u"CFO_DESCRICAO"_s).setValue(u"VENDA"_s);
    form->btngravar->click();
    EXPECT_EQ(count(u"select count(*) from cfo where cfo_codigo = '5102'"_s), 1);
    EXPECT_EQ(form->StatusBar1->text(), u"F5 - Procurar CFOP"_s);

    // Opened again: refused while the company names it, then deleted only on Yes.
    db->execute(u"update empresa set cfop = '5102'"_s);
    form->edtcodigo->setText(u"5102"_s);
    form->edtcodigoExit(true);
    EXPECT_EQ(form->btnexcluir->text(), u"&Excluir"_s);
    {
        // Here the check for use comes before the question, so a refused deletion shows one
        // message and no confirmation.
        ScriptedDialogs answers{Answer::Ok};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Este CFOP não pode ser excluído: há documentos, produtos ou empresas que o usam."_s});
    }
    db->execute(u"update empresa set cfop = null"_s);
    // The same loaded record goes through both answers: after No the count is still 1, after Yes
    // it is 0.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ScriptedDialogs answers{answer};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Exclusão?"_s});
        EXPECT_EQ(count(u"select count(*) from cfo"_s), answer == Answer::Yes ? 0 : 1);
    }
    EXPECT_EQ(form->edtcodigo->text(), u"5102"_s);
}

// A goods receipt, or one of its lines, that names the CFOP keeps it.
TEST_F(SmallRegistersTest, ACfopOfAPurchaseIsNotDeleted) {
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('1102', 'COMPRA')"_s);
    db->execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, cfo_codigo) "
        "values (1, 7, '10', '1', '1102')"_s);
    auto form = open<Tfrmcadcfo>();
    // Loads the code afresh for each try and expects the refusal as the only message, with the
    // CFOP still in its table.
    const auto deleteIsRefused = [&] {
        form->edtcodigo->setText(u"1102"_s);
        form->edtcodigoExit(true);
        ScriptedDialogs answers{Answer::Ok};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Este CFOP não pode ser excluído: há documentos, produtos ou empresas que o usam."_s});
        EXPECT_EQ(count(u"select count(*) from cfo where cfo_codigo = '1102'"_s), 1);
    };
    deleteIsRefused();
    // Takes the CFOP off the receipt's header before adding a line that names it, so the second
    // refusal can only come from the line.
    db->execute(u"update compra set cfo_codigo = null"_s);
    db->execute(
        u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
        "cfo_codigo) values (1, 7, '10', '1', 1, 1, '1102')"_s);
    deleteIsRefused();
}

TEST_F(SmallRegistersTest, TheLookupsChoiceOpensInTheRegisterOnce) {
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('6102', 'VENDA FORA')"_s);
    auto form = open<Tfrmcadcfo>();
    // The search opens modal over the register and its choice comes back on return.
    StandInScreen search(u"TFRMCFO"_s);
    bool modal = false;
    // Plays the operator: leaves the chosen CFOP in TextoSelecionado, where the register picks it
    // up when the search returns.
    search.onShow([&](Form& shown) {
        modal = shown.isModal();
        TextoSelecionado = u"6102"_s;
    });
    form->btnprocurar->click();
    EXPECT_EQ(search.timesOpened(), 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(form->edtcodigo->text(), u"6102"_s);
    EXPECT_EQ(dmvend->tblcfo->state(), Dataset::State::Edit);
    // A Tag of 0 means that the choice has been used up. If it were still pending, the next
    // activation would load the record again.
    EXPECT_EQ(form->Tag, 0);
    dmvend->tblcfo->fieldByName(u"CFO_DESCRICAO"_s).setValue(u"MUDADA"_s);
    // Coming back to the window a second time must leave the unsaved description alone; loading
    // the record again would put VENDA FORA back.
    form->FormActivate();
    EXPECT_EQ(dmvend->tblcfo->fieldByName(u"CFO_DESCRICAO"_s).asString(), u"MUDADA"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnexcluir->click();
}

TEST_F(SmallRegistersTest, TheCfopLookupShowsALongDescriptionWhole) {
    auto lookup = open<TFRMCFO>();
    const QString longest = u"VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS EM OPERACAO COM MERCADORIA SUJEITA A SUBST. TRIB."_s;
    // Measures with the grid's own font, so the expected width follows the font of the machine
    // that runs the test. The column needs the text plus 12 pixels, while the window may not grow
    // beyond 1280.
    const QFontMetrics metrics(lookup->DBGrid1->font());
    EXPECT_GE(lookup->DBGrid1->columnWidth(1), metrics.horizontalAdvance(longest) + 12);
    EXPECT_LE(lookup->width(), 1280);
}

TEST_F(SmallRegistersTest, F11InTheLookupEndsTheItemsAndKeepsTheChoice) {
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('5102', 'VENDA')"_s);
    // This CFOP was chosen earlier. Unlike the carrier picker, which clears its global on opening,
    // the lookup must leave it as it is when F11 ends the items.
    TextoSelecionado = u"1102"_s;
    FimItensNota.clear();
    auto lookup = open<TFRMCFO>();
    press(lookup->Edit1, Qt::Key_F11);
    EXPECT_EQ(FimItensNota, u"X"_s);
    EXPECT_EQ(TextoSelecionado, u"1102"_s);
    auto again = open<TFRMCFO>();
    again->Edit1->setText(u"VEN"_s);
    press(again->Edit1, Qt::Key_Return);
    EXPECT_EQ(TextoSelecionado, u"5102"_s);
}

TEST_F(SmallRegistersTest, TheInterstateTableCreatesItsRowsOnceAndEnterAddsARow) {
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao) values ('5403', 'ST')"_s);
    auto table = open<Tfrmcfopest>();
    // open() has already shown the table without a CFOP, so FormShow is called again once the code
    // is set; that is the call that creates the rows for 5403.
    table->cfop = u"5403"_s;
    table->FormShow();
    EXPECT_EQ(count(u"select count(*) from cfoestado where cfo_codigo = '5403'"_s), 27);
    // Rows that exist are not created twice: the second call reports 0 new ones out of the 27
    // units.
    EXPECT_EQ(createStateRows(*db, u"5403"_s), 0);
    // federalUnits() has an order of its own, from SP to RO, while the dataset lists the rows by
    // unit and so starts with AC.
    EXPECT_EQ(federalUnits().first(), u"SP"_s);
    EXPECT_EQ(federalUnits().last(), u"RO"_s);
    EXPECT_EQ(dmvend->tblcfoestado->fieldByName(u"CFE_ESTADO"_s).asString(), u"AC"_s);  // shown by unit

    Dataset& rates = *dmvend->tblcfoestado;
    rates.last();
    rates.edit();
    rates.fieldByName(u"CFE_FUNDOPBR"_s).setValue(2);
    rates.post();
    auto* model = table->DBGrid1->model();
    // Enter adds a row from the last column of the last row, so the grid is placed on exactly that
    // cell after the edit has been posted.
    table->DBGrid1->setCurrentIndex(model->index(rates.currentRow(), model->columnCount() - 1));
    EXPECT_TRUE(table->gridEnter());
    EXPECT_EQ(rates.state(), Dataset::State::Insert);
    // The added row takes over the CFOP of the table, so it belongs to the same code without the
    // operator typing it.
    EXPECT_EQ(rates.fieldByName(u"CFO_CODIGO"_s).asString(), u"5403"_s);
    rates.cancel();
}

TEST_F(SmallRegistersTest, AFailingStateRowLeavesNone) {
    db->executeDirect(u"create exception no_state 'recusado'"_s);
    // The trigger lets every unit in except MS, which makes the creation fail partway through the
    // list.
    db->executeDirect(
        u"create trigger refuse_ms for cfoestado before insert as begin "
        "if (new.cfe_estado = 'MS') then exception no_state; end"_s);
    // Pins the point of failure: at index 9, nine units stand before MS. If it came first, no
    // earlier row would have to be undone and the count of 0 below would prove nothing.
    EXPECT_EQ(federalUnits().indexOf(u"MS"_s), 9);
    EXPECT_THROW(createStateRows(*db, u"5405"_s), DatabaseError);
    EXPECT_EQ(count(u"select count(*) from cfoestado where cfo_codigo = '5405'"_s), 0);
}

class TextsTest : public SmallRegistersTest {
protected:
    // The codes are put in out of order, 7 before 3, and the names sort the other way round from
    // the insertion, so a test can tell a sorted list from an unsorted one.
    void SetUp() override {
        SmallRegistersTest::SetUp();
        db->execute(u"insert into texto (tex_codigo, tex_descricao) values (7, 'BETA')"_s);
        db->execute(u"insert into texto (tex_codigo, tex_descricao) values (3, 'ALFA')"_s);
        reopen(*dmvend->tbltexto);
    }
    // Tag 1 asks the screen to act as a picker and has to be set before it is shown, which is why
    // open() does not serve here.
    FormHandle<Tfrmtexto> picker() {
        FormHandle<Tfrmtexto> form(new Tfrmtexto);
        form->Tag = 1;
        showScreen(*form);
        return form;
    }
};

TEST_F(TextsTest, ThePickerGivesTheChosenCodeOrZero) {
    auto form = picker();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->Lista);
    form->edtpesquisa->setText(u"BE"_s);
    press(form->edtpesquisa, Qt::Key_Return);
    // Tag also carries the answer back: 2 says that a text was chosen, while after Esc it stays at
    // 1 and the code is 0.
    EXPECT_EQ(form->Tag, 2);
    EXPECT_EQ(CodigoCliFor, 7);
    auto again = picker();
    press(again->edtpesquisa, Qt::Key_Escape);
    EXPECT_EQ(CodigoCliFor, 0);
    EXPECT_EQ(again->Tag, 1);
}

TEST_F(TextsTest, TheCodeTitleReloadsAndKeepsTheSelection) {
    auto form = open<Tfrmtexto>();
    form->PageControl1->setCurrentWidget(form->Lista);
    Dataset& texts = *dmvend->tbltexto;
    // Code 7 comes last in code order. A reload that fell back to the first row would therefore
    // show 3 and be noticed.
    ASSERT_TRUE(texts.locate(u"TEX_CODIGO"_s, 7));
    form->DBGrid1TitleClick(u"TEX_CODIGO"_s);
    EXPECT_EQ(texts.order(), QStringList{u"TEX_CODIGO"_s});
    EXPECT_EQ(texts.fieldByName(u"TEX_CODIGO"_s).asInteger(), 7);
}

TEST_F(TextsTest, ANewTextGetsARealCode) {
    auto form = open<Tfrmtexto>();
    form->btnincluir->click();
    dmvend->tbltexto->fieldByName(u"TEX_DESCRICAO"_s).setValue(u"GAMA"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btngravar->click();
    // The highest code from the fixture is 7, so the stored one must be 7 + 1 = 8.
    EXPECT_EQ(db->value(u"select tex_codigo from texto where tex_descricao = 'GAMA'"_s).toInt(), 8);
}

}  // namespace

namespace {

// With SCREENSHOT_DIR set, the pickers and the small registers are saved there
// as PNGs to look at.
TEST_F(SmallRegistersTest, Screenshots) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "SCREENSHOT_DIR not set";
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('5102', 'VENDA', 'S')"_s);
    db->execute(u"insert into transporta (tra_codigo, tra_nome, tra_placa) values (1, 'RAPIDO', 'ABC1234')"_s);
    // Saves under the class name given. The folder has to exist already, since QPixmap::save does
    // not create it.
    const auto shoot = [&folder](QWidget& form, const char* name) {
        form.grab().save(folder + u'/' + QLatin1String(name) + u".png"_s);
    };
    // The temporary handle lives until the end of the full expression, so the form is still there
    // while it is being grabbed.
    shoot(*open<TFRMCFO>(), "TFRMCFO");
    shoot(*open<TFRMCTRA>(), "TFRMCTRA");
    shoot(*open<Tfrmcfor>(), "Tfrmcfor");
    shoot(*open<Tfrmmenucid>(), "Tfrmmenucid");
    shoot(*open<Tfrmvendedor>(), "Tfrmvendedor");
}

}  // namespace

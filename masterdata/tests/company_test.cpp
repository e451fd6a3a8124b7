/*
 * Drives the company register as an operator would and compares what the screen shows with what
 * the empresa table holds afterwards. SetUp gives company 1 known values and opens the screen; a
 * test then loads a company by its code, changes controls, and saves with the dialogs answered
 * from a script. Stored results are read straight from the database, so a value still waiting in
 * the dataset does not pass for a saved one. A test that changes a table behind the screen has to
 * refresh or reopen the dataset before it types the code.
 */
#include "app/globals.h"
#include "masterdata/frmempresas.h"
#include "masterdata/tests/lookupfixture.h"
#include "nfe/transmission/dfessl.h"
#include "platform/db/dataset.h"
#include "platform/security/certificatestore.h"
#include "platform/security/tests/testcertificates.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CompanyRegister : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        // The protected password is revealed later through this same folder, so it is set before
        // the screen opens.
        gPastaSistema = database.folder() + u'/';
        db->execute(
            u"update empresa set emp_descricao = 'MATRIZ', emp_bolnanota = 'S', emp_digito = 'S', "
            u"ssllib = 0, cryptlib = 0, httplib = 0, xmlsignlib = 0, ssltype = 0"_s);
        // The update went past the dataset; opening it again makes it read the new values.
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
        form = openScreen<Tfrmempresas>();
        form->DFeSSL->ModulosPKCS11.clear();  // no card reader of the machine joins the store
        form->btnsair->setFocus();  // the code edit is entered only when a test says so
    }
    // Types the code and goes on to `next` (the description when null).
    void typeCode(const QString& code, QWidget* next = nullptr) {
        // Calls the handlers directly, so no window needs the focus. The widget handed to the exit
        // handler stands for the one the focus goes to, and that decides whether a company is
        // opened.
        form->edtempresaEnter();
        form->edtempresa->setText(code);
        form->edtempresaExit(next ? next : static_cast<QWidget*>(form->edtdescricao));
    }
    void save() {
        // The script has to be alive while the click runs, since the confirmation is asked inside
        // it.
        ScriptedDialogs answers{Answer::Yes};
        form->btngravarClick();
    }
    QVariant column(int company, const QString& name) {
        // A column name cannot be bound as a parameter, so it is joined into the text; the company
        // code is bound.
        return db->value(u"select "_s + name + u" from empresa where emp_empresa = :e"_s, {{u"e"_s, company}});
    }
    // The register shown and active, company 1 open, and the first city of
    // the list clicked in its box.
    void pickFirstCity() {
        // Reopened so that cities the test has just inserted are in the list.
        dmvend->tblcidade->close();
        dmvend->tblcidade->open();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        typeCode(u"1"_s);
        form->cmbcidade->setFocus();
        // Lets the focus change be handled before the list opens, so that what the box does on
        // entry is over by then.
        QApplication::processEvents();
        form->cmbcidade->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = form->cmbcidade->view();
        // visualRect answers in the coordinates of the viewport, so the click goes there and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QApplication::processEvents();
    }
    // The order is SSLLib, CryptLib, HttpLib, XmlSignLib, SSLType, the same as in choose(), so the
    // two lists can be compared place by place.
    QList<int> positions() const {
        QList<int> chosen;
        for (QComboBox* box : {form->cbSSLLib, form->cbCryptLib, form->cbHttpLib, form->cbXmlSignLib, form->cbSSLType})
            chosen << box->currentIndex();
        return chosen;
    }
    void choose(const QList<int>& chosen) {
        const QList<QComboBox*> boxes{form->cbSSLLib, form->cbCryptLib, form->cbHttpLib, form->cbXmlSignLib,
                                      form->cbSSLType};
        // Runs over the five boxes, so `chosen` must hold at least five positions.
        for (int i = 0; i < boxes.size(); ++i) boxes[i]->setCurrentIndex(chosen[i]);
    }

    FormHandle<Tfrmempresas> form;
};

TEST_F(CompanyRegister, ZeroNothingOrLettersGiveTheNextCodeAndOnlyDescriptionOpensACompany) {
    // Leaving the code for the exit button opens nothing, even with a code typed.
    typeCode(u"5"_s, form->btnsair);
    EXPECT_EQ(dmvend->tblempresa->state(), Dataset::State::Browse);
    EXPECT_FALSE(form->btngravar->isEnabled());
    // Company 1 is there from the start, so the first free code is 2; each round saves its
    // company, which makes the next ones 3 and 4.
    int expected = 2;
    for (const QString& typed : {u"0"_s, u""_s, u"abc"_s}) {
        typeCode(typed);
        EXPECT_EQ(form->edtempresa->text(), QString::number(expected)) << typed.toStdString();
        EXPECT_TRUE(form->btngravar->isEnabled());
        // A company not yet stored cannot be deleted.
        EXPECT_FALSE(form->btnexcluir->isEnabled());
        save();
        // Values the test never sets: the new row gets them by itself.
        EXPECT_EQ(column(expected, u"emp_vendezero"_s).toString(), u"S"_s);
        EXPECT_EQ(column(expected, u"sonota"_s).toString(), u"S"_s);
        EXPECT_EQ(column(expected, u"emp_botao"_s).toString(), u"P"_s);
        ++expected;
    }
}

TEST_F(CompanyRegister, LibraryPositionsAndProtectedPasswordAreStoredAndReadBack) {
    typeCode(u"1"_s);
    EXPECT_TRUE(form->btnexcluir->isEnabled());
    // Every position differs from the 0 that SetUp stored, so a box that was not saved would show
    // up below.
    choose({4, 3, 2, 4, 5});
    form->edtsenhassl->setText(u"S3nh@Certificado"_s);
    save();
    EXPECT_EQ(column(1, u"emp_bolnanota"_s).toString(), u"S"_s);  // no control shows them: kept
    EXPECT_EQ(column(1, u"emp_digito"_s).toString(), u"S"_s);
    EXPECT_EQ(column(1, u"ssllib"_s).toInt(), 4);
    EXPECT_EQ(column(1, u"cryptlib"_s).toInt(), 3);
    EXPECT_EQ(column(1, u"httplib"_s).toInt(), 2);
    EXPECT_EQ(column(1, u"xmlsignlib"_s).toInt(), 4);
    EXPECT_EQ(column(1, u"ssltype"_s).toInt(), 5);
    const QString stored = column(1, u"senhassl"_s).toString();
    // Looks at the raw column: the start of the password must not be readable in it.
    EXPECT_FALSE(stored.contains(u"S3nh@"_s));
    EXPECT_TRUE(ProtectedStore::isProtected(stored));

    // The boxes are moved away from the stored positions first; otherwise the check would pass
    // even if typing the code loaded nothing.
    choose({0, 0, 0, 0, 0});
    typeCode(u"1"_s);
    EXPECT_EQ(positions(), (QList<int>{4, 3, 2, 4, 5}));
    EXPECT_EQ(form->edtsenhassl->text(), u"S3nh@Certificado"_s);
    // A new company saved right after keeps the choices shown.
    typeCode(u"0"_s);
    save();
    EXPECT_EQ(column(2, u"ssltype"_s).toInt(), 5);
    // The setting without a control is not carried over: company 1 has 'S', the new one gets 'N'.
    EXPECT_EQ(column(2, u"emp_bolnanota"_s).toString(), u"N"_s);
}

// Typed as the operator does: the code, Tab, a new name, Enter on to the address.
TEST_F(CompanyRegister, AWrongCnpjIsRefusedAndASaveKeepsTheSettingsNoControlShows) {
    // A value other than the 'S' of SetUp, so that finding it after the save shows the row's own
    // value was kept.
    db->execute(u"update empresa set emp_bolnanota = 'I' where emp_empresa = 1"_s);
    dmvend->tblempresa->refresh();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->edtempresa->setFocus();
    QTest::keyClicks(form->edtempresa, u"1"_s);
    QTest::keyClick(form->edtempresa, Qt::Key_Tab);
    ASSERT_TRUE(form->edtdescricao->hasFocus());
    form->edtdescricao->selectAll();
    QTest::keyClicks(form->edtdescricao, u"LOJA NOVA"_s);
    QTest::keyClick(form->edtdescricao, Qt::Key_Return);
    EXPECT_TRUE(form->edtendereco->hasFocus());
    QTest::keyClicks(form->edtendereco, u"RUA A"_s);
    form->edtcgc->setFocus();
    form->edtcgc->selectAll();
    // The right number ends in 81; with 80 the last check digit is wrong.
    QTest::keyClicks(form->edtcgc, u"11222333000180"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"CNPJ inválido! Verifique os dígitos."_s});
    }
    // The new name had been typed before the refusal, so the old one in the table shows that
    // nothing of the row was written.
    EXPECT_EQ(column(1, u"emp_descricao"_s).toString(), u"MATRIZ"_s);
    // The focus is back on the refused field, and the correction is typed there.
    EXPECT_TRUE(form->edtcgc->hasFocus());
    form->edtcgc->selectAll();
    QTest::keyClicks(form->edtcgc, u"11222333000181"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    EXPECT_EQ(column(1, u"emp_descricao"_s).toString(), u"LOJA NOVA"_s);
    EXPECT_EQ(column(1, u"emp_endereco"_s).toString(), u"RUA A"_s);
    // Typed as bare digits, stored with the punctuation of a CNPJ.
    EXPECT_EQ(column(1, u"emp_cgc"_s).toString(), u"11.222.333/0001-81"_s);
    EXPECT_EQ(column(1, u"emp_bolnanota"_s).toString(), u"I"_s);
    EXPECT_EQ(column(1, u"emp_digito"_s).toString(), u"S"_s);
}

// A UF typed over the state of the city chosen is told and nothing stored.
TEST_F(CompanyRegister, ACityOfAnotherStateIsTold) {
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (90000, 'UBERABA', 'MG')"_s);
    dmvend->tblcidade->close();
    dmvend->tblcidade->open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    typeCode(u"1"_s);
    // The entries read "name / state", so both parts are needed to find one.
    ASSERT_TRUE(pickFromList(form->cmbcidade, u"UBERABA / MG"_s));
    // Comes after the city, because choosing a city fills in its state and would overwrite the UF
    // typed.
    typeInto(form->edtuf, u"SP"_s);
    // Taken before the click: the test needs the city to stay as it was, whatever its code.
    const QVariant before = column(1, u"cid_codigo"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btngravar, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), cityOfAnotherState(u"UBERABA / MG"_s, u"SP"_s));
    }
    EXPECT_EQ(column(1, u"cid_codigo"_s), before);
    // The form is asked for its own focus widget, which it keeps even when its window is not the
    // active one.
    EXPECT_EQ(form->focusWidget(), form->cmbcidade);
}

// Transfers and losses go out under the company's CFOP, whose nature and way
// the CFOP table gives: a code the table lacks is refused and nothing stored.
TEST_F(CompanyRegister, ACfopTheTableLacksIsRefused) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    typeCode(u"1"_s);
    typeInto(form->edtcfop, u"5152"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btngravar, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"O CFOP 5152 não está no cadastro de CFOP. Cadastre-o antes ou informe "
                                               "um CFOP cadastrado."_s});
    }
    EXPECT_NE(column(1, u"cfop"_s).toString(), u"5152"_s);
    EXPECT_EQ(form->focusWidget(), form->edtcfop);
    // With the code now in the table, the same entry is saved without being typed again.
    db->execute(u"insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('5152', 'TRANSFERENCIA', 'S')"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(form->btngravar, Qt::LeftButton);
    }
    EXPECT_EQ(column(1, u"cfop"_s).toString(), u"5152"_s);
}

TEST_F(CompanyRegister, ACompanyWithDocumentsIsNotDeleted) {
    // One receivable under company 1 is enough to keep the company from being deleted.
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, ctr_debito) values (1, 1, 10)"_s);
    typeCode(u"1"_s);
    // Yes goes to the question about deleting, Ok to the refusal that follows it; the refusal is
    // therefore the last text.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btnexcluir->click();
    EXPECT_EQ(answers.texts().last(),
              u"Esta empresa não pode ser excluída: há vendas, contas ou compras em seu nome."_s);
    EXPECT_EQ(column(1, u"emp_descricao"_s).toString(), u"MATRIZ"_s);
}

// SCREENSHOT_DIR in the environment keeps a picture of the screen there.
TEST_F(CompanyRegister, FitsTheScreen) {
    typeCode(u"1"_s);
    // The whole window has to fit on a screen of 1280 by 800.
    EXPECT_LE(form->width(), 1280);
    EXPECT_LE(form->height(), 800);
    saveScreenshot(*form, u"frmempresas"_s);
}

// Opening the city list is no leaving of the box: the list stays in the
// order of the names it showed, and the city clicked in it is the one kept.
TEST_F(CompanyRegister, OpeningTheCityListKeepsItInTheOrderOfTheNames) {
    // The codes run against the names: AAAA has 90001 and ZZZZ 90000. A list gone over to the
    // order of the codes would put another city under the click, and the code saved at the end
    // would tell.
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (90001, 'AAAA DO TESTE', 'SP')"_s);
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (90000, 'ZZZZ DO TESTE', 'SP')"_s);
    pickFirstCity();
    EXPECT_EQ(form->cmbcidade->itemText(0), u"AAAA DO TESTE / SP"_s);
    EXPECT_EQ(form->cmbcidade->currentText(), u"AAAA DO TESTE / SP"_s);
    save();
    EXPECT_EQ(column(1, u"cid_codigo"_s).toInt(), 90001);
}

// The city chosen gives the company its state; "Mod. NF" says what it takes.
TEST_F(CompanyRegister, TheCityChosenGivesItsStateAndModNfSaysWhatItTakes) {
    // The city is in RJ while the company is set to SP below, so a state of RJ can only have come
    // from the city.
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (90001, 'AAAA DO TESTE', 'RJ')"_s);
    db->execute(u"update empresa set emp_uf = 'SP' where emp_empresa = 1"_s);
    dmvend->tblempresa->refresh();
    pickFirstCity();
    EXPECT_EQ(form->edtuf->text(), u"RJ"_s);
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        // Brings up the second page just for the picture; the checks do not depend on it.
        form->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(1);
        saveScreenshot(*form, u"frmempresas_notas"_s);
    }
    save();
    EXPECT_EQ(column(1, u"emp_uf"_s).toString(), u"RJ"_s);

    bool explained = false;
    // Both texts must stand in the same label, not one in each of two.
    for (const QLabel* label : form->findChildren<QLabel*>())
        explained = explained || (label->text().contains(u"1: nota modelo 1/1A (papel)"_s) && label->text().contains(u"55: NF-e"_s));
    EXPECT_TRUE(explained);
}

TEST_F(CompanyRegister, APasswordLeftInClearIsReadAndProtectedAtTheNextSave) {
    // Puts a password in the column as plain text, as no save of the screen would leave it.
    db->execute(u"update empresa set senhassl = 'antiga' where emp_empresa = 1"_s);
    dmvend->tblempresa->refresh();
    typeCode(u"1"_s);
    EXPECT_EQ(form->edtsenhassl->text(), u"antiga"_s);
    save();
    const QString stored = column(1, u"senhassl"_s).toString();
    EXPECT_TRUE(ProtectedStore::isProtected(stored));
    // Protected by the save, it still reveals the same password with the system folder set in
    // SetUp.
    EXPECT_EQ(ProtectedStore(gPastaSistema).reveal(stored), u"antiga"_s);
}

TEST_F(CompanyRegister, TheStoreDialogListsOnlyCertificatesWithACnpj) {
    QTemporaryDir folder;
    // The root is shared by the whole process, so the former one is kept and put back at the end.
    const QString previousRoot = CertificateStore::root();
    CertificateStore::setRoot(folder.filePath(u"store"_s));
    const TestCertificate ca = makeTestCa();
    // The CNPJ stands both after the colon in the name and in the alternative name; the second
    // certificate has it in neither place.
    const TestCertificate company =
        makeTestCertificate(ca, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s, u"4A1B2C3D5E6F"_s,
                                                  u"otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181"_s));
    const TestCertificate person = makeTestCertificate(ca, certificateFields(u"FULANO DE TAL"_s, u"6D01"_s));
    CertificateStore store(u"CurrentUser"_s, u"My"_s);
    store.install(makeTestPfx(company, &ca, u"a"_s), u"a"_s);
    store.install(makeTestPfx(person, nullptr, u"b"_s), u"b"_s);

    typeCode(u"1"_s);
    {
        // The step runs inside the click below, while the dialog is open: two certificates are
        // installed, one row is listed.
        ScriptedModals modals{modalStep<TfrSelecionarCertificado>([](TfrSelecionarCertificado& dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"Seleção de Certificado"_s);
            ASSERT_EQ(dialog.grade()->rowCount(), 1);
            EXPECT_EQ(dialog.grade()->item(0, 2)->text(), u"11222333000181"_s);
            EXPECT_EQ(dialog.grade()->columnWidth(1), 250);
            EXPECT_TRUE(dialog.EscolherNumeroSerie(u"4A1B2C3D5E6F"_s));
        })};
        form->btnseriecertClick();
    }
    // The choice reaches the open row at once; the table gets it with the save that follows.
    EXPECT_EQ(dmvend->tblempresa->fieldByName(u"SERIECERT"_s).asString(), u"4A1B2C3D5E6F"_s);

    save();
    EXPECT_EQ(column(1, u"seriecert"_s).toString(), u"4A1B2C3D5E6F"_s);
    // The token unplugged: OK on the empty list closes it and the company keeps its serial number.
    store.remove(store.entries().first());
    // entries() is read again because the first removal changed the list; the same expression now
    // names the other certificate.
    store.remove(store.entries().first());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Typing the code and Tab open company 1 again after the save, this time through real keys.
    form->edtempresa->setFocus();
    QTest::keyClicks(form->edtempresa, u"1"_s);
    QTest::keyClick(form->edtempresa, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->edtdescricao);
    {
        bool closed = false;
        ScriptedModals modals{modalStep<TfrSelecionarCertificado>([&closed](TfrSelecionarCertificado& dialog) {
            EXPECT_EQ(dialog.grade()->rowCount(), 0);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            // Noted inside the step, right after OK, because only there can it be told that this
            // click ended the dialog.
            closed = !dialog.isShowingModal();
        })};
        QTest::mouseClick(form->btnseriecert, Qt::LeftButton);
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(form->edtseriecert->text(), u"4A1B2C3D5E6F"_s);
    // Saving after the empty dialog proves the serial number was kept in the row and not just in
    // the box.
    save();
    EXPECT_EQ(column(1, u"seriecert"_s).toString(), u"4A1B2C3D5E6F"_s);
    CertificateStore::setRoot(previousRoot);
}

}  // namespace

namespace {

// The late charges, the grace and the tax rates typed on "Notas e
// Financeiro" × what "Gravar" says: a share below zero or above 100, or a
// negative grace, is refused naming the field, its page brought up and the
// company left as stored; typed right, it saves.
TEST_F(CompanyRegister, LateChargesGraceAndRatesOutsideWhatCanBeMeantAreRefused) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->edtempresa->setFocus();
    QTest::keyClicks(form->edtempresa, u"1"_s);
    QTest::keyClick(form->edtempresa, Qt::Key_Tab);
    auto* pages = form->findChild<QTabWidget*>(u"PageControl1"_s);
    ASSERT_TRUE(pages);
    // The page is brought up first, since a box on a hidden page cannot take the focus to be typed
    // into. It relies on the page being the direct parent of the box.
    const auto type = [&](DBEdit* edit, const QString& text) {
        pages->setCurrentWidget(edit->parentWidget());
        typeInto(edit, text);
    };
    // Each case has one value out of range and the exact sentence it must bring; a negative share
    // gets a sentence of its own, not the one about 0 to 100.
    const struct {
        DBEdit* edit;
        const char16_t* typed;
        const char16_t* refusal;
    } cases[] = {
        {form->edtmulta, u"-2", u"O valor em Multa Mensal não pode ser negativo."},
        {form->edtmulta, u"200", u"O valor em Multa Mensal deve estar entre 0 e 100."},
        {form->edtjuros, u"-0,033", u"O valor em Juros Diários não pode ser negativo."},
        {form->edtcarencia, u"-5", u"O valor em Carência não pode ser negativo."},
        {form->edtpis, u"-1,65", u"O valor em Alíquota do PIS não pode ser negativo."},
        {form->edtalsimples, u"101", u"O valor em Alíq. Simples deve estar entre 0 e 100."},
    };
    for (const auto& c : cases) {
        type(c.edit, QString::fromUtf16(c.typed));
        // Goes to the first page, away from where the value was typed, so that the focus found on
        // the box after the refusal has to come from the register.
        pages->setCurrentIndex(0);
        {
            ScriptedDialogs answers{Answer::Ok};
            form->btngravar->click();
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.refusal)});
        }
        EXPECT_TRUE(c.edit->hasFocus()) << c.edit->objectName().toStdString();
        // These columns hold nothing before the test and no case is saved, so null means the
        // refused value was not stored.
        EXPECT_TRUE(column(1, c.edit->dataField()).isNull()) << c.edit->objectName().toStdString();
        EXPECT_TRUE(form->btngravar->isEnabled());
        // Puts the field right before the next case, as a value left wrong could be refused in its
        // place.
        type(c.edit, u"1"_s);
    }
    // Multa ends at 2, while the grace and the Simples rate keep the 1 from the loop; the one save
    // stores them all.
    type(form->edtmulta, u"2"_s);
    save();
    EXPECT_EQ(column(1, u"emp_multa"_s).value<Currency>(), Currency(2));
    EXPECT_EQ(column(1, u"emp_carencia"_s).toInt(), 1);
    EXPECT_EQ(column(1, u"emp_alsimples"_s).value<Currency>(), Currency(1));
}

}  // namespace

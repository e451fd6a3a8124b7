/*
 * Drives the settings window of the electronic invoice through its own buttons and checks what
 * reaches the confnfe table and, for the certificate, the empresa table. Answers to message boxes
 * and to the certificate picker are scripted before the click that raises them, because the click
 * does not return until they are closed. Results are read in two places: dmvend->tblconfnfe holds
 * what is being edited, while the table itself shows what was saved.
 */
#include "nfe/screens/tfrmconfnfe.h"

#include "app/globals.h"
#include "app/menucatalog.h"
#include "nfe/screens/registration.h"
#include "app/testing/datamodulefixture.h"
#include "nfe/transmission/frmseletorcertificado.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "platform/security/certificatestore.h"
#include "platform/db/dataset.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ConfNFeScreen : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        // The tests reveal saved passwords with a ProtectedStore on this folder, so it has to be
        // set before a window protects one.
        gPastaSistema = database.folder();
        // MG differs from the XX of existingRow, so finding MG after a save shows that the state
        // was taken from the company.
        db->execute("update empresa set emp_uf = 'MG' where emp_empresa = 1");
    }
    void open() {
        form = std::make_unique<Tfrmconfnfe>();
        form->show();
    }
    // Reads the table and not the dataset, so an edit not yet saved does not show here. The column
    // name is spliced into the SQL text, so pass only literal column names.
    QVariant stored(const char* column) {
        return module->zsqlite->value(
            u"select %1 from confnfe where emp_codigo = 1"_s.arg(QString::fromLatin1(column)));
    }
    // Goes straight into the table, so call it before open for the window to load it. The layout P
    // and state XX differ from what a save writes (R and MG), and the password is in clear, which
    // lets a test tell an untouched row from a saved one.
    void existingRow() {
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_danfe, cfg_uf, cfg_ambiente, cfg_certificado, cfg_senha, cfg_ssl) "
            "values (1, 'P', 'XX', 'P', 'AB12', 'velha', 'N')"_s);
    }
    std::unique_ptr<Tfrmconfnfe> form;
};

TEST_F(ConfNFeScreen, NewRowStartsPortraitHomologationSslAndSavesTheCompanyState) {
    open();
    EXPECT_EQ(form->windowTitle(), u"Configuração da Nota Fiscal Eletrônica"_s);
    EXPECT_TRUE(form->btnprocurar->isHidden());
    form->btnincluir->click();
    Dataset& rows = *dmvend->tblconfnfe;
    EXPECT_EQ(rows.fieldByName(u"CFG_DANFE"_s).asString(), u"R"_s);
    EXPECT_EQ(rows.fieldByName(u"CFG_AMBIENTE"_s).asString(), u"H"_s);
    EXPECT_EQ(rows.fieldByName(u"CFG_SSL"_s).asString(), u"S"_s);
    // Here the company is set directly in the dataset; other tests pick it in the list with the
    // mouse.
    rows.fieldByName(u"EMP_CODIGO"_s).setValue(1);
    form->edtsenha->setFocus();
    QTest::keyClicks(form->edtsenha, u"segredo"_s);
    {
        // The script lives only for this block, so its texts hold just what this one click asked.
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja gravar este registro?"_s});
    }
    EXPECT_EQ(stored("cfg_uf").toString(), u"MG"_s);
    EXPECT_EQ(stored("cfg_danfe").toString(), u"R"_s);
    const QString senha = stored("cfg_senha").toString();
    // The stored text must not show the password, yet a store opened on the same folder must give
    // it back.
    EXPECT_FALSE(senha.contains(u"segredo"_s));
    EXPECT_EQ(ProtectedStore(gPastaSistema).reveal(senha), u"segredo"_s);
}

TEST_F(ConfNFeScreen, SavingWithYesStoresStateAndPortraitAndProtectsALegacyPasswordNoLeavesTheRow) {
    existingRow();
    open();
    EXPECT_EQ(form->edtsenha->text(), u"velha"_s);
    EXPECT_EQ(form->edtsenha->echoMode(), QLineEdit::Password);
    form->btnalterar->click();
    {
        // Answering No must leave all three stored values as they were: XX, P and the clear
        // password.
        ScriptedDialogs answers{Answer::No};
        form->btngravar->click();
    }
    EXPECT_EQ(stored("cfg_uf").toString(), u"XX"_s);
    EXPECT_EQ(stored("cfg_danfe").toString(), u"P"_s);
    EXPECT_EQ(stored("cfg_senha").toString(), u"velha"_s);

    form->btnalterar->click();
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    // The same row after Yes: XX becomes MG, P becomes R and the password is stored protected.
    EXPECT_EQ(stored("cfg_uf").toString(), u"MG"_s);
    EXPECT_EQ(stored("cfg_danfe").toString(), u"R"_s);
    EXPECT_TRUE(ProtectedStore::isProtected(stored("cfg_senha").toString()));
    // The table now holds the protected form, but the edit still shows the clear password, so a
    // later save starts from the real one.
    EXPECT_EQ(form->edtsenha->text(), u"velha"_s);
}

// A settings row needs its company, one row per company; a deletion that
// deletes nothing says so and the row stays shown.
TEST_F(ConfNFeScreen, ARowNeedsItsCompanyAndADeletionThatDeletesNothingSaysSo) {
    open();
    form->activateWindow();
    // The focus check and the clicks in the list below need an active window, so the test stops
    // here if it never becomes one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnincluir->click();
    QTest::keyClicks(form->edtenvio, u"/srv/nfe"_s);
    const QString semEmpresa = u"Escolha a empresa desta configuração!"_s;
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{semEmpresa});
    }
    // A refused save writes nothing, keeps the row in Insert and puts the focus on the company
    // list. The folder typed before the refusal also survives: it is stored below without being
    // typed again.
    EXPECT_EQ(module->zsqlite->value(u"select count(*) from confnfe"_s).toInt(), 0);
    EXPECT_EQ(dmvend->tblconfnfe->state(), Dataset::State::Insert);
    EXPECT_EQ(form->focusWidget(), form->dblempresa);
    // The company picked in its list, as the operator does.
    form->dblempresa->showPopup();
    QAbstractItemView* lista = form->dblempresa->view();
    // The position of the first company is known only once the popup is laid out, so showPopup
    // comes first. The click goes to the viewport because visualRect is in its coordinates.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    EXPECT_EQ(stored("cfg_envio").toString(), u"/srv/nfe"_s);

    form->btnincluir->click();
    form->dblempresa->showPopup();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        // The refusal is the only text, so a second row for the same company is turned down before
        // the question whether to save.
        EXPECT_EQ(answers.texts(), QStringList{u"Esta empresa já tem a sua configuração da nota fiscal eletrônica!"_s});
    }
    // Cancelling drops the refused row, which leaves only the first one in the table.
    form->btncancelar->click();
    EXPECT_EQ(module->zsqlite->value(u"select count(*) from confnfe"_s).toInt(), 1);

    // Deleted meanwhile at another terminal.
    module->zsqlite->execute(u"delete from confnfe"_s);
    // Yes confirms the deletion and Ok closes the message that follows it.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btnexcluir->click();
    ASSERT_EQ(answers.texts().size(), 2);
    EXPECT_TRUE(answers.texts()[1].startsWith(u"O registro não foi encontrado"_s)) << answers.texts()[1].toStdString();
    // The table is already empty, but the dataset still holds the row it showed.
    EXPECT_EQ(dmvend->tblconfnfe->recordCount(), 1);
}

TEST_F(ConfNFeScreen, NoCertificateChosenClearsTheSerial) {
    existingRow();
    open();
    form->btnalterar->click();
    {
        // Closing the picker without a choice counts as choosing no certificate: the AB12 of
        // existingRow is emptied in the dataset at once, and in the table after the save.
        ScriptedModals picker{modalStep<TfrmSeletorCertificado>([](TfrmSeletorCertificado& f) { f.close(); })};
        form->btncertificado->click();
    }
    EXPECT_TRUE(dmvend->tblconfnfe->fieldByName(u"CFG_CERTIFICADO"_s).asString().isEmpty());
    ScriptedDialogs answers{Answer::Yes};
    form->btngravar->click();
    EXPECT_TRUE(stored("cfg_certificado").toString().isEmpty());
}

// The picker given up on a new row: the certificate stays unchosen, and the
// company and folder chosen before stay as they were, on screen and stored.
TEST_F(ConfNFeScreen, GivingUpThePickerKeepsWhatWasChosenBefore) {
    open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnincluir->click();
    form->dblempresa->showPopup();
    QAbstractItemView* lista = form->dblempresa->view();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    form->edtenvio->setFocus();
    QTest::keyClicks(form->edtenvio, u"/srv/nfe"_s);
    {
        ScriptedModals picker{modalStep<TfrmSeletorCertificado>([](TfrmSeletorCertificado& f) { f.close(); })};
        // A mouse click instead of click(), so the button gets the press and release that an
        // operator would cause while the folder edit has the focus.
        QTest::mouseClick(form->btncertificado, Qt::LeftButton);
    }
    // Index 0 is the company picked above; the picker must not reset the list or the folder.
    EXPECT_EQ(form->dblempresa->currentIndex(), 0);
    EXPECT_EQ(form->edtenvio->text(), u"/srv/nfe"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja gravar este registro?"_s});
    }
    EXPECT_EQ(stored("cfg_envio").toString(), u"/srv/nfe"_s);
    EXPECT_TRUE(stored("cfg_certificado").toString().isEmpty());
}

// The company's PFX file is listed; what is chosen here is the company's
// certificate, the one the emission signs with.
TEST_F(ConfNFeScreen, TheCompanysPfxIsListedAndTheChoiceIsTheCompanysCertificate) {
    CertificadosTeste certificados;
    const QString arquivo = certificados.GravarPfx(certificados.pasta.path());
    const QString raiz = CertificateStore::root();
    // The certificate root is shared by the whole process, so it is put back on leaving the test,
    // also when an assertion ends it early.
    const auto volta = qScopeGuard([&] { CertificateStore::setRoot(raiz); });
    CertificateStore::setRoot(certificados.Caminho(u"loja-vazia"_s));
    // The password is protected with the same folder the window uses, so the company's PFX file
    // can be opened for the list.
    db->execute("update empresa set caminossl = :arquivo, senhassl = :senha where emp_empresa = 1",
                {{u"arquivo"_s, arquivo}, {u"senha"_s, ProtectedStore(gPastaSistema).protect(certificados.senha)}});
    existingRow();
    open();
    form->btnalterar->click();
    int listados = 0;
    {
        ScriptedModals picker{modalStep<TfrmSeletorCertificado>([&](TfrmSeletorCertificado& f) {
            // The picker exists only while the click runs, so its row count is copied out here and
            // checked afterwards.
            listados = f.grade()->rowCount();
            EXPECT_TRUE(f.EscolherNumeroSerie(u"4A1B2C3D5E6F"_s));
        })};
        form->btncertificado->click();
    }
    EXPECT_EQ(listados, 1);
    EXPECT_EQ(dmvend->tblconfnfe->fieldByName(u"CFG_CERTIFICADO"_s).asString(), u"4A1B2C3D5E6F"_s);
    // The serial is in the company's row before btngravar is pressed, so the choice itself writes
    // it there. The path of the PFX file must stay as it was.
    EXPECT_EQ(db->value("select seriecert from empresa where emp_empresa = 1").toString(), u"4A1B2C3D5E6F"_s);
    EXPECT_EQ(db->value("select caminossl from empresa where emp_empresa = 1").toString(), arquivo);
    ScriptedDialogs answers{Answer::Yes};
    form->btngravar->click();
}

// Searches depth first and returns the first entry whose caption matches exactly, or null if there
// is none. The pointer refers into the list passed in, so it is valid only while that list lives.
const MenuEntry* entryCaptioned(const QList<MenuEntry>& entries, const QString& caption) {
    for (const MenuEntry& entry : entries) {
        if (entry.caption == caption) return &entry;
        if (const MenuEntry* child = entryCaptioned(entry.children, caption)) return child;
    }
    return nullptr;
}

TEST_F(ConfNFeScreen, MenuEntryOpensTheScreen) {
    registerNFeScreens();
    const MenuEntry* entry = nullptr;
    for (const MenuGroup& group : menuPrincipal())
        if (!entry) entry = entryCaptioned(group.entries, u"Configuração da Nota Fiscal Eletrônica"_s);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->screen(), u"Tfrmconfnfe"_s);
    // The name given by the menu entry has to be one that registerNFeScreens registered, or no
    // window is created.
    std::unique_ptr<Form> screen(createScreen(entry->screen()));
    EXPECT_TRUE(dynamic_cast<Tfrmconfnfe*>(screen.get()));
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        existingRow();
        open();
        form->resize(form->sizeHint().expandedTo(form->size()));
        saveScreenshot(*form, u"Tfrmconfnfe"_s);
    }
}

}  // namespace

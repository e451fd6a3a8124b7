/*
 * Builds the database and the logged-in operator the weighing counter needs, and drives its form
 * as an operator would. SetUp must finish before openCounter, which hands the form the user
 * control made there. Products and parecf.ini are added by each test as needed. The helpers work
 * by moving the focus, since the counter reacts when a field is left, and the results are read
 * back with SQL.
 */
#include "sales/counter/tests/weighingfixture.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dbedit.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucuserstore.h"
#include "platform/testing/scriptedmodals.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The display name is the login in capitals; the result is whatever the user store's add returns.
int addUser(UserControl& control, const QString& login, const QString& password, bool privileged) {
    UCUser user;
    user.name = login.toUpper();
    user.login = login;
    user.privileged = privileged;
    return control.store().add(user, password);
}

}  // namespace

// The steps depend on each other: the data module gives the connection, the rows go in through it,
// and the user control is prepared before users are added and one logs in.
void WeighingCounter::SetUp() {
    startDataModule(u"TERMINAL=3\n"_s);
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome, fun_comissao) values (1, 7, 'ANA', 5)"_s);
    // The shift must carry the shop clock's today and the terminal set in TERMINAL=3 above.
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) values (:d, 3, 1, 7, 1)"_s,
        {{u"d"_s, shopToday()}});
    db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S')"_s);
    db->execute(u"insert into grupo (codigo, nome, cfo_codigo, altunitario) values (1, 'MERCEARIA', '', 'N')"_s);
    db->execute(u"insert into grupo (codigo, nome, cfo_codigo, altunitario) values (2, 'DIVERSOS', '5405', 'S')"_s);
    // The rows above went in by SQL, past these datasets; reopening makes them read the new rows.
    for (Dataset* d : {dmvend->tblvendedor, dmvend->tblgrupo, dmvend->tblcfo, dmvend->tblcaixa}) {
        d->close();
        d->open();
    }

    UserControlSettings settings;
    settings.initialAdminPassword = u"admin-inicial"_s;
    // No pause after a failed login, so tests that give a wrong password don't wait.
    settings.failureDelay = std::chrono::milliseconds(0);
    control = std::make_unique<UserControl>(*dmvend->juxdados, settings);
    ASSERT_TRUE(control->prepare());
    addUser(*control, operatorLogin, u"m4ria"_s, false);
    addUser(*control, u"root"_s, u"r00t"_s, false);
    addUser(*control, u"exclu"_s, u"apagar"_s, false);
    // The script must exist before login() is called, because the login dialog is modal and
    // nothing after that call runs until it closes.
    ScriptedModals modals{modalStep<UCLoginDialog>([](UCLoginDialog& dialog) {
        dialog.findChild<QLineEdit*>(u"edtLogin"_s)->setText(operatorLogin);
        dialog.findChild<QLineEdit*>(u"edtSenha"_s)->setText(u"m4ria"_s);
        dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
    })};
    ASSERT_TRUE(control->login());
}

void WeighingCounter::addProduct(int code, const QVariantMap& columns) {
    QVariantMap row{{u"PRO_CODIGO"_s, code},
                    {u"DESCRICAO"_s, u"PRODUTO %1"_s.arg(code)},
                    {u"PRECO"_s, currencyValue(10)},
                    {u"QTDATUAL"_s, currencyValue(100)},
                    {u"GRU_CODIGO"_s, 1},
                    {u"UNIDADE"_s, u"UN"_s}};
    // A given column replaces the default of the same name or adds a new one. Keys are
    // case-sensitive, so write them in capitals: "preco" would stand beside "PRECO" and name the
    // column twice.
    for (auto it = columns.begin(); it != columns.end(); ++it) row.insert(it.key(), it.value());
    QStringList names, params;
    Params values;
    // Each column name is also its parameter name, giving "PRECO" in one list and ":PRECO" in the
    // other, in the same order.
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        params << u":"_s + it.key();
        values.insert(it.key(), it.value());
    }
    db->execute(u"insert into produtos (%1) values (%2)"_s.arg(names.join(u", "_s), params.join(u", "_s)), values);
}

// Replaces the whole file, so a second call drops the lines of the first.
void WeighingCounter::writeParecf(const QString& paramLines) {
    QFile file(QDir(database.folder()).filePath(u"parecf.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"[PARAM]\n"_s + paramLines).toUtf8());
}

FormHandle<Tfrmbalcao8> WeighingCounter::openCounter() {
    FormHandle<Tfrmbalcao8> form(new Tfrmbalcao8);
    // Set before the form is shown, so its handlers find the user control from the start.
    form->userControl = control.get();
    showScreen(*form);
    // Focus moves (and the enter and exit handlers run) only in the active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

// The text is set without key events; it is the move to the quantity field that makes the counter
// look the item up.
void WeighingCounter::enterItem(Tfrmbalcao8& form, const QString& text) {
    form.editbar->setFocus();
    form.editbar->setText(text);
    form.dbeqtd->setFocus();
}

void WeighingCounter::type(QWidget* field, const QString& text, QWidget* next) {
    field->setFocus();
    // Selects what the field holds, so the keys replace it instead of being added to it.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    QTest::keyClicks(field, text);
    next->setFocus();
}

// The condition is tested before the deadline, so one already met succeeds at once and one met in
// the last round still counts. Events run for up to 20 ms between tests.
bool WeighingCounter::waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QVariant WeighingCounter::value(const QString& sql, const Params& params) { return db->value(sql, params); }

// Counts the lines of all documents; the database is fresh for each test.
int WeighingCounter::itemCount() { return value(u"select count(*) from itensorca"_s).toInt(); }

/*
 * Starts the program in a temporary folder, logs in as Admin, and gives the tests helpers that
 * fill in its screens through keys and clicks. Each helper goes through fromMenu, which queues the
 * work for a screen before triggering the menu entry that opens it. Checks read the database over
 * a second connection, and step() compares the books after each piece of work. Nothing here is
 * usable until SetUp has passed, since the window, the connection and the books are created there
 * in that order.
 */
#include "acceptance/tests/shopday.h"

#include "acceptance/tests/operator.h"
#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/programblock.h"
#include "app/subsystems.h"
#include "finance/frmcaixa.h"
#include "masterdata/frmclientes.h"
#include "masterdata/frmempresas.h"
#include "masterdata/frmgrupo.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmvendedor.h"
#include "platform/security/uclogindialog.h"
#include "platform/db/valueconversion.h"
#include "platform/text/currency.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "sales/counter/frmbalcao0.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Shared by the first-start questions, the login that follows and supervisorPassword(), so the
// three cannot drift apart.
const QString adminPassword = u"Adm1n-da-loja"_s;

}  // namespace

void ShopDay::SetUp() {
    registerSubsystems();
    // The working folder belongs to the whole process, so the old one is kept for TearDown to put
    // back.
    previousFolder_ = QDir::currentPath();
    // The program's folder is its working folder too: the error log goes there.
    QDir::setCurrent(folder());
    {
        // Holds no answers, as this start is expected to ask nothing. Its scope ends before the
        // script with the passwords is made.
        ScriptedDialogs none;
        menu_ = startProgram(folder());
    }
    ASSERT_TRUE(menu_) << "the first start opened no main window";
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(u"juxdados.ini"_s)));
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(u"juxdados.fdb"_s)));

    // A new database has no users: Admin's password is asked twice, then the login.
    ScriptedDialogs answers{adminPassword, adminPassword};
    // Prepared ahead of the call below, which does not return until the login dialog has been
    // worked.
    ScriptedModals modals{modalStep<UCLoginDialog>([](UCLoginDialog& dialog) {
        op::fill(dialog.findChild<QLineEdit*>(u"edtLogin"_s), u"Admin"_s);
        op::type(dialog.findChild<QLineEdit*>(u"edtSenha"_s), adminPassword);
        op::click(dialog.findChild<QPushButton*>(u"btnOK"_s));
    })};
    ASSERT_TRUE(logInAndShowMainWindow(*menu_));

    // Opened only now because the first start creates the file. Being a separate connection, it
    // sees only what the program has committed.
    db_ = std::make_unique<FirebirdConnection>(QDir(folder()).filePath(u"juxdados.fdb"_s));
    db_->open();
    books_ = std::make_unique<Books>(*db_);
}

// Also runs after a failed assertion in SetUp, when some pointers are still null; resetting or
// deleting those does nothing. The books go before the connection they were built on, and the
// working folder is left before folder_ removes it with the fixture.
void ShopDay::TearDown() {
    books_.reset();
    db_.reset();
    menu_.reset();
    delete dmvend;
    // The pointer is global and outlives the fixture, so it must not keep the deleted address for
    // the next test.
    dmvend = nullptr;
    QDir::setCurrent(previousFolder_);
}

QString ShopDay::supervisorPassword() { return adminPassword; }

// The cast is unchecked and needs the window that SetUp asserted.
Tfrmmenu& ShopDay::menu() const { return *static_cast<Tfrmmenu*>(menu_.get()); }

// An ASSERT that fails inside work leaves only its own lambda, so the books are still compared and
// the following steps still run.
void ShopDay::step(const char* name, const std::function<void()>& work) {
    SCOPED_TRACE(name);
    work();
    expectBooksAgree(*books_);
}

void ShopDay::trigger(const char* action) {
    QAction* entry = menu().menuAction(QString::fromLatin1(action));
    ASSERT_TRUE(entry) << action;
    // trigger() would also run a hidden entry, which an operator could not click.
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << action;
    entry->trigger();
}

QVariant ShopDay::value(const QString& sql, const Params& params) { return db_->value(sql, params); }

ResultSet ShopDay::query(const QString& sql, const Params& params) { return db_->query(sql, params); }

// A null result counts as 0.
int ShopDay::count(const QString& sql, const Params& params) { return value(sql, params).toInt(); }

QString ShopDay::money(const QString& sql, const Params& params) {
    const QVariant v = value(sql, params);
    // A sum over no rows is null in SQL; showing it as "null" keeps it from passing for "0,00".
    return v.isNull() ? u"null"_s : valueconversion::toCurrency(v).format(2);
}

void ShopDay::registerCompany(const QString& name, const std::function<void(Tfrmempresas&)>& more) {
    fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
        op::fill(f.edtempresa, u"1"_s);
        op::fill(f.edtdescricao, name);
        op::fill(f.edtendereco, u"RUA UM"_s);
        op::fill(f.edtnumero, u"10"_s);
        op::fill(f.edtbairro, u"CENTRO"_s);
        EXPECT_TRUE(op::pick(f.cmbcidade, u"FRANCA"_s));
        op::fill(f.edtcep, u"14400000"_s);
        op::fill(f.edtcgc, u"11222333000181"_s);
        // The page "Notas e Financeiro".
        op::fill(f.edtmulta, u"2"_s);
        op::fill(f.edtjuros, u"0,1"_s);
        op::fill(f.edtcarencia, u"3"_s);
        // An empty function tests false, so callers with nothing to add can leave it out.
        if (more) more(f);
        ScriptedDialogs answers{Answer::Yes};
        op::click(f.btngravar);
        op::click(f.btnsair);
    });
}

void ShopDay::registerGroup(const QString& name) {
    fromMenu<Tfrmgrupo>("Grupos1", [&](Tfrmgrupo& f) {
        op::click(f.btnincluir);
        op::fill(f.edtnome, name);
        ScriptedDialogs answers{Answer::Yes};
        op::click(f.btnincluir);  // "Gravar"
        op::click(f.btnsair);
    });
}

void ShopDay::registerSalesperson(const QString& name) {
    fromMenu<Tfrmvendedor>("Vendedores1", [&](Tfrmvendedor& f) {
        // The same button starts the record here and saves it below, so the fields must be typed
        // between the two clicks.
        op::click(f.btnincluir);
        op::fill(f.edtnome, name);
        ScriptedDialogs answers{Answer::Yes};
        op::click(f.btnincluir);
        op::click(f.btnsair);
    });
}

void ShopDay::registerProduct(const QString& name, const QString& group, const QString& price, const QString& stock) {
    fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
        op::click(f.btnincluir);
        op::fill(f.fieldFor(u"DESCRICAO"_s), name);
        EXPECT_TRUE(op::pick(f.cmbgrupo, group));
        op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
        op::fill(f.fieldFor(u"PRECO"_s), price);
        op::fill(f.fieldFor(u"QTDATUAL"_s), stock);
        ScriptedDialogs answers{Answer::Yes};
        op::click(f.btnincluir);
        op::click(f.btnsair);
    });
}

void ShopDay::registerCustomer(const QString& name, const QString& street, const QString& number, const QString& cep) {
    fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
        op::click(f.btnincluir);
        op::fill(f.edtnome, name);
        op::fill(f.edtendereco, street);
        op::fill(f.edtnumero, number);
        op::fill(f.edtbairro, u"CENTRO"_s);
        EXPECT_TRUE(op::pick(f.cmbcidade, u"FRANCA"_s));
        if (!cep.isEmpty()) op::fill(f.edtcep, cep);
        // The same number for each customer, whatever the name; a day that registers two would
        // type it twice.
        op::fill(f.edtcpf, u"52998224725"_s);
        ScriptedDialogs answers{Answer::Yes};
        op::click(f.btnincluir);
        op::click(f.btnsair);
    });
}

void ShopDay::openCash(const QString& cashier, const QString& drawer) {
    fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
        op::click(f.btnincluir);
        op::fill(f.edtturno, u"1"_s);
        // Matches the start of an item's text, so the cashier has to be registered before the cash
        // is opened.
        EXPECT_TRUE(op::pick(f.cmbcaixa, cashier));
        op::fill(f.edtinicial, drawer);
        ScriptedDialogs answers{Answer::Yes};
        op::click(f.btngravar);
        f.close();
    });
}

// Expects the payment panel to be open already, as the callers' F9 leaves it. The bare Enters go
// to the focused widget, so the order of the fields matters.
QStringList ShopDay::payOnCrediario(Tfrmbalcao0& f, const QString& customer, const QString& instalments,
                                    QDate firstDue, const QString& received) {
    op::fill(f.Edit9, customer);
    op::fill(f.edit3, u"2"_s);  // CREDIARIO
    op::enter();
    op::enter();
    EXPECT_TRUE(f.Panel2->isVisible()) << "no instalment panel";
    op::fill(f.Edit6, instalments);
    op::fill(f.Edit7, u"0"_s);
    op::fill(f.JvDateEdit2, firstDue.toString(u"dd/MM/yyyy"_s));
    op::enter();
    // Set up before the amount is typed, because leaving that field closes the sale and raises the
    // question.
    ScriptedDialogs answers{Answer::No};  // no printed order
    op::fill(f.recebido, received);
    op::key(Qt::Key_Escape, f.editbar);
    return answers.texts();
}

#include "acceptance/tests/shopday.h"

#include "acceptance/tests/operator.h"
#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/programblock.h"
#include "app/subsystems.h"
#include "platform/security/uclogindialog.h"
#include "platform/db/valueconversion.h"
#include "platform/text/currency.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString adminPassword = u"Adm1n-da-loja"_s;

}  // namespace

void ShopDay::SetUp() {
    registerSubsystems();
    previousFolder_ = QDir::currentPath();
    // The program's folder is its working folder too: the error log goes there.
    QDir::setCurrent(folder());
    {
        ScriptedDialogs none;
        menu_ = startProgram(folder());
    }
    ASSERT_TRUE(menu_) << "the first start opened no main window";
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(u"juxdados.ini"_s)));
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(u"juxdados.fdb"_s)));

    // A new database has no users: Admin's password is asked twice, then the login.
    ScriptedDialogs answers{adminPassword, adminPassword};
    ScriptedModals modals{modalStep<UCLoginDialog>([](UCLoginDialog& dialog) {
        op::fill(dialog.findChild<QLineEdit*>(u"edtLogin"_s), u"Admin"_s);
        op::type(dialog.findChild<QLineEdit*>(u"edtSenha"_s), adminPassword);
        op::click(dialog.findChild<QPushButton*>(u"btnOK"_s));
    })};
    ASSERT_TRUE(logInAndShowMainWindow(*menu_));

    db_ = std::make_unique<FirebirdConnection>(QDir(folder()).filePath(u"juxdados.fdb"_s));
    db_->open();
}

void ShopDay::TearDown() {
    db_.reset();
    menu_.reset();
    delete dmvend;
    dmvend = nullptr;
    QDir::setCurrent(previousFolder_);
}

QString ShopDay::supervisorPassword() { return adminPassword; }

Tfrmmenu& ShopDay::menu() const { return *static_cast<Tfrmmenu*>(menu_.get()); }

void ShopDay::step(const char* name, const std::function<void()>& work) {
    SCOPED_TRACE(name);
    work();
}

void ShopDay::trigger(const char* action) {
    QAction* entry = menu().menuAction(QString::fromLatin1(action));
    ASSERT_TRUE(entry) << action;
    ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << action;
    entry->trigger();
}

QVariant ShopDay::value(const QString& sql, const Params& params) { return db_->value(sql, params); }

ResultSet ShopDay::query(const QString& sql, const Params& params) { return db_->query(sql, params); }

int ShopDay::count(const QString& sql, const Params& params) { return value(sql, params).toInt(); }

QString ShopDay::money(const QString& sql, const Params& params) {
    const QVariant v = value(sql, params);
    return v.isNull() ? u"null"_s : valueconversion::toCurrency(v).format(2);
}

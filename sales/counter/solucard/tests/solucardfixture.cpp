/*
 * Builds a sale paid by card and drives the card window over it as a user would. SetUp starts the
 * provider, then the data module on its settings, then inserts the payment form, the two items and
 * the payment row and reopens the datasets on them. openCard and authorise work the window, and
 * the remaining methods read the outcome back from the database. The process's current folder is
 * shared state, changed in SetUp and restored by the destructor.
 */
#include "sales/counter/solucard/tests/solucardfixture.h"

#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/settings/protectedstore.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The folder is saved before SetUp can change it, so the destructor has a valid one to restore
// even when SetUp fails halfway.
SolucardFixture::SolucardFixture() : previousFolder_(QDir::currentPath()) {}

SolucardFixture::~SolucardFixture() { QDir::setCurrent(previousFolder_); }

void SolucardFixture::SetUp() {
    provider = std::make_unique<CardProvider>(database.folder());
    // A borrowed pointer, valid only while provider lives.
    server = &provider->server();
    startDataModule(provider->settings());
    registerScreen<Tfrmsolucard>();
    // chavedia.xml lives in the current folder.
    QDir::setCurrent(database.folder());
    // An older installation's form: its integrator key still plain.
    db->execute(
        u"insert into FORMAPG (FPG_CODIGO, FPG_DESCRICAO, FPG_CREDITO, COD_OPERADORA, COD_ESTABELECIMENTO, "
        "COD_INTEGRADOR) values (:fpg, 'SOLUCARD', 'S', 10, 4321, :integrador)"_s,
        {{u"fpg"_s, FormCode}, {u"integrador"_s, IntegratorKey}});
    // Half a unit at 12.345 makes 6.1725, stored as 6.17.
    db->execute(
        u"insert into ITENSORCA (EMP_CODIGO, ORC_NUMERO, PRO_CODIGO, ITE_ITEM, PRO_CODBARRAS, PRO_DESCRICAO, "
        "ITE_QUANTIDADE, ITE_UNITARIO, ITE_TOTAL) values (1, :orc, 10, 1, '7891000100103', 'DIPIRONA 500MG', "
        "0.5, 12.345, 6.17)"_s,
        {{u"orc"_s, Document}});
    // The bar code is three spaces, neither null nor empty. With 2.5 at 3 the line is worth 7.50,
    // which brings the sale to 13.67.
    db->execute(
        u"insert into ITENSORCA (EMP_CODIGO, ORC_NUMERO, PRO_CODIGO, ITE_ITEM, PRO_CODBARRAS, PRO_DESCRICAO, "
        "ITE_QUANTIDADE, ITE_UNITARIO, ITE_TOTAL) values (1, :orc, 20, 2, '   ', 'SORO FISIOLOGICO', 2.5, 3, "
        "7.5)"_s,
        {{u"orc"_s, Document}});
    // OPG_VALOR holds the rounded 13.67 and OPG_REAL 13.666, so a test can tell which of the two
    // was used.
    db->execute(
        u"insert into ORCAPG (EMP_CODIGO, ORC_NUMERO, FPG_CODIGO, OPG_ORDEM, OPG_VALOR, OPG_DESCRICAO, "
        "OPG_REAL) values (1, :orc, :fpg, 1, 13.67, 'SOLUCARD', 13.666)"_s,
        {{u"orc"_s, Document}, {u"fpg"_s, FormCode}});
    // The rows were inserted by SQL, so both datasets are reopened on the document. Their queries
    // name its parameter differently: orc for the payments, orca for the items.
    for (Dataset* rows : {dmvend->tblitensorca, dmvend->tblorcapg}) {
        rows->reopen({{u"emp"_s, 1}, {rows == dmvend->tblorcapg ? u"orc"_s : u"orca"_s, Document}});
    }
}

// The origin is set before the window is created and the properties before it is shown, so code
// running at either point finds them in place.
FormHandle<Tfrmsolucard> SolucardFixture::openCard(int modo, const QString& origem) {
    OrigemChamada = origem;
    FormHandle<Tfrmsolucard> form(dynamic_cast<Tfrmsolucard*>(createScreen(u"Tfrmsolucard"_s)));
    form->setProperty("modo", modo);
    form->setProperty("valorRecebido", QVariant::fromValue(Currency::fromUnits(136650)));
    showScreen(*form);
    return form;
}

int SolucardFixture::authorise(const QString& card) {
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->activateWindow();
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, card);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QTest::keyClicks(form->Edit2, u"1234"_s);
    // Enter goes through the password, date and last field in that order, and the last one is
    // expected to close the window. The handle still holds the hidden form, so its result can be
    // read afterwards.
    for (QWidget* field : {static_cast<QWidget*>(form->Edit2), static_cast<QWidget*>(form->JvDateEdit1),
                           static_cast<QWidget*>(form->Edit3)})
        QTest::keyClick(field, Qt::Key_Return);
    // Not an ASSERT, because GoogleTest's fatal assertions can't be used in a function that
    // returns a value.
    EXPECT_FALSE(form->isVisible());
    return form->property("resultado").toInt();
}

QString SolucardFixture::cachePath() const { return QDir(database.folder()).filePath(u"chavedia.xml"_s); }

// The column name is pasted into the SQL, since a bound parameter can stand for a value but not
// for a name. Pass only literal column names.
QVariant SolucardFixture::paymentColumn(const QString& column) const {
    return db->value(u"select %1 from ORCAPG where ORC_NUMERO = :orc"_s.arg(column), {{u"orc"_s, Document}});
}

QVariant SolucardFixture::formColumn(const QString& column) const {
    return db->value(u"select %1 from FORMAPG where FPG_CODIGO = :fpg"_s.arg(column), {{u"fpg"_s, FormCode}});
}

int SolucardFixture::pendingTransactions() const { return db->value(u"select count(*) from CARTAOPENDENTE"_s).toInt(); }

/*
 * Checks the refresh of the local tax tables and of the products' tax from tables kept on an
 * online server, here a MariaDB started for the test. TaxTableRefresh reads the online connection
 * and works with two local ones, reporting through OnPanel and OnProgress as it goes through CEST
 * codes, tax rates and products. The tests compare the rows before and after a full run and after
 * one broken off among the products. The last test drives the same refresh from its screen, which
 * first decides by version whether there is anything to do.
 */
#include "nfe/screens/taxtablerefresh.h"

#include "app/globals.h"
#include "app/testing/datamodulefixture.h"
#include "nfe/screens/tfrmatualiza.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/tests/mariadbserver.h"
#include "platform/testing/screenshot.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The rates are cast to text so that they compare with the decimals of their column, as in 0.1345.
// A null rate shows as nothing between two bars.
const QString Ibpt =
    u"select ncm, cast(aliqnac as varchar(20)), cast(aliqimp as varchar(20)), "
    "cast(aliqest as varchar(20)), cast(aliqmuni as varchar(20)), descricao, versao from ibpt"_s;
const QString Products = u"select pro_codigo, cast(imposto as varchar(20)), pro_codcest from produtos order by 1"_s;

// The online tables on a MariaDB server of the test; local tables and
// products of an earlier refresh.
class TaxRefresh : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        // Skipping in SetUp also skips the test body, so mariadb and online may stay null on a
        // machine without the server.
        if (!MariaDbServer::available()) GTEST_SKIP() << "MariaDB is not installed";
        mariadb = std::make_unique<MariaDbServer>();
        {
            // The first connection names no database, since vask does not exist until this block
            // creates it; online can connect to it only afterwards.
            auto admin = SqlConnection::mysql(mariadb->server());
            admin->open();
            admin->executeDirect(u"create database vask"_s);
        }
        online = SqlConnection::mysql(mariadb->server(u"vask"_s));
        online->open();
        online->executeDirect(
            u"create table IBPT (CODIGO varchar(10), NACIONALFED decimal(10,2), IMPORTADOSFED decimal(10,2), "
            "ESTADUAL decimal(10,2), MUNICIPAL decimal(10,2), VERSAO varchar(10), DESCRICAO varchar(100))"_s);
        // Online rates are percentages and are stored as fractions, 13.45 becoming 0.1345. The
        // blanks around the version and the accents and small letters of the descriptions are
        // there to be cleaned on the way in.
        online->executeDirect(
            u"insert into IBPT values ('96081000', 13.45, 20.10, 18, 2.5, ' 24.2 ', 'Canetas "
            "esferográficas'), ('39269090', 16.05, 0, 18, 0, '24.2', 'Outras obras de plástico')"_s);
        online->executeDirect(u"create table CEST (cest_cest varchar(20), cest_ncm varchar(10))"_s);
        // Two codes share NCM 96081000, and the refresh keeps 1900200. The NCM 3926 is only the
        // beginning of 39269090, yet product 2 gets its code from it.
        online->executeDirect(
            u"insert into CEST values ('1900100', '96081000'), ('1900200', '96081000'), ('2800100', '3926')"_s);

        // Rows of the earlier version: they must be gone after a refresh and intact after a failed
        // one, and their 23.1 is the version that due() compares with.
        db->execute(u"insert into ibpt (ncm, aliqnac, descricao, versao) values ('11111111', 0.5, 'VELHA', '23.1')"_s);
        db->execute(u"insert into tab_cest (cest, ncm) values ('0000001', '11111111')"_s);
        // Codes 1, 2 and 7 find their NCM online, the last in spite of its blanks. The others do
        // not: seven digits, ten digits, none, and eight digits that the online table lacks. All
        // start with a tax of 1 and the code ANTIGO, so an untouched product can be told from a
        // rewritten one.
        const struct {
            int code;
            QVariant ncm;
        } products[] = {{1, u"96081000"_s}, {2, u"39269090"_s}, {3, u"9608100"_s},   {4, u"9608100000"_s},
                        {5, QVariant()},    {6, u"22021000"_s}, {7, u" 96081000 "_s}};
        for (const auto& p : products)
            db->execute(
                u"insert into produtos (pro_codigo, descricao, ncm, imposto, pro_codcest) "
                "values (:c, 'PRODUTO', :ncm, 1, 'ANTIGO')"_s,
                {{u"c"_s, p.code}, {u"ncm"_s, p.ncm}});
    }
    // A column name cannot be a bound parameter, so it is placed in the SQL text, while the
    // product code is bound.
    QString product(int code, const char* column) {
        return db
            ->value(u"select cast(%1 as varchar(20)) from produtos where pro_codigo = :c"_s.arg(
                        QString::fromLatin1(column)),
                    {{u"c"_s, code}})
            .toString();
    }
    QStringList rows(const QString& sql) {
        QStringList result;
        for (const QVariantList& row : db->query(sql).rows) {
            QStringList values;
            for (const QVariant& v : row) values << v.toString();
            result << values.join(u'|');
        }
        return result;
    }
    std::unique_ptr<MariaDbServer> mariadb;
    std::unique_ptr<SqlConnection> online;
};

TEST_F(TaxRefresh, TablesAndProductsAreRebuiltFromTheOnlineTables) {
    // Nothing is due for the version "N" or for the one already stored; the differing 24.2 calls
    // for a refresh.
    EXPECT_FALSE(TaxTableRefresh::due(*module->zcon, u"N"_s));
    EXPECT_FALSE(TaxTableRefresh::due(*module->zcon, u"23.1"_s));
    EXPECT_TRUE(TaxTableRefresh::due(*module->zcon, u"24.2"_s));
    TaxTableRefresh refresh(*online, *module->zcon, *module->juxdados);
    QStringList panels;
    int lastPosition = -1, lastMaximum = -1;
    refresh.OnPanel = [&](const QString& text) { panels << text; };
    refresh.OnProgress = [&](int position, int maximum) { lastPosition = position, lastMaximum = maximum; };
    refresh.run();

    EXPECT_EQ(panels, (QStringList{u"Aguarde, fazendo download da tabela CEST..."_s,
                                   u"Aguarde, fazendo download da tabela de impostos..."_s,
                                   u"Aguarde, atualizando os impostos dos produtos..."_s}));
    // The last stage counts products, and the fixture has seven.
    EXPECT_EQ(lastPosition, 7);
    EXPECT_EQ(lastMaximum, 7);
    EXPECT_EQ(rows(Ibpt + u" order by ncm"_s),
              (QStringList{u"39269090|0.1605|0.0000|0.1800|0.0000|OUTRAS OBRAS DE PLASTICO|24.2"_s,
                           u"96081000|0.1345|0.2010|0.1800|0.0250|CANETAS ESFEROGRAFICAS|24.2"_s}));
    EXPECT_EQ(rows(u"select ncm, cest from tab_cest order by ncm"_s),
              (QStringList{u"3926|2800100"_s, u"96081000|1900200"_s}));
    // The product keeps two decimals of the fraction, so 0.1345 shows as 0.13 and 0.1605 as 0.16.
    // Products with no match get 34.65 and keep the CEST code they had.
    const struct {
        int code;
        const char* imposto;
        const char* cest;
    } expected[] = {{1, "0.13", "1900200"}, {2, "0.16", "2800100"}, {3, "34.65", "ANTIGO"}, {4, "34.65", "ANTIGO"},
                    {5, "34.65", "ANTIGO"}, {6, "34.65", "ANTIGO"}, {7, "0.13", "1900200"}};
    for (const auto& e : expected) {
        EXPECT_EQ(product(e.code, "imposto"), QString::fromLatin1(e.imposto)) << e.code;
        EXPECT_EQ(product(e.code, "pro_codcest"), QString::fromLatin1(e.cest)) << e.code;
    }
    EXPECT_FALSE(module->zcon->inTransaction());
    EXPECT_FALSE(module->juxdados->inTransaction());
}

TEST_F(TaxRefresh, AFailureMidwayLeavesEverythingAsItWas) {
    const QStringList ibpt = rows(Ibpt), cest = rows(u"select * from tab_cest"_s), products = rows(Products);
    // Makes sure the old row was really read, as two empty lists would also compare equal at the
    // end.
    ASSERT_EQ(ibpt, QStringList{u"11111111|0.5000||||VELHA|23.1"_s});
    TaxTableRefresh refresh(*online, *module->zcon, *module->juxdados);
    QString panel;
    refresh.OnPanel = [&](const QString& text) { panel = text; };
    refresh.OnProgress = [&](int position, int) {
        // Fails at the third product, when the stages for both tables have already reported, so
        // their new rows have to be undone along with the products.
        if (panel.contains(u"produtos"_s) && position == 3) throw std::runtime_error("conexão perdida");
    };
    EXPECT_THROW(refresh.run(), std::runtime_error);
    EXPECT_FALSE(module->zcon->inTransaction());
    EXPECT_FALSE(module->juxdados->inTransaction());
    EXPECT_EQ(rows(Ibpt), ibpt);
    EXPECT_EQ(rows(u"select * from tab_cest"_s), cest);
    EXPECT_EQ(rows(Products), products);
}

TEST_F(TaxRefresh, TheScreenRefreshesOnlyForANewVersionAndStaysOpenOnAFailure) {
    const QString current = QDir::currentPath();
    QDir::setCurrent(database.folder());
    // Puts the working folder back however the test ends, since it belongs to the whole test
    // program and later tests would otherwise run in this one's folder.
    const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
    // The screen gets its own connection through the data module, while online stays free for
    // changing the server's rows between attempts.
    module->zvask = SqlConnection::mysql(mariadb->server(u"vask"_s));
    module->zvask->open();

    gVersaoIBPT = u"N"_s;
    auto form = std::make_unique<Tfrmatualiza>();
    form->show();
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 3000);
    // Calls the timer's handler directly rather than waiting three seconds. The handler stops the
    // timer, and with version "N" it closes the screen without touching the products.
    form->Timer1Timer();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(product(1, "imposto"), u"1.00"_s);

    online->executeDirect(u"insert into CEST values ('12345678901', '96081000')"_s);  // too long for tab_cest
    gVersaoIBPT = u"24.2"_s;
    form = std::make_unique<Tfrmatualiza>();
    form->show();
    form->Timer1Timer();
    // After a failure the screen stays open with its progress panel hidden and the products keep
    // their old tax.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_EQ(product(1, "imposto"), u"1.00"_s);
    QFile log(database.folder() + u"/LogMenu.log"_s);
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));

    online->executeDirect(u"delete from CEST where cest_cest = '12345678901'"_s);
    // Only for taking a picture: the panel and bar are set by hand to look like a refresh under
    // way, and the panel is hidden again before the test goes on.
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        form->Panel1->show();
        form->Panel1->setText(u"Aguarde, atualizando os impostos dos produtos..."_s);
        form->ProgressBar1->setMaximum(7);
        form->ProgressBar1->setValue(3);
        saveScreenshot(*form, u"tfrmatualiza"_s);
        form->Panel1->hide();
    }
    // The same form tries again once the row that did not fit is gone: this time the refresh
    // completes, the screen closes and product 1 has its new tax.
    form->Timer1Timer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(product(1, "imposto"), u"0.13"_s);
}

}  // namespace

/*
 * Puts the counter on a card payment form served by a local provider. The base set-up runs first
 * because the inserts use its database, and the current folder stays changed until TearDown.
 */
#include "sales/counter/solucard/tests/pharmacycardfixture.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"

#include <QDir>

using namespace Qt::StringLiterals;

void PharmacyCardFixture::SetUp() {
    CounterFixture::SetUp();
    provider = std::make_unique<CardProvider>(database.folder());
    writeSettings(provider->settings());
    // chavedia.xml lives in the current folder.
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(database.folder());
    db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
    // The row went in by SQL, past this dataset, which shows it only after a refresh.
    dmvend->tblcfo->refresh();
    db->execute(
        u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, cod_operadora, cod_estabelecimento, "
        "cod_integrador) values (:fpg, 'SOLUCARD', 'S', 10, 4321, :integrador)"_s,
        {{u"fpg"_s, CardForm}, {u"integrador"_s, CardProvider::IntegratorKey}});
}

void PharmacyCardFixture::TearDown() {
    QDir::setCurrent(previousFolder_);
    CounterFixture::TearDown();
}

/*
 * Sets up and takes down a terminal working on the test server, and lets a test cut into a
 * connection's work. Each fixture constructor builds on the one below it: the data module starts
 * first, then the counter's rows are written through the other connection and the affected
 * datasets read again. The globals set here are what the counter's screens run on, so they precede
 * openCounter().
 */
#include "acceptance/terminals/terminalsfixture.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbedit.h"
#include "sales/counter/tests/counterscreensteps.h"
#include "platform/db/rowchanges.h"
#include "platform/ui/changedrowquestion.h"

#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

TerminalOnAServer::TerminalOnAServer() {
    dm.start();
    dmvend = &dm;
    // As the program asks its operator.
    installChangedRowQuestion();
}

TerminalOnAServer::~TerminalOnAServer() {
    // The resolver and dmvend outlive the fixture, while dm is destroyed right after this body;
    // both are reset first.
    setChangedRowResolver({});
    dmvend = nullptr;
}

void InterleavedConnection::commit() {
    // Emptied before it runs, so the step happens once even if it leads to another commit here.
    // The transaction is still open meanwhile.
    if (auto step = std::exchange(beforeCommit_, nullptr)) step();
    ForwardingConnection::commit();
}

ResultSet InterleavedConnection::query(const QString& sql, const Params& params) {
    ResultSet rows = ForwardingConnection::query(sql, params);
    // The rows are already read when the step runs, so the caller goes on with what stood before
    // the other terminal acted.
    if (afterQuery_ && sql.contains(queryText_, Qt::CaseInsensitive)) std::exchange(afterQuery_, nullptr)();
    return rows;
}

CounterOnAServer::CounterOnAServer() {
    gTerminal = 1;
    other->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'ANA')"_s);
    other->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo) "
                   "values (cast(shop_now() as date), :term, 1, 7)"_s,
                   {{u"term"_s, gTerminal}});
    other->execute(u"insert into cfo (cfo_codigo, cfo_receber) values ('5102', 'S')"_s);
    other->execute(u"insert into produtos (pro_codigo, descricao, preco, qtdatual, unidade) "
                   "values (10, 'ARROZ', 30, 100, 'UN')"_s);
    for (Dataset* d : {dmvend->tblcaixa, dmvend->tblcfo, dmvend->tblvendedor}) d->refresh();
    ClienteBalcao = 1;
    NumeroOrcamento = 0;
    gQtdVenda = u"AUTO"_s;  // a scanned item is posted at once
    gTipoLoja = u"LOJA"_s;
    gTela = u"TELA"_s;
}

FormHandle<Tfrmbalcao0> CounterOnAServer::openCounter() { return showCounter(new Tfrmbalcao0); }

void CounterOnAServer::typeAndPress(Tfrmbalcao0& form, const QString& text, int key) {
    form.editbar->setFocus();
    form.editbar->setText(text);
    QTest::keyClick(form.editbar, Qt::Key(key));
}

// No key is pressed: the code is taken when the focus leaves editbar for dbeqtd.
void CounterOnAServer::scan(Tfrmbalcao0& form, const QString& code) {
    form.editbar->setFocus();
    form.editbar->setText(code);
    form.dbeqtd->setFocus();
}

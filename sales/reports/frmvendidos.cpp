/*
 * Shows the documents behind the current row of dmvend's tblreceber, with the items of the
 * selected one, and prints that one. FormShow fills query1; a change in it reaches
 * DataSource1DataChange, which loads the matching items into query2. Printing does not use these
 * two lists for its content but goes through the data module, where openDocumentForPrint finds the
 * document and readOrderPrint reads it. NumeroOrcamento and EmpresaOrcamento hold the document's
 * key during a print and are zero afterwards.
 */
#include "sales/reports/frmvendidos.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"
#include "sales/reports/orderprint.h"
#include "reportkit/printout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmvendidos::Tfrmvendidos(QWidget* parent) : Form(parent) {
    setObjectName(u"frmvendidos"_s);
    setWindowTitle(u"Produtos Vendidos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    query1 = std::make_unique<Dataset>(dmvend->juxdados.get());
    query1->setObjectName(u"query1"_s);
    query1->defineField(u"ONF_TOTAL"_s).setDisplayFormat(u"###,##0.00"_s);
    query2 = std::make_unique<Dataset>(dmvend->juxdados.get());
    query2->setObjectName(u"query2"_s);
    // The left join keeps items whose product no longer exists. The text is set once;
    // DataSource1DataChange only supplies emp and orca, so the names have to agree there.
    query2->setSql(
        u"select i.*, p.descricao from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo"
        u" where i.emp_codigo = :emp and i.orc_numero = :orca order by p.descricao"_s);
    query2->defineField(u"ITE_QUANTIDADE"_s).setDisplayFormat(u"###,#00"_s);
    for (const QString& money : {u"ITE_UNITARIO"_s, u"ITE_DESCONTO"_s, u"ITE_TOTAL"_s})
        query2->defineField(money).setDisplayFormat(u"###,##0.00"_s);
    DataSource1 = new DataSource(query1.get(), this);
    DataSource2 = new DataSource(query2.get(), this);

    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns({{u"ONF_NOTA"_s, u"Nota"_s, 70},
                         {u"ORC_DATACANCEL"_s, u"Cancelada"_s, 90},
                         {u"ORC_PEDIDO"_s, u"Pedido"_s, 70},
                         {u"ORC_NUMERO"_s, u"Orçamento"_s, 80},
                         {u"ORD_NUMERO"_s, u"Ordem. Serv."_s, 90},
                         {u"ORC_DATA"_s, u"Emissão"_s, 90},
                         {u"ORC_NOME"_s, u"Nome"_s, 260},
                         {u"ORC_TELEFONE"_s, u"Telefone"_s, 110}});
    DBText1 = new DBText(DataSource1, u"ONF_TOTAL"_s, this);
    DBText1->setObjectName(u"DBText1"_s);
    DBText1->setMinimumWidth(110);
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid2 = make<DBGrid>(this, u"DBGrid2"_s);
    DBGrid2->setDataSource(DataSource2);
    DBGrid2->setColumns({{u"PRO_DESCRICAO"_s, u"Produto"_s, 360},
                         {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 90},
                         {u"ITE_UNITARIO"_s, u"Valor Unitário"_s, 110},
                         {u"ITE_DESCONTO"_s, u"Desconto"_s, 90},
                         {u"ITE_TOTAL"_s, u"Total"_s, 100}});
    DBMemo1 = make<DBMemo>(this, u"DBMemo1"_s);
    DBMemo1->setDataSource(DataSource1);
    DBMemo1->setDataField(u"ORC_PEDOBS"_s);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(90);
    BitBtn8 = make<QPushButton>(this, u"BitBtn8"_s, u"&Imprimir"_s);
    BitBtn4 = make<QPushButton>(this, u"BitBtn4"_s, u"&Sair"_s);

    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(u"Total R$"_s, this));
    total->addWidget(DBText1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn8);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Dados da Venda"_s, this));
    layout->addWidget(DBGrid1, 2);
    layout->addLayout(total);
    layout->addWidget(new QLabel(u"Produtos"_s, this));
    layout->addWidget(DBGrid2, 3);
    layout->addWidget(new QLabel(u"Informações Complementares"_s, this));
    layout->addWidget(DBMemo1);
    layout->addLayout(buttons);

    connect(DataSource1, &DataSource::dataChanged, this, &Tfrmvendidos::DataSource1DataChange);
    connect(BitBtn8, &QPushButton::clicked, this, &Tfrmvendidos::BitBtn8Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrmvendidos::BitBtn4Click);
    resize(980, 640);
}

// query1 and query2 are destroyed as members, while the data sources are child objects and go
// later. A signal in between would run DataSource1DataChange on datasets already gone.
Tfrmvendidos::~Tfrmvendidos() {
    DataSource1->disconnect(this);  // the lists go before the sources that watch them
}

// Expects tblreceber to stand on the wanted row. A service order number other than 0 selects by
// ord_numero, which may bring several documents; with 0 the search is by orc_numero. For service
// order 25 the condition is ord_numero = 25, and the document number is not used. Only the column
// name is joined into the text; the values go in as parameters.
void Tfrmvendidos::FormShow() {
    const Dataset& receivable = *dmvend->tblreceber;
    const int serviceOrder = receivable.fieldByName(u"ORD_NUMERO"_s).asInteger();
    query1->close();
    query1->setSql(u"select * from orcamento where orc_tipo in ('O', 'A', 'R') and emp_codigo = :emp and "_s +
                   (serviceOrder != 0 ? u"ord_numero"_s : u"orc_numero"_s) +
                   u" = :orc order by orc_data desc, orc_numero desc"_s);
    query1->setParam(u"emp"_s, receivable.fieldByName(u"EMP_CODIGO"_s).asInteger());
    query1->setParam(u"orc"_s, serviceOrder != 0 ? serviceOrder : receivable.fieldByName(u"ORC_NUMERO"_s).asInteger());
    query1->open();
    // Loads the items whether or not opening query1 has signalled a change. If it has, this call
    // finds the same key and returns at once.
    DataSource1DataChange();
}

void Tfrmvendidos::FormActivate() {
    if (query1->isActive()) query1->first();
}

void Tfrmvendidos::DataSource1DataChange() {
    // With no current document both numbers are 0, so query2 runs for 0 and 0 instead of keeping
    // the items of the document shown before.
    const bool any = query1->isActive() && !query1->isEmpty();
    const int company = any ? query1->fieldByName(u"EMP_CODIGO"_s).asInteger() : 0;
    const int document = any ? query1->fieldByName(u"ORC_NUMERO"_s).asInteger() : 0;
    // Signals that leave the document unchanged do not query again: going from 5 to 7 reloads,
    // another signal on 7 does not. Items altered in the database meanwhile therefore do not
    // appear until the selection moves to another document.
    if (query2->isActive() && query2->param(u"emp"_s).toInt() == company &&
        query2->param(u"orca"_s).toInt() == document)
        return;
    query2->reopen({{u"emp"_s, company}, {u"orca"_s, document}});
}

void Tfrmvendidos::BitBtn8Click() {
    if (!query1->isActive() || query1->isEmpty()) return;
    NumeroOrcamento = query1->fieldByName(u"ORC_NUMERO"_s).asInteger();
    EmpresaOrcamento = query1->fieldByName(u"EMP_CODIGO"_s).asInteger();
    // Has to succeed before readOrderPrint, which gets no key of its own and reads from the data
    // module. The memo's font is handed over with it.
    if (openDocumentForPrint(*dmvend, EmpresaOrcamento, NumeroOrcamento)) {
        const OrderPrint order = readOrderPrint(*dmvend, DBMemo1->font());
        TextReport report = orderTextReport(order.orderKind);
        printSolicitacao(report, order);
        sendTextReport(report, u"Orçamento/Pedido"_s);
    } else {
        dialogs().message(u"Este pedido não foi encontrado nas bases de dados!"_s);
    }
    // Reached after printing and after the message alike, so the key does not outlast the click.
    NumeroOrcamento = 0;
    EmpresaOrcamento = 0;
}

void Tfrmvendidos::BitBtn4Click() {
    // Closes the order tables of the data module, which are shared and would otherwise outlive
    // this form in the state printing left them.
    dmvend->tblorca->close();
    dmvend->tblitensorca->close();
    NumeroOrcamento = 0;
    close();
}

void Tfrmvendidos::FormClose(CloseAction& action) {
    // The key order is the dataset's own; only the filter needs taking off.
    dmvend->tblorca->setFiltered(false);
    // The form is freed on closing, so a pointer to it must not be used after that.
    action = CloseAction::Free;
}

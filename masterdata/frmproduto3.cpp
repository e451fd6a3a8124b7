/*
 * Lists the local products and moves them to and from an online database. The grid and the
 * searches work on the one shared product dataset, which FormShow reopens with its own query.
 * Searches first order that dataset by the wanted column, because the nearest-match search is
 * given only a value. An exchange checks its settings, then runs inside a wrapper that logs a
 * failure and passes it on, so the closing message appears only when nothing was thrown.
 */
#include "masterdata/frmproduto3.h"

#include "app/connectionsettings.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/productexchange.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/waitcursor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString ProductNotFound = u"Produto não encontrado!"_s;
const QString ProductCodeField = u"PRO_CODIGO"_s;

Dataset& products() { return *dmvend->tblproduto; }

// This screen's own log, besides the program's.
void appendExchangeLog(const QString& message) {
    // The name is relative, so the log lands in the process's current directory. A file that
    // cannot be opened is passed over silently, which lets the exchange's own failure still be
    // reported.
    QFile log(u"LogNuvem.log"_s);
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write(errorLogLine(shopNow(), message).toUtf8() + '\n');
}

// Runs an exchange; its failure also goes to LogNuvem.log before the
// program's handler reports it.
template <class Work>
void logged(Work work) {
    // Rethrowing carries the failure on to the program's handler and skips the caller's closing
    // message. Only exceptions derived from std::exception are logged; others pass straight
    // through.
    try {
        work();
    } catch (const std::exception& failure) {
        appendExchangeLog(QString::fromUtf8(failure.what()));
        throw;
    }
}

}  // namespace

Tfrmproduto3::Tfrmproduto3(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblproduto, this)) {
    setWindowTitle(u"Cadastro de Produtos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    DBGprod = make<DBGrid>(this, u"DBGprod"_s, source_);
    DBGprod->setOrderOnTitleClick(false);
    DBGprod->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 70},
                         {u"PRO_CODBARRAS"_s, u"Cód. Barras"_s, 130},
                         {u"DESCRICAO"_s, u"Nome"_s, 420},
                         {u"UNIDADE"_s, u"Unid."_s, 50},
                         {u"PRECO"_s, u"Preço"_s, 90},
                         {u"QTDATUAL"_s, u"Estoque"_s, 90}});
    // Rows whose PRO_ENVIAR is 1 stand out in pale blue; any other value, null included, keeps the
    // default colours. DBGprodKeySpace flips this mark.
    DBGprod->setRowColoring([](const DatasetRow& row) {
        if (row.value(u"PRO_ENVIAR"_s).toInt() != 1) return RowColors{};
        return RowColors{QColor(191, 205, 251), QColor(Qt::black)};
    });
    connect(DBGprod, &DBGrid::titleClicked, this, [this](const QString& field) {
        if (field == u"PRO_CODIGO") orderBy(ProductCodeField);
        else if (field == u"DESCRICAO") orderBy(u"DESCRICAO"_s);
    });
    layout->addWidget(DBGprod, 1);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto* searches = make<QGroupBox>(this, u"GroupBox1"_s, u"Pesquisas"_s);
    auto* searchButtons = new QHBoxLayout(searches);
    btndescricao = make<QPushButton>(searches, u"btndescricao"_s, u"&Descrição"_s);
    btnbarras = make<QPushButton>(searches, u"btnbarras"_s, u"Cód. &Barras"_s);
    btncodigo = make<QPushButton>(searches, u"btncodigo"_s, u"&Código"_s);
    btnreferencia = make<QPushButton>(searches, u"btnreferencia"_s, u"&Referência"_s);
    for (QPushButton* button : {btndescricao, btnbarras, btncodigo, btnreferencia}) searchButtons->addWidget(button);
    bottom->addWidget(searches);

    auto* exchange = new QGridLayout;
    bottom->addLayout(exchange, 1);
    dtdata = make<QDateEdit>(this, u"dtdata"_s, shopToday());
    dtdata->setCalendarPopup(true);
    dtdata->setDisplayFormat(u"dd/MM/yyyy"_s);
    ckalterados = make<QCheckBox>(this, u"ckalterados"_s, u"Enviar apenas produtos novos e com alterações"_s);
    btnenviar = make<QPushButton>(this, u"btnenviar"_s, u"Enviar para"_s);
    btntrazer = make<QPushButton>(this, u"btntrazer"_s, u"Trazer da"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    exchange->addWidget(new QLabel(u"Movimentados a partir de"_s, this), 0, 0);
    exchange->addWidget(dtdata, 0, 1);
    exchange->addWidget(ckalterados, 1, 0, 1, 2);
    exchange->addWidget(btnenviar, 0, 2);
    exchange->addWidget(btntrazer, 1, 2);
    exchange->addWidget(btnsair, 1, 3);
    memfalhas = make<QPlainTextEdit>(this, u"memfalhas"_s);
    memfalhas->setReadOnly(true);
    memfalhas->setMaximumHeight(90);
    layout->addWidget(memfalhas);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->hide();
    layout->addWidget(Gauge1);
    lblteclas = make<QLabel>(this, u"lblteclas"_s, u"F7 Associar cod. barras    "_s);
    layout->addWidget(lblteclas);

    connectHandler(btnenviar, &QPushButton::clicked, this, &Tfrmproduto3::btnenviarClick);
    connectHandler(btntrazer, &QPushButton::clicked, this, &Tfrmproduto3::btntrazerClick);
    connectHandler(btndescricao, &QPushButton::clicked, this, &Tfrmproduto3::btndescricaoClick);
    connectHandler(btnbarras, &QPushButton::clicked, this, &Tfrmproduto3::btnbarrasClick);
    connectHandler(btncodigo, &QPushButton::clicked, this, &Tfrmproduto3::btncodigoClick);
    connectHandler(btnreferencia, &QPushButton::clicked, this, &Tfrmproduto3::btnreferenciaClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
}

// source_ is a child of the form and is deleted only in the QObject base destructor, when this
// class's own part is already gone. Cutting its connections to the form here keeps a late signal
// from reaching a half-destroyed object.
Tfrmproduto3::~Tfrmproduto3() { source_->disconnect(this); }

// Replaces whatever query and order the shared dataset had before. It is closed before the SQL
// changes and opened last, once the query and the order are both in place.
void Tfrmproduto3::FormShow() {
    Dataset& p = products();
    p.close();
    p.setSql(u"select * from produtos"_s);
    p.setOrder({ProductCodeField});
    p.open();
}

void Tfrmproduto3::FormActivate() { Tag = 0; }

// The work is wrapped because an exception must not escape into Qt's event loop. Space flips the
// mark only while the grid has the focus, so elsewhere it still presses buttons and ticks the
// check box.
bool Tfrmproduto3::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F7) {
        dispatchReportingErrors([this] {
            openScreen(u"Tfrmcodbar"_s, this);
            return true;
        });
        DBGprod->setFocus();
        return true;
    }
    if (event.key() == Qt::Key_Space && DBGprod->hasFocus()) {
        dispatchReportingErrors([this] {
            DBGprodKeySpace();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}

// Flips the mark of the current row and posts it at once: 1 becomes 0, and any other number
// becomes 1.
void Tfrmproduto3::DBGprodKeySpace() {
    Dataset& p = products();
    if (p.isEmpty()) return;
    p.edit();
    p.fieldByName(u"PRO_ENVIAR"_s).setValue(p.fieldByName(u"PRO_ENVIAR"_s).asInteger() == 1 ? 0 : 1);
    p.post();
}

// Reads the settings anew on each attempt, so a changed configuration counts at the next click.
// The customer number stays in gClienteRemoto for the exchange that follows; 0, or no zvask, means
// not configured.
bool Tfrmproduto3::exchangeReady() {
    gClienteRemoto = readOnlineDatabaseSettings(gPastaSistema).customer;
    if (dmvend->zvask && gClienteRemoto != 0) return true;
    dialogs().message(u"Banco de dados online não configurado."_s);
    return false;
}

void Tfrmproduto3::btnenviarClick() {
    if (!exchangeReady()) return;
    memfalhas->clear();
    Gauge1->setValue(0);
    Gauge1->show();
    // The wait cursor lives only inside this block, so it is gone before the message below
    // appears.
    logged([this] {
        WaitCursor busy;
        if (!dmvend->zvask->isOpen()) dmvend->zvask->open();
        sendProducts(*dmvend->zcon, *dmvend->zvask, gClienteRemoto, dtdata->date(), ckalterados->isChecked(),
                     {[this](int total) { Gauge1->setRange(0, total); },
                      [this](int done) {
                          Gauge1->setValue(done);
                          // Forces a redraw at 300, 600 and so on, without paying for one on each
                          // product.
                          if (done % 300 == 0) Gauge1->repaint();
                      }});
    });
    dialogs().message(u"Dados enviados!"_s);
}

void Tfrmproduto3::btntrazerClick() {
    if (!exchangeReady()) return;
    memfalhas->clear();
    Gauge1->setValue(0);
    Gauge1->show();
    logged([this] {
        WaitCursor busy;
        if (!dmvend->zvask->isOpen()) dmvend->zvask->open();
        const QStringList failed = bringProducts(
            *dmvend->zcon, *dmvend->zvask, gClienteRemoto,
            {[this](int total) { Gauge1->setRange(0, total); }, [this](int done) { Gauge1->setValue(done); }});
        // Failures returned as lines do not stop the run: they are listed here, and the closing
        // message still follows.
        for (const QString& line : failed) memfalhas->appendPlainText(line);
    });
    // The exchange is given the connections and not this dataset, so the grid could go on showing
    // old rows without a refresh.
    products().refresh();
    dialogs().message(u"Dados recuperados!"_s);
}

void Tfrmproduto3::orderBy(const QString& column) {
    Dataset& p = products();
    if (p.isActive() && p.order() != QStringList{column}) p.setOrder({column});
}

// The nearest match can be a neighbouring row, so the field is compared afterwards. With codes 10
// and 20, a search for 15 may stop on 20 but still returns false. The cursor is not put back after
// a miss.
bool Tfrmproduto3::moveTo(const QString& column, const QVariant& value) {
    orderBy(column);
    Dataset& p = products();
    return p.findNearest(value) && p.fieldByName(column).value() == value;
}

// Tag and the emptied ProdutoSelecionado have to be in place before Tfrmcpro opens. If the text is
// still empty afterwards, nothing was chosen and the cursor stays where it was.
void Tfrmproduto3::btndescricaoClick() {
    Tag = TagProduto;
    ProdutoSelecionado.clear();
    openScreen(u"Tfrmcpro"_s, this);
    if (!ProdutoSelecionado.isEmpty()) moveTo(ProductCodeField, ProdutoSelecionado.toInt());
    DBGprod->setFocus();
}

// Settles for the nearest barcode, where the code and reference searches demand an exact match.
// The list returns to code order even when the input is cancelled.
void Tfrmproduto3::btnbarrasClick() {
    orderBy(u"PRO_CODBARRAS"_s);
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o código de barras"_s);
    if (typed) products().findNearest(typed->trimmed().toUpper());
    orderBy(ProductCodeField);
    DBGprod->setFocus();
}

void Tfrmproduto3::btncodigoClick() {
    orderBy(ProductCodeField);
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o código interno"_s);
    if (!typed) return;
    bool number = false;
    const int code = typed->trimmed().toUpper().toInt(&number);
    // Only a positive whole number goes on: "12a" fails to convert, and 0 and -3 are refused.
    if (!number || code <= 0) {
        dialogs().message(u"Código do Produto deve ser número"_s);
        return;
    }
    if (!moveTo(ProductCodeField, code)) {
        dialogs().message(ProductNotFound);
        DBGprod->setFocus();
    }
}

void Tfrmproduto3::btnreferenciaClick() {
    orderBy(u"REFERENCIA"_s);
    const QString text =
        dialogs().input(u"Entrada de dados"_s, u"Digite a referência"_s).value_or(QString()).trimmed().toUpper();
    // Cancelling and entering only blanks both arrive here as an empty text, and the list stays in
    // reference order.
    if (text.isEmpty()) return;
    if (!moveTo(u"REFERENCIA"_s, text)) {
        dialogs().message(ProductNotFound);
        DBGprod->setFocus();
    }
}

/*
 * Collects the filters of a price list, turns them into a PriceListRequest and sends the finished
 * text report out. FormShow loads the three lists from the database, request() reads the controls,
 * and btnimprimirClick passes the result to the row query and the writer. A supplier code is
 * typed, and checked when the field loses focus, or picked in another screen. For the second way
 * Tag remembers that the picker was opened, and FormActivate takes the code from the global
 * CodigoSelecionado.
 */
#include "masterdata/frmlista.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/pricelist.h"
#include "app/textreportoutput.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Value of Tag between opening the supplier screen and coming back, so that an ordinary activation
// leaves the supplier field alone.
constexpr int TagFornecedor = 1;

// Column 0 becomes the visible text and column 1 the item data. Queries with one column are fine,
// because value(1) past the end of a row gives an invalid QVariant. The blank item at index 0
// stands for "no filter", and rows with empty text are skipped so that it stays the one blank
// entry.
void fill(QComboBox* box, const ResultSet& rows) {
    box->clear();
    box->addItem(QString());
    for (const QVariantList& row : rows.rows) {
        const QString text = row.value(0).toString();
        if (!text.isEmpty()) box->addItem(text, row.value(1));
    }
}

// Gives an empty string both for an unknown code and for a supplier whose name is blank; a caller
// that must tell them apart needs a second query, as edtfornecedorExit does.
QString supplierName(int code) {
    return dmvend->zcon->value(u"select for_nome from fornecedor where for_codigo = :f"_s, {{u"f"_s, code}}).toString();
}

}  // namespace

Tfrmlista::Tfrmlista(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Lista de Preços"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    auto* layout = new QGridLayout(this);
    edtnuvem = make<MaskEdit>(this, u"edtnuvem"_s, u"99/99/9999;1;_"_s);
    ckativos = make<QCheckBox>(this, u"ckativos"_s, u"Somente itens ativos"_s);
    cbrepres = make<QComboBox>(this, u"cbrepres"_s);
    cbmarca = make<QComboBox>(this, u"cbmarca"_s);
    edtfornecedor = make<QLineEdit>(this, u"edtfornecedor"_s);
    btnfornecedor = make<QPushButton>(this, u"btnfornecedor"_s, u"..."_s);
    btnfornecedor->setFixedWidth(32);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    cbgrupo = make<QComboBox>(this, u"cbgrupo"_s);
    rgtratamento = make<RadioGroup>(this, u"rgtratamento"_s, u"Tratamento"_s,
                                    QStringList{u"Com Estoque"_s, u"Est. Negativo"_s, u"Estoque Zero"_s, u"Todos"_s});
    rgtratamento->setColumns(4);
    rgtratamento->setItemIndex(3);
    rgtipo = make<RadioGroup>(this, u"rgtipo"_s, u"Tipo de Lista"_s,
                              QStringList{u"Simples"_s, u"Fornecedor"_s, u"Numérica"_s});
    rgtipo->setColumns(3);
    rgtipo->setItemIndex(0);
    ckestoque = make<QCheckBox>(this, u"ckestoque"_s, u"Exibir Estoque"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    int row = 0;
    // Captures row by reference and advances it, so the calls below must stand in the order in
    // which the fields appear.
    const auto labelled = [&](const QString& caption, QWidget* field) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(field, row++, 1, 1, 3);
    };
    labelled(u"Recebidos da Nuvem em "_s, edtnuvem);
    layout->addWidget(ckativos, row++, 1, 1, 3);
    labelled(u"Repres."_s, cbrepres);
    labelled(u"Marca"_s, cbmarca);
    layout->addWidget(new QLabel(u"Fornecedor"_s, this), row, 0);
    layout->addWidget(edtfornecedor, row, 1);
    layout->addWidget(btnfornecedor, row, 2);
    layout->addWidget(lblfornecedor, row++, 3);
    labelled(u"Grupo"_s, cbgrupo);
    layout->addWidget(rgtratamento, row++, 0, 1, 4);
    layout->addWidget(rgtipo, row++, 0, 1, 4);
    layout->addWidget(ckestoque, row++, 1, 1, 3);
    layout->addWidget(btnimprimir, row, 1);
    layout->addWidget(btnsair, row, 3);
    layout->setColumnStretch(3, 1);
    resize(640, 460);

    // cbrepres is not watched: it keeps its choice when focus returns, while the group and brand
    // lists go back to blank.
    for (QWidget* watched :
         {static_cast<QWidget*>(edtfornecedor), static_cast<QWidget*>(cbgrupo), static_cast<QWidget*>(cbmarca)})
        watched->installEventFilter(this);
    connectHandler(btnfornecedor, &QPushButton::clicked, this, &Tfrmlista::btnfornecedorClick);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmlista::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
}

void Tfrmlista::FormShow() {
    // Puts the company table on its first record, whose EMP_DESCRICAO btnimprimirClick later
    // prints.
    dmvend->tblempresa->first();
    Connection& db = *dmvend->zcon;
    fill(cbmarca, db.query(u"select distinct marca from produtos order by marca"_s));
    fill(cbrepres, db.query(u"select distinct for_representante from fornecedor order by for_representante"_s));
    fill(cbgrupo, db.query(u"select nome, codigo from grupo order by nome"_s));
}

void Tfrmlista::FormActivate() {
    if (Tag != TagFornecedor) return;
    // Reset at once, so that a later activation does not overwrite a code typed in the meantime. A
    // selected code of 0 or less keeps the text already in the field.
    Tag = 0;
    if (CodigoSelecionado > 0) edtfornecedor->setText(QString::number(CodigoSelecionado));
    edtfornecedor->setFocus();
}

bool Tfrmlista::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        for (QComboBox* list : {cbgrupo, cbmarca, cbrepres})
            if (list->hasFocus()) {
                // Escape in a list clears that filter and goes no further; with the focus
                // elsewhere the key falls through to the base form.
                list->setCurrentIndex(0);
                return true;
            }
    }
    return Form::FormKeyDown(event);
}

// The old name goes as soon as the code may change; edtfornecedorExit writes the new one.
void Tfrmlista::edtfornecedorEnter() { lblfornecedor->clear(); }

bool Tfrmlista::edtfornecedorExit() {
    bool number = false;
    const int code = edtfornecedor->text().trimmed().toInt(&number);
    // Blank, non-numeric or non-positive text passes without a query: "abc" leaves number false
    // and returns true, with the label still empty.
    if (!number || code <= 0) return true;
    const QString name = supplierName(code);
    // The second query runs just when the name came back empty. A supplier 12 with a blank name is
    // found by it and accepted, while a code without a row is refused and gets the focus back.
    if (name.isEmpty() &&
        !dmvend->zcon->value(u"select 1 from fornecedor where for_codigo = :f"_s, {{u"f"_s, code}}).isValid()) {
        dialogs().message(u"Fornecedor Inválido!"_s);
        edtfornecedor->setFocus();
        return false;
    }
    lblfornecedor->setText(name);
    return true;
}

void Tfrmlista::btnfornecedorClick() {
    // Set before the screen opens, so that FormActivate finds it when this form becomes active
    // again.
    Tag = TagFornecedor;
    openScreen(u"Tfrmcfor"_s, this);
}

PriceListRequest Tfrmlista::request() const {
    PriceListRequest r;
    // A date that does not parse, such as an unfilled mask, becomes a null QDate.
    r.cloudSince = parseShortDate(edtnuvem->text()).value_or(QDate());
    r.onlyActive = ckativos->isChecked();
    r.representative = cbrepres->currentText();
    r.brand = cbmarca->currentText();
    bool number = false;
    const int supplier = edtfornecedor->text().trimmed().toInt(&number);
    // Text that is no number leaves the supplier of the request at its default.
    if (number) r.supplier = supplier;
    // Index 0 is the blank entry and carries no code, so a group is set from index 1 up.
    if (cbgrupo->currentIndex() > 0) r.group = cbgrupo->currentData().toInt();
    // A negative index, as with nothing selected, is raised to 0 and so means the first option;
    // index 1, "Est. Negativo", becomes StockFilter(1).
    r.stock = StockFilter(std::max(0, rgtratamento->itemIndex()));
    r.order = PriceListOrder(std::max(0, rgtipo->itemIndex()));
    r.showStock = ckestoque->isChecked();
    return r;
}

void Tfrmlista::btnimprimirClick() {
    // Read once, so that the query and the writer work from the same filters.
    const PriceListRequest r = request();
    TextReport report(priceListSettings());
    writePriceList(report, priceListRows(*dmvend->zcon, r), r,
                   dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(), shopToday(), supplierName);
    sendTextReport(report);
    edtfornecedor->setFocus();
}

bool Tfrmlista::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtfornecedor) edtfornecedorEnter();
        else if (auto* list = qobject_cast<QComboBox*>(watched)) list->setCurrentIndex(0);
    } else if (event->type() == QEvent::FocusOut && watched == edtfornecedor) {
        // The check queries the database, and Qt does not support exceptions thrown out of an
        // event handler, hence the wrapper. Its result is not used here: the event goes on to the
        // base class either way.
        dispatchReportingErrors([this] { return edtfornecedorExit(); });
    }
    return Form::eventFilter(watched, event);
}

/*
 * Enters or changes one product on the shared dataset tblproduto; the form starts no entry itself,
 * so the caller must have put the dataset in insert or edit state. FormShow fills in proposals and
 * takes a snapshot in start_, with which FormCloseQuery tells whether anything was changed.
 * Leaving the code, bar code or reference field runs a check through eventFilter. btngravarClick
 * validates, sets the columns the screen does not show, saves with postQuickProduct and hands a
 * text back in the global TextoSelecionado.
 */
#include "masterdata/frmprodrap.h"

#include "app/autoedit.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "masterdata/productcodes.h"
#include "masterdata/productprices.h"
#include "masterdata/quickproduct.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& product() { return *dmvend->tblproduto; }

}  // namespace

Tfrmprodrap::Tfrmprodrap(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblproduto, this)) {
    setWindowTitle(u"Cadastro Rápido de Produto"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int cell = 0;
    // Lays the fields out in two label and widget pairs per row. Cell 3, for example, goes to row
    // 3 / 2 = 1, with its label in column 2 and its widget in column 3. The order of the calls
    // below is therefore the order on the screen.
    const auto place = [&](const QString& caption, QWidget* widget) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(widget);
        grid->addWidget(label, cell / 2, 2 * (cell % 2));
        grid->addWidget(widget, cell / 2, 2 * (cell % 2) + 1);
        ++cell;
    };
    const auto field = [&](const QString& name, const QString& caption, const QString& column, bool upper = false,
                           bool number = false) {
        auto* e = make<DBEdit>(this, name, source_, column);
        if (upper) setUpperCase(e);
        if (number) setDecimalPoint(*e, DecimalPoint::Comma);
        place(caption, e);
        return e;
    };
    edtcodigo = field(u"edtcodigo"_s, u"Código do Produto"_s, u"PRO_CODIGO"_s);
    // The hint takes the right half of the row of edtcodigo, at columns 2 and 3.
    grid->addWidget(
        new QLabel(u"Deixe em branco para que o programa procure\no próximo código no momento da gravação"_s, this),
        cell / 2, 2, 1, 2);
    // Moves on to the start of the next row: cell is 1 here, so 2 - 1 is added and edtbarras lands
    // in cell 2.
    cell += 2 - cell % 2;
    edtbarras = field(u"edtbarras"_s, u"Código de Barras"_s, u"PRO_CODBARRAS"_s);
    edtdescricao = field(u"edtdescricao"_s, u"Descrição"_s, u"DESCRICAO"_s, true);
    edtpreco = field(u"edtpreco"_s, u"Preço de Venda"_s, u"PRECO"_s, false, true);
    edtreferencia = field(u"edtreferencia"_s, u"Refência"_s, u"REFERENCIA"_s);
    edtreducao = field(u"edtreducao"_s, u"Base de Cálculo"_s, u"REDUCAO"_s, false, true);
    edtipi = field(u"edtipi"_s, u"Alíquota de IPI"_s, u"IPI"_s, false, true);
    edtunidade = field(u"edtunidade"_s, u"Unidade"_s, u"UNIDADE"_s, true);
    edtstrib = field(u"edtstrib"_s, u"Sit. Tributária"_s, u"STRIB"_s, true);
    edtncm = field(u"edtncm"_s, u"N.C.M."_s, u"NCM"_s);
    cmbgrupo = make<DBLookupComboBox>(this, u"cmbgrupo"_s);
    cmbgrupo->setDataSource(source_);
    cmbgrupo->setDataField(u"GRU_CODIGO"_s);
    cmbgrupo->setListSource(new DataSource(dmvend->tblgrupo, this));
    cmbgrupo->setKeyField(u"CODIGO"_s);
    cmbgrupo->setListField(u"NOME"_s);
    place(u"Grupo "_s, cmbgrupo);
    edtaliquota = field(u"edtaliquota"_s, u"Alíquota ICMS"_s, u"ALIQUOTA"_s, false, true);
    edtcsosn = field(u"edtcsosn"_s, u"CSOSN"_s, u"CSOSN"_s, true);
    edtiva = field(u"edtiva"_s, u"IVA/Pauta"_s, u"PRO_IVA"_s, false, true);
    edtalisub = field(u"edtalisub"_s, u"Alíq. Subst. Trib."_s, u"PRO_ALISUB"_s, false, true);
    auto* calculation = make<DBRadioGroup>(this, u"rgivapauta"_s, source_, u"IVAPAUTA"_s);
    calculation->setItems({u"Por IVA"_s, u"Por Pauta"_s}, {u"I"_s, u"P"_s});
    place(u"Forma de Cálculo"_s, calculation);
    edtaplicacao = field(u"edtaplicacao"_s, u"Aplicação"_s, u"APLICACAO"_s, true);
    // Not bound to the dataset: FormShow loads the text, btngravarClick writes it to MARCA, and
    // start_ has to be given it separately to notice a change.
    edtmarca = make<TAutoEdit>(this, u"edtmarca"_s);
    edtmarca->setCaption(QString());  // captioned by the form's label
    setUpperCase(edtmarca);
    place(u"Marca"_s, edtmarca);
    edtlocal = field(u"edtlocal"_s, u"Local Armazenado"_s, u"LOCAL"_s);
    edtcustocalc = make<QLineEdit>(this, u"edtcustocalc"_s);
    edtmargem = make<QLineEdit>(this, u"edtmargem"_s);
    for (QLineEdit* shown : {edtcustocalc, edtmargem}) shown->setEnabled(false);
    place(u"Custo Calc."_s, edtcustocalc);
    place(u"Margem"_s, edtmargem);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"Gravar"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"Desistir"_s);
    buttons->addWidget(btngravar);
    buttons->addWidget(btndesistir);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmprodrap::btngravarClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmprodrap::btndesistirClick);
    setCloseOnEscape(*this);
    for (QWidget* w :
         {static_cast<QWidget*>(edtcodigo), static_cast<QWidget*>(edtbarras), static_cast<QWidget*>(edtreferencia)})
        w->installEventFilter(this);
}

void Tfrmprodrap::FormShow() {
    Dataset& groups = *dmvend->tblgrupo;
    // cmbgrupo takes its choices from this dataset, so it must be open, and the order by name is
    // the order of the list.
    if (!groups.isActive()) groups.open();
    groups.setOrder({u"NOME"_s});
    Dataset& p = product();
    if (p.state() == Dataset::State::Insert) {
        // Proposals for a new product only: an existing one keeps its values.
        p.fieldByName(u"UNIDADE"_s).setValue(u"UN"_s);
        p.fieldByName(u"MATERIAPRIMA"_s).setValue(u"S"_s);
        Dataset& rates = *dmvend->tblaliquota;
        // The rate comes from whatever record tblaliquota stands on; with that dataset closed or
        // empty, ALIQUOTA gets no proposal.
        if (rates.isActive() && !rates.isEmpty())
            p.fieldByName(u"ALIQUOTA"_s).setValue(rates.fieldByName(u"ALI_ICMS"_s).value());
    }
    edtmarca->List = productBrands(*p.connection());
    edtmarca->setText(p.fieldByName(u"MARCA"_s).asString());
    // Taken last, so that the proposals above, such as the unit "UN", do not count as changes by
    // the operator.
    start_.take(p, edtmarca->text());
}

bool Tfrmprodrap::FormCloseQuery() {
    // Two conditions are handed over: whether an entry is open at all, and whether it differs from
    // the snapshot. The brand is passed apart, because the dataset does not hold it until saving.
    return mayLeaveEntry(inEntry(product()), start_.changed(product(), edtmarca->text()), [] { product().cancel(); });
}

// The dataset is shared, so an entry must not stay open on it once the form is gone. After
// btngravarClick the product has been saved by then.
void Tfrmprodrap::FormClose(CloseAction&) { product().cancel(); }

void Tfrmprodrap::edtcodigoExit() {
    const int code = product().fieldByName(u"PRO_CODIGO"_s).asInteger();
    // A blank code reads as 0 and is allowed, as the hint beside the field says. An existing
    // product is not checked, because its own row would be counted as a duplicate.
    if (code == 0 || product().state() != Dataset::State::Insert) return;
    const int count =
        product()
            .connection()
            ->value(u"select count(*)  as prod from produtos where pro_codigo = :pro"_s, {{u"pro"_s, code}})
            .toInt();
    if (count == 0) return;
    dialogs().error(u"Este código já existe e não pode ser substituído!"_s, u"Atenção"_s);
    edtcodigo->setFocus();
}

void Tfrmprodrap::edtbarrasExit() {
    Dataset& p = product();
    Field& barcode = p.fieldByName(u"PRO_CODBARRAS"_s);
    if (barcode.asString().isEmpty()) {
        // A bar code the screen makes is no change of the operator's: leaving
        // with nothing typed asks nothing.
        const bool typed = start_.changed(p, edtmarca->text());
        // The clock supplies a first proposal, and freeBarcode gets the connection to settle on a
        // code not in use. The comparison with the snapshot has to happen before this line, since
        // the new value would itself look like a change.
        barcode.setValue(freeBarcode(*p.connection(), barcodeFromClock(QDateTime::currentDateTime())));
        // If nothing had been typed, the snapshot is renewed with the generated code in it. If
        // something had, the old snapshot stays, so that leaving still asks.
        if (!typed) start_.take(p, edtmarca->text());
        return;
    }
    // The product's own code is passed so that its own bar code is not reported as taken; 0 means
    // that no other product holds it.
    if (barcodeHolder(*p.connection(), barcode.asString(), p.fieldByName(u"PRO_CODIGO"_s).asInteger()) == 0) return;
    dialogs().message(u"Este código de barras já foi cadastrado"_s);
    edtbarras->setFocus();
}

void Tfrmprodrap::edtreferenciaExit() {
    const QString reference = product().fieldByName(u"REFERENCIA"_s).asString();
    // The check applies just when gCompraRef is "S" and a reference was typed.
    if (gCompraRef != u"S" || reference.isEmpty()) return;
    const ResultSet found = product().connection()->query(u"select descricao from produtos where referencia = :ref"_s,
                                                          {{u"ref"_s, reference}});
    if (found.rows.isEmpty()) return;
    const QString question = u"Esta referência já consta no produto "_s + found.rows.first().at(0).toString() +
                             u"\rdeseja continuar mesmo assim?"_s;
    // A repeated reference is a warning, not a refusal: Yes goes on to the description, any other
    // answer returns to the reference.
    if (dialogs().ask(question, u"Cadastro de Produtos"_s, DialogButtons::YesNo) == Answer::Yes)
        edtdescricao->setFocus();
    else edtreferencia->setFocus();
}

void Tfrmprodrap::btngravarClick() {
    Dataset& p = product();
    // The checks stand before the assignments below, so a refusal leaves those columns untouched,
    // and the focus goes to the field concerned.
    if (const std::optional<MissingProductData> missing = missingNameOrGroup(p)) {
        dialogs().message(missing->message);
        (missing->column == u"DESCRICAO"_s ? static_cast<QWidget*>(edtdescricao) : cmbgrupo)->setFocus();
        return;
    }
    if (const std::optional<MissingProductData> malformed = malformedTaxCode(p)) {
        dialogs().message(malformed->message);
        (malformed->column == u"STRIB"_s ? edtstrib : edtcsosn)->setFocus();
        return;
    }
    if (!productPricesAccepted(p, {{u"PRECO"_s, edtpreco}})) return;
    // edtmarca is unbound, so without this line a typed brand would not be saved.
    p.fieldByName(u"MARCA"_s).setValue(edtmarca->text());
    // An invalid QTime with a valid date makes midnight, so the column holds the shop's date
    // without a time of day.
    p.fieldByName(u"DATACAD"_s).setValue(QDateTime(shopToday(), QTime()));
    // A complement with text in it sets this flag; with a blank one the flag keeps its value.
    if (!p.fieldByName(u"PRO_COMPLEMENTO"_s).asString().trimmed().isEmpty())
        p.fieldByName(u"PRO_FIXACOMPL"_s).setValue(u"S"_s);
    p.fieldByName(u"ATIVO"_s).setValue(u"N"_s);
    // The state has to be read before the product is saved, while the dataset still tells a change
    // from a new product.
    if (p.state() == Dataset::State::Edit) {
        // A stock change made meanwhile by a sale or a receipt survives.
        p.fieldByName(u"QTDATUAL"_s)
            .setValue(p.connection()->value(u"select qtdatual from produtos where pro_codigo = :pro"_s,
                                            {{u"pro"_s, p.fieldByName(u"PRO_CODIGO"_s).asInteger()}}));
    } else {
        // A new product has no row to read a quantity from, so it starts with no stock.
        p.fieldByName(u"QTDATUAL"_s).setValue(0);
    }
    postQuickProduct(p);
    // Built after saving, because a code left blank is filled in at that point, as the hint on the
    // screen says.
    TextoSelecionado = handedBackText(p);
    edtmarca->clear();
    setModalResult(mrOk);
    if (!isShowingModal()) close();
}

void Tfrmprodrap::btndesistirClick() {
    // Cancelled before close(), so that FormCloseQuery has no entry left to ask about.
    product().cancel();
    setModalResult(mrCancel);
    if (!isShowingModal()) close();
}

bool Tfrmprodrap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup also sends FocusOut, although the
        // operator has not finished with the field. Without this test the checks would run then
        // too, showing messages or generating a bar code too early.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            dispatchReportingErrors([&] {
                // Each check may query the database and throw, which Qt does not allow out of an
                // event filter, hence the wrapper. The event itself still reaches the base class
                // afterwards.
                if (watched == edtcodigo) edtcodigoExit();
                else if (watched == edtbarras) edtbarrasExit();
                else if (watched == edtreferencia) edtreferenciaExit();
                return true;
            });
    }
    return Form::eventFilter(watched, event);
}

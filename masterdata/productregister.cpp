/*
 * Runs the product register screen, whose variants differ by variant_ and policy_. Everything
 * works on the shared dataset dmvend->tblproduto, and its state (browsing, Edit, Insert) decides
 * what the handlers may do. startInclusion or btneditarClick begins an entry, the exit handlers
 * fill in derived fields, and save or cancelEntry ends it, keeping buttons, locks and dataset in
 * step. The list lookups return their choice through global variables that runActivation reads.
 * Button, key and focus handlers go through run(), which reports their exceptions.
 */
#include "masterdata/productregister.h"
#include "masterdata/productregisterpolicy.h"

#include "app/autoedit.h"
#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/globals.h"
#include "app/nextcode.h"
#include "app/settings.h"
#include "masterdata/productcodes.h"
#include "masterdata/productpricing.h"
#include "masterdata/productprices.h"
#include "masterdata/quickproduct.h"
#include "masterdata/registercaptions.h"
#include "masterdata/scalefiles.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasettablemodel.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/waitcursor.h"
#include "platform/security/usercontrol.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString notFound = u"Produto não encontrado!"_s;

// The product register's own log, besides the program's.
void appendProductLog(const QString& message) {
    QFile log(u"LogProdu.log"_s);
    // A log that cannot be opened is passed over, so the original error still reaches the
    // operator.
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write(errorLogLine(shopNow(), message).toUtf8() + '\n');
}

Currency currencyOf(const Dataset& d, const QString& column) { return d.fieldByName(column).asCurrency(); }

// The index names of the register, as the columns they order by.
const QString byCode = u"PRO_CODIGO"_s;
const QString byName = u"DESCRICAO"_s;
const QString byBarcode = u"PRO_CODBARRAS"_s;
const QString byReference = u"REFERENCIA"_s;

}  // namespace

ProductRegister::ProductRegister(ProductRegisterVariant variant, QWidget* parent)
    : Form(parent), variant_(variant), policy_(policyFor(variant)), source_(new DataSource(dmvend->tblproduto, this)) {
    setWindowTitle(u"Cadastro de Produtos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    // TFrmproduto2 stands in place of TFrmproduto: its include, alter and
    // delete answer to the same rights.
    if (variant == ProductRegisterVariant::Produto2) setProperty(RightsFormProperty, u"Frmproduto"_s);
    buildFields();
    buildButtons();
    // Without `full` the supplier grid and the nutrition panel are not built here, so code that
    // reaches for them must check the policy or the pointer.
    if (policy_.full) {
        buildSuppliersPage();
        buildNutritionPanel();
    }
    // Comes last so that the boxes built above start out disabled.
    lockFields(true);
}

ProductRegister::~ProductRegister() = default;

Dataset& ProductRegister::products() const { return *dmvend->tblproduto; }

// Exit handlers also fire while the operator is just browsing; most of them ask this first,
// because a field can be set only during an entry.
bool ProductRegister::entering() const {
    const Dataset::State state = products().state();
    return state == Dataset::State::Edit || state == Dataset::State::Insert;
}

// Null when the variant has no such field or when its widget is not a DBEdit.
DBEdit* ProductRegister::edit(const QString& column) const { return qobject_cast<DBEdit*>(fields_.value(column)); }

void ProductRegister::onClick(QPushButton* button, std::function<void()> handler) {
    connect(button, &QPushButton::clicked, this, [this, handler] { run(handler); });
}

// The exception is written to the product log and then rethrown, so dispatchReportingErrors still
// sees it and the handler's remaining steps are skipped.
void ProductRegister::run(const std::function<void()>& handler) {
    dispatchReportingErrors([&] {
        try {
            handler();
        } catch (const std::exception& failure) {
            if (policy_.full) appendProductLog(QString::fromUtf8(failure.what()));
            throw;
        }
        return true;
    });
}

// Opening and activation.

void ProductRegister::FormShow() {
    if (PageControl1) PageControl1->setCurrentIndex(0);
    Dataset& groups = *dmvend->tblgrupo;
    if (!groups.isActive()) groups.open();
    groups.setOrder({u"NOME"_s});
    // Called from a purchase, the form keeps the dataset on the row the caller left it at;
    // reopening would lose that row.
    if (policy_.purchaseOrigin && OrigemChamada == u"COMPRA") btneditar->setFocus();
    else reopenProducts();
    brandsStale_ = true;
    if (policy_.full) applyStoreType();
    showRowExtras();
}

// Discards a pending entry and puts back the full-table statement, whatever SQL the shared dataset
// held before.
void ProductRegister::reopenProducts() {
    Dataset& p = products();
    p.cancel();
    p.close();
    p.setSql(u"select * from produtos order by pro_codigo"_s);
    p.open();
}

void ProductRegister::applyStoreType() {
    const bool made = gTipoLoja == u"MADE";
    if (lblcorte) lblcorte->setText(gTipoLoja == u"COMPA_CALHA" ? u"Corte"_s : u"Tipo"_s);
    if (lblprprazo) lblprprazo->setText(made ? u"Preço 2"_s : u"Pr. Prazo"_s);
    // Used without a null check, so a variant with the full policy must have an ALTURA field. Its
    // label is found through the buddy link and follows its visibility.
    QWidget* height = fieldFor(u"ALTURA"_s);
    height->setVisible(made);
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == height) label->setVisible(made);
}

// The brand list reads the whole table: it is filled when the operator
// first reaches the brand, not when the screen opens.
void ProductRegister::refreshBrands() {
    brandsStale_ = false;
    const QStringList list = productBrands(*products().connection());
    if (edtmarca) edtmarca->List = list;
    if (cmbmarca) {
        // clear() also empties the edit text, so a brand already shown or typed is kept aside and
        // put back.
        const QString typed = cmbmarca->currentText();
        cmbmarca->clear();
        cmbmarca->addItems(list);
        cmbmarca->setCurrentText(typed);
    }
}

// The brand boxes and the supplier name are not bound to the dataset, so they are filled by hand.
// With no row, or no supplier on it, they are blanked instead of keeping the previous product's
// text.
void ProductRegister::showRowExtras() {
    const Dataset& p = products();
    const bool row = p.isActive() && !p.isEmpty();
    const QString brand = row ? p.fieldByName(u"MARCA"_s).asString() : QString();
    if (edtmarca) edtmarca->setText(brand);
    if (cmbmarca) cmbmarca->setCurrentText(brand);
    if (lblfornecedor) {
        QString name;
        if (row && !p.fieldByName(u"FOR_CODIGO"_s).isNull())
            name = p.connection()
                       ->value(u"select for_nome from fornecedor where for_codigo = :f"_s,
                               {{u"f"_s, p.fieldByName(u"FOR_CODIGO"_s).asInteger()}})
                       .toString();
        lblfornecedor->setText(name);
    }
}

// Activation also happens when the operator merely returns from another window; the flag limits
// the work to the return from a lookup. It is cleared first because runActivation may open another
// lookup, which sets it again.
void ProductRegister::FormActivate() {
    if (!lookupPending_) return;
    lookupPending_ = false;
    runActivation();
}

void ProductRegister::runActivation() {
    // A pending consultation takes two passes. This one passes the selected code on in
    // CodigoCliFor and opens the product lookup; clearing ModoConsulta first makes the next pass
    // go on to the Tag 5 branch below instead of opening it again.
    if (ModoConsulta == 1) {
        Tag = 5;
        CodigoCliFor = CodigoSelecionado;
        ModoConsulta = 0;
        openLookup([this] { openScreen(u"Tfrmcpro"_s, this); });
        return;
    }
    orderBy(byCode);
    // Tag 5 means a lookup has closed. An empty TextoSelecionado is a lookup left without a
    // choice, and the list returns to the row it was on. Otherwise the text is a reference or a
    // product code, depending on policy and setting: "42" read as a code moves to product 42.
    if (Tag == 5) {
        ModoConsulta = 0;
        Tag = 0;
        if (TextoSelecionado.isEmpty()) {
            returnToBookmark();
        } else if (policy_.compraRef && gCompraRef == u"S") {
            moveTo(byReference, TextoSelecionado);
            orderBy(byCode);
        } else {
            moveTo(byCode, TextoSelecionado.toInt());
        }
        if (!TextoSelecionado.isEmpty()) DBGrid1->setFocus();
    } else {
        lockFields(true);
        btnincluir->setFocus();
    }
}

// Opens a lookup whose choice the activation takes when it closes.
void ProductRegister::openLookup(const std::function<void()>& open) {
    Tag = 5;
    const Dataset& p = products();
    // 0 stands for an empty list, and returnToBookmark then does nothing.
    bookmark_ = p.isEmpty() ? 0 : p.fieldByName(byCode).asInteger();
    // Must be set before open(): if FormActivate takes the result while open() is still running,
    // the check below finds the flag cleared and the activation does not run twice.
    lookupPending_ = true;
    open();
    // A lookup that is not there leaves no activation behind.
    if (lookupPending_) {
        lookupPending_ = false;
        runActivation();
    }
}

void ProductRegister::returnToBookmark() {
    if (bookmark_) moveTo(byCode, bookmark_);
}

// Orders by `column` and moves to the row holding `value` there, reading no
// more than the rows from it on.
bool ProductRegister::moveTo(const QString& column, const QVariant& value) {
    orderBy(column);
    Dataset& p = products();
    return p.findNearest(value) && p.fieldByName(column).value() == value;
}

void ProductRegister::orderBy(const QString& column) {
    Dataset& p = products();
    // The order is left alone during an entry, so a row in Edit or Insert is not disturbed by a
    // change of index.
    if (!p.isActive() || entering()) return;
    if (p.order() != QStringList{column}) p.setOrder({column});
}

// The entry cycle.

void ProductRegister::lockFields(bool locked) {
    for (QWidget* w : std::as_const(locked_))
        if (w) w->setEnabled(!locked);
}

void ProductRegister::blankFields() {
    if (edtmarca) edtmarca->clear();
    if (lblprodref) lblprodref->clear();
}

// "&Sair" stays enabled: it leaves after asking whether to discard the entry.
void ProductRegister::setEntry(bool entering) {
    for (QWidget* w :
         {static_cast<QWidget*>(btneditar), static_cast<QWidget*>(BTNDELETAR),
          static_cast<QWidget*>(btndescricao), static_cast<QWidget*>(btnbarras), static_cast<QWidget*>(btncodigo),
          static_cast<QWidget*>(btnreferencia), static_cast<QWidget*>(btnfornecedor),
          static_cast<QWidget*>(btnprocessar), static_cast<QWidget*>(DBGrid1)})
        if (w) w->setEnabled(!entering);
    btnincluir->setText(entering ? SaveCaption : IncludeCaption);
    // "Gravar" saves what "Alterar" began, even for a user who may not include.
    lendWithheld(*btnincluir, entering);
}

void ProductRegister::btnincluirClick() {
    if (btnincluir->text() == SaveCaption) save();
    else startInclusion();
}

void ProductRegister::startInclusion() {
    // "COMPRAX" records that this entry was begun for a purchase; save then closes the form and
    // hands back the product code.
    if (policy_.purchaseOrigin && OrigemChamada == u"COMPRA") OrigemChamada = u"COMPRAX"_s;
    Dataset& p = products();
    if (variant_ == ProductRegisterVariant::Produto1) orderBy(byCode);
    setEntry(true);
    lockFields(true);
    // With 57 as the highest code this proposes 58. It is not reserved: postProduct may store the
    // row under another code if another terminal was faster.
    newCode_ = p.connection()->value(u"select coalesce(max(pro_codigo), 0) + 1 from produtos"_s).toInt();
    // Forgets the code generated for an earlier product, so postProduct does not take a matching
    // text for one it may replace.
    generatedBarcode_.clear();
    p.append();
    p.fieldByName(u"ATIVO"_s).setValue(u"N"_s);
    p.fieldByName(u"PISCOFINS"_s).setValue(u"N"_s);
    p.fieldByName(u"IVAPAUTA"_s).setValue(u"I"_s);
    if (variant_ == ProductRegisterVariant::Produto1) {
        p.fieldByName(u"UNIDADE"_s).setValue(u"PC"_s);
        p.fieldByName(u"ACOMPANHA"_s).setValue(u"N"_s);
    } else {
        p.fieldByName(u"BALANCA"_s).setValue(u"N"_s);
        p.fieldByName(u"MATERIAPRIMA"_s).setValue(u"N"_s);
    }
    p.fieldByName(byCode).setValue(newCode_);
    if (gTela == u"PGP") {
        // The row is kept at once: the code is the operator's from now on.
        postProduct();
        // Read back because postProduct may have changed the code. savedEarly_ remembers the
        // stored row so that an abandoned entry can remove it, and after edit() the state is Edit,
        // so the Insert branches of the exit handlers no longer apply.
        newCode_ = p.fieldByName(byCode).asInteger();
        savedEarly_ = newCode_;
        p.edit();
    }
    // Tag 6 marks a new product whose bar-code field has not been left yet; descriptionExit tests
    // it, and barcodeExit changes it to 7.
    Tag = 6;
    lockFields(false);
    QWidget* code = fieldFor(byCode);
    // Must follow lockFields(false), which enables the locked boxes together; the code box is open
    // only when operators choose the codes themselves.
    code->setEnabled(gCodProdLivre == u"S");
    if (gCodProdLivre == u"S") code->setFocus();
    else fieldFor(byBarcode)->setFocus();
}

// Posts the row; a new one takes the next free code unless the operator
// types the codes, and a generated bar code another terminal took meanwhile
// moves on to the next free one.
void ProductRegister::postProduct() {
    Dataset& p = products();
    // Acts only while the field still holds the generated text; a bar code typed by the operator
    // is left as it is. When the generated code is still free, freeBarcode returns it unchanged.
    const auto settleBarcode = [&](Connection& db) {
        Field& barcode = p.fieldByName(byBarcode);
        if (!generatedBarcode_.isEmpty() && barcode.asString() == generatedBarcode_) {
            generatedBarcode_ = freeBarcode(db, generatedBarcode_);
            barcode.setValue(generatedBarcode_);
        }
    };
    // An existing row, or a code the operator typed, is posted under the code it has.
    if (p.state() != Dataset::State::Insert || gCodProdLivre == u"S") {
        settleBarcode(*p.connection());
        p.post();
        return;
    }
    // Read before the callback overwrites the field. referenceExit fills an empty reference with
    // the proposed code, and that copy has to follow: proposed 58 but stored as 59, the reference
    // "58" becomes "59", while any other reference stays.
    const int proposed = p.fieldByName(byCode).asInteger();
    insertWithNextCode(*p.connection(), {u"PRODUTOS"_s, u"PRO_CODIGO"_s, {}, {}}, [&](Connection& db, int code) {
        p.fieldByName(byCode).setValue(code);
        Field& reference = p.fieldByName(byReference);
        if (reference.asString() == QString::number(proposed)) reference.setValue(QString::number(code));
        settleBarcode(db);
        p.post();
    });
}

// The checks come before setEntry(false), so a refusal leaves the entry open with focus on the
// field to correct. After them the operator confirms, and the brand and the dates are written just
// before the row is posted.
void ProductRegister::save() {
    Dataset& p = products();
    if (policy_.checksNameAndGroup) {
        if (const std::optional<MissingProductData> missing = missingNameOrGroup(p)) {
            dialogs().message(missing->message);
            (missing->column == byName ? fieldFor(byName) : static_cast<QWidget*>(cmbgrupo))->setFocus();
            return;
        }
    }
    if (const std::optional<MissingProductData> malformed = malformedTaxCode(p)) {
        dialogs().message(malformed->message);
        if (QWidget* field = fieldFor(malformed->column)) field->setFocus();
        return;
    }
    if (!productPricesAccepted(p, fields_)) return;
    if (barcodeOfAnotherProduct()) return;
    Tag = 0;
    setEntry(false);
    // Answering no does not return to the fields: the whole entry is dropped, including a row that
    // was stored when the inclusion began.
    if (dialogs().ask(u"Confirma a Gravação?"_s, u"Confirmação"_s, DialogButtons::YesNo) != Answer::Yes) {
        p.cancel();
        removeRowSavedEarly();
        lockFields(true);
        blankFields();
        orderBy(byName);
        btnincluir->setFocus();
        return;
    }
    // The brand boxes are unbound, so their text reaches the row only here.
    if (edtmarca) p.fieldByName(u"MARCA"_s).setValue(edtmarca->text());
    if (cmbmarca) p.fieldByName(u"MARCA"_s).setValue(cmbmarca->currentText());
    // An invalid QTime makes QDateTime use the start of the day. The date is written on changes as
    // well as on inclusions.
    p.fieldByName(u"DATACAD"_s).setValue(QDateTime(shopToday(), QTime()));
    p.fieldByName(u"PR_ANTERIOR"_s).setValue(currencyOf(p, u"PRECO"_s));
    // setEntry(false) has already run, so a failed post must switch the buttons back. The fields
    // are still enabled, because lockFields(true) comes after the post.
    try {
        postProduct();
    } catch (...) {
        // The row stays in entry for the operator to mend.
        setEntry(true);
        throw;
    }
    // From here the row is a confirmed product; without the reset a later cancelled entry would
    // delete it.
    savedEarly_ = 0;
    // The saved product may carry a new brand, so the list is read again the next time a brand box
    // gets focus.
    brandsStale_ = true;
    // COMPOSICAO holds its own copy of the description, which would otherwise keep the old name.
    updateComponentDescription(*p.connection(), p.fieldByName(byCode).asInteger(), p.fieldByName(byName).asString());
    lockFields(true);
    blankFields();
    // The purchase that opened the form finds the product code in TextoSelecionado.
    if (policy_.purchaseOrigin && OrigemChamada == u"COMPRAX") {
        TextoSelecionado = QString::number(p.fieldByName(byCode).asInteger());
        close();
        return;
    }
    btnincluir->setFocus();
}

// An inclusion saved as it started (TELA "PGP") and then abandoned leaves no
// row behind.
void ProductRegister::removeRowSavedEarly() {
    // The exchange resets the mark as it reads it, so the row is removed once at most. Callers
    // cancel the dataset first, since the row may still be in Edit, and locate() makes sure the
    // deletion hits that row and not the current one.
    const int code = std::exchange(savedEarly_, 0);
    Dataset& p = products();
    if (code != 0 && p.locate(byCode, code)) p.deleteRecord();
}

// The brand box is not bound to the row: a product in entry is unsaved work
// whatever changed.
bool ProductRegister::FormCloseQuery() { return mayLeaveEntry(entering(), true, [this] { cancelEntry(); }); }

// Shared by closing the form and by the refusals in barcodeExit. cancel() has to come before
// removeRowSavedEarly, which moves the dataset to another row.
void ProductRegister::cancelEntry() {
    Tag = 0;
    setEntry(false);
    products().cancel();
    removeRowSavedEarly();
    lockFields(true);
    blankFields();
    btnincluir->setFocus();
}

void ProductRegister::btneditarClick() {
    Dataset& p = products();
    if (p.isEmpty()) return;
    Tag = 5;
    // A bar code generated in an earlier entry must not be mistaken for this product's.
    generatedBarcode_.clear();
    p.edit();
    setEntry(true);
    lockFields(false);
    // lockFields(false) has just enabled the code box too; it is closed again because other tables
    // refer to a stored product by its code.
    fieldFor(byCode)->setEnabled(false);
    if (policy_.purchaseOrigin && OrigemChamada == u"COMPRA") {
        OrigemChamada = u"COMPRAX"_s;
        fieldFor(u"CUSTO"_s)->setFocus();
    } else {
        fieldFor(byBarcode)->setFocus();
    }
}

void ProductRegister::BTNDELETARClick() {
    Dataset& p = products();
    if (dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) {
        if (p.isEmpty()) {
            dialogs().message(u"Banco de Dados Vazio"_s);
        } else {
            lockFields(true);
            // The deletion is refused with a message while documents, purchases or compositions
            // name the product.
            if (const auto use = deleteUnusedProduct(p, p.fieldByName(byCode).asInteger()))
                dialogs().warning(*use, u"Atenção"_s);
        }
    }
    p.cancel();
    lockFields(true);
    blankFields();
    btnincluir->setFocus();
}

// Searches.

void ProductRegister::btnbarrasClick() {
    Dataset& p = products();
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o código de barras"_s);
    if (typed && !p.isEmpty()) {
        const QString text = typed->trimmed().toUpper();
        // The nearest bar code, read by its index: the list then moves once, by code.
        Connection& db = *p.connection();
        // Finds the first bar code at or after the typed one. With "100" and "200" stored, "150"
        // lands on "200"; "300" has nothing after it, so the second query takes the last code,
        // again "200".
        ResultSet nearest = db.query(
            u"select first 1 pro_codigo, pro_codbarras from produtos "
            u"where pro_codbarras >= :cod order by pro_codbarras"_s,
            {{u"cod"_s, text}});
        if (nearest.rows.isEmpty())
            nearest = db.query(
                u"select first 1 pro_codigo, pro_codbarras from produtos "
                u"order by pro_codbarras desc"_s);
        if (!nearest.rows.isEmpty()) moveTo(byCode, nearest.rows.first().at(0).toInt());
        // Trimmed so that padding blanks from the database do not make an equal code look
        // different.
        const QString found = nearest.rows.isEmpty() ? QString() : nearest.rows.first().at(1).toString().trimmed();
        // Without this policy the list simply stays on the nearest product. With it, an inexact
        // hit is looked up among the extra bar codes, and the message appears when there is none
        // or when its product is not in the list.
        if (policy_.extraBarcodeSearch && found != text) {
            const ResultSet extra = db.query(u"select * from barras where pro_barras = :pro "_s, {{u"pro"_s, text}});
            if (extra.rows.isEmpty() || !moveTo(byCode, extra.rows.first().at(extra.indexOf(u"PRO_CODIGO"_s)).toInt()))
                dialogs().message(notFound);
        }
    }
    orderBy(byCode);
}

void ProductRegister::btncodigoClick() {
    orderBy(byCode);
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o código interno"_s);
    if (!typed) return;
    bool number = false;
    // The conversion reports failure through `number`, which tells "abc" from a typed 0; both are
    // refused.
    const int code = typed->trimmed().toUpper().toInt(&number);
    if (!number || code <= 0) {
        dialogs().message(u"Código do Produto deve ser número"_s);
        return;
    }
    if (!moveTo(byCode, code)) {
        dialogs().message(notFound);
        DBGrid1->setFocus();
    }
}

// Cancelling and an empty text are treated alike. The list stays ordered by reference afterwards,
// unlike in the bar-code search, which returns to code order.
void ProductRegister::btnreferenciaClick() {
    orderBy(byReference);
    const QString text =
        dialogs().input(u"Entrada de dados"_s, u"Digite a referência"_s).value_or(QString()).trimmed().toUpper();
    if (text.isEmpty()) return;
    if (!moveTo(byReference, text)) dialogs().message(notFound);
}

void ProductRegister::btndescricaoClick() {
    const bool manyFields = policy_.full && gTela == u"PGM";
    openLookup([this, manyFields] {
        // The callback receives the lookup form, which lets this screen hide the lookup's own
        // register button where the policy asks for it.
        openScreen(manyFields ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s, this, [this](Form& lookup) {
            if (!policy_.lookupRegisterHidden) return;
            if (auto* registerButton = lookup.findChild<QPushButton*>(u"BitBtn1"_s)) registerButton->setVisible(false);
        });
    });
}

void ProductRegister::btnfornecedorClick() {
    // The lookup learns its caller from this global. It is cleared afterwards because FormShow,
    // save and the entry methods also decide by its value.
    OrigemChamada = u"PROD"_s;
    openLookup([this] { openScreen(u"Tfrmcfor"_s, this); });
    OrigemChamada.clear();
}

// Composition, nutrition, suppliers, costs.

void ProductRegister::btncomposicaoClick() {
    if (entering()) {
        dialogs().warning(u"Você não pode chamar a composição do produto enquanto ele não for gravado!"_s);
        return;
    }
    if (products().isEmpty()) return;
    ProdutoComposicao = products().fieldByName(byCode).asInteger();
    openScreen(u"Tfrmcomposi"_s, this);
    DBGrid1->setFocus();
}

void ProductRegister::showNutrition() {
    if (entering()) {
        dialogs().warning(u"O produto deve ser gravado antes de ir para as informações nutricionais!"_s, QString());
        btnincluir->setFocus();
        return;
    }
    if (products().isEmpty()) return;
    const int code = products().fieldByName(byCode).asInteger();
    Dataset& nutri = *dmvend->tblnutri;
    nutri.reopen({{u"pro"_s, code}});
    // A product without a nutrition row gets an empty one, posted at once and read back through
    // the reopened query, so that edit() below has a row to work on. cancelNutrition undoes the
    // edit but not this row.
    if (nutri.isEmpty()) {
        nutri.insert();
        nutri.fieldByName(u"PRO_CODIGO"_s).setValue(code);
        nutri.post();
        nutri.close();
        nutri.open();
    }
    nutri.edit();
    DBGrid1->setVisible(false);  // the panel takes the grid's place
    pnlnutri->setVisible(true);
    pnlnutri->findChild<QWidget*>(u"edtporcao"_s)->setFocus();
}

// Either answer ends the edit and gives the place back to the grid; declining drops the values
// typed in the panel.
void ProductRegister::saveNutrition() {
    Dataset& nutri = *dmvend->tblnutri;
    if (dialogs().ask(u"Confirma a gravação?"_s, u"Informações Nutricionais"_s, DialogButtons::YesNo) == Answer::Yes)
        nutri.post();
    else nutri.cancel();
    pnlnutri->setVisible(false);
    DBGrid1->setVisible(true);
    btnincluir->setFocus();
}

void ProductRegister::cancelNutrition() {
    dmvend->tblnutri->cancel();
    pnlnutri->setVisible(false);
    DBGrid1->setVisible(true);
    btnincluir->setFocus();
}

void ProductRegister::showSuppliers() {
    Dataset& links = *grdfornecedores->dataSource()->dataset();
    // An empty product list asks for product 0. Reopening also refreshes the grid after
    // deleteSupplierLink has removed a row by SQL.
    links.reopen({{u"prod"_s, products().isEmpty() ? 0 : products().fieldByName(byCode).asInteger()}});
    grdfornecedores->setFocus();
}

void ProductRegister::deleteSupplierLink() {
    Dataset& links = *grdfornecedores->dataSource()->dataset();
    // No is the preselected answer, so a stray Enter does not remove the link. The dataset is
    // tested after the question, before its fields are read.
    if (dialogs().ask(u"Deseja desfazer esta associação?"_s, QString(), DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes ||
        !links.isActive() || links.isEmpty())
        return;
    // Deletes by the pair of product and supplier directly in the table; the open grid does not
    // know of it until showSuppliers reads the links again.
    links.connection()->execute(u"delete from prodfor where produto = :p and fornecedor = :f"_s,
                                {{u"p"_s, links.fieldByName(u"PRODUTO"_s).asInteger()},
                                 {u"f"_s, links.fieldByName(u"FORNECEDOR"_s).asInteger()}});
    showSuppliers();
}

void ProductRegister::btnprocessarClick() {
    Dataset& p = products();
    WaitCursor busy;
    Gauge1->setMaximum(p.connection()->value(u"select count(*) from produtos"_s).toInt());
    Gauge1->setValue(0);
    pnlaguarde->setVisible(true);
    // The guard hides the panel on every way out, including an exception during the recalculation.
    const auto hide = qScopeGuard([this] { pnlaguarde->setVisible(false); });
    processComposedCosts(p, [this](int done) { Gauge1->setValue(done); });
}

void ProductRegister::ExportaFilizola() { exportScale(false); }

void ProductRegister::ExportaToledo() { exportScale(true); }

// Common part of both scale exports. The gauge is touched only under the full policy, and the
// scope guard hides its panel even when the export is refused or fails.
void ProductRegister::exportScale(bool toledo) {
    WaitCursor busy;
    const bool gauge = policy_.full;
    if (gauge) {
        Gauge1->setValue(0);
        pnlaguarde->setVisible(true);
    }
    const auto hide = qScopeGuard([this, gauge] {
        if (gauge) pnlaguarde->setVisible(false);
    });
    const ScaleProgress progress = [this, gauge](int done, int total) {
        if (!gauge) return;
        Gauge1->setMaximum(total);
        Gauge1->setValue(done);
    };
    Connection& db = *products().connection();
    try {
        // The leading :: is needed: inside the class the plain names find the member functions,
        // which would call back into this method.
        if (toledo)
            ::ExportaToledo(db, policy_.scale, scaleFolders(), variant_ == ProductRegisterVariant::Produto1, progress);
        else ::ExportaFilizola(db, policy_.scale, scaleFolders(), progress);
    } catch (const ScaleFileError& refused) {
        dialogs().error(refused.message());
        return;
    }
    dialogs().message(toledo ? u"Arquivo exportado, vá para o programa da Toledo e importe o cadastro!"_s
                             : u"Arquivo exportado, vá para o programa da Filizola e importe o cadastro!"_s);
}

// Field rules.

void ProductRegister::barcodeExit() {
    Dataset& p = products();
    if (!entering()) return;
    Field& barcode = p.fieldByName(byBarcode);
    const int code = p.fieldByName(byCode).asInteger();
    if (barcode.asString().isEmpty()) {
        QString generated;
        if (variant_ == ProductRegisterVariant::Produto) generated = barcodeFromClock(QDateTime::currentDateTime());
        else if (variant_ == ProductRegisterVariant::Produto2) generated = barcodeFromDoubledCode(code);
        else generated = barcodeFromTimeAndCode(QTime::currentTime(), code);
        // Remembered so that postProduct can move it on if another terminal stores the same code
        // before this row is saved.
        generatedBarcode_ = freeBarcode(*p.connection(), generated);
        barcode.setValue(generatedBarcode_);
        Tag = 7;
        return;
    }
    Tag = 7;
    if (p.state() == Dataset::State::Edit) {
        barcodeOfAnotherProduct();
        return;
    }
    if (policy_.barcodeOfOthersRefused) {
        // Answers 0 when no other product has the code, so a product meeting its own bar code is
        // not refused.
        if (barcodeHolder(*p.connection(), barcode.asString(), code) == 0) return;
        dialogs().message(u"Este código de barras já foi cadastrado"_s);
        cancelEntry();
        return;
    }
    if (p.state() != Dataset::State::Insert ||
        p.connection()
            ->query(u"select pro_codbarras from produtos where pro_codbarras = :cod"_s,
                    {{u"cod"_s, barcode.asString()}})
            .rows.isEmpty())
        return;
    dialogs().message(u"Este produto já foi cadastrado"_s);
    cancelEntry();
}

// A scan finds one product per bar code: a changed product may not take the
// code another holds. The operator is told which one, and the product being
// changed keeps the code it had.
bool ProductRegister::barcodeOfAnotherProduct() {
    Dataset& p = products();
    Field& barcode = p.fieldByName(byBarcode);
    // An empty bar code clashes with nothing; without this test, products that have none could
    // block one another.
    if (barcode.asString().trimmed().isEmpty()) return false;
    const int holder = barcodeHolder(*p.connection(), barcode.asString(), p.fieldByName(byCode).asInteger());
    if (holder == 0) return false;
    const QString name =
        p.connection()->value(u"select descricao from produtos where pro_codigo = :pro"_s, {{u"pro"_s, holder}}).toString();
    dialogs().message(u"Este código de barras já foi cadastrado no produto %1 - %2"_s.arg(holder).arg(name));
    // Only a row in Edit has an earlier value to return to. In an inclusion the typed code stays
    // for correction, and the true result keeps save from going on.
    if (p.state() == Dataset::State::Edit) barcode.setValue(barcode.oldValue());
    if (QWidget* field = fieldFor(byBarcode)) field->setFocus();
    return true;
}

// Blanking the field makes barcodeExit generate a code again, this time from the product code just
// typed.
void ProductRegister::codeExit() {
    if (policy_.codeExitBlanksBarcode && products().state() == Dataset::State::Insert)
        products().fieldByName(byBarcode).clear();
}

void ProductRegister::descriptionExit() {
    Dataset& p = products();
    if (!entering()) return;
    // Tag is 6 from the start of an inclusion until the bar-code field is left, so a later visit
    // to the description does not overwrite the unit.
    if (policy_.unitFromDescription && Tag == 6) p.fieldByName(u"UNIDADE"_s).setValue(u"PC"_s);
    if (policy_.descriptionRequiredOnExit) brandExit();
}

// Despite its name it checks the description: leaving the brand, or the description itself through
// descriptionExit, sends the operator back while the name is empty.
void ProductRegister::brandExit() {
    if (!policy_.descriptionRequiredOnExit || !entering() || !products().fieldByName(byName).asString().isEmpty())
        return;
    dialogs().message(u"Preenchimento Obrigatório"_s);
    fieldFor(byName)->setFocus();
}

void ProductRegister::referenceExit() {
    Dataset& p = products();
    // postProduct recognises this default by its text and renumbers it if the row gets another
    // code.
    if (entering() && p.fieldByName(byReference).asString().isEmpty())
        p.fieldByName(byReference).setValue(QString::number(p.fieldByName(byCode).asInteger()));
}

void ProductRegister::priceExit() {
    Dataset& p = products();
    if (!entering()) return;
    // Price 15 with cost 12 stores margin 25. Without a cost there is no result, and the margin
    // keeps its value.
    if (const auto margin = marginOverCost(currencyOf(p, u"PRECO"_s), currencyOf(p, u"CUSTO"_s)))
        p.fieldByName(u"MARGEM"_s).setValue(*margin);
}

void ProductRegister::marginExit() {
    Dataset& p = products();
    if (!policy_.marginSetsPrice || !entering() || currencyOf(p, u"MARGEM"_s) <= Currency()) return;
    // A new product takes the calculated price without a question. For an existing one the
    // operator must agree, and No is preselected because an agreed price would be replaced.
    if (p.state() != Dataset::State::Insert &&
        dialogs().ask(u"Deseja recalcular o preço pela margem de lucro?"_s, u"Alteração de preço"_s,
                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    const Currency cost = currencyOf(p, u"CUSTO"_s);
    // Cost 12 with margin 25 gives 12 + 0.12 * 25 = 15.
    p.fieldByName(u"PRECO"_s).setValue(cost + cost / 100 * currencyOf(p, u"MARGEM"_s));
}

// Runs on entering the suggestion field, so the figure reflects the cost, margin and rates typed
// up to then. The company rates come from the first row of tblempresa.
void ProductRegister::suggestionEnter() {
    Dataset& p = products();
    if (!policy_.suggestion || !entering()) return;
    Dataset& company = *dmvend->tblempresa;
    if (!company.isActive()) company.open();
    company.first();
    const auto rate = [&company](const QString& column) {
        // Without a company row the rates count as zero, and the suggestion rests on the product's
        // own rates.
        return company.isEmpty() ? Currency() : company.fieldByName(column).asCurrency();
    };
    const TaxBurden burden{currencyOf(p, u"ALIQUOTA"_s), currencyOf(p, u"IPI"_s), currencyOf(p, u"FRETE"_s),
                           currencyOf(p, u"OUTRAS"_s),   rate(u"EMP_PIS"_s),      rate(u"EMP_COFINS"_s),
                           rate(u"EMP_ALSIMPLES"_s),     rate(u"EMP_ALIIR"_s),    rate(u"EMP_ALICSL"_s)};
    const Currency suggestion = suggestedPrice(currencyOf(p, u"CUSTO"_s), currencyOf(p, u"MARGEM"_s), burden);
    p.fieldByName(u"SUGESTAO"_s).setValue(suggestion);
    // The suggestion becomes the price only where none was given; an existing price is kept.
    if (currencyOf(p, u"PRECO"_s).isZero()) p.fieldByName(u"PRECO"_s).setValue(suggestion);
}

void ProductRegister::wholesaleMarginExit() {
    Dataset& p = products();
    if (!entering() || currencyOf(p, u"TAB2MARGEM"_s) <= Currency()) return;
    // The question is asked only when there is a wholesale price to lose: a new product, or one
    // whose price is still zero, is calculated directly.
    if (p.state() != Dataset::State::Insert && currencyOf(p, u"TAB2PRECO"_s) > Currency() &&
        dialogs().ask(u"Deseja recalcular o preço no atacado pela margem?"_s, u"Confirmação"_s, DialogButtons::YesNo) !=
            Answer::Yes)
        return;
    p.fieldByName(u"TAB2PRECO"_s).setValue(priceFromMargin(currencyOf(p, u"CUSTO"_s), currencyOf(p, u"TAB2MARGEM"_s)));
}

void ProductRegister::wholesalePriceExit() {
    Dataset& p = products();
    if (!entering()) return;
    if (const auto margin = marginOverCost(currencyOf(p, u"TAB2PRECO"_s), currencyOf(p, u"CUSTO"_s)))
        p.fieldByName(u"TAB2MARGEM"_s).setValue(*margin);
}

void ProductRegister::originalProductExit() {
    Dataset& p = products();
    // A product without an original refers to itself, so the field does not stay at zero after an
    // entry.
    if (entering() && p.fieldByName(u"PRO_PRODREF"_s).asInteger() == 0)
        p.fieldByName(u"PRO_PRODREF"_s).setValue(p.fieldByName(byCode).asInteger());
    lblprodref->setText(p.connection()
                            ->value(u"select descricao from produtos where pro_codigo = :pro"_s,
                                    {{u"pro"_s, p.fieldByName(u"PRO_PRODREF"_s).asInteger()}})
                            .toString());
}

// Opened without openLookup, so FormActivate leaves the list where it is. The text is cleared
// first: a lookup closed without a choice gives 0, which originalProductExit later replaces with
// the product's own code.
void ProductRegister::originalProductSearch() {
    TextoSelecionado.clear();
    openScreen(u"Tfrmcpro"_s, this);
    if (entering()) products().fieldByName(u"PRO_PRODREF"_s).setValue(TextoSelecionado.trimmed().toInt());
}

void ProductRegister::supplierExit() {
    Dataset& p = products();
    lblfornecedor->clear();
    const QString code = p.fieldByName(u"FOR_CODIGO"_s).asString();
    // A product may have no supplier; an unknown code, on the other hand, puts the focus back in
    // the field.
    if (code.isEmpty()) return;
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    if (suppliers.locate(u"FOR_CODIGO"_s, code.toInt())) {
        lblfornecedor->setText(suppliers.fieldByName(u"FOR_NOME"_s).asString());
        return;
    }
    dialogs().message(u"Fornecedor Inválido!"_s);
    fieldFor(u"FOR_CODIGO"_s)->setFocus();
}

void ProductRegister::supplierSearch() {
    // Reset first, so that a choice left from an earlier lookup is not taken for a new one when
    // this lookup is closed without choosing.
    CodigoSelecionado = 0;
    openScreen(u"Tfrmcfor"_s, this);
    if (CodigoSelecionado > 0 && entering()) {
        products().fieldByName(u"FOR_CODIGO"_s).setValue(CodigoSelecionado);
        supplierExit();
    }
}

void ProductRegister::ncmExit() {
    Dataset& p = products();
    if (!policy_.ncmSetsCest || !entering()) return;
    // When the NCM leads to no CEST, the one already in the field stays.
    if (const auto cest = cestForNcm(*p.connection(), p.fieldByName(u"NCM"_s).asString()))
        p.fieldByName(u"PRO_CODCEST"_s).setValue(*cest);
}

void ProductRegister::ncmSearch() {
    TextoSelecionado.clear();
    openScreen(u"Tfrmncm"_s, this);
    const QString ncm = TextoSelecionado.trimmed();
    // Takes nothing but a complete eight-character code; a cancelled lookup leaves an empty text
    // and changes nothing.
    if (ncm.size() == 8 && entering()) products().fieldByName(u"NCM"_s).setValue(ncm);
}

void ProductRegister::anpExit() {
    const QString code = products().fieldByName(u"CODIGOANP"_s).asString().trimmed();
    if (code.isEmpty()) return;
    Dataset& anp = *dmvend->tblcodanp;
    if (!anp.isActive()) anp.open();
    if (anp.locate(u"CODIGO"_s, code)) return;
    dialogs().error(u"Código ANP não encontrado!"_s);
    fieldFor(u"CODIGOANP"_s)->setFocus();
}

// Keys and events.

bool ProductRegister::FormKeyDown(QKeyEvent& event) {
    bool handled = true;
    run([&] {
        QWidget* focused = focusWidget();
        const auto in = [&](const QString& column) { return focused && focused == fieldFor(column); };
        switch (event.key()) {
        case Qt::Key_F11:
            if (variant_ == ProductRegisterVariant::Produto1) ExportaToledo();
            else if (mayPress(btnincluir)) btnincluir->click();
            return;
        case Qt::Key_F3:
            if (variant_ != ProductRegisterVariant::Produto1) btnbarrasClick();
            return;
        case Qt::Key_F8:
            if (policy_.full) showNutrition();
            return;
        case Qt::Key_F7:
            openScreen(u"Tfrmcodbar"_s, this);
            DBGrid1->setFocus();
            return;
        case Qt::Key_F9:
            ExportaFilizola();
            return;
        case Qt::Key_F2:
            if (variant_ == ProductRegisterVariant::Produto1) handled = variantKey(event);
            else ExportaToledo();
            return;
        case Qt::Key_F5:
            if (in(u"PRO_PRODREF"_s)) originalProductSearch();
            else if (in(u"FOR_CODIGO"_s)) supplierSearch();
            else if (in(u"NCM"_s) && policy_.ncmSearch) ncmSearch();
            else handled = false;
            return;
        case Qt::Key_Delete:
            if (grdfornecedores && focused == grdfornecedores) deleteSupplierLink();
            else handled = false;
            return;
        case Qt::Key_Insert:
            // During an inclusion, Insert in the bar-code box opens the code box that
            // startInclusion may have left disabled.
            if (variant_ == ProductRegisterVariant::Produto1 && in(byBarcode) &&
                products().state() == Dataset::State::Insert) {
                fieldFor(byCode)->setEnabled(true);
                fieldFor(byCode)->setFocus();
            } else {
                handled = false;
            }
            return;
        default:
            handled = variantKey(event);
        }
    });
    return handled || Form::FormKeyDown(event);
}

// Watches focus changes of the fields and always hands the event on to Form, so nothing is
// swallowed here. exits_ maps a widget to the member function to run when it is left; a widget
// without an entry gives a null pointer and is skipped.
bool ProductRegister::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a popup over the form is no leaving of the field.
        const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (const auto handler = exits_.value(watched); handler && leaving)
            run([this, handler] { (this->*handler)(); });
    } else if (event->type() == QEvent::FocusIn && watched == fieldFor(u"SUGESTAO"_s)) {
        // The suggestion is worked out on arrival, not on leaving, so the operator sees the figure
        // before deciding on it.
        run([this] { suggestionEnter(); });
    } else if (event->type() == QEvent::FocusIn && brandsStale_ && watched &&
               (watched == edtmarca || watched == cmbmarca)) {
        run([this] { refreshBrands(); });
    }
    return Form::eventFilter(watched, event);
}

/*
 * Collects the criteria of a purchase suggestion, runs it and opens the screen for its result.
 * Brands are copied from DBGrid1 to DBGrid2, and a run needs at least one there; supplier and
 * group narrow it only when given. btnimprimirClick packs the inputs into a SuggestionCriteria,
 * stores the sorted result in tblpedido and only then opens Tfrmpedcom. The global frmsugestao
 * points to the latest instance, and suggestionOf works a line out again from the inputs as they
 * stand at that moment.
 */
#include "purchasing/frmsugestao.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/stockreportfields.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QDateEdit* dateBox(QWidget* parent, const QString& name) {
    auto* box = make<QDateEdit>(parent, name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(u"dd/MM/yyyy"_s);
    box->setDate(shopToday());
    return box;
}

QPushButton* arrow(QWidget* parent, const QString& name, const QString& text) {
    auto* button = make<QPushButton>(parent, name, text);
    button->setFixedWidth(40);
    return button;
}

}  // namespace

Tfrmsugestao::Tfrmsugestao(QWidget* parent) : Form(parent) {
    // Published before any widget exists, so code reaching the form through the global must wait
    // until the constructor has finished.
    frmsugestao = this;
    setWindowTitle(u"Sugestão de Compra"_s);
    resize(760, 560);
    setKeyPreview(true);
    setEnterAsTab(true);
    qrygrupo = make<Dataset>(this, u"qrygrupo"_s, dmvend->juxdados.get());
    // Only the statement is set here; FormShow opens the dataset, so the groups are read again at
    // each show.
    qrygrupo->setSql(u"select * from grupo order by nome"_s);
    dtsgrupo = new DataSource(qrygrupo, this);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    JvDateEdit1 = dateBox(this, u"JvDateEdit1"_s);
    JvDateEdit2 = dateBox(this, u"JvDateEdit2"_s);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit2->setMaximumWidth(60);
    dblgrupo = make<DBLookupComboBox>(this, u"dblgrupo"_s);
    dblgrupo->setListSource(dtsgrupo);
    dblgrupo->setKeyField(u"CODIGO"_s);
    dblgrupo->setListField(u"NOME"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setMaximumWidth(80);
    SpeedButton1 = lookupButton(this, u"SpeedButton1"_s);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    auto* period = new QHBoxLayout;
    period->addWidget(JvDateEdit1);
    period->addWidget(new QLabel(u"a"_s, this));
    period->addWidget(JvDateEdit2);
    period->addSpacing(20);
    period->addWidget(new QLabel(u"Cobertura"_s, this));
    period->addWidget(Edit2);
    period->addWidget(new QLabel(u"dias"_s, this));
    period->addStretch(1);
    grid->addWidget(new QLabel(u"Período de Venda"_s, this), 0, 0);
    grid->addLayout(period, 0, 1);
    grid->addWidget(new QLabel(u"Grupo"_s, this), 1, 0);
    grid->addWidget(dblgrupo, 1, 1);
    grid->addWidget(new QLabel(u"Fornecedor"_s, this), 2, 0);
    grid->addLayout(lookupRow(Edit1, SpeedButton1, lblfornecedor), 2, 1);
    Edit3 = make<QLineEdit>(this, u"Edit3"_s);
    grid->addWidget(new QLabel(u"Marca"_s, this), 3, 0);
    grid->addWidget(Edit3, 3, 1);
    layout->addLayout(grid);

    auto* brands = new QHBoxLayout;
    DBGrid1 = make<QListWidget>(this, u"DBGrid1"_s);
    DBGrid2 = make<QListWidget>(this, u"DBGrid2"_s);
    auto* moves = new QVBoxLayout;
    SpeedButton2 = arrow(this, u"SpeedButton2"_s, u">"_s);
    SpeedButton3 = arrow(this, u"SpeedButton3"_s, u">>"_s);
    SpeedButton4 = arrow(this, u"SpeedButton4"_s, u"<"_s);
    SpeedButton5 = arrow(this, u"SpeedButton5"_s, u"<<"_s);
    moves->addStretch(1);
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) moves->addWidget(b);
    moves->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"Marca"_s, this));
    left->addWidget(DBGrid1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(u"Marca Selecionada"_s, this));
    right->addWidget(DBGrid2);
    brands->addLayout(left, 1);
    brands->addLayout(moves);
    brands->addLayout(right, 1);
    layout->addLayout(brands, 1);

    CheckBox2 = make<QCheckBox>(this, u"CheckBox2"_s, u"Somente itens ativos"_s);
    CheckBox2->setChecked(true);
    layout->addWidget(CheckBox2);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->hide();
    layout->addWidget(Gauge1);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Executar"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    layout->addLayout(buttonRow({btnimprimir, btnsair}));

    connectHandler(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimirClick(); });
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    connectHandler(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connectHandler(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connectHandler(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connectHandler(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connectHandler(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    // A double click does what the single arrow beside the list does: it selects a brand on the
    // left and drops one on the right.
    connectHandler(DBGrid1, &QListWidget::itemDoubleClicked, this, [this] { SpeedButton2Click(); });
    connectHandler(DBGrid2, &QListWidget::itemDoubleClicked, this, [this] { SpeedButton4Click(); });
    // textEdited fires for the user's typing only, so setting the text from code would not move
    // the brand list.
    connectHandler(Edit3, &QLineEdit::textEdited, this, [this] { Edit3Change(); });
    // These three need focus events, which eventFilter turns into the supplier check and the
    // clearing of the group. The casts give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(dblgrupo)})
        w->installEventFilter(this);
}

Tfrmsugestao::~Tfrmsugestao() {
    // A later instance may have taken over the global; clearing it then would cut off a form that
    // is still alive.
    if (frmsugestao == this) frmsugestao = nullptr;
}

// Rereads the groups and brands so that a new show lists what is stored now. The group starts
// unset, while DBGrid2 is not touched, so brands already chosen stay chosen.
void Tfrmsugestao::FormShow() {
    qrygrupo->close();
    qrygrupo->open();
    dblgrupo->setCurrentIndex(-1);
    DBGrid1->clear();
    for (const QVariantList& row :
         dmvend->juxdados->query(u"select distinct marca from produtos order by marca"_s).rows)
        DBGrid1->addItem(valueconversion::toText(row.at(0)));
    if (DBGrid1->count() > 0) DBGrid1->setCurrentRow(0);
}

void Tfrmsugestao::FormActivate() { dmvend->tblempresa->first(); }

// F5 opens the supplier lookup from either edit. Escape in the group box first clears a chosen
// group and is consumed; with no group left it goes on to Form's own handling.
bool Tfrmsugestao::FormKeyDown(QKeyEvent& event) {
    QWidget* focused = QApplication::focusWidget();
    if ((focused == Edit1 || focused == Edit2) && event.key() == Qt::Key_F5) {
        SpeedButton1Click();
        return true;
    }
    if (focused == dblgrupo && event.key() == Qt::Key_Escape && dblgrupo->currentIndex() >= 0) {
        dblgrupo->setCurrentIndex(-1);
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmsugestao::eventFilter(QObject* watched, QEvent* event) {
    // Opening and closing the group's drop-down list also moves the focus, with the popup reason.
    // Without this test the focus coming back from the list would wipe the group just picked.
    const bool byPopup = (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) &&
                         static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
    // Leaving either edit checks the supplier code held in Edit1.
    if (!byPopup && event->type() == QEvent::FocusOut && (watched == Edit1 || watched == Edit2)) Edit1Exit();
    // Any other way into the box starts it without a group, so a group has to be picked after the
    // box gets the focus.
    if (!byPopup && event->type() == QEvent::FocusIn && watched == dblgrupo) dblgrupo->setCurrentIndex(-1);
    // The events are only observed here; the widget still gets them unless Form's filter takes
    // them.
    return Form::eventFilter(watched, event);
}

void Tfrmsugestao::SpeedButton1Click() {
    // Zeroed first so that a code left by an earlier lookup cannot pass for this one's result. The
    // global is read as soon as openScreen returns.
    CodigoSelecionado = 0;
    openScreen(u"Tfrmcfor"_s, this);
    Edit1->setText(QString::number(CodigoSelecionado));
    Edit1->setFocus();
}

// Shows the name for the typed supplier code. A blank code means no supplier filter and just
// clears the name; an unknown one clears it, warns and takes the focus back to Edit1.
void Tfrmsugestao::Edit1Exit() {
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) {
        lblfornecedor->clear();
        return;
    }
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    // A miss may only mean that the open dataset is older than the supplier, so it is refreshed
    // once and searched again before the code is refused. Text that is no number is searched as 0.
    if (!suppliers.locate(u"FOR_CODIGO"_s, typed.toInt())) suppliers.refresh();
    if (!suppliers.locate(u"FOR_CODIGO"_s, typed.toInt())) {
        lblfornecedor->clear();
        dialogs().message(u"Fornecedor Inválido!"_s);
        Edit1->setFocus();
        return;
    }
    lblfornecedor->setText(suppliers.fieldByName(u"FOR_NOME"_s).asString());
}

QStringList Tfrmsugestao::selectedBrands() const {
    QStringList brands;
    for (int i = 0; i < DBGrid2->count(); ++i) brands << DBGrid2->item(i)->text();
    return brands;
}

void Tfrmsugestao::SpeedButton2Click() {
    if (!DBGrid1->currentItem()) return;
    // Trimmed before both the check and the insert, so DBGrid2 holds brands without surrounding
    // blanks and the comparison, which minds case, works on equal terms.
    const QString brand = DBGrid1->currentItem()->text().trimmed();
    if (selectedBrands().contains(brand)) {
        dialogs().warning(u"Esta marca já foi selecionada!"_s, u"Atenção!"_s);
        DBGrid1->setFocus();
        return;
    }
    DBGrid2->addItem(brand);
}

// Adds the brands that are not selected yet, without a warning for the others. selectedBrands is
// read anew for each row, so two rows that differ only in outer blanks, such as "X" and "X ", end
// up as one.
void Tfrmsugestao::SpeedButton3Click() {
    for (int i = 0; i < DBGrid1->count(); ++i) {
        const QString brand = DBGrid1->item(i)->text().trimmed();
        if (!selectedBrands().contains(brand)) DBGrid2->addItem(brand);
    }
    DBGrid1->setFocus();
}

// takeItem hands the item over to the caller, hence the delete. With no current row it returns
// null, and deleting null does nothing.
void Tfrmsugestao::SpeedButton4Click() { delete DBGrid2->takeItem(DBGrid2->currentRow()); }

void Tfrmsugestao::SpeedButton5Click() {
    // No is the preset answer, so the selection is emptied only on an explicit Yes.
    if (dialogs().ask(u"Deseja desistir de todas as marcas?"_s, u"Atenção!!"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes)
        DBGrid2->clear();
}

// Moves to the first brand that begins with the typed text, whatever its case. Without a match the
// current row stays where it was.
void Tfrmsugestao::Edit3Change() {
    const QString typed = Edit3->text();
    for (int i = 0; i < DBGrid1->count(); ++i)
        if (DBGrid1->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            DBGrid1->setCurrentRow(i);
            return;
        }
}

// Sold and stock come from the line, as the run stored them, but the period and coverage are read
// from the form. Changing a date after a run therefore changes this result without changing
// tblpedido.
Currency Tfrmsugestao::suggestionOf(const SuggestionLine& line) const {
    return suggestedQuantity(line.sold, line.stock, suggestionDays(JvDateEdit1->date(), JvDateEdit2->date()),
                             coverageDays(Edit2->text()));
}

void Tfrmsugestao::btnimprimirClick() {
    // Only the chosen brands qualify: without one no line could.
    if (DBGrid2->count() == 0) {
        dialogs().warning(u"Selecione ao menos uma marca."_s, u"Atenção!"_s);
        DBGrid1->setFocus();
        return;
    }
    dmvend->tblempresa->first();
    SuggestionCriteria criteria;
    criteria.first = JvDateEdit1->date();
    criteria.last = JvDateEdit2->date();
    criteria.coverage = coverageDays(Edit2->text());
    criteria.activeOnly = CheckBox2->isChecked();
    // Left unset when blank, so that no supplier given stays distinct from supplier 0.
    if (!Edit1->text().trimmed().isEmpty()) criteria.supplier = Edit1->text().trimmed().toInt();
    if (dblgrupo->currentIndex() >= 0 && dblgrupo->keyValue().isValid()) criteria.group = dblgrupo->keyValue().toInt();
    criteria.brands = selectedBrands();
    Gauge1->show();
    // One step per sold product; the bar repaints itself when a step shows.
    tblpedido = purchaseSuggestion(*dmvend->juxdados, criteria, [this](int done, int total) {
        // The range is touched only when the total differs from the bar's maximum; the other steps
        // just move the value.
        if (Gauge1->maximum() != total) Gauge1->setRange(0, total);
        Gauge1->setValue(done);
    });
    // Orders by brand, then description; the stable sort keeps lines equal in both in the order
    // purchaseSuggestion gave them.
    std::stable_sort(tblpedido.begin(), tblpedido.end(), [](const SuggestionLine& a, const SuggestionLine& b) {
        return a.brand != b.brand ? a.brand < b.brand : a.description < b.description;
    });
    Gauge1->hide();
    Gauge1->reset();
    // Opened last because the screen shows tblpedido, which has to be filled and sorted by then.
    openScreen(u"Tfrmpedcom"_s, this);
}

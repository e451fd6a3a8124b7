/*
 * Builds a label screen and prints either the product of the current grid row or, when a start
 * code is typed, a run of products in grid order. printLabels sets up the component, picks the
 * layout from its model and calls printProduct for each product while the component is active.
 * printProduct reads the product by its code, queues one row and prints only if queuing succeeded,
 * so one that fails to queue does not end the run. A run stops by comparing codes, so it relies on
 * the grid being ordered by code.
 */
#include "labels/screens/threeacrosslabelscreen.h"

#include "labels/component/zeduetq.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* boldLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = make<QLabel>(parent, name, text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The code typed in a range field; 0 when it is empty or no number.
qint64 typedCode(const QLineEdit* edit) { return edit->text().trimmed().toLongLong(); }

}  // namespace

ThreeAcrossLabelScreen::ThreeAcrossLabelScreen(std::optional<int> temperatura, QWidget* parent)
    : ProductLabelScreen(LabelScreenPolicy::threeAcross(),
                         {{u"PRO_CODIGO"_s, u"Código"_s},
                          {u"DESCRICAO"_s, u"Descrição"_s, 433},
                          {u"PRECO"_s, u"Preço à Vista"_s, 100},
                          {u"PRPRAZO"_s, u"Preço a Prazo"_s, 100},
                          {u"QTDATUAL"_s, u"Estoque"_s, 67}},
                         parent),
      Label3(boldLabel(GroupBox2, u"Label3"_s, u"Código inicial"_s)), Edit3(make<QLineEdit>(GroupBox2, u"Edit3"_s)),
      Label4(boldLabel(GroupBox2, u"Label4"_s, u"Código Final"_s)), Edit4(make<QLineEdit>(GroupBox2, u"Edit4"_s)),
      Label5(boldLabel(GroupBox2, u"Label5"_s,
                       u"Para imprimir por faixa de códigos, antes clique no título Código do Grid acima para "
                       u"ordenar em ordem numérica "_s)),
      ZEDuETQ(storedLabelComponent(temperatura)) {
    Label5->setStyleSheet(u"color: red"_s);
    Label5->setWordWrap(true);
    for (QLineEdit* code : {Edit3, Edit4}) code->setFixedWidth(57);
    auto* range = new QHBoxLayout;
    for (auto [label, edit] : {std::pair{Label3, Edit3}, std::pair{Label4, Edit4}}) {
        auto* field = new QVBoxLayout;
        field->addWidget(label);
        field->addWidget(edit);
        range->addLayout(field);
    }
    // The stretch gives the hint the remaining width, while the two code fields keep their fixed
    // size.
    range->addWidget(Label5, 1);
    quantityRow()->addLayout(range);
    finishLayout();
    connectHandler(DBGrid1, &DBGrid::titleClicked, this, &ThreeAcrossLabelScreen::DBGrid1TitleClick);
}

// Defined here because the unique_ptr needs the complete TZEDuETQ to delete it, and the header
// only declares that class.
ThreeAcrossLabelScreen::~ThreeAcrossLabelScreen() = default;

void ThreeAcrossLabelScreen::FormShow() {
    dispatchReportingErrors([this] {
        products().openAll();
        return true;
    });
}

// The order set here is the order a range run follows. A click on PRECO, for example, orders by
// DESCRICAO, and a run could then stop early at a high code.
void ThreeAcrossLabelScreen::DBGrid1TitleClick(const QString& field) {
    // Only the column titled "Código" orders by code.
    products().reopenOrderedBy(field == u"PRO_CODIGO" ? field : u"DESCRICAO"_s);
}

void ThreeAcrossLabelScreen::printLabels(const LabelPrint& print) {
    // Comes before the layout is chosen, since that choice reads the model from the component.
    applyLabelPrint(*ZEDuETQ, print);
    const LabelLayout layout = layoutFor(ZEDuETQ->Modelo());
    const auto code = [this] { return Query1->fieldByName(u"PRO_CODIGO"_s).asInteger(); };
    printWhileActive(*ZEDuETQ, [&] {
        if (Edit3->text().trimmed().isEmpty()) {
            printProduct(code(), layout, Run::Single, print);
            return;
        }
        // With no such code the run starts at the grid's row; the PPLB run always does.
        if (layout == LabelLayout::Ppla) products().moveToCode(typedCode(Edit3));
        // An empty end field gives 0, so with positive codes the run ends after its first product.
        const qint64 last = typedCode(Edit4);
        // The first product prints before any comparison with the end code. With codes 10, 20 and
        // 30 and a range of 10 to 20, the loop prints 10 and 20, moves to 30 and stops.
        do {
            printProduct(code(), layout, Run::Range, print);
            Query1->next();
        } while (!Query1->eof() && code() <= last);
    });
}

// A code that yields no stored product is skipped silently, and a run goes on with the next row.
// The run kind matters only on PPLA, as PPLB has one layout for both.
void ThreeAcrossLabelScreen::printProduct(int codigo, LabelLayout layout, Run run, const LabelPrint& print) {
    const Dataset* stored = openStoredProduct(codigo);
    if (!stored) return;
    const ProductLabel label = productLabelFrom(*stored);
    const bool queued = queueRow([&] {
        if (layout == LabelLayout::Pplb) queueThreeAcrossPplb(*ZEDuETQ, label);
        else if (run == Run::Single) queueSinglePpla(label);
        else queueThreeAcrossPpla(*ZEDuETQ, label);
    });
    if (queued) ZEDuETQ->Imprimir(print.copies, ZEDuETQ->Avanco());
}

/*
 * Supplies the shared test products and the helpers that act on widgets as an operator would. The
 * helpers go through focus, keys and mouse events instead of setting values, so the handlers tied
 * to those events run as well. Window activation and the closing of lists take time, so the
 * helpers wait for them before going on.
 */
#include "masterdata/tests/lookupfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

void MasterdataFixture::SetUp() { StartedDataModule::SetUp(); }

// ATIVO 'S' marks an inactive product, here only product 3. The promotion runs from yesterday to
// tomorrow by the database's shop_now(), so product 4 is in promotion on whatever day the tests
// run.
void MasterdataFixture::addProducts() {
    db->execute(u"insert into grupo (codigo, nome, estoque) values (1, 'FERRAGENS', 'S')"_s);
    const char* rows[] = {
        "insert into produtos (pro_codigo, descricao, referencia, preco, prprazo, qtdatual, gru_codigo, materiaprima, "
        "ativo, pro_prodref, pro_codbarras) values (1, 'PARAFUSO A', 'R1', 10, 11, 5, 1, 'S', 'N', 10, '789001')",
        "insert into produtos (pro_codigo, descricao, preco, qtdatual, gru_codigo, materiaprima, ativo, pro_prodref) "
        "values (2, 'parafuso b', 20, 0, 1, 'S', 'N', 10)",
        "insert into produtos (pro_codigo, descricao, referencia, preco, qtdatual, gru_codigo, materiaprima, ativo) "
        "values (3, 'PORCA D''AGUA', 'R3', 30, 3, 1, 'S', 'S')",
        "insert into produtos (pro_codigo, descricao, referencia, preco, qtdatual, gru_codigo, materiaprima, ativo) "
        "values (4, 'ARRUELA', 'R4', 40, 0, 1, 'S', 'N')",
        "insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov) "
        "values (4, cast(shop_now() as date) - 1, cast(shop_now() as date) + 1, 35)",
    };
    for (const char* row : rows) db->execute(QString::fromUtf8(row));
}

int MasterdataFixture::count(const QString& sql) { return db->value(sql).toInt(); }

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

void typeInto(QWidget* box, const QString& text) {
    // Focus set in an inactive window takes effect only once that window becomes active, so
    // activation comes first.
    if (!box->window()->isActiveWindow()) {
        box->window()->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(box->window()));
    }
    box->setFocus(Qt::MouseFocusReason);
    // Selecting everything makes the first key replace the old text. Focus with a mouse reason
    // does not select it as Tab would. Other widgets skip this step.
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

bool pickFromList(QComboBox* lookup, const QString& text) {
    // The match is exact and case-sensitive; -1 means no such item, and the list is then not
    // opened.
    const int row = lookup->findText(text);
    if (row < 0) return false;
    lookup->setFocus(Qt::MouseFocusReason);
    lookup->showPopup();
    QAbstractItemView* list = lookup->view();
    const QModelIndex item = list->model()->index(row, 0);
    // An item outside the visible part has no clickable place, so it is scrolled into view before
    // its rectangle is taken. The click goes to the viewport, which is what receives the mouse in
    // an item view.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QApplication::processEvents();
    // The list closes after flashing the item; the keyboard goes back to the
    // form's window then.
    static_cast<void>(QTest::qWaitFor([list] { return !list->isVisible(); }));
    lookup->window()->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(lookup->window()));
    // The waits ignore a timeout; this comparison decides, and it is also false when a handler has
    // changed the choice back.
    return lookup->currentText() == text;
}

QStringList cityOfAnotherState(const QString& city, const QString& state) {
    // The state stands twice in the text and one call fills both places. The result is a list of
    // one message, ready to compare with the dialog texts.
    return {u"A cidade %1 não fica na UF %2.\nEscolha uma cidade da UF %2 ou corrija a UF."_s.arg(city, state)};
}

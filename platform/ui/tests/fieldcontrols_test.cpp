/*
 * Drives data-bound edits, labels, grids and radio groups over a client table and checks both what
 * they show and what reaches the database. The fixture puts the controls in one window on a shared
 * source; typing changes the current record, post() writes it and stored() reads the column back.
 * Numeric edits show grouped text without the focus and plain text with it, so tests that depend
 * on this call showWindow() first and move the focus between two edits. The wait cursor is tested
 * apart, without the table.
 */
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbamountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/tests/clienttable.h"
#include "platform/ui/waitcursor.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The window is a member of the derived class, so it and the controls it owns are destroyed before
// the ClientTable part with the data they are bound to.
class FieldControls : public ClientTable {
protected:
    // A shown, active window, so that edits take and lose the focus as on a screen.
    void showWindow() {
        window.show();
        window.activateWindow();
        // A failed ASSERT leaves this helper but not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Builds a control with the given arguments followed by the window as parent, so T's
    // constructor must take its parent last. The window owns the result, and tests do not delete
    // it.
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto* control = new T(std::forward<Args>(args)..., &window);
        layout->addWidget(control);
        return control;
    }

    QWidget window;
    // Declared after the window because it is built on it; as the window's layout it is also owned
    // by it.
    QVBoxLayout* layout = new QVBoxLayout(&window);
};

}  // namespace

TEST_F(FieldControls, FormattedNumbersShowInEditsLabelsAndGridsAndTypeWithoutGrouping) {
    clientes->defineField(u"CLI_LIMITE"_s).setDisplayFormat(u"#,##0.00"_s);
    auto* limite = add<DBEdit>(&source, u"CLI_LIMITE"_s);
    auto* nome = add<DBEdit>(&source, u"CLI_NOME"_s);
    auto* texto = add<DBText>(&source, u"CLI_LIMITE"_s);
    auto* grid = add<DBGrid>(&source);
    grid->setColumns({u"CLI_NOME"_s, u"CLI_LIMITE"_s});
    showWindow();
    // The focus goes to another edit so that the limit shows its formatted, grouped text.
    nome->setFocus();

    EXPECT_EQ(limite->text(), u"1.500,50"_s);
    EXPECT_TRUE(limite->alignment() & Qt::AlignRight);
    EXPECT_TRUE(nome->alignment() & Qt::AlignLeft);
    EXPECT_EQ(texto->text(), u"1.500,50"_s);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), u"1.500,50"_s);

    limite->setFocus();
    EXPECT_EQ(limite->text(), u"1500,50"_s);
    EXPECT_EQ(limite->selectedText(), u"1500,50"_s);  // typed over, not after its decimals
    QTest::keyClicks(limite, u"2345.75"_s);  // a "." in a decimal number is the comma
    EXPECT_EQ(limite->text(), u"2345,75"_s);
    // Leaving the edit hands the value to the field: the grid already shows 2.345,75 before post()
    // is called.
    nome->setFocus();
    EXPECT_EQ(limite->text(), u"2.345,75"_s);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), u"2.345,75"_s);
    clientes->post();
    // fromUnits() counts ten-thousandths, so 23457500 is 2345,7500.
    EXPECT_EQ(stored(u"CLI_LIMITE"_s, 1).value<Currency>(), Currency::fromUnits(23457500));
}

// The cursor left behind the decimals of a money field ("0,00"): digits
// typed there would make 0,0040 of the 40 meant, stored as 0,00. They stay
// out, in an edit and in a grid's cell alike, so the field holds what shows.
TEST_F(FieldControls, NoMoreDecimalsThanTheFieldKeepsAreTaken) {
    clientes->edit();
    // A zero limit makes the edit start as "0,00", with both decimal places taken.
    clientes->fieldByName(u"CLI_LIMITE"_s).setValue(currencyValue(Currency()));
    auto* limite = add<DBEdit>(&source, u"CLI_LIMITE"_s);
    auto* grid = add<DBGrid>(&source);
    grid->setReadOnly(false);
    grid->setColumns({u"CLI_NOME"_s, u"CLI_LIMITE"_s});
    showWindow();

    limite->setFocus();
    QTest::keyClick(limite, Qt::Key_End);
    QTest::keyClicks(limite, u"40"_s);
    EXPECT_EQ(limite->text(), u"0,00"_s);
    EXPECT_TRUE(clientes->fieldByName(u"CLI_LIMITE"_s).asCurrency().isZero());
    // Backspace leaves "0,0", so one place is free and the 5 makes "0,05".
    QTest::keyClick(limite, Qt::Key_Backspace);
    QTest::keyClicks(limite, u"5"_s);  // a place freed takes a digit again
    EXPECT_EQ(limite->text(), u"0,05"_s);

    const QModelIndex cell = grid->model()->index(0, 1);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // The cell's editor is a line edit created inside the grid's viewport when editing starts.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, u"40"_s);
    EXPECT_EQ(editor->text(), u"0,05"_s);
    // With everything selected the digits replace the text, so 40 is typed as the whole part and
    // accepted.
    editor->selectAll();
    QTest::keyClicks(editor, u"40"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Currency(40) is forty whole units, unlike fromUnits(). The test calls no post() for this
    // value: Return in the cell must be enough to store it.
    EXPECT_EQ(stored(u"CLI_LIMITE"_s, 1).value<Currency>(), Currency(40));
}

TEST_F(FieldControls, AMaskedEditStoresWhatTheMaskKeeps) {
    struct Case {
        const char* mask;
        const char* stored;
    };
    const Case cases[] = {
        {"99999-999;0;_", "04567890"},  // digits only
        {"99999-999", "04567-890"},  // the literals too, as a 9-character column holds them
    };
    auto* cep = add<DBEdit>(&source, u"CLI_CEP"_s);
    for (const Case& c : cases) {
        clientes->defineField(u"CLI_CEP"_s).setEditMask(QString::fromUtf8(c.mask));
        // The mask is changed while the edit exists, and the refresh comes before the display is
        // checked.
        clientes->refresh();
        EXPECT_EQ(cep->displayText(), u"01310-100"_s) << c.mask;
        cep->selectAll();
        QTest::keyClicks(cep, u"04567890"_s);
        EXPECT_EQ(cep->displayText(), u"04567-890"_s) << c.mask;
        clientes->post();
        EXPECT_EQ(stored(u"CLI_CEP"_s, 1).toString(), QString::fromUtf8(c.stored)) << c.mask;
        // Puts the digits back for the next mask, whose refresh() loads them and must show
        // 01310-100 again.
        db->execute(u"update CLIENTE set CLI_CEP = '01310100' where CLI_CODIGO = 1"_s);
    }

    MaskEdit plain(u"(99) 9999-9999;0;_"_s);
    QTest::keyClicks(&plain, u"4332101234"_s);
    EXPECT_EQ(plain.displayText(), u"(43) 3210-1234"_s);
    EXPECT_EQ(plain.storedText(), u"4332101234"_s);
    plain.setStoredText(u"1122223333"_s);
    EXPECT_EQ(plain.displayText(), u"(11) 2222-3333"_s);
    plain.clear();
    // A cleared mask stores an empty text, not its blanks or brackets.
    EXPECT_EQ(plain.storedText(), QString());

    // A click anywhere in an empty box, then the digits: they fill it from its first place.
    MaskEdit date(u"99/99/9999;1;_"_s);
    // At a width of 120 the click lands at x = 80, well past the first place.
    date.resize(120, date.sizeHint().height());
    QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() * 2 / 3, date.height() / 2));
    QTest::keyClicks(&date, u"01122026"_s);
    EXPECT_EQ(date.displayText(), u"01/12/2026"_s);
}

TEST_F(FieldControls, CaseAndSizeOfATextFieldHoldAsTheOperatorTypes) {
    clientes->defineField(u"CLI_NOME"_s).setCharCase(CharCase::Upper);
    auto* nome = add<DBEdit>(&source, u"CLI_NOME"_s);
    // The limit comes from the field, as the test sets none on the edit.
    EXPECT_EQ(nome->maxLength(), 10);
    nome->selectAll();
    QTest::keyClicks(nome, u"jos"_s);
    // Sent as a key event with its own text, so that upper case is also checked on an accented
    // letter.
    QTest::sendKeyEvent(QTest::Click, nome, Qt::Key_Eacute, u"é"_s, Qt::NoModifier);
    EXPECT_EQ(nome->text(), u"JOSÉ"_s);
    clientes->post();
    EXPECT_EQ(stored(u"CLI_NOME"_s, 1).toString(), u"JOSÉ"_s);
}

TEST_F(FieldControls, AmountsAreTypedWithOrWithoutGroupingAndHeldExactly) {
    auto* plain = add<AmountEdit>();
    auto* limite = add<DBAmountEdit>(&source, u"CLI_LIMITE"_s);
    auto* nome = add<DBEdit>(&source, u"CLI_NOME"_s);
    showWindow();
    const Currency expected = Currency::fromUnits(12345000);  // 1234,5000

    // The cast gives both list elements one type, which the braced list needs. The same steps then
    // run on an unbound edit and a bound one.
    for (AmountEdit* edit : {plain, static_cast<AmountEdit*>(limite)}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"1.234,5"_s);
        EXPECT_EQ(edit->amount(), expected);
        edit->selectAll();
        QTest::keyClicks(edit, u"1234"_s);
        // The keypad's point types the decimal comma.
        QTest::keyClick(edit, '.', Qt::KeypadModifier);
        QTest::keyClick(edit, '5');
        EXPECT_EQ(edit->text(), u"1234,5"_s);
        EXPECT_EQ(edit->amount(), expected);
        // After "1234,5" the first 7 fills the second decimal and the next one is refused.
        QTest::keyClicks(edit, u"77"_s);  // no third decimal
        EXPECT_EQ(edit->text(), u"1234,57"_s);
        QTest::keyClick(edit, Qt::Key_Backspace);
        nome->setFocus();
        EXPECT_EQ(edit->text(), u"1.234,50"_s);
    }
    // The bound edit wrote its field when it lost the focus, before post().
    EXPECT_EQ(clientes->fieldByName(u"CLI_LIMITE"_s).asCurrency(), expected);
    clientes->post();
    EXPECT_EQ(stored(u"CLI_LIMITE"_s, 1).value<Currency>(), expected);

    plain->setDecimals(3);
    // These units are -1234,5678, which three decimals show as -1.234,568.
    plain->setValue(Currency::fromUnits(-12345678));
    EXPECT_EQ(plain->text(), u"-1.234,568"_s);  // rounded half-even to its places
    plain->setFocus();
    plain->selectAll();
    QTest::keyClick(plain, Qt::Key_Delete);
    // An empty edit has no amount, while value() reads it as zero.
    EXPECT_FALSE(plain->amount().has_value());
    EXPECT_TRUE(plain->value().isZero());

    limite->setFocus();
    limite->selectAll();
    QTest::keyClick(limite, Qt::Key_Delete);
    clientes->post();
    // Emptying the bound edit stores NULL rather than zero.
    EXPECT_TRUE(stored(u"CLI_LIMITE"_s, 1).isNull());
}

TEST_F(FieldControls, ARadioGroupChoosesTheItemOfTheStoredValueAndWritesTheChosenOne) {
    auto* tipo = add<DBRadioGroup>(&source, u"CLI_TIPO"_s);
    // Labels and stored values are paired by position: index 0 is "Física" and "F", index 1
    // "Jurídica" and "J".
    tipo->setItems({u"Física"_s, u"Jurídica"_s}, {u"F"_s, u"J"_s});
    EXPECT_EQ(tipo->itemIndex(), 0);
    clientes->next();
    EXPECT_EQ(tipo->itemIndex(), -1);  // no value: nothing chosen
    // The click writes "J" to the current record, which next() made client 2.
    tipo->button(1)->click();
    clientes->post();
    EXPECT_EQ(stored(u"CLI_TIPO"_s, 2).toString(), u"J"_s);
    // Moving back makes the group read client 1 again, whose "F" is unchanged.
    clientes->first();
    EXPECT_EQ(tipo->itemIndex(), 0);
}

TEST(WaitCursor, NestsAndRestoresTheCursor) {
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Qt stacks override cursors, so the end of the inner one leaves the outer one in force;
        // the stack is empty once both are gone.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

/*
 * Checks how dataset fields turn stored values into text for display and editing, and typed text
 * back into values. The tests set formats, masks, letter case, labels and the required flag on
 * fields of `clients`, then compare the texts or what reaches the database. Fields can be
 * configured before the dataset opens, so the shared setup leaves it closed.
 */
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/tests/dbfixture.h"

using namespace Qt::StringLiterals;

namespace {

class FieldPresentation : public FirebirdTest {
protected:
    // Starts without a connection because `db` exists only once the base SetUp has run.
    Dataset clients{nullptr};

    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect(
            "create table cliente (cli_codigo integer not null primary key, cli_nome varchar(40), "
            "cli_cep varchar(9), cli_limite numeric(15,2), cli_peso numeric(15,3), cli_nasc date, "
            "cli_cadastro timestamp)");
        db->execute(
            "insert into cliente values (1, 'ANA', '12345678', 1500.5, 1.5, '1990-05-01', "
            "'2026-03-04 00:00:00')");
        clients.setConnection(db.get());
        clients.setSql("select * from cliente order by cli_codigo");
        clients.setUpdateTable("CLIENTE");
    }
};

TEST_F(FieldPresentation, ShowsValuesThroughFormatsAndMasks) {
    // Defined before the dataset opens, kept when it reopens.
    clients.defineField("CLI_LIMITE").setDisplayFormat("#,##0.00");
    clients.defineField("CLI_NASC").setDisplayFormat("dd/mm/yy");
    // The column holds 12345678 without a dash; the mask adds it for display.
    clients.defineField("CLI_CEP").setEditMask("99999-999;0;_");
    clients.open();
    clients.close();
    clients.open();
    EXPECT_EQ(clients.fieldByName("CLI_LIMITE").displayText(), u"1.500,50"_s);
    // The edit text keeps the two decimals but drops the thousands point that the display text
    // has.
    EXPECT_EQ(clients.fieldByName("CLI_LIMITE").editText(), u"1500,50"_s);
    EXPECT_EQ(clients.fieldByName("CLI_PESO").displayText(), u"1,500"_s);  // the column's decimals
    EXPECT_EQ(clients.fieldByName("CLI_NASC").displayText(), u"01/05/90"_s);
    EXPECT_EQ(clients.fieldByName("CLI_CADASTRO").displayText(), u"04/03/2026"_s);  // midnight: date only
    EXPECT_EQ(clients.fieldByName("CLI_CEP").displayText(), u"12345-678"_s);
    EXPECT_EQ(clients.fieldByName("CLI_CODIGO").displayLabel(), u"CLI_CODIGO"_s);
}

// What an edit shows of a number is what the field holds, with the decimals
// the field shows elsewhere.
TEST_F(FieldPresentation, EditTextShowsTheDecimalsShownAndEveryDecimalHeld) {
    // `typed` goes in through setText and `edit` is what editText must then give. The format sets
    // the fewest decimals shown, not the most: 25,9 becomes 25,90, while 8,4567 keeps all four
    // under a format with two.
    struct Case {
        const char* field;
        const char* format;
        const char* typed;
        const char* edit;
    };
    const Case cases[] = {
        {"CLI_LIMITE", "###,##0.00##", "25,9", "25,90"},
        {"CLI_LIMITE", "###,##0.00##", "8,4567", "8,4567"},
        {"CLI_LIMITE", "#####0.00", "8,4567", "8,4567"},  // nothing hidden that a retyped text would lose
        {"CLI_LIMITE", "#,##0.00", "-1234", "-1234,00"},
        {"CLI_LIMITE", "", "7", "7,00"},  // the column's decimals
        {"CLI_PESO", "#,##0.000", "1,5", "1,500"},
        {"CLI_CODIGO", "000", "7", "7"},
    };
    clients.open();
    for (const Case& c : cases) {
        clients.fieldByName(c.field).setDisplayFormat(QString::fromUtf8(c.format));
        clients.edit();
        clients.fieldByName(c.field).setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(clients.fieldByName(c.field).editText(), QString::fromUtf8(c.edit)) << c.field << " " << c.typed;
        // Discards the typed value, so each case starts from the stored row and nothing is
        // written.
        clients.cancel();
    }
}

TEST_F(FieldPresentation, TypedTextTakesTheFieldsCaseAndType) {
    clients.defineField("CLI_NOME").setCharCase(CharCase::Upper);
    clients.open();
    clients.edit();
    clients.fieldByName("CLI_NOME").setText(u"josé"_s);
    clients.fieldByName("CLI_LIMITE").setText(u"1.234,56"_s);
    // A date that does not exist is refused when typed, not at the post. The edit survives the
    // refusal, and the post below still writes the other two fields.
    EXPECT_THROW(clients.fieldByName("CLI_NASC").setText(u"31/02/2020"_s), DatabaseError);
    clients.post();
    EXPECT_EQ(db->value("select cli_nome from cliente").toString(), u"JOSÉ"_s);
    // The point in the typed 1.234,56 is read as a thousands separator, so the result equals
    // 1234,56.
    EXPECT_EQ(clients.fieldByName("CLI_LIMITE").asCurrency(), *Currency::parse(u"1234,56"));
}

TEST_F(FieldPresentation, ARequiredFieldLeftEmptyRefusesThePostByItsLabel) {
    clients.defineField("CLI_NOME").setRequired(true).setDisplayLabel(u"Nome"_s);
    clients.open();
    clients.append();
    clients.fieldByName("CLI_CODIGO").setValue(2);
    // Text of blanks alone counts as empty for a required field.
    clients.fieldByName("CLI_NOME").setText(u"  "_s);
    try {
        clients.post();
        FAIL() << "posted without a name";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), u"O campo 'Nome' deve ser preenchido."_s);
    }
    // The refused row stays in Insert with its values, ready to be corrected; the only row in the
    // table is the one from SetUp.
    EXPECT_EQ(clients.state(), Dataset::State::Insert);
    EXPECT_EQ(db->value("select count(*) from cliente").toInt(), 1);
}

}  // namespace

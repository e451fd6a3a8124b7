/*
 * Follows goods sold on approval from finding the document to taking back what the customer
 * returns. selectionFor and choiceFor decide which document is opened and by whom;
 * nextReturnableLine and markReturnedLine then mark lines one at a time, and deleteReturnedLines
 * removes the marked ones. That last step also returns stock, lowers the total and the amounts on
 * approval, and deletes the header when no line is left, unless money already taken would go with
 * it.
 */
#include "app/receivedmoney.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/conditionalsales.h"
#include "sales/orders/tests/quotefixture.h"

using namespace Qt::StringLiterals;

class ConditionalSales : public QuoteFixture {
protected:
    // The rules alone, on rows of the test's own making.
    ConditionalSales() { leaveBooksUnchecked(); }
};

TEST_F(ConditionalSales, TheFirstFilledCriterionSelects) {
    // A value of "0" or an empty one counts as not filled in. Each case drops the criterion that
    // won the case before, which shows the ranking: order number, manual order, invoice, client,
    // company, document number, name. The order of the fields in the selection is not that
    // ranking.
    const struct {
        ConditionalSelection selection;
        SelectionStep::Kind kind;
        const char* where;
    } cases[] = {
        {{u"1"_s, u"5"_s, u"7"_s, u"9"_s, u"3"_s, u"M1"_s, u"ANA"_s}, SelectionStep::Query, "orc_pedido = :valor"},
        {{u"1"_s, u"5"_s, u"7"_s, u"0"_s, u"3"_s, u"M1"_s, u"ANA"_s}, SelectionStep::Query, "orc_manuped = :valor"},
        {{u"1"_s, u"5"_s, u"7"_s, u"0"_s, u"3"_s, {}, u"ANA"_s}, SelectionStep::Query, "onf_nota = :valor"},
        {{u"1"_s, u"5"_s, u"7"_s, u"0"_s, u"0"_s, {}, u"ANA"_s}, SelectionStep::Query, "cli_codigo = :valor"},
        {{u"1"_s, u"5"_s, u"0"_s, u"0"_s, u"0"_s, {}, u"ANA"_s}, SelectionStep::FilterCompany, ""},
        {{u"0"_s, u"5"_s, u"0"_s, u"0"_s, u"0"_s, {}, u"ANA"_s}, SelectionStep::PositionOnNumber, ""},
        {{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, {}, u"ANA"_s}, SelectionStep::Query, "orc_nome containing :valor"},
    };
    for (const auto& c : cases) {
        const SelectionStep step = selectionFor(c.selection);
        EXPECT_EQ(step.kind, c.kind);
        // An empty text is contained in whatever the step holds, so the two cases without a query
        // are checked by their kind alone.
        EXPECT_TRUE(step.sql.contains(QLatin1String(c.where))) << step.sql.toStdString();
    }
    // Every selection but the one by name lists conditional documents only.
    storeDocument(1, 0, Client, Conditional, u"O"_s, u"ANA CONDICIONAL"_s);
    storeDocument(2, 0, Client, OnAccount, u"O"_s, u"ANA A PRAZO"_s);
    const SelectionStep byName = selectionFor({{}, {}, {}, {}, {}, {}, u"ANA"_s});
    EXPECT_EQ(db->query(byName.sql, byName.params).rows.size(), 2);
    const SelectionStep byClient = selectionFor({{}, {}, QString::number(Client), {}, {}, {}, {}});
    EXPECT_EQ(db->query(byClient.sql, byClient.params).rows.size(), 1);
    EXPECT_EQ(db->query(conditionalListSql()).rows.size(), 1);
}

TEST_F(ConditionalSales, WhoMayTakeADocumentUp) {
    // In these cases a second argument above zero leads to AskAgreement when the first is true and
    // to Refuse when it is false. With zero there, false and "N" call for the supervisor, while
    // "C" lets the choice through.
    EXPECT_EQ(choiceFor(true, 0, 9, u"N"_s), ChoiceRule::Choose);
    EXPECT_EQ(choiceFor(true, 12, 9, u"N"_s), ChoiceRule::AskAgreement);
    EXPECT_EQ(choiceFor(false, 12, 0, u"C"_s), ChoiceRule::Refuse);
    EXPECT_EQ(choiceFor(false, 0, 9, u"N"_s), ChoiceRule::AskSupervisor);
    EXPECT_EQ(choiceFor(false, 0, 9, u"C"_s), ChoiceRule::Choose);
    // Surrounding blanks and letter case do not matter, but the word itself must match.
    EXPECT_TRUE(agreementGiven(u"  concordo "_s));
    EXPECT_FALSE(agreementGiven(u"CONCORDA"_s));
}

TEST_F(ConditionalSales, EachCodeFindsTheProductsNextUnmarkedLine) {
    storeDocument(1, 0, Client, Conditional);
    addLine(1, Plain, 1, 1);
    addLine(1, Plain, 2, 3);
    // The look-up does not mark anything itself. Unless markReturnedLine runs before the next
    // call, the same line would be found again.
    const ReturnableLine first = nextReturnableLine(*db, 1, 1, Plain);
    EXPECT_EQ(first.kind, ReturnableLine::Found);
    EXPECT_EQ(first.item, 1);
    markReturnedLine(*db, 1, 1, Plain, first.item);
    const ReturnableLine second = nextReturnableLine(*db, 1, 1, Plain);
    EXPECT_EQ(second.item, 2);
    EXPECT_EQ(second.quantity, Currency(3));
    markReturnedLine(*db, 1, 1, Plain, second.item);
    // A product whose lines are all marked is told apart from one that the document never had, so
    // each can get its own answer.
    EXPECT_EQ(nextReturnableLine(*db, 1, 1, Plain).kind, ReturnableLine::AllMarked);
    EXPECT_EQ(nextReturnableLine(*db, 1, 1, Kit).kind, ReturnableLine::NotFound);
    // One unit is returned whole anyway, so there is nothing to ask. Above one unit the question
    // names the quantity, since a line cannot be returned in part.
    EXPECT_TRUE(wholeLineQuestion(u"CANETA"_s, Currency(1)).isEmpty());
    EXPECT_EQ(wholeLineQuestion(u"CANETA "_s, Currency::fromScaled(25, 1)),
              u"A linha de CANETA tem 2,5 unidades e volta inteira: todas as 2,5 voltam ao estoque e deixam de ser "
              "cobradas. Marcar a linha inteira?"_s);
}

TEST_F(ConditionalSales, ReturnedGoodsOfAnOrderComeBackAsTheWriteOffTookThem) {
    // The order number 7 makes this a confirmed order, whose stock was taken. "X" marks a line as
    // returned; the sixth line has no mark and must stay.
    storeDocument(1, 7, Client, Conditional);
    addLine(1, Plain, 1, 3, Currency(10), u"X"_s);
    addLine(1, NoStockGroup, 2, 3, Currency(10), u"X"_s);
    addLine(1, Kit, 3, 1, Currency(10), u"X"_s);
    addLine(1, KitSoldWhole, 4, 1, Currency(10), u"X"_s);
    addLine(1, MissingGroup, 5, 2, Currency(10), u"X"_s);
    addLine(1, Plain, 6, 5, Currency(10));
    EXPECT_FALSE(deleteReturnedLines(*db, 1, 1, true));
    // The line of 3 and the kit's 2 units make 105. NoStockGroup gets nothing for its own line of
    // 3, and its single unit comes from the kit. The kit itself stays at 100, as its components
    // moved in its place.
    EXPECT_EQ(stock(Plain), Currency(105));
    EXPECT_EQ(stock(NoStockGroup), Currency(101));
    EXPECT_EQ(stock(Kit), Currency(100));
    EXPECT_EQ(stock(KitSoldWhole), Currency(101));
    EXPECT_EQ(stock(MissingGroup), Currency(102));
    // The unmarked line remains, and the header total is worked out again from it: 5 units at
    // 10,00.
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, 1), 1);
    EXPECT_EQ(valueconversion::toCurrency(db->value(u"select onf_total from orcamento where orc_numero = 1"_s)),
              Currency(50));
}

// Stock comes back only where it left: never without the switch, nor from a
// quote or a document of kind "A", whose stock was never written off.
TEST_F(ConditionalSales, DeletingEveryLineDeletesTheHeaderAndMovesNoStockThatNeverLeft) {
    const struct {
        const char* name;
        int pedido;
        QString tipo;
        bool giveBackStock;
    } cases[] = {{"order without the switch", 7, u"O"_s, false},
                 {"quote", 0, u"O"_s, true},
                 {"order of kind A", 8, u"A"_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Document number 1 can be stored again on each pass because the pass before deleted it,
        // header included.
        storeDocument(1, c.pedido, Client, Conditional, c.tipo);
        addLine(1, Plain, 1, 3, Currency(10), u"X"_s);
        // True tells the caller that the document itself is gone, not just its lines.
        EXPECT_TRUE(deleteReturnedLines(*db, 1, 1, c.giveBackStock));
        EXPECT_EQ(stock(Plain), Currency(100));
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 1), 0);
    }
}

TEST_F(ConditionalSales, AFailureWhileDeletingLeavesLinesAndStockAsTheyWere) {
    storeDocument(1, 7, Client, Conditional);
    addLine(1, Plain, 1, 3, Currency(10), u"X"_s);
    // Makes the deletion of the lines fail, so any stock already given back in the same call has
    // to be undone with it.
    failDeletesOf(u"ITENSORCA"_s);
    EXPECT_THROW(deleteReturnedLines(*dmvend->juxdados, 1, 1, true), DatabaseError);
    EXPECT_EQ(stock(Plain), Currency(100));
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, 1), 1);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 1), 1);
}

// A conditional of 80,00 that took 20,00 in cash, the rest (60,00) on
// approval in two instalments. Goods of 30,00 brought back leave 30,00 on
// approval, its line and instalments sharing it; the cash stays. All of it
// brought back would delete the cash taken: refused whole, nothing changes.
TEST_F(ConditionalSales, ReturnedGoodsBringTheApprovalDownAndNeverTheMoneyTaken) {
    storeDocument(1, 7, Client, Conditional);
    // The marked line is worth 30,00 and the other 50,00, together the 80,00 set as the total.
    addLine(1, Plain, 1, 3, Currency(10), u"X"_s);
    addLine(1, Plain, 2, 5, Currency(10));
    db->execute(u"update orcamento set onf_total = 80 where orc_numero = 1"_s);
    // Two tables hold the payments: orcapg has one row per form, and pagamento has the
    // instalments. The 60,00 on approval is therefore one row here and two rows of 30,00 below.
    for (const auto& [form, order, value] : {std::tuple{Cash, 1, 20}, std::tuple{Conditional, 2, 60}})
        db->execute(u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
                    "values (1, 1, :f, :o, :v, :v)"_s,
                    {{u"f"_s, form}, {u"o"_s, order}, {u"v"_s, value}});
    for (const auto& [form, order, value] :
         {std::tuple{Cash, 1, 20}, std::tuple{Conditional, 2, 30}, std::tuple{Conditional, 3, 30}})
        db->execute(u"insert into pagamento (emp_numero, orc_numero, fpg_codigo, pag_ordem, pag_valor) "
                    "values (1, 1, :f, :o, :v)"_s,
                    {{u"f"_s, form}, {u"o"_s, order}, {u"v"_s, value}});
    // Joins a table's rows into one text, so a single comparison covers their number, order and
    // values. The inner query sorts, so the list comes out in a fixed order. Table and column
    // names are put into the text because they cannot be bound as parameters.
    const auto rows = [&](const char* table, const char* columns) {
        return db->value(u"select list(%2, ' ') from (select * from %1 where orc_numero = 1 order by 1, 2, 3)"_s.arg(
                             QLatin1String(table), QLatin1String(columns)))
            .toString();
    };
    const auto payments = [&] { return rows("orcapg", "fpg_codigo || ':' || cast(opg_real as numeric(9,2))"); };
    const auto instalments = [&] { return rows("pagamento", "fpg_codigo || ':' || cast(pag_valor as numeric(9,2))"); };

    EXPECT_FALSE(deleteReturnedLines(*db, 1, 1, true));
    // The 30,00 returned comes off the form on approval alone, 60,00 to 30,00, and its two
    // instalments drop to 15,00 each. The cash row keeps its 20,00.
    EXPECT_EQ(payments(), u"1:20.00 3:30.00"_s);
    EXPECT_EQ(instalments(), u"1:20.00 3:15.00 3:15.00"_s);
    EXPECT_EQ(stock(Plain), Currency(103));

    // Marks the last remaining line, so the next deletion would empty the document and take its
    // cash payment along.
    markReturnedLine(*db, 1, 1, Plain, 2);
    // Caught by hand because the text shown to the user is checked too; reaching the line after
    // the call means that nothing was refused.
    try {
        deleteReturnedLines(*db, 1, 1, true);
        ADD_FAILURE() << "the cash taken deleted";
    } catch (const PaidReceivablesRefusal& refused) {
        EXPECT_EQ(refused.message(), u"Este condicional tem R$ 20,00 em pagamentos recebidos, que não podem ser "
                                     "apagados: deixe nele ao menos um item."_s);
    }
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, 1), 1);
    EXPECT_EQ(payments(), u"1:20.00 3:30.00"_s);
    // Still 103 and not 108: the refusal came without the 5 units of the last line going back to
    // stock.
    EXPECT_EQ(stock(Plain), Currency(103));
}

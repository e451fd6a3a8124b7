/*
 * Lists receivables, issues boletos for them and checks what BOLETO, RECEBER and CONFBOLETO hold
 * afterwards, on a fresh database for each test. The usual path is addReceivable(), list(), then
 * issueBoletos() with options(), which also stores the account the numbers come from. A list is a
 * snapshot: a test that issues again reads a new one, or keeps the stale one on purpose. In the
 * listing "T" is to be issued, "F" left out, "N" issued but not sent and "J" sent. Where two
 * terminals matter, a second connection or a stale list plays the other one.
 */
#include "boleto/screens/boletoissue.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletonumbering.h"

#include "app/testing/testdatabase.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"

#include <gtest/gtest.h>

namespace {

// Takes the amount with a decimal comma, as "10,00". The result is dereferenced unchecked, so the
// text has to parse.
Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// Receivables of a few customers on a fresh database.
class BoletoRun : public ::testing::Test {
protected:
    // Declared before the connection so that it is destroyed after it.
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db = database.connect();

    BoletoRun() {
        // Two cities, the customers' own and their billing one, so that a swap of the two names
        // would show.
        db->execute("insert into cidade (cid_codigo, cid_nome) values (1, 'ARARAQUARA')");
        db->execute("insert into cidade (cid_codigo, cid_nome) values (2, 'MATAO')");
        for (int code : {10, 20}) {
            db->execute("insert into cliente (cli_codigo, cli_nome, cid_codigo, cli_cobcid) values (:c, :n, 1, 2)",
                        {{"c", code}, {"n", QString("CLIENTE %1").arg(code)}});
        }
        db->execute("insert into empresa (emp_empresa, emp_descricao) values (3, 'OUTRA')");
    }

    // Stores one receivable and answers the CTR_LCTO the database gave it. Entry date and due date
    // are the same day; `sent` and `paid` are null unless given. HIS_CODIGO is 77 on every row, a
    // value the summing test meets again as a document number.
    int addReceivable(int company, int customer, const char* debit, const QDate& due, const char* discount = "0",
                      const QVariant& sent = {}, const QVariant& paid = {}, const char* toSend = "T",
                      const char* bank = "") {
        return db
            ->query(
                "insert into receber (emp_codigo, cli_codigo, ctr_debito, ctr_desconto, ctr_data, ctr_vencto, "
                "ctr_envio, ctr_pgto, ctr_enviar, ctr_banco, his_codigo) values (:emp, :cli, :deb, :desc, :vencto, "
                ":vencto, :envio, :pgto, :enviar, :banco, 77) returning ctr_lcto",
                {{"emp", company},
                 {"cli", customer},
                 {"deb", currencyValue(money(debit))},
                 {"desc", currencyValue(money(discount))},
                 {"vencto", QDateTime(due, QTime(0, 0))},
                 {"envio", sent},
                 {"pgto", paid},
                 {"enviar", toSend},
                 {"banco", bank}})
            .rows.front()
            .front()
            .toInt();
    }

    // Covers March 2024, both ends included; without a customer it lists those of the whole
    // company.
    QList<WorkListRow> list(int company = 1, std::optional<int> customer = {}) {
        return loadWorkList(*db, {company, QDate(2024, 3, 1), QDate(2024, 3, 31), false, customer});
    }

    // The run's configuration row, stored (with its last nosso número) the
    // first time it is asked for.
    IssueOptions options(const char* bank = "756", int sequencia = 100, bool somar = false) {
        // Inserts the account when it is not there and otherwise leaves it alone, so `sequencia`
        // counts on the first call for a bank and later calls go on from the stored number. The
        // cast gives the parameter a type, which Firebird needs in a select list.
        db->execute(
            "merge into confboleto c using (select cast(:b as varchar(3)) as banco from rdb$database) n on "
            "c.empresa = 1 and "
            "c.banco = n.banco and c.carteira = '1' and c.convenio = '123' when not matched then insert (empresa, "
            "banco, carteira, convenio, sequencia) values (1, n.banco, '1', '123', :s)",
            {{"b", bank}, {"s", sequencia}});
        IssueOptions o;
        o.conf.EMPRESA = 1;
        o.conf.BANCO = bank;
        o.conf.CARTEIRA = "1";
        o.conf.CONVENIO = "123";
        o.conf.SEQUENCIA = sequencia;
        o.runMark = QDateTime(QDate(2024, 3, 5), QTime(10, 30));
        o.today = QDate(2024, 3, 5);
        o.somar = somar;
        // Used when the run sums; otherwise each boleto keeps its receivable's own due date.
        o.vencimento = QDate(2024, 4, 10);
        // Three decimals on purpose: the boleto must hold 0,33.
        o.jurosAoDia = money("0,333");
        o.mensagem1 = "LINHA 1";
        return o;
    }

    // The column name is put into the SQL text, so pass a literal; the lookup is fixed to company
    // 1.
    QString receivable(int lcto, const char* column) {
        return db
            ->value(QString("select %1 from receber where emp_codigo = 1 and ctr_lcto = :l").arg(column), {{"l", lcto}})
            .toString();
    }
    int boletos() { return db->value("select count(*) from boleto").toInt(); }
};

// Eight receivables go in and five come out. Sending dated 01/01/2000 counts as not sent and the
// row keeps its own mark, while one day later reads "J"; payment dated 31/12/2000 still lists as
// unpaid, while one in 2003 does not. The other company's row and the one due on 1 April stay out.
TEST_F(BoletoRun, ListingKeepsTheCompanyThePeriodAndTheUnpaidWithTheirMarks) {
    const int keeps = addReceivable(1, 10, "10,00", QDate(2024, 3, 2), "0", QDateTime(QDate(2000, 1, 1), QTime()));
    const int keepsF =
        addReceivable(1, 10, "11,00", QDate(2024, 3, 3), "0", QDateTime(QDate(2000, 1, 1), QTime()), {}, "F");
    const int sent = addReceivable(1, 20, "12,00", QDate(2024, 3, 4), "0", QDateTime(QDate(2000, 1, 2), QTime()));
    const int paidEarly =
        addReceivable(1, 20, "13,00", QDate(2024, 3, 5), "0", {}, QDateTime(QDate(2000, 12, 31), QTime()));
    addReceivable(1, 20, "14,00", QDate(2024, 3, 6), "0", {}, QDateTime(QDate(2003, 5, 15), QTime()));
    addReceivable(3, 20, "15,00", QDate(2024, 3, 7));
    addReceivable(1, 20, "16,00", QDate(2024, 4, 1));
    // Added last but expected third: the listing puts a customer's rows together, by due date, and
    // 31 March still belongs to the period.
    const int lastDay = addReceivable(1, 10, "17,00", QDate(2024, 3, 31));

    const QList<WorkListRow> rows = list();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].CTR_LCTO, keeps);
    EXPECT_EQ(rows[0].CTR_ENVIAR, "T");
    EXPECT_EQ(rows[1].CTR_LCTO, keepsF);
    EXPECT_EQ(rows[1].CTR_ENVIAR, "F");
    EXPECT_EQ(rows[2].CTR_LCTO, lastDay);
    EXPECT_EQ(rows[3].CTR_LCTO, sent);
    EXPECT_EQ(rows[3].CTR_ENVIAR, "J");
    EXPECT_EQ(rows[4].CTR_LCTO, paidEarly);
    EXPECT_EQ(rows[0].CLI_NOME, "CLIENTE 10");
    EXPECT_EQ(rows[0].CID_NOME, "ARARAQUARA");
    EXPECT_EQ(rows[0].CID_NOMECOB, "MATAO");
    EXPECT_EQ(list(1, 20).size(), 2);
    EXPECT_EQ(list(3).size(), 1);
}

// The two flips part on "J": by hand a sent entry is marked to be issued again, while flipping a
// whole customer leaves it out.
TEST_F(BoletoRun, MarksFlip) {
    EXPECT_EQ(toggledMark("T"), "F");
    EXPECT_EQ(toggledMark("F"), "T");
    EXPECT_EQ(toggledMark("J"), "T");
    EXPECT_EQ(customerFlippedMark("F"), "T");
    EXPECT_EQ(customerFlippedMark("T"), "F");
    EXPECT_EQ(customerFlippedMark("J"), "F");
}

TEST_F(BoletoRun, SummingGivesOneBoletoPerCustomerSharingItsSequence) {
    const int a = addReceivable(1, 10, "10,00", QDate(2024, 3, 2), "0", {}, {}, "T", "NF 123");
    const int b = addReceivable(1, 10, "20,00", QDate(2024, 3, 3), "1,00");
    const int c = addReceivable(1, 10, "5,50", QDate(2024, 3, 4));
    const int d = addReceivable(1, 20, "8,00", QDate(2024, 3, 4));
    // Row and generator are brought to 41 together, so the run's ids must be 42 and 43. The nosso
    // número does not follow them: it comes from the account, 100 plus one.
    db->execute("insert into boleto (bol_boleto, id_boleto) values (41, 41)");
    db->execute("set generator GEN_ID_BOLETO to 41");

    const QList<IssuedBoleto> issued = issueBoletos(*db, list(), options("756", 100, true));
    ASSERT_EQ(issued.size(), 2);
    EXPECT_EQ(issued[0].ID_BOLETO, 42);
    EXPECT_EQ(issued[1].ID_BOLETO, 43);
    const ResultSet first = db->query(
        "select bol_boleto, bol_valor, bol_desconto, bol_vencto, bol_ndoc, bol_status, bo_data, ctr_lcto, "
        "bol_moradia, bol_inicio, bol_banco, bol_carteira, bol_ins1, cid_nome, cid_nomecob "
        "from boleto where id_boleto = 42");
    const QVariantList& row = first.rows.front();
    EXPECT_EQ(row[0].toInt(), 101);  // the account's next nosso número
    // 10,00 + 20,00 + 5,50. The discount of 1,00 is kept in its own column and not taken off the
    // value.
    EXPECT_EQ(row[1].value<Currency>(), money("35,50"));
    EXPECT_EQ(row[2].value<Currency>(), money("1,00"));
    EXPECT_EQ(row[3].toDate(), QDate(2024, 4, 10));
    // The document number comes from the CTR_BANCO of the customer's first receivable.
    EXPECT_EQ(row[4].toString(), "NF 123");
    EXPECT_EQ(row[5].toString(), "E");
    EXPECT_EQ(row[6].toDate(), QDate(2024, 3, 5));
    // The boleto names just the first of the receivables it sums; the other two are tied to it by
    // the nosso número they hold.
    EXPECT_EQ(row[7].toInt(), a);
    EXPECT_EQ(row[8].value<Currency>(), money("0,33"));
    EXPECT_EQ(row[9].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    EXPECT_EQ(row[10].toString(), "756");
    EXPECT_EQ(row[11].toString(), "1");
    EXPECT_EQ(row[12].toString(), "LINHA 1");
    EXPECT_EQ(row[13].toString(), "ARARAQUARA");
    EXPECT_EQ(row[14].toString(), "MATAO");
    // Each receivable holds the nosso número of its boleto.
    for (int lcto : {a, b, c}) {
        EXPECT_EQ(receivable(lcto, "ctr_nossonum"), "0000101");
        EXPECT_EQ(receivable(lcto, "ctr_enviar"), "F");
    }
    EXPECT_EQ(receivable(d, "ctr_nossonum"), "0000102");
    // Two boletos, two numbers, however many receivables they sum: the account moves from 100 to
    // 102.
    EXPECT_EQ(db->value("select sequencia from confboleto").toInt(), 102);
    // This receivable has no CTR_BANCO, so its HIS_CODIGO is the document number.
    EXPECT_EQ(db->value("select bol_ndoc from boleto where id_boleto = 43").toString(), "77");
    // The next listing shows them issued but not sent, until they go out.
    for (const WorkListRow& r : list()) EXPECT_EQ(r.CTR_ENVIAR, "N");
    // Sending is a step of its own after issuing, and it is what turns the listing's "N" into "J".
    markBoletosSent(*db, {42, 43}, QDateTime(QDate(2024, 3, 5), QTime(10, 31)), "CB050301.TXT");
    for (const WorkListRow& r : list()) EXPECT_EQ(r.CTR_ENVIAR, "J");
}

// Every boleto gets the next nosso número of its account, from the one its
// "Nosso Número" box holds, and a receivable issued again holds the nosso
// número of its new boleto, never an old one.
TEST_F(BoletoRun, EachReceivableItsOwnBoletoAndItHoldsThatBoletosNossoNumero) {
    const int first = addReceivable(1, 10, "10,00", QDate(2024, 3, 2));
    addReceivable(1, 10, "20,00", QDate(2024, 3, 3));
    addReceivable(1, 20, "5,50", QDate(2024, 3, 4));
    db->execute("set generator GEN_ID_BOLETO to 41");
    const QList<IssuedBoleto> issued = issueBoletos(*db, list(), options("756"));
    ASSERT_EQ(issued.size(), 3);
    QStringList numbers;
    for (const IssuedBoleto& b : issued) {
        // For bank 756 the number is filled with zeros to seven digits, 101 giving "0000101"; with
        // no bank, further down, it stays "101".
        numbers << nossoNumeroDoBoleto("756", b.BOL_BOLETO);
        EXPECT_TRUE(b.BOL_NDOC.isEmpty());
    }
    EXPECT_EQ(numbers, QStringList({"0000101", "0000102", "0000103"}));
    EXPECT_EQ(receivable(first, "ctr_nossonum"), "0000101");
    EXPECT_EQ(nossoNumeroDoBoleto("", issued[0].BOL_BOLETO), "101");  // LB fills it to the bank's field
    // Without summing the due date is the receivable's own, not the 10 April of the options.
    EXPECT_EQ(db->value("select bol_vencto from boleto where id_boleto = 43").toDate(), QDate(2024, 3, 3));

    // Each account numbers on its own.
    QList<WorkListRow> again = list();
    // After the first run the list reads "N"; marking the rows "T" by hand is what lets them be
    // issued again.
    for (WorkListRow& r : again) r.CTR_ENVIAR = "T";
    const QList<IssuedBoleto> second = issueBoletos(*db, again, options("001", 500));
    EXPECT_EQ(second[0].BOL_BOLETO, 501);
    EXPECT_EQ(receivable(first, "ctr_nossonum"), "0000501");
    issueBoletos(*db, again, options("", 0));
    EXPECT_EQ(receivable(first, "ctr_nossonum"), "1");
    // Back on the first account: its three boletos left the stored sequence at 103, and options()
    // does not set it back to 100, so the next number is 104.
    issueBoletos(*db, again, options("756"));
    EXPECT_EQ(receivable(first, "ctr_nossonum"), "0000104");
}

// Another terminal issued and sent an entry after this list was read: the
// run that listed it as never issued gives it no second boleto, which the
// bank would register beside the first, and writes nothing. Listed again
// ("J") and marked by hand, it is issued again.
TEST_F(BoletoRun, AnEntrySentSinceTheListWasReadIsNotIssuedTwice) {
    addReceivable(1, 10, "10,00", QDate(2024, 3, 2));
    // Read before either run, so the entry still stands there as marked and never sent.
    const QList<WorkListRow> stale = list();
    const QList<IssuedBoleto> theirs = issueBoletos(*db, stale, options("756"));
    markBoletosSent(*db, {theirs[0].ID_BOLETO}, shopNow(), "CB050301.TXT");
    EXPECT_THROW(issueBoletos(*db, stale, options("756")), DatabaseError);
    EXPECT_EQ(boletos(), 1);
    QList<WorkListRow> again = list();
    ASSERT_EQ(again[0].CTR_ENVIAR, "J");
    // The fresh list knows that the entry was sent, so marking it is a decision to issue again and
    // goes through.
    again[0].CTR_ENVIAR = "T";
    issueBoletos(*db, again, options("756"));
    EXPECT_EQ(boletos(), 2);
}

TEST_F(BoletoRun, UnmarkedRowsAreLeftAlone) {
    const int marked = addReceivable(1, 10, "10,00", QDate(2024, 3, 2));
    const int unmarked = addReceivable(1, 10, "20,00", QDate(2024, 3, 3), "0", {}, {}, "F");
    issueBoletos(*db, list(), options());
    EXPECT_EQ(boletos(), 1);
    EXPECT_EQ(receivable(marked, "ctr_enviar"), "F");
    // Both rows end with CTR_ENVIAR "F", the one because it was issued, the other because it began
    // so; the missing nosso número is what tells them apart.
    EXPECT_EQ(receivable(unmarked, "ctr_nossonum"), "");
}

TEST_F(BoletoRun, AFailureAfterTheSecondRowLeavesNoRowAndNoMark) {
    addReceivable(1, 10, "10,00", QDate(2024, 3, 2));
    addReceivable(1, 10, "20,00", QDate(2024, 3, 3));
    const int third = addReceivable(1, 20, "5,50", QDate(2024, 3, 4));
    db->executeDirect("create exception E_FALHA 'falha injetada'");
    // Fails the run at its last receivable, when the mark turns to "F" and the first two rows are
    // already written. The number is put into the text because DDL takes no parameters.
    db->executeDirect(QString("create trigger T_FALHA for receber before update as begin if (new.ctr_lcto = %1 and "
                              "new.ctr_enviar = 'F') then exception E_FALHA; end")
                          .arg(third));
    EXPECT_THROW(issueBoletos(*db, list(), options()), DatabaseError);
    EXPECT_EQ(boletos(), 0);
    // The marks of the first two must be back at "T" as well, which shows that they share one
    // transaction with the boletos.
    for (const WorkListRow& r : list()) EXPECT_EQ(r.CTR_ENVIAR, "T");
}

TEST_F(BoletoRun, TwoConnectionsGetDistinctBoletoAndFileNumbers) {
    addReceivable(1, 10, "10,00", QDate(2024, 3, 2));
    db->execute(
        "insert into confboleto (empresa, banco, carteira, convenio, numarq) values (1, '001', '17-19', "
        "'1234567', 9)");
    std::unique_ptr<FirebirdConnection> other = database.connect();
    const QList<WorkListRow> rows = list();
    // Stores the account, so it has to run before the transaction opens, or the other connection
    // would not see the row.
    const IssueOptions run = options();
    db->beginTransaction();
    // Taken inside a transaction that is later rolled back, while the other connection issues. The
    // generator does not hand the id out again, so the two differ.
    const qint64 mine = db->nextGeneratorValue("GEN_ID_BOLETO");
    const QList<IssuedBoleto> theirs = issueBoletos(*other, rows, run);
    db->rollback();
    EXPECT_NE(theirs.front().ID_BOLETO, mine);

    const ConfBoleto conf = confBoletosOf(*db, 1).front();
    // The company has two accounts by now, and front() must be the one of bank 001.
    EXPECT_EQ(conf.chave(), "001 - 17-19");
    // A run holding the account's numbers refuses another's at once; the
    // refused run takes none.
    other->beginTransaction();
    // Asking for two numbers answers the first of them: 101 went to the boleto above, so this run
    // holds 102 and 103.
    EXPECT_EQ(takeNossoNumeros(*other, run.conf, 2), 102);
    EXPECT_THROW(takeNossoNumeros(*db, run.conf, 1), DatabaseError);
    other->rollback();
    // The rollback gave both numbers back, so 102 is free again and the account has no gap.
    EXPECT_EQ(takeNossoNumeros(*db, run.conf, 1), 102);
    // The file number needs no open transaction around it: the second connection sees the first
    // one's 10 and goes on to 11.
    EXPECT_EQ(advanceFileNumber(*db, conf), 10);
    EXPECT_EQ(advanceFileNumber(*other, conf), 11);
    EXPECT_EQ(db->value("select numarq from confboleto").toInt(), 11);
}

TEST_F(BoletoRun, ABoletoFindsTheConfigurationOfItsCompanyBankAndPortfolio) {
    // The two accounts differ in company, with bank and carteira the same; CONTA tells which was
    // found. The first lookup passes the carteira padded with blanks, which must not matter, and a
    // bank that is not configured gives no account instead of a near one.
    db->execute("insert into confboleto (empresa, banco, carteira, convenio, conta) values (1, '756', '1', 'A', '9')");
    db->execute("insert into confboleto (empresa, banco, carteira, convenio, conta) values (3, '756', '1', 'B', '8')");
    EXPECT_EQ(confBoletoOfBoleto(*db, 3, "756", "1    ")->CONTA, "8");
    EXPECT_EQ(confBoletoOfBoleto(*db, 1, "756", "1")->CONTA, "9");
    EXPECT_FALSE(confBoletoOfBoleto(*db, 1, "001", "1").has_value());
}

}  // namespace

/*
 * Runs supplier invoices through the import and checks what reaches the database. Each test
 * describes an invoice, turns it into XML, has the NF-e component load it and passes the parsed
 * document to importSupplierInvoice, so reading and storing are tested together. The beforeItem
 * hook interrupts an import halfway, either to fail it or to let a second connection import the
 * same invoice. The last test leaves the database aside and covers the moving of the XML file.
 */
#include "app/receivedmoney.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/valueconversion.h"
#include "purchasing/receiptimport.h"
#include "purchasing/tests/nfexml.h"
#include "purchasing/tests/receiptfixture.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class SupplierImport : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    SupplierImport() { leaveBooksUnchecked(); }
    // The component owns the parsed invoice and must live until the import returns. `on` stands
    // for another terminal's connection; null means the fixture's own.
    ImportedReceipt import(const NfeXmlInvoice& invoice, const InvoiceImportOptions& options = {},
                           Connection* on = nullptr) {
        TZEDuNFe component;
        component.NotasFiscais().LoadFromString(nfeXml(invoice));
        return importSupplierInvoice(on ? *on : *db, component.NotasFiscais().GetItem(0).NFe(), options);
    }
    // The total is passed as text and not worked out, so a test that changes quantity or unit
    // value has to give a matching total. The defaults are 2 units at 6, total 12.
    static NfeXmlItem item(const QString& code, const QString& quantity = u"2.0000"_s,
                           const QString& unit = u"6.0000000000"_s, const QString& total = u"12.00"_s) {
        NfeXmlItem line;
        line.code = code;
        line.name = u"PRODUTO "_s + code;
        line.quantity = quantity;
        line.unitValue = unit;
        line.total = total;
        return line;
    }
    // The tests read these columns by position, so a new one belongs at the end. There is no
    // filter by receipt: a test that imports twice sees the lines of both unless it deletes the
    // first.
    ResultSet lines() {
        return db->query(
            u"select pro_codigo, pro_descricao, ico_item, ico_descompra, ico_unitario, ico_total, ico_st, "
            "ico_csosn, ico_basesub, ico_icmssub, ico_aliqsub, ico_custo from itenscompra order by ico_item"_s);
    }
    // The fixture's supplier 7 has no CNPJ, so a test that skips this call has the issuer
    // registered as a new supplier.
    void knownCnpj(const QString& stored) {
        db->execute(u"update fornecedor set for_cgc = :cgc where for_codigo = 7"_s, {{u"cgc"_s, stored}});
    }
};

TEST_F(SupplierImport, ItemsMatchBySupplierCodeThenReferenceElseTakePlaceholders) {
    knownCnpj(u"11.222.333/0001-81"_s);
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 7, 'A1')"_s);
    db->execute(u"update produtos set referencia = 'REF3' where pro_codigo = 3"_s);
    db->execute(u"update produtos set cfop = '5405' where pro_codigo = 1"_s);
    NfeXmlInvoice invoice;
    invoice.items = {item(u"U0"_s), item(u"U1"_s), item(u"  A1 "_s), item(u"REF3"_s)};
    // Eleven items in all, so that the index reaches two digits and shows how placeholder codes
    // are formed.
    for (int i = 4; i <= 10; ++i) invoice.items << item(u"U%1"_s.arg(i));
    const ImportedReceipt imported = import(invoice);
    ASSERT_FALSE(imported.alreadyReceived);
    EXPECT_EQ(imported.key.supplier, Supplier);
    EXPECT_EQ(imported.key.number, u"4321"_s);
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 1);

    const ResultSet rows = lines();
    ASSERT_EQ(rows.rows.size(), 11);
    // A placeholder is 99999 with the item's index from zero written after it: index 0 gives
    // 999990 and index 10 gives 9999910. Adding 10 to 999990 would give 1000000 instead.
    EXPECT_EQ(rows.rows.at(0).at(0).toInt(), 999990);
    EXPECT_EQ(rows.rows.at(0).at(1).toString(), u"PRODUTO U0"_s);
    EXPECT_EQ(rows.rows.at(1).at(0).toInt(), 999991);
    EXPECT_EQ(rows.rows.at(2).at(0).toInt(), Rice);
    EXPECT_EQ(rows.rows.at(2).at(3).toString(), u"A1"_s);  // trimmed
    // No PRODFOR row has this code, so the product's REFERENCIA decides.
    EXPECT_EQ(rows.rows.at(3).at(0).toInt(), EmptyFlagGroup);
    EXPECT_EQ(rows.rows.at(10).at(0).toInt(), 9999910);
    EXPECT_EQ(rows.rows.at(10).at(2).toInt(), 11);  // ICO_ITEM is nItem
    // Matched lines are applied at once; the reference match learns its code;
    // the supplier's CFOP stays on the line, the product keeps its own.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(product(Rice, u"CFOP"_s).toString(), u"5405"_s);
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"QTDATUAL"_s), Currency(12));
    EXPECT_EQ(count(u"select count(*) from prodfor where produto = 3 and fornecedor = 7 and for_produto = 'REF3'"_s),
              1);
    // Placeholders are not learnt as supplier codes; otherwise the next invoice could match an
    // item to a product that does not exist.
    EXPECT_EQ(count(u"select count(*) from prodfor where produto >= 999990"_s), 0);
}

// The invoice's payable was entered by hand and paid before its XML came:
// the import is refused naming it, and the payable stays.
TEST_F(SupplierImport, APaidPayableOfTheInvoiceRefusesTheImport) {
    knownCnpj(u"11.222.333/0001-81"_s);
    // Number 4321 is the one the test invoice carries, and debit equals credit, so this is the
    // invoice's payable and fully paid.
    db->execute(
        u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_nota, ctp_serie, ctp_debito, ctp_credito, "
        "ctp_vencto, ctp_dtpg) values (1, 90, :forn, '4321', '1', 12, 12, '2027-01-10', '2027-01-10')"_s,
        {{u"forn"_s, Supplier}});
    try {
        import(invoiceOf({item(u"Z"_s)}));
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message has to be compared too.
        ADD_FAILURE() << "not refused";
    } catch (const PaidReceivablesRefusal& refused) {
        EXPECT_EQ(refused.message(),
                  u"Esta nota tem parcelas já pagas ao fornecedor, que não podem ser apagadas:\n"
                  "Lcto 90, venc. 10/01/2027, valor 12,00, pago 12,00\nEstorne esses pagamentos antes de continuar."_s);
    }
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 1);
    // No header may remain either, or a later attempt would take the invoice for received.
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
}

TEST_F(SupplierImport, ASupplierStoredAsDigitsIsFound) {
    knownCnpj(u"11222333000181"_s);
    const ImportedReceipt imported = import(invoiceOf({item(u"Z"_s)}));
    EXPECT_EQ(imported.key.supplier, Supplier);
    // Still one supplier: the bare digits matched, and no second one was registered.
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 1);
}

// The issuer's document compared whole: never by an empty key, letters kept,
// the register's punctuation dropped.
TEST_F(SupplierImport, TheIssuerIsMatchedByItsWholeDocumentAndNeverByAnEmptyOne) {
    // Supplier 8 has no CNPJ, which is what an empty key would match if it were compared.
    db->execute(u"insert into fornecedor (for_codigo, for_nome) values (8, 'SEM CNPJ')"_s);
    NfeXmlInvoice nameless = invoiceOf({item(u"Z"_s)});
    nameless.cnpj.clear();
    try {
        import(nameless);
        ADD_FAILURE() << "an issuer without CNPJ was imported";
    } catch (const std::runtime_error& refused) {
        EXPECT_EQ(QString::fromUtf8(refused.what()),
                  u"A nota não informa o CNPJ ou CPF do emitente: o fornecedor não pode ser identificado."_s);
    }
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
    // The fixture's supplier and the one added above: the refused issuer was not registered.
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 2);

    const struct {
        const char* stored;  // supplier 7's CNPJ as typed in the register
        const char* issuer;  // as the invoice carries it
        int number;
    } cases[] = {
        {"12.ABC.345/01DE-35", "12ABC34501DE35", 1},  // letters kept: not the digits-only 123450135 of supplier 8
        {"11.222.333/0001-81", "11222333000181", 2},  // the register's punctuation dropped
    };
    // These are the digits left of 12.ABC.345/01DE-35 once its letters are dropped. A comparison
    // by digits alone would confuse supplier 8 with supplier 7.
    db->execute(u"update fornecedor set for_cgc = '123450135' where for_codigo = 8"_s);
    for (const auto& c : cases) {
        knownCnpj(QString::fromLatin1(c.stored));
        NfeXmlInvoice invoice = invoiceOf({item(u"Z"_s)});
        invoice.cnpj = QString::fromLatin1(c.issuer);
        // Each case has its own number, so the second is not met as an invoice already received.
        invoice.number = c.number;
        EXPECT_EQ(import(invoice).key.supplier, Supplier) << c.issuer;
    }
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 2);
}

// Supplier 7 is left without a CNPJ, so the issuer is unknown and has to be registered, together
// with its town.
TEST_F(SupplierImport, ANewSupplierAndTownAreRegisteredAndTheHeaderTakesTheTotals) {
    NfeXmlInvoice invoice;
    invoice.items = {item(u"Z"_s)};
    invoice.freight = u"3.00"_s;
    // The two instalments make 15, the 12 of products and 3 of freight.
    invoice.dups = {{u"001"_s, u"2027-01-10"_s, u"7.50"_s}, {u"002"_s, u"2027-02-10"_s, u"7.50"_s}};
    const ImportedReceipt imported = import(invoice);
    // The code following the fixture's 7.
    EXPECT_EQ(imported.key.supplier, 8);
    const ResultSet supplier = db->query(
        u"select for_nome, for_cgc, for_obsv, for_inscrest, cid_codigo from fornecedor where for_codigo = 8"_s);
    ASSERT_EQ(supplier.rows.size(), 1);
    EXPECT_EQ(supplier.rows.first().at(0).toString(), u"ATACADO PAULISTA LTDA"_s);
    // Stored with punctuation, while the match accepts a register typed either way.
    EXPECT_EQ(supplier.rows.first().at(1).toString(), u"11.222.333/0001-81"_s);
    EXPECT_EQ(toText(supplier.rows.first().at(2)), u"1133334444"_s);
    EXPECT_EQ(supplier.rows.first().at(3).toString(), u"111222333444"_s);
    const ResultSet town = db->query(u"select cid_codigo, cid_nome, cid_estado, cid_ibge from cidade"_s);
    ASSERT_EQ(town.rows.size(), 1);
    // The supplier points to the town created in the same import.
    EXPECT_EQ(town.rows.first().at(0), supplier.rows.first().at(4));
    EXPECT_EQ(town.rows.first().at(3).toString(), u"3550308"_s);

    const ResultSet header = db->query(
        u"select com_chave, cfo_codigo, com_totprod, com_totnf, com_frete, com_vencto, com_data from compra"_s);
    ASSERT_EQ(header.rows.size(), 1);
    const QVariantList& h = header.rows.first();
    EXPECT_EQ(h.at(0).toString().size(), 44);
    EXPECT_EQ(h.at(1).toString(), u"1102"_s);
    EXPECT_EQ(toCurrency(h.at(2)), Currency(12));
    // The products' 12 and the freight of 3.
    EXPECT_EQ(toCurrency(h.at(3)), Currency(15));
    EXPECT_EQ(toCurrency(h.at(4)), Currency(3));
    // The header takes the due date of the first instalment; the later ones are handed back in
    // `instalments`.
    EXPECT_EQ(toDate(h.at(5)), QDate(2027, 1, 10));
    EXPECT_EQ(toDate(h.at(6)), QDate(2026, 12, 10));
    ASSERT_EQ(imported.instalments.size(), 2);
    EXPECT_EQ(imported.instalments.at(1).document, u"002"_s);
    // Freight 3 over one line of 2 units: 6 + 1.5.
    EXPECT_EQ(toCurrency(lines().rows.first().at(11)), *Currency::parsePlain(u"7.5"));
}

TEST_F(SupplierImport, SeriesOf888NamesOurOwnCodes) {
    knownCnpj(u"11.222.333/0001-81"_s);
    // The supplier code "1" leads to product 3 while our own code 1 is rice, so the two ways of
    // matching give different products.
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (3, 7, '1')"_s);
    // The second argument is the series, and 888 makes the import read the item codes as our own.
    const NfeXmlInvoice invoice = invoiceOf({item(u"1"_s), item(u"555"_s)}, 888);
    import(invoice);
    const ResultSet rows = lines();
    EXPECT_EQ(rows.rows.at(0).at(0).toInt(), Rice);  // not PRODFOR's 3
    // 555 is no product of ours: the line gets 0 and an empty description, not a placeholder.
    EXPECT_EQ(rows.rows.at(1).at(0).toInt(), 0);
    EXPECT_TRUE(toText(rows.rows.at(1).at(1)).isEmpty());
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
    // Another screen's import matches by supplier code whatever the series.
    db->execute(u"delete from itenscompra"_s);
    // With its header still there, the invoice would count as received and the second import would
    // do nothing.
    db->execute(u"delete from compra"_s);
    InvoiceImportOptions plain;
    plain.series888 = false;
    import(invoice, plain);
    // The same code "1" now goes through PRODFOR and becomes product 3.
    EXPECT_EQ(lines().rows.at(0).at(0).toInt(), EmptyFlagGroup);
}

TEST_F(SupplierImport, UnitDivisorAndTaxCodes) {
    knownCnpj(u"11.222.333/0001-81"_s);
    NfeXmlInvoice invoice;
    invoice.items = {item(u"A"_s, u"1.0000"_s, u"12.5000000000"_s, u"12.50"_s), item(u"B"_s), item(u"C"_s),
                     item(u"D"_s), item(u"E"_s)};
    // One tax code for each item after the first. The two-digit codes end up in ICO_ST and the
    // three-digit ones in ICO_CSOSN.
    invoice.items[1].icms = u"60"_s;
    invoice.items[2].icms = u"500"_s;
    invoice.items[3].icms = u"10"_s;
    invoice.items[4].icms = u"101"_s;
    InvoiceImportOptions options;
    options.unitDivisor = 10;
    import(invoice, options);
    const ResultSet rows = lines();
    // 12.5 / 10. The divisor touches the unit value and leaves the line's total at 12.5.
    EXPECT_EQ(toCurrency(rows.rows.at(0).at(4)), *Currency::parsePlain(u"1.25"));
    EXPECT_EQ(toCurrency(rows.rows.at(0).at(5)), *Currency::parsePlain(u"12.5"));
    EXPECT_EQ(rows.rows.at(0).at(6).toString(), u"000"_s);
    EXPECT_TRUE(rows.rows.at(0).at(7).isNull());  // no CSOSN: left empty
    // ICO_ST has three digits and ends in the invoice's two: 60 becomes 060, and 10 becomes 110
    // further down.
    EXPECT_EQ(rows.rows.at(1).at(6).toString(), u"060"_s);
    // Null and not zero: codes 60 and 500 bring no substitution amount of this invoice.
    EXPECT_TRUE(rows.rows.at(1).at(9).isNull());
    EXPECT_EQ(rows.rows.at(2).at(7).toString(), u"500"_s);
    EXPECT_TRUE(rows.rows.at(2).at(9).isNull());
    EXPECT_EQ(rows.rows.at(3).at(6).toString(), u"110"_s);
    // Code 10 does carry the substitution, so base, amount and rate are all filled on this line.
    EXPECT_EQ(toCurrency(rows.rows.at(3).at(8)), Currency(14));
    EXPECT_EQ(toCurrency(rows.rows.at(3).at(9)), *Currency::parsePlain(u"0.72"));
    EXPECT_EQ(toCurrency(rows.rows.at(3).at(10)), Currency(18));
    EXPECT_EQ(rows.rows.at(4).at(7).toString(), u"101"_s);
}

TEST_F(SupplierImport, TheSameInvoiceAgainChangesNothing) {
    knownCnpj(u"11.222.333/0001-81"_s);
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 7, 'A1')"_s);
    const NfeXmlInvoice invoice = invoiceOf({item(u"A1"_s)});
    ASSERT_FALSE(import(invoice).alreadyReceived);
    // The second call reports the receipt instead of throwing, and must stop before the lines.
    EXPECT_TRUE(import(invoice).alreadyReceived);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 1);
    // Applied twice, the stock would be 14.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(12));
}

TEST_F(SupplierImport, AFailureAtTheThirdItemLeavesNothing) {
    // Supplier 8 does not exist yet; it is the code the new issuer will receive. That makes A1
    // match rice, so stock has already moved when the failure comes.
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 8, 'A1')"_s);
    NfeXmlInvoice invoice;
    invoice.items = {item(u"A1"_s), item(u"U"_s), item(u"A1"_s)};
    InvoiceImportOptions options;
    // The hook gets the item's index from zero, so 2 is the third item, after two were stored.
    options.beforeItem = [](int item) {
        if (item == 2) throw std::runtime_error("falha no terceiro item");
    };
    EXPECT_THROW(import(invoice, options), std::runtime_error);
    // The fixture's supplier alone. The new one, its town, the header and both lines go back
    // together.
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 1);
    EXPECT_EQ(count(u"select count(*) from cidade"_s), 0);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 0);
    // The first item had raised the stock to 12 and brought a cost of 6; both are back at the
    // fixture's values.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(5));
}

TEST_F(SupplierImport, TwoTerminalsImportingOneInvoiceMakeOneReceipt) {
    knownCnpj(u"11.222.333/0001-81"_s);
    db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 7, 'A1')"_s);
    const NfeXmlInvoice invoice = invoiceOf({item(u"A1"_s), item(u"A1"_s)});
    // A connection of its own has its own transactions, as a second terminal would.
    std::unique_ptr<FirebirdConnection> other = database.connect();
    std::optional<ImportedReceipt> second;
    InvoiceImportOptions first;
    first.beforeItem = [&](int item) {
        // Runs inside the first import, after its first item. It gets empty options, so the hook
        // does not call itself again.
        if (item == 1) second = import(invoice, {}, other.get());  // while the first holds its header
    };
    EXPECT_FALSE(import(invoice, first).alreadyReceived);
    ASSERT_TRUE(second);
    // The second terminal gets a normal answer, not an error.
    EXPECT_TRUE(second->alreadyReceived);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 2);
    // 10 and twice 2. A second receipt would have made it 18.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
}

TEST_F(SupplierImport, TwoTerminalsImportingOneInvoiceOfANewSupplierRegisterItOnce) {
    // No CNPJ is stored for supplier 7, so both imports want to register the same issuer.
    const NfeXmlInvoice invoice = invoiceOf({item(u"A1"_s), item(u"A2"_s)});
    std::unique_ptr<FirebirdConnection> other = database.connect();
    QString refused;
    InvoiceImportOptions first;
    first.beforeItem = [&](int item) {
        if (item != 1) return;
        // Caught inside the hook: an exception leaving it would pass through the first import and
        // undo that as well.
        try {
            import(invoice, {}, other.get());  // while the first holds its new supplier
        } catch (const std::runtime_error& failure) {
            refused = QString::fromUtf8(failure.what());
        }
    };
    EXPECT_FALSE(import(invoice, first).alreadyReceived);
    EXPECT_TRUE(refused.contains(u"outro terminal"_s)) << refused.toStdString();
    // Once the first import is done, the refused terminal can repeat its own on the same
    // connection and finds the receipt.
    EXPECT_TRUE(import(invoice, {}, other.get()).alreadyReceived);
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 2);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
    // The supplier deleted, a later import registers it again.
    db->execute(u"delete from itenscompra"_s);
    // Lines, header and supplier are removed in turn, so nothing of the invoice remains to be
    // recognised.
    db->execute(u"delete from compra"_s);
    db->execute(u"delete from fornecedor where for_codigo <> 7"_s);
    EXPECT_FALSE(import(invoice).alreadyReceived);
    // Supplier 7 and the issuer registered anew; whatever kept the two terminals apart must not
    // block this.
    EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 2);
}

TEST_F(SupplierImport, MovingIntoImportadosNeverOverwrites) {
    const QString folder = database.folder();
    const QString path = QDir(folder).filePath(u"nota.xml"_s);
    writeNfeXml(path, invoiceOf({item(u"A"_s)}));
    // Created beforehand so that a file of the same name can already be waiting there.
    QDir(folder).mkdir(u"importados"_s);
    QFile taken(QDir(folder).filePath(u"importados/nota.xml"_s));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    // The content differs from the XML, so an overwritten file would be noticed by reading it.
    taken.write("outra");
    taken.close();
    // The name is taken: the move reports false and the XML stays where it was.
    EXPECT_FALSE(moveToImported(path));
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("outra"));
    taken.close();
    // With the name free again, the same call succeeds, which shows that the taken name was the
    // obstacle.
    QFile::remove(taken.fileName());
    EXPECT_TRUE(moveToImported(path));
    // Gone from the old place and present in the new one: a move, not a copy.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(taken.fileName()));
}

}  // namespace

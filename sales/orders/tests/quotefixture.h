#pragma once
// A started data module with what the quote screens and the conditional
// sales browser work on: groups with and without stock control, products
// (plain, kits, one found only by an extra bar code), payment forms of the
// three kinds and a few clients; helpers to store documents, lines and
// receivables and to read stock back.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"

#include <memory>

class UserControl;

class QuoteFixture : public BooksChecked<StartedDataModule> {
protected:
    QuoteFixture();
    ~QuoteFixture() override;
    void SetUp() override;

    // Products, each with 100 in stock.
    static constexpr int Plain = 10;  // group 1, PRECO 10, PRPRAZO 12, bar code 7891000100103
    static constexpr int NoStockGroup = 11;  // group 2, ESTOQUE "N"
    static constexpr int MissingGroup = 12;  // group 99, not registered
    static constexpr int ExtraBarcode = 13;  // found by 7890000000017 in BARRAS only
    static constexpr int Kit = 20;  // 2 x Plain + 1 x NoStockGroup
    static constexpr int KitSoldWhole = 21;  // MATERIAPRIMA "P", same components
    // Payment forms.
    static constexpr int Cash = 1, OnAccount = 2, Conditional = 3;
    static constexpr int Client = 5;

    void storeDocument(int number, int pedido, int client = Client, int formaPg = OnAccount,
                       const QString& tipo = QStringLiteral("O"), const QString& nome = QStringLiteral("CLIENTE"));
    void addLine(int number, int product, int item, Currency quantity, Currency price = Currency(10),
                 const QString& encomenda = {});
    void addReceivable(int number, int lcto, Currency debit, Currency credit);
    // Terminal 60 of a shop whose quotes are typed at the keyboard (store
    // type COMPA), its cash opened today.
    void openKeyboardQuoteTerminal();
    Currency stock(int product);
    int count(const QString& sql, int number = 0);
    // Makes `table`'s deletes fail from now on (a failure in the middle of a
    // multi-statement change).
    void failDeletesOf(const QString& table);
    // The user control of a new database: only the Admin login, whose
    // password is `adminPassword`.
    UserControl& newDatabaseUsers();
    static inline const QString adminPassword = QStringLiteral("admin-inicial");

private:
    std::unique_ptr<UserControl> users_;
};

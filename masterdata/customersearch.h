#pragma once
// Searches of the customer picker and the rules of the quick customer entry.

#include <QString>

class Dataset;

// The search box split at commas: a street and a house number.
struct SearchWords {
    QString address;  // first word, trimmed
    QString number;  // second word, trimmed, or empty
};
SearchWords splitSearchWords(const QString& text);

// The items of "Pesquisar por", in order.
enum class CustomerSearch { Address, Cpf, Phone, District, NamePart, TradeName };

// Reopens `list` on the customers whose column of `search` contains `text`
// (every row whose column is not null for an empty text), in the order of
// that search. Without a search: every customer by name.
void openCustomerList(Dataset& list, CustomerSearch search, const QString& text);
void openAllCustomers(Dataset& list);

// The text a search compares: the address word, the box trimmed for names,
// otherwise the box as typed.
QString searchText(CustomerSearch search, const QString& box);

// An empty state passes; otherwise its upper-cased text must start at an odd
// position of the list of the states' two-letter codes.
bool isValidStateCode(const QString& state);

// Posts the customer being inserted in `customers` with the next free code
// (another terminal's new customer never takes the same one); the row shows
// the code saved. Answers it.
int postNewCustomer(Dataset& customers);

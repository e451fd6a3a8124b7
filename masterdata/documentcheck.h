#pragma once
// The check digits of the CPF and CNPJ typed in the registers, looked at on save.

#include <QString>

#include <initializer_list>

class Dataset;

enum class DocumentKind { Cpf, Cnpj };

// Whether a document as typed holds digits that do not check; a blank or
// mask-only text is no document and is never wrong.
bool documentIsWrong(DocumentKind kind, const QString& typed);

struct DocumentColumn {
    DocumentKind kind;
    const char* column;
};
// For a customer or supplier, whose older rows may hold such values: each
// wrong document of `row` is named and the operator asked whether to save it
// all the same. True: save.
bool acceptWrongDocuments(const Dataset& row, std::initializer_list<DocumentColumn> columns);

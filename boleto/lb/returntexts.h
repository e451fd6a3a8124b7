#pragma once
// Display texts of the occurrence and rejection-motive codes that banks
// report in their return files.

#include <QString>
#include <cstdint>

enum class ReturnTexts {
    Ocorrencia000,
    Ocorrencia001,
    Ocorrencia033Cnab240,
    Ocorrencia237,
    Motivo000,
    Motivo001,
    Motivo033Rejeicao,
    Motivo033Tarifa,
    Motivo033Liquidacao,
    Motivo104Cnab240,
    Motivo104Cnab400,
    Motivo237,
};

// The table's text for the code, or an empty text when it has none.
QString returnText(ReturnTexts table, std::int64_t code);

// A code as the readers show it: two blanks give an empty text,
// anything else is read as a number (or fails the reading) and looked up.
QString textoDoCodigo(ReturnTexts table, const QString& code);

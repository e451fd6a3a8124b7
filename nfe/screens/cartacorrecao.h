#pragma once
// The correction letters (CC-e) of one invoice printed as formal A4 letters
// to its recipient, one page per letter, newest first: the company and the
// invoice in the header, the fixed letter, the correction and the condition
// of use.

#include <QString>

class Connection;
struct PageModel;

// "000.001.234": the invoice number with nine digits grouped by three.
QString NumeroNotaCarta(qint64 nota);

// The pages of the letters registered for the invoice of the document.
PageModel PaginasDaCarta(Connection& db, int empresa, int orcamento);

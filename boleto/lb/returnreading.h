#pragma once
// The steps every bank's return reader shares.

#include <QStringList>
#include <functional>

class ReturnRecord;
class TLBRemessa;
class TLBTitulo;

using ReturnReader = std::function<bool(TLBRemessa&, const QStringList&)>;

// The entry of every bank: clears the titles, refuses an empty file and picks
// the reader by the length of the first line. A length without a reader sets
// laOutro and fails.
bool lerRetornoPorTamanho(TLBRemessa& remessa, const QStringList& linhas, const ReturnReader& cnab240,
                          const ReturnReader& cnab400);

// Reads every line between the header and the trailer whose first character
// is `tipo` as one title: `modelo` (the header's payee) filled by `detalhe`.
// Each title is appended only when its whole record was read. The trailer
// (type 9) must end the file, blank lines aside, and occur nowhere else.
void lerDetalhesCnab400(TLBRemessa& remessa, const QStringList& linhas, QChar tipo, const TLBTitulo& modelo,
                        const std::function<void(TLBTitulo&, const ReturnRecord&)>& detalhe);

// Index of the batch trailer of a 240 file, before which its detail lines
// end: the file must end (blank lines aside) with its batch trailer (type 5)
// and file trailer (type 9), and hold no other file trailer.
qsizetype fimDosDetalhesCnab240(const QStringList& linhas);

// Segments T and U of the 240 layout, from the third line up to the two
// trailers: a T starts a title, a U right after it completes it, a U alone
// makes a title of its own; other lines are passed over.
void lerSegmentosCnab240(TLBRemessa& remessa, const QStringList& linhas, const TLBTitulo& modelo,
                         const std::function<void(TLBTitulo&, const ReturnRecord&)>& segmentoT,
                         const std::function<void(TLBTitulo&, const ReturnRecord&)>& segmentoU);

// The record of line `indice` (0-based) read by `ler`: a failure names the line.
void lerLinha(const QStringList& linhas, qsizetype indice, int tamanho,
              const std::function<void(const ReturnRecord&)>& ler);

// Position (1-based) of a line, or a blank past its end.
QChar posicao(const QString& linha, int position);

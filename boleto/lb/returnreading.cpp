/*
 * Turns the lines of a bank's return file into titles. The length of the first line picks the
 * reader; the shared readers then locate the closing trailer before they read any detail, so a
 * truncated file fails without adding titles. Each detail line goes through lerLinha, which wraps
 * it in a ReturnRecord and hands it to the bank's callback to fill a copy of the model title.
 * Failures travel as LBError and gain their line number on the way.
 */
#include "boleto/lb/returnreading.h"

#include "boleto/lb/remessa.h"
#include "boleto/lb/returnrecord.h"

using namespace Qt::StringLiterals;

bool lerRetornoPorTamanho(TLBRemessa& remessa, const QStringList& linhas, const ReturnReader& cnab240,
                          const ReturnReader& cnab400) {
    // Cleared before the checks, so a refused file leaves no titles of an earlier reading behind.
    remessa.Titulos.clear();
    if (linhas.isEmpty()) throw retorno::vazio();
    const qsizetype length = linhas.first().size();
    // An empty std::function stands for a layout the bank lacks and falls through to the refusal
    // below.
    if (length == 240 && cnab240) return cnab240(remessa, linhas);
    if (length == 400 && cnab400) return cnab400(remessa, linhas);
    remessa.LayoutArquivo = laOutro;
    throw retorno::tamanhoInvalido(length);
}

namespace {

LBError comLinha(const QString& mensagem, qsizetype indice) {
    return LBError(u"%1 (linha %2)"_s.arg(mensagem).arg(indice + 1));
}

// Index of the file trailer: the last line that is not blank, recognised by
// the character at `posicaoTipo` being "9"; any earlier line of that type is
// a trailer in the middle of the file.
qsizetype trailerDoArquivo(const QStringList& linhas, int posicaoTipo) {
    // The search stops at index 0, so a file with only a header or only blank lines fails the
    // check after the loop.
    qsizetype ultima = linhas.size() - 1;
    while (ultima > 0 && linhas[ultima].trimmed().isEmpty()) --ultima;
    for (qsizetype i = 1; i < ultima; ++i)
        if (posicao(linhas[i], posicaoTipo) == u'9')
            throw comLinha(u"Registro trailer do arquivo antes do fim do retorno"_s, i);
    if (ultima < 1 || posicao(linhas[ultima], posicaoTipo) != u'9')
        throw comLinha(u"O retorno não termina com o registro trailer do arquivo"_s, ultima);
    return ultima;
}

}  // namespace

void lerLinha(const QStringList& linhas, qsizetype indice, int tamanho,
              const std::function<void(const ReturnRecord&)>& ler) {
    try {
        // The record is built inside the try, so a wrong line length is also reported with its
        // line number.
        ler(ReturnRecord(linhas[indice], tamanho));
    } catch (const LBError& erro) {
        throw comLinha(erro.message(), indice);
    }
}

void lerDetalhesCnab400(TLBRemessa& remessa, const QStringList& linhas, QChar tipo, const TLBTitulo& modelo,
                        const std::function<void(TLBTitulo&, const ReturnRecord&)>& detalhe) {
    const qsizetype trailer = trailerDoArquivo(linhas, 1);
    for (qsizetype i = 1; i < trailer; ++i) {
        // Other record types are passed over before their length is checked.
        if (posicao(linhas[i], 1) != tipo) continue;
        TLBTitulo titulo = modelo;
        lerLinha(linhas, i, 400, [&](const ReturnRecord& registro) { detalhe(titulo, registro); });
        // A failing line throws past this append, while the titles of earlier lines stay in the
        // list.
        remessa.Titulos.append(titulo);
    }
}

qsizetype fimDosDetalhesCnab240(const QStringList& linhas) {
    const qsizetype trailer = trailerDoArquivo(linhas, 8);
    if (trailer < 2 || posicao(linhas[trailer - 1], 8) != u'5')
        throw comLinha(u"O retorno não tem o trailer de lote antes do trailer do arquivo"_s, trailer - 1);
    return trailer - 1;
}

void lerSegmentosCnab240(TLBRemessa& remessa, const QStringList& linhas, const TLBTitulo& modelo,
                         const std::function<void(TLBTitulo&, const ReturnRecord&)>& segmentoT,
                         const std::function<void(TLBTitulo&, const ReturnRecord&)>& segmentoU) {
    const qsizetype end = fimDosDetalhesCnab240(linhas);
    // Indexes 0 and 1 are the file header and the batch header.
    qsizetype i = 2;
    while (i < end) {
        TLBTitulo titulo = modelo;
        bool read = false;
        if (posicao(linhas[i], 14) == u'T') {
            lerLinha(linhas, i, 240, [&](const ReturnRecord& registro) { segmentoT(titulo, registro); });
            read = true;
            ++i;
        }
        // Tested after a T has advanced i, so the lines T, U, U, T give three titles: T with U, U
        // alone and T alone.
        if (i < end && posicao(linhas[i], 14) == u'U') {
            lerLinha(linhas, i, 240, [&](const ReturnRecord& registro) { segmentoU(titulo, registro); });
            read = true;
            ++i;
        }
        // A line that is neither segment must still advance i, or the loop would not end.
        if (read) remessa.Titulos.append(titulo);
        else ++i;
    }
}

// The blank lets callers test the type of a short or empty line before its length is checked.
// Positions start at 1.
QChar posicao(const QString& linha, int position) {
    return position <= linha.size() ? linha.at(position - 1) : QChar(u' ');
}

#include "boleto/lb/returnreading.h"

#include "boleto/lb/remessa.h"
#include "boleto/lb/returnrecord.h"

bool lerRetornoPorTamanho(TLBRemessa& remessa, const QStringList& linhas, const ReturnReader& cnab240,
                          const ReturnReader& cnab400) {
    remessa.Titulos.clear();
    if (linhas.isEmpty()) throw retorno::vazio();
    const qsizetype length = linhas.first().size();
    if (length == 240 && cnab240) return cnab240(remessa, linhas);
    if (length == 400 && cnab400) return cnab400(remessa, linhas);
    remessa.LayoutArquivo = laOutro;
    throw retorno::tamanhoInvalido(length);
}

void lerDetalhesCnab400(TLBRemessa& remessa, const QStringList& linhas, QChar tipo, const TLBTitulo& modelo,
                        const std::function<void(TLBTitulo&, const ReturnRecord&)>& detalhe) {
    for (qsizetype i = 1; i < linhas.size() - 1; ++i) {
        if (posicao(linhas[i], 1) != tipo) continue;
        TLBTitulo titulo = modelo;
        detalhe(titulo, ReturnRecord(linhas[i], 400));
        remessa.Titulos.append(titulo);
    }
}

void lerSegmentosCnab240(TLBRemessa& remessa, const QStringList& linhas, const TLBTitulo& modelo,
                         const std::function<void(TLBTitulo&, const ReturnRecord&)>& segmentoT,
                         const std::function<void(TLBTitulo&, const ReturnRecord&)>& segmentoU) {
    const qsizetype end = linhas.size() - 2;
    qsizetype i = 2;
    while (i < end) {
        TLBTitulo titulo = modelo;
        bool read = false;
        if (posicao(linhas[i], 14) == u'T') {
            segmentoT(titulo, ReturnRecord(linhas[i], 240));
            read = true;
            ++i;
        }
        if (posicao(linhas[i], 14) == u'U') {
            segmentoU(titulo, ReturnRecord(linhas[i], 240));
            read = true;
            ++i;
        }
        if (read) remessa.Titulos.append(titulo);
        else ++i;
    }
}

QChar posicao(const QString& linha, int position) {
    return position <= linha.size() ? linha.at(position - 1) : QChar(u' ');
}

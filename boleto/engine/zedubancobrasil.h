#pragma once
// Banco do Brasil (001-9): nosso número by convênio length and carteira, its
// modulo-11 check digit, the bar code's free field and the printed fields.

#include "boleto/engine/zedubancoclass.h"

class TZEDuBancoBrasil : public TZEDuBancoClass {
public:
    explicit TZEDuBancoBrasil(TZEDuBanco& owner);

    // CNAB 240 segments S written since the last CNAB 240 trailer.
    qint32 QuantidadeSegmentosS = 0;

    // The convênio prefix and the nosso número, or the free 17-digit form.
    QString MontarNossoNumeroCompleto(const TZEDuTitulo& titulo) const;

    QString CalcularDigitoNossoNumero(const TZEDuTitulo& titulo) override;
    // The convênio argument is not used: the payee's convênio counts.
    int CalcularTamanhoMaximoNossoNum(const QString& carteira, const QString& nossoNumero,
                                      const QString& convenio) override;
    QString MontarCodigoBarras(const TZEDuTitulo& titulo) override;
    QString MontarCampoNossoNumero(const TZEDuTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TZEDuTitulo& titulo) override;
    QString MontarCampoCarteira(const TZEDuTitulo& titulo) override;

    // CNAB 400: header, detail and fine record per title, trailer.
    void GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) override;
    void GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) override;
    void GerarRegistroTrailer400(QStringList& linhas) override;
    // CNAB 240: file and batch headers, segments P, Q, R (and S), trailers.
    QString GerarRegistroHeader240(int numeroRemessa) override;
    QString GerarRegistroTransacao240(TZEDuTitulo& titulo) override;
    QString GerarRegistroTrailer240(QStringList& linhas) override;

private:
    int tamanhoNossoNumero(const QString& carteira, const QString& nossoNumero) const;
    QString convenio() const;
    bool nossoNumeroLivre(const TZEDuTitulo& titulo) const;
    QString detalhe400(const TZEDuTitulo& titulo, int linhasAntes);
    QString colunaNossoNumero240(const TZEDuTitulo& titulo);
    int numeroDoPrimeiroSegmento(const TZEDuTitulo& titulo) const;
};

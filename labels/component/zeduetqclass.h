#pragma once
// Base of the label printer languages. It holds the print settings and stands
// for "no language": every command is empty and the field records are not
// implemented. Each language overrides the commands it speaks. Commands are
// printer bytes in Windows-1252.

#include "labels/component/zeduetqtipos.h"

#include <QByteArray>
#include <QString>

class TZEDuETQ;

class TZEDuETQClass {
public:
    // Refuses anything but the label component as owner.
    explicit TZEDuETQClass(TZEDuETQ* owner);
    virtual ~TZEDuETQClass();
    TZEDuETQClass(const TZEDuETQClass&) = delete;
    TZEDuETQClass& operator=(const TZEDuETQClass&) = delete;

    TZEDuETQUnidade Unidade = TZEDuETQUnidade::etqDecimoDeMilimetros;
    int Temperatura = 10;
    int Velocidade = -1;  // below 1: no speed command
    TZEDuETQDPI DPI = TZEDuETQDPI::dpi203;
    int Avanco = 0;
    TZEDuETQBackFeed BackFeed = TZEDuETQBackFeed::bfNone;
    bool LimparMemoria = true;
    TZEDuETQOrigem Origem = TZEDuETQOrigem::ogNone;
    // Dots across the stock, sent at the start of the format where the
    // language has a command for it; 0 leaves the printer's own width.
    int PrintWidth = 0;
    QString ModeloStr = QStringLiteral("Não Definida");
    int MaxCopias = 999;

    // A value given in Unidade, in the target unit, rounded half to even.
    int ConverterUnidade(TZEDuETQUnidade alvo, int valor) const;

    virtual QByteArray ComandoInicioFormato();
    virtual QByteArray ComandoBackFeed();
    virtual QByteArray ComandoUnidade();
    virtual QByteArray ComandoTemperatura();
    virtual QByteArray ComandoDimensaoPixel();
    virtual QByteArray ComandoOrigem();
    virtual QByteArray ComandoVelocidade();
    // Every line break of the whole job made the language's own.
    virtual QByteArray AjustarQuebrasLinha(const QByteArray& texto);
    virtual QByteArray ComandoLimparMemoria();
    virtual QByteArray ComandoCopias(int copias);
    virtual QByteArray ComandoFimFormato();
    virtual QByteArray ComandoAvanco(int avanco);
    QByteArray ComandoIniciarEtiqueta();
    virtual QByteArray ComandoFinalizarEtiqueta(int copias, int avanco);
    virtual QByteArray ComandoImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                                            int multiplicadorV, int vertical, int horizontal, const QString& texto,
                                            int subFonte, bool imprimirReverso);
    virtual QByteArray ComandoImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras,
                                             int larguraBarraLarga, int larguraBarraFina, int vertical, int horizontal,
                                             const QString& texto, int alturaCodBarras,
                                             TZEDuETQBarraExibeCodigo exibeCodigo);

protected:
    [[noreturn]] void RaiseNaoImplementado(const QString& operacao) const;
    void ValidarCopias(int copias) const;
    // CR LF, lone CR and lone LF each become `quebra`; a blank text stays as is.
    static QByteArray TrocarQuebrasLinha(const QByteArray& texto, const QByteArray& quebra);
    // Field data in Windows-1252 with every control byte made a blank: a
    // line break in a product's text must not end the record and let the
    // rest of the text reach the printer as commands.
    static QByteArray DadosEmUmaLinha(const QString& texto);
};

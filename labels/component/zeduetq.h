#pragma once
// The label printer component. A screen sets the printer settings, hands it
// the fields of a label one by one and prints: the language object chosen by
// Modelo turns each field into a command, the component frames them with the
// start and end blocks and sends the label to the port as one job.
//
// A job that fails (a refused field or setting, a port error) is dropped
// whole: ListaCmd is emptied and the port closed, so nothing of it goes out
// with the next job. Every failure is a LabelError with its message.

#include "labels/component/zeduetqcmdlist.h"
#include "labels/component/zeduetqtipos.h"

#include <QString>
#include <functional>
#include <memory>

class PortMap;
class TZEDuDevice;
class TZEDuETQClass;

class TZEDuETQ {
public:
    // The handler sets Tratado to keep the line out of ArqLOG.
    using TZEDuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;

    // `portas` maps the port names of the settings to this machine's targets.
    explicit TZEDuETQ(const PortMap& portas);
    ~TZEDuETQ();
    TZEDuETQ(const TZEDuETQ&) = delete;
    TZEDuETQ& operator=(const TZEDuETQ&) = delete;

    // Settings kept in the language object; a change of Modelo carries
    // Temperatura, LimparMemoria, Avanco, Unidade, DPI and Velocidade over.
    TZEDuETQUnidade Unidade() const;
    void SetUnidade(TZEDuETQUnidade valor);
    TZEDuETQBackFeed BackFeed() const;
    void SetBackFeed(TZEDuETQBackFeed valor);
    bool LimparMemoria() const;
    void SetLimparMemoria(bool valor);
    int Temperatura() const;
    void SetTemperatura(int valor);
    int Velocidade() const;
    void SetVelocidade(int valor);
    TZEDuETQOrigem Origem() const;
    void SetOrigem(TZEDuETQOrigem valor);
    TZEDuETQDPI DPI() const;
    void SetDPI(TZEDuETQDPI valor);
    int Avanco() const;
    void SetAvanco(int valor);
    // Not carried over by a change of Modelo.
    int PrintWidth() const;
    void SetPrintWidth(int dots);
    QString ModeloStr() const;
    // A position given in Unidade, in printer dots at DPI.
    int toDots(int value) const;

    TZEDuETQModelo Modelo() const { return modelo_; }
    // Refused while active, unless the value is the current one.
    void SetModelo(TZEDuETQModelo valor);

    int MargemEsquerda() const { return margemEsquerda_; }
    void SetMargemEsquerda(int valor) { margemEsquerda_ = valor; }
    const TZEDuGravarLog& OnGravarLog() const { return onGravarLog_; }
    void SetOnGravarLog(TZEDuGravarLog handler) { onGravarLog_ = std::move(handler); }
    const QString& ArqLOG() const { return arqLog_; }
    void SetArqLOG(const QString& arquivo) { arqLog_ = arquivo; }
    QString Porta() const;
    void SetPorta(const QString& porta);
    bool Ativo() const { return ativo_; }
    void SetAtivo(bool valor);
    TZEDuDevice& Device() const { return *device_; }
    const TZEDuETQCmdList& ListaCmd() const { return listaCmd_; }

    // Opens the port (unless Porta is empty); nothing when already active.
    void Ativar();
    void Desativar();

    void ImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH, int multiplicadorV,
                       int vertical, int horizontal, const QString& texto, int subFonte, bool imprimirReverso);
    // Font 0..9 as "0".."9", 10..35 as "A".."Z".
    void ImprimirTexto(TZEDuETQOrientacao orientacao, int fonte, int multiplicadorH, int multiplicadorV, int vertical,
                       int horizontal, const QString& texto, int subFonte, bool imprimirReverso);
    void ImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras, int larguraBarraLarga,
                        int larguraBarraFina, int vertical, int horizontal, const QString& texto, int alturaCodBarras,
                        TZEDuETQBarraExibeCodigo exibeCodigo);
    // Widths as one character each: digits give their number, "A" 10, "B" 11...
    void ImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras, const QString& larguraBarraLarga,
                        const QString& larguraBarraFina, int vertical, int horizontal, const QString& texto,
                        int alturaCodBarras, TZEDuETQBarraExibeCodigo exibeCodigo);

    // Sends the label built so far as one job; copies below 1 print one, an
    // advance below 1 uses Avanco. Activates the component when needed.
    void Imprimir(int copias, int avancoEtq);
    void IniciarEtiqueta();
    void FinalizarEtiqueta(int copias, int avancoEtq);

    // With `traduzir`, bytes outside 32..126 are written as their names.
    void GravarLog(const QString& linha, bool traduzir = false);

private:
    TZEDuETQClass& etq() const { return *etq_; }
    std::unique_ptr<TZEDuETQClass> criarLinguagem(TZEDuETQModelo modelo);
    void adicionarCampo(const std::function<QByteArray()>& comando);
    // Drops the failed job and closes the port; the failure itself is rethrown
    // by the caller.
    void abandonarTrabalho();

    TZEDuETQCmdList listaCmd_;
    std::unique_ptr<TZEDuDevice> device_;
    std::unique_ptr<TZEDuETQClass> etq_;
    TZEDuETQModelo modelo_ = TZEDuETQModelo::etqNenhum;
    int margemEsquerda_ = 0;
    TZEDuGravarLog onGravarLog_;
    QString arqLog_;
    bool ativo_ = false;
};

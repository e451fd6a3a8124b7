/*
 * Takes a label from its first field to the port. Each field is turned into bytes at once by the
 * language object behind etq() and waits in listaCmd_; Imprimir then opens the port, puts the
 * start block in front and the end block behind, and sends the whole list with a single
 * EnviaString. The print settings live in the language object, while the margin, the log targets
 * and ativo_ belong to the component. A failure while a field is added or the label is printed
 * passes through abandonarTrabalho before it is rethrown, so the next label starts from an empty
 * list.
 */
#include "labels/component/zeduetq.h"

#include "labels/component/etqlog.h"
#include "labels/component/labelerror.h"
#include "labels/component/zedudevice.h"
#include "labels/component/zeduetqclass.h"
#include "labels/languages/zeduetqepl2.h"
#include "labels/languages/zeduetqppla.h"
#include "labels/languages/zeduetqzplii.h"
#include "platform/clock/shopclock.h"
#include "platform/text/windows1252.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QString verdadeiroOuFalso(bool valor) { return valor ? u"True"_s : u"False"_s; }

// A bar width given as one character: a number, or a letter counted from "A" = 10.
int larguraDoTexto(const QString& largura) {
    // An empty width counts as 10, the same as "A".
    if (largura.isEmpty()) return 10;
    const bool soDigitos = std::all_of(largura.begin(), largura.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (soDigitos) {
        bool cabe = false;
        const int numero = largura.toInt(&cabe);
        // A number too long for int becomes the largest int instead of the 0 that toInt returns on
        // failure, so a later range check sees it as too wide.
        return cabe ? numero : std::numeric_limits<int>::max();
    }
    // "A" is 65 in Unicode, so 65 - 55 = 10, and "b" is raised to "B" and gives 11. Only the first
    // character counts.
    return largura.front().toUpper().unicode() - 55;
}

// Adds in 64 bits and clamps, because signed overflow in int is undefined behaviour: 2147483647 +
// 5 stays 2147483647.
int somaSemEstouro(int a, int b) {
    constexpr qint64 menor = std::numeric_limits<int>::min();
    constexpr qint64 maior = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(qint64(a) + b, menor, maior));
}

}  // namespace

// The component starts with the base language object, so etq() has something to refer to from the
// first call on.
TZEDuETQ::TZEDuETQ(const PortMap& portas)
    : device_(std::make_unique<TZEDuDevice>(portas)), etq_(criarLinguagem(TZEDuETQModelo::etqNenhum)) {}

TZEDuETQ::~TZEDuETQ() {
    // A destructor is noexcept by default, so a LabelError leaving it would end the program.
    try {
        Desativar();
    } catch (const LabelError&) {
        // Nothing to tell anyone while the component goes away.
    }
}

// The setters store whatever they are given. Ranges are checked when the commands are built: with
// EPL2, a Temperatura of 20 is accepted here and refused by Imprimir.
TZEDuETQUnidade TZEDuETQ::Unidade() const { return etq().Unidade; }
void TZEDuETQ::SetUnidade(TZEDuETQUnidade valor) { etq().Unidade = valor; }
TZEDuETQBackFeed TZEDuETQ::BackFeed() const { return etq().BackFeed; }
void TZEDuETQ::SetBackFeed(TZEDuETQBackFeed valor) { etq().BackFeed = valor; }
bool TZEDuETQ::LimparMemoria() const { return etq().LimparMemoria; }
void TZEDuETQ::SetLimparMemoria(bool valor) { etq().LimparMemoria = valor; }
int TZEDuETQ::Temperatura() const { return etq().Temperatura; }
void TZEDuETQ::SetTemperatura(int valor) { etq().Temperatura = valor; }
int TZEDuETQ::Velocidade() const { return etq().Velocidade; }
void TZEDuETQ::SetVelocidade(int valor) { etq().Velocidade = valor; }
TZEDuETQOrigem TZEDuETQ::Origem() const { return etq().Origem; }
void TZEDuETQ::SetOrigem(TZEDuETQOrigem valor) { etq().Origem = valor; }
TZEDuETQDPI TZEDuETQ::DPI() const { return etq().DPI; }
void TZEDuETQ::SetDPI(TZEDuETQDPI valor) { etq().DPI = valor; }
int TZEDuETQ::Avanco() const { return etq().Avanco; }
void TZEDuETQ::SetAvanco(int valor) { etq().Avanco = valor; }
int TZEDuETQ::PrintWidth() const { return etq().PrintWidth; }
void TZEDuETQ::SetPrintWidth(int dots) { etq().PrintWidth = dots; }
QString TZEDuETQ::ModeloStr() const { return etq().ModeloStr; }
int TZEDuETQ::toDots(int value) const { return etq().ConverterUnidade(TZEDuETQUnidade::etqDots, value); }

QString TZEDuETQ::Porta() const { return device_->Porta(); }
void TZEDuETQ::SetPorta(const QString& porta) { device_->SetPorta(porta); }

// Gives an object for every value and never null: etqNenhum and values outside the enumeration end
// at the base class, which refuses fields.
std::unique_ptr<TZEDuETQClass> TZEDuETQ::criarLinguagem(TZEDuETQModelo modelo) {
    switch (modelo) {
    case TZEDuETQModelo::etqPpla:
        return std::make_unique<TZEDuETQPpla>(this);
    case TZEDuETQModelo::etqPplb:
    // Both models speak EPL2 through the same class, but switching between them still builds a new
    // object and resets what SetModelo does not copy.
    case TZEDuETQModelo::etqEpl2:
        return std::make_unique<TZEDuETQEpl2>(this);
    case TZEDuETQModelo::etqZPLII:
        return std::make_unique<TZEDuETQZplII>(this);
    case TZEDuETQModelo::etqNenhum:
        break;
    }
    return std::make_unique<TZEDuETQClass>(this);
}

void TZEDuETQ::SetModelo(TZEDuETQModelo valor) {
    GravarLog(u"- SetModelo. "_s + NomeMembro(valor));
    // This comes before the check of ativo_, so setting the current model again is harmless while
    // the port is open.
    if (valor == modelo_) return;
    if (ativo_) throw LabelError(u"Não é possível mudar o Modelo com ZEDuETQ Ativo"_s);
    // The new object is complete before etq_ is replaced, so a failure while building it leaves
    // the old language and modelo_ in place.
    auto nova = criarLinguagem(valor);
    // BackFeed and Origem start afresh with the new language.
    nova->Temperatura = etq().Temperatura;
    nova->LimparMemoria = etq().LimparMemoria;
    nova->Avanco = etq().Avanco;
    nova->Unidade = etq().Unidade;
    nova->DPI = etq().DPI;
    nova->Velocidade = etq().Velocidade;
    etq_ = std::move(nova);
    modelo_ = valor;
}

void TZEDuETQ::SetAtivo(bool valor) {
    if (valor) Ativar();
    else Desativar();
}

void TZEDuETQ::Ativar() {
    if (ativo_) return;
    const QString linha(80, u'-');
    // Logged before the port is opened, so an attempt that fails leaves its model, port and device
    // in the log as well.
    GravarLog(u"\r\n"_s + linha + u"\r\nATIVAR - "_s +
              shopNow().toString(u"dd/MM/yy HH:mm:ss:zzz"_s) + u" - Modelo: "_s + ModeloStr() +
              u" - Porta: "_s + Porta() + u" - Device: "_s + device_->DeviceToString() + u"\r\n"_s + linha + u"\r\n"_s);
    // With an empty Porta the component becomes active without opening anything. Labels can then
    // be built and logged, and Imprimir refuses only at the point of sending.
    if (!Porta().isEmpty()) {
        try {
            device_->Ativar();
        } catch (const LabelError&) {
            listaCmd_.Clear();
            throw;
        }
    }
    // Set last, so a port that failed to open leaves the component inactive and the next Ativar
    // tries again.
    ativo_ = true;
}

void TZEDuETQ::Desativar() {
    if (!ativo_) return;
    GravarLog(u"DESATIVAR"_s);
    // Cleared before the device closes: if closing throws, the component already counts as
    // inactive, and the Desativar inside abandonarTrabalho returns at once instead of closing a
    // second time.
    ativo_ = false;
    try {
        device_->Desativar();  // nothing to close when Porta was empty
    } catch (const LabelError&) {
        // A print queue takes its jobs when the port closes: this is where it refuses them.
        listaCmd_.Clear();
        throw;
    }
}

// Called from catch blocks that rethrow afterwards. The inner handler has ended by then, so their
// plain throw still passes on the first error and not one raised while closing.
void TZEDuETQ::abandonarTrabalho() {
    listaCmd_.Clear();
    try {
        Desativar();
    } catch (const LabelError&) {
        // The failure that dropped the job is the one the caller hears of.
    }
}

// Takes the command as a function so that building it happens inside the try. One refused field
// therefore drops the fields queued before it too, and no partial label is printed.
void TZEDuETQ::adicionarCampo(const std::function<QByteArray()>& comando) {
    try {
        listaCmd_.Add(comando());
    } catch (const LabelError&) {
        abandonarTrabalho();
        throw;
    }
}

void TZEDuETQ::ImprimirTexto(TZEDuETQOrientacao orientacao, const QString& fonte, int multiplicadorH,
                             int multiplicadorV, int vertical, int horizontal, const QString& texto, int subFonte,
                             bool imprimirReverso) {
    // The log shows the position as the caller gave it; the margin is added only below.
    GravarLog(u"- ImprimirTexto:  Orientacao:"_s + NomeMembro(orientacao) + u", Fonte:"_s + fonte +
              u", MultiplicadorH:"_s + QString::number(multiplicadorH) + u", MultiplicadorV:"_s +
              QString::number(multiplicadorV) + u", Vertical:"_s + QString::number(vertical) + u", Horizontal:"_s +
              QString::number(horizontal) + u", Texto:"_s + texto + u", SubFonte:"_s + QString::number(subFonte) +
              u", ImprimirReverso:"_s + verdadeiroOuFalso(imprimirReverso));
    // The margin is added before the language converts the position, so MargemEsquerda is in the
    // same unit as horizontal. The captures by reference hold because the function runs before
    // adicionarCampo returns.
    adicionarCampo([&] {
        return etq().ComandoImprimirTexto(orientacao, fonte, multiplicadorH, multiplicadorV, vertical,
                                          somaSemEstouro(horizontal, margemEsquerda_), texto, subFonte,
                                          imprimirReverso);
    });
}

void TZEDuETQ::ImprimirTexto(TZEDuETQOrientacao orientacao, int fonte, int multiplicadorH, int multiplicadorV,
                             int vertical, int horizontal, const QString& texto, int subFonte, bool imprimirReverso) {
    // Font 10 gives character 65, "A", and 35 gives 90, "Z".
    const QString fonteTexto = fonte < 10 ? QString::number(fonte) : QString(QChar(fonte + 55));
    ImprimirTexto(orientacao, fonteTexto, multiplicadorH, multiplicadorV, vertical, horizontal, texto, subFonte,
                  imprimirReverso);
}

void TZEDuETQ::ImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras, int larguraBarraLarga,
                              int larguraBarraFina, int vertical, int horizontal, const QString& texto,
                              int alturaCodBarras, TZEDuETQBarraExibeCodigo exibeCodigo) {
    GravarLog(u"- ImprimirBarras:  Orientacao:"_s + NomeMembro(orientacao) + u", TipoBarras:"_s + tipoBarras +
              u", LarguraBarraLarga:"_s + QString::number(larguraBarraLarga) + u", LarguraBarraFina:"_s +
              QString::number(larguraBarraFina) + u", Vertical:"_s + QString::number(vertical) + u", Horizontal:"_s +
              QString::number(horizontal) + u", Texto:"_s + texto + u", AlturaCodBarras:"_s +
              QString::number(alturaCodBarras) + u", ExibeCodigo:"_s + NomeMembro(exibeCodigo));
    adicionarCampo([&] {
        return etq().ComandoImprimirBarras(orientacao, tipoBarras, larguraBarraLarga, larguraBarraFina, vertical,
                                           somaSemEstouro(horizontal, margemEsquerda_), texto, alturaCodBarras,
                                           exibeCodigo);
    });
}

void TZEDuETQ::ImprimirBarras(TZEDuETQOrientacao orientacao, const QString& tipoBarras,
                              const QString& larguraBarraLarga, const QString& larguraBarraFina, int vertical,
                              int horizontal, const QString& texto, int alturaCodBarras,
                              TZEDuETQBarraExibeCodigo exibeCodigo) {
    // Widths "3" and "A" reach the numeric overload as 3 and 10, so both forms share its checks
    // and log line.
    ImprimirBarras(orientacao, tipoBarras, larguraDoTexto(larguraBarraLarga), larguraDoTexto(larguraBarraFina),
                   vertical, horizontal, texto, alturaCodBarras, exibeCodigo);
}

void TZEDuETQ::IniciarEtiqueta() {
    GravarLog(u"- IniciarEtiqueta"_s);
    // Inserted at the front because the fields are already in the list, and the start block may
    // clear the memory they are drawn into. Imprimir calls this itself, so a call made before it
    // would leave two start blocks in the job.
    listaCmd_.Insert(0, etq().ComandoIniciarEtiqueta());
}

void TZEDuETQ::FinalizarEtiqueta(int copias, int avancoEtq) {
    GravarLog(u"- FinalizarEtiqueta: Copias:"_s + QString::number(copias) + u", AvancoEtq:"_s +
              QString::number(avancoEtq));
    listaCmd_.Add(etq().ComandoFinalizarEtiqueta(copias, avancoEtq));
}

void TZEDuETQ::Imprimir(int copias, int avancoEtq) {
    GravarLog(u"- Imprimir. Copias:"_s + QString::number(copias) + u", AvancoEtq:"_s + QString::number(avancoEtq));
    try {
        // Does nothing if the port is already open. A successful print leaves it open, so several
        // labels can follow one another until Desativar.
        Ativar();
        IniciarEtiqueta();
        FinalizarEtiqueta(copias, avancoEtq);
        // A second clear after the print command, besides the one in the start block, so that the
        // label's image does not stay behind in the printer.
        if (LimparMemoria()) listaCmd_.Add(etq().ComandoLimparMemoria());
        // Done on the joined text, so breaks inside commands and those between list entries come
        // out alike.
        const QByteArray trabalho = etq().AjustarQuebrasLinha(listaCmd_.Text());
        GravarLog(fromWindows1252(trabalho), true);
        // Checked after the job is logged, so its commands can be read in the log even when no
        // port is set.
        if (Porta().isEmpty()) throw LabelError(u"Porta de impressão não informada."_s);
        device_->EnviaString(trabalho);
    } catch (const LabelError&) {
        abandonarTrabalho();
        throw;
    }
    // Reached only when sending succeeded; on failure abandonarTrabalho has emptied the list.
    listaCmd_.Clear();
}

void TZEDuETQ::GravarLog(const QString& linha, bool traduzir) {
    // Skips the conversions when nobody would receive the line.
    if (!onGravarLog_ && arqLog_.isEmpty()) return;
    const QByteArray bytes = traduzir ? TraduzirControles(toWindows1252(linha)) : toWindows1252(linha);
    bool tratado = false;
    // The handler gets the encoded bytes decoded again, so it sees the same text that would go to
    // the file.
    if (onGravarLog_) onGravarLog_(fromWindows1252(bytes), tratado);
    if (!tratado && !arqLog_.isEmpty()) AnexarAoLog(arqLog_, bytes);
}

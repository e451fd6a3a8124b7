#pragma once
// The NF-e events of the documents browser, without a window: the
// cancellation (at the tax authority when the company emits NF-e, then the
// local consequences), the correction letter (CC-e) recorded in CARTA, and
// the voiding of a range of numbers announced by e-mail. Questions and
// messages go through the dialog service; failures raise with their texts.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class Connection;
class NFeEmissao;

// NFE_STATUS of a note whose cancellation the authority registered ("C"
// is a note emitted in contingency, still to be sent).
extern const QString SituacaoCancelada;

// The cancellation the authority registered: its justification and answer.
struct CancelamentoRegistrado {
    QString justificativa, motivo;
};

// What a cancellation does here besides dating the document cancelled.
struct Cancelamento {
    QDate hoje;  // on the state's clock
    std::optional<CancelamentoRegistrado> registro;  // the authority's
    // Only the note is cancelled, to be issued again: its sale (money,
    // instalments, stock, order number) passes to a new document, dated `agora`.
    bool reemitir = false;
    QDateTime agora;
    bool programaMoveEstoque = true;  // TRGESTOQUE "N"
    // Gives the document's stock back inside the transaction.
    std::function<void()> estornaEstoque;
};

// In one transaction the document is dated cancelled without its order
// number; with the authority's registration its NFE row reads cancelled with
// the justification. The sale cancelled with its note loses its receivables
// and instalments and gives its stock back, once, when its save moved it;
// PaidReceivablesRefusal, changing nothing, when money was received on it
// (the cash or down payment its closing took included). A note cancelled to
// be issued again hands its sale to a new document (ORC_REEMISSAO) as it
// stands instead. False when the document is not there.
bool CancelamentoLocal(Connection& db, int empresa, int orcamento, const Cancelamento& cancelamento);

// The justification of a cancellation, as the authority takes it: 15 to 255
// characters; the message otherwise, empty when it is taken.
QString JustificativaRecusada(const QString& justificativa);

// The fixed condition of use sent with every correction letter.
extern const QString CondicaoDeUsoCCe;

// What the voiding boxes propose: the last answers while the browser is open.
struct RespostasInutilizacao {
    QString ano, modelo = QStringLiteral("55"), serie = QStringLiteral("1"), inicial, final, justificativa;
    QString protocolo;  // of the last granted voiding
};

class EventosNFe {
public:
    EventosNFe(NFeEmissao& emissao, Connection& db);

    std::function<void(const QString&)> OnStatus;  // first panel of the status bar
    // The stock of a sale cancelled with its note goes back through these.
    bool ProgramaMoveEstoque = true;  // TRGESTOQUE "N"
    std::function<void(int empresa, int orcamento)> EstornaEstoque;
    // Now, for the event times (sent on the state's clock); the clock unless replaced.
    std::function<QDateTime()> Agora;

    // "&Cancelar NF-e" on a document with an invoice number: a note that
    // reached the authority (its protocol kept, or the authority's answer to
    // the query of its key) is cancelled there first, with a justification,
    // and here only once the authority registered it; a note that never
    // reached it is cancelled here alone. A sale holding money received is
    // not cancelled with its note: only the note is, to be issued again, its
    // sale passing whole to a new document. Answers that document's number,
    // 0 when there is none.
    int CancelaNFe(int empresa, int orcamento);

    // The consultation every letter runs first; false (with its message)
    // when the note cannot take an event.
    bool ConsultaNota(int empresa, int orcamento);
    // Sends the letter and records it; true when registered (to be printed).
    bool EnviaCartaCorrecao(int empresa, int orcamento, const QString& correcao);

    // Asks the six answers and voids the range; `respostas` keeps them.
    void Inutiliza(int empresa, RespostasInutilizacao& respostas);
    // The voiding notice to the company's EMP_HP.
    void EnviaEmailInutilizacao(const RespostasInutilizacao& respostas);

private:
    enum class Alcance { Chegou, NaoChegou, Incerto };
    // False, with the error box, when the company has no NF-e settings.
    bool preparar(int empresa, int orcamento);
    // Whether the note reached the authority (after preparar); Incerto,
    // already said, when the authority could not tell.
    Alcance alcance(int empresa, int orcamento);
    // False when it did not go ahead (no justification); raises with the
    // authority's answer when it refused.
    bool eventoCancelamento(int empresa, int orcamento);
    // The local cancellation once the authority registered the event, and
    // what it answered said.
    void cancelaAposRegistro(int empresa, int orcamento, Cancelamento cancelamento);
    // The local cancellation; false, said, when the document is not there.
    bool cancelaAqui(int empresa, int orcamento, const Cancelamento& cancelamento);
    Cancelamento cancelamento(int empresa, int orcamento, bool reemitir) const;
    QDateTime agoraNoEstado() const;
    QDateTime dataDoEvento(int empresa, int orcamento) const;
    void status(const QString& texto) const;

    NFeEmissao& emissao_;
    Connection& db_;
};

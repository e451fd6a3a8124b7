#pragma once
// The NF-e of a sales document, without a window: builds the note into the
// NF-e component, then signs, validates and sends it, emits it in
// contingency when there is no connection, or rebuilds and consults a note
// already numbered; the outcome goes to the NFE row and the document in one
// transaction. Progress and the error panel's text go to the caller's
// handlers; questions go through the dialog service.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class Connection;
class NotaFiscal;
class TZEDuNFe;
class TZEDuNFeDANFeRL;
class TWebServices;
struct NFeDocumento;

struct PedidoNFe {
    int empresa = 0;
    int orcamento = 0;
    int numeroNota = 0;  // nNF
    QString serieNota;  // replaced by the company's EMP_SERIENF when only rebuilding
    bool apenasGerarXML = false;  // the note exists: rebuild its XML and consult it
    bool svcan = false;  // "Enviar para SEFAZ VIRTUAL (AN)"
    // The moment the note was first signed, for a rebuild; invalid: now.
    QDateTime emissao;
};

class NFeEmissao {
public:
    // `db`: the main database; `settings`: confnfe.sq3 (none: no settings);
    // `online`: the maker's online database (none: not configured).
    NFeEmissao(Connection& db, Connection* settings, Connection* online);
    ~NFeEmissao();
    NFeEmissao(const NFeEmissao&) = delete;
    NFeEmissao& operator=(const NFeEmissao&) = delete;

    TZEDuNFe& ZEDuNFe1() const { return *zeduNFe_; }
    TZEDuNFeDANFeRL& danfe() const { return *danfe_; }
    // The document of the last call, for the e-mail and the DANFE.
    const NFeDocumento& documento() const { return *documento_; }
    Connection* conexao() const { return &db_; }

    std::function<void(const QString&)> OnStatus;  // first panel of the status bar
    std::function<void(const QString&)> OnErro;  // the error panel
    std::function<void()> OnNotaEnviada;  // "&Imprimir Danfe" may be enabled
    // Whether the machine is connected; the system's state unless replaced.
    std::function<bool()> TemConexao;

    // Throws what the component, the database and the online tax table throw
    // where the roads end with the error; the document is then unchanged.
    void GeraNFe(const PedidoNFe& pedido);
    // The first stages alone: the component set up for the document's
    // company and holding its one note, built and not yet signed.
    NotaFiscal& Montar(const PedidoNFe& pedido);
    // The component set up for the document's company with no note loaded:
    // certificate (a certificate that does not load is left to the call that
    // needs it), folders, state, environment, DANFE orientation by CFG_DANFE
    // and logo. False when the company has no NF-e settings.
    bool Preparar(int empresa, int orcamento);

    // What the authority holds under the document's key, asked before a note
    // that may have reached it is sent again, rebuilt or cancelled (after
    // Preparar). The kept file, when there is one, takes the protocol whose
    // digVal is its own DigestValue; the NFE row takes a protocol it lacks.
    // Divergente (said already): the authority's protocol is of another
    // digest. A query that cannot be made throws.
    enum class Situacao { Conhecida, Desconhecida, Divergente };
    Situacao ConsultaNaAutoridade(int empresa, int orcamento);
    // The note's kept file: a contingency note directly under the NF-e
    // folder, another in its month's folder (after Preparar).
    QString ArquivoGuardado(const QString& nfeArquivo) const;

private:
    struct Registro;
    void configurar(const PedidoNFe& pedido, bool conectado);
    void carregarCertificado();
    void enviar(Registro& registro);
    void guardaRecibo(Registro& registro, const QString& chave, const QString& recibo);
    void pendente(Registro& registro, const QString& chave, const QString& mensagem);
    void naoEntregue(Registro& registro, const QString& chave, const QString& mensagem);
    void semResposta(Registro& registro, const QString& chave, const QString& mensagem);
    void recusada(Registro& registro, const QString& chave, int cStat, const QString& motivo);
    void protocolo(Registro& registro, int cStat, const QString& numero, const QString& chave, const QString& motivo);
    void contingencia(Registro& registro, bool guardaNumero);
    void reconstruir(Registro& registro, const PedidoNFe& pedido);
    // Consults the loaded note (or the key alone) and attaches the protocol
    // when the digests agree; says so and attaches nothing when they do not.
    Situacao consultaENota(const QString& chave);
    void gravar(const Registro& registro);
    void status(const QString& texto) const;
    void erro(const QString& texto) const;

    Connection& db_;
    Connection* settings_;
    Connection* online_;
    std::unique_ptr<TZEDuNFe> zeduNFe_;
    std::unique_ptr<TZEDuNFeDANFeRL> danfe_;
    std::unique_ptr<NFeDocumento> documento_;
    bool conectado_ = true;
};

// The warning of a send whose answer did not come back, or came back without
// the note's protocol: the note may be at the authority.
extern const QString AvisoTalvezRecebida;
// A protocol whose digVal is not the note's DigestValue (%1 the key).
extern const QString ProtocoloDeOutraNota;
// A send that never reached the authority; a note the schema check could not
// look at, before its cause; a number the authority already has under
// another key (%1 the number); a denied note (%1 status, %2 reason).
extern const QString NotaNaoEntregue;
extern const QString NotaNaoValidada;
// Said with the PDF file's name after a DANFE is written.
extern const QString DanfeGravado;
extern const QString NumeroJaUsado;
extern const QString AvisoDenegada;
// Whether a failed send may have reached the authority: no answer to the
// batch or to its receipt query, a batch still in process, or a processed
// batch without this note's protocol. Its number is then not free.
bool DesfechoDesconhecido(TWebServices& ws);
// The authority has this key already: 204, or 539 naming this very key.
bool Duplicidade(int cStat, const QString& motivo, const QString& chave);
// Answers that deny the use of the note: it keeps its number and protocol
// and is stored with NFE_STATUS "D".
bool NotaDenegada(int cStat);

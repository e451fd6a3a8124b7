#pragma once
// The NF-e actions of the documents browser on a document's note, without a
// window: the protocol of a note rejected as a duplicate, the send of a note
// emitted in contingency, the resend, the DANFE, the consultation at the tax
// authority (its answer kept as "-con.xml" and shown as a text report) and
// the e-mail. They run on the browser's NF-e service, set up for the
// document's company each time.

#include "nfe/screens/nfeemail.h"

#include <QDateTime>
#include <QString>
#include <functional>

class Connection;
class DocumentRow;
class NFeEmissao;
class TextReport;
struct MailMessage;

// What the consultation reads back from its saved answer.
struct RespostaConsulta {
    QString dhRecbto, nProt, cStat, xMotivo;
};
// `dhRecbto` and `nProt` of infProt, `cStat` and `xMotivo` among the children
// of the document element. Throws when the file is not XML.
RespostaConsulta LerConsulta(const QString& arquivo);
// The consultation's 132-column report, shown in the text preview.
TextReport RelatorioConsulta(const QString& empresa, const QDateTime& agora, const QString& nfeArquivo,
                             const RespostaConsulta& resposta);

class AcoesNFe {
public:
    AcoesNFe(NFeEmissao& emissao, Connection& db);

    std::function<void(const QString&)> OnStatus;  // first panel of the status bar
    std::function<void(const QString&)> OnServico;  // second panel
    // Hands a message to the mail client; replaced by tests.
    std::function<void(const MailMessage&)> AbreClienteEmail;
    NFeEmail email;  // the SMTP route

    // The note rebuilt under its number and consulted, so its protocol is
    // stored; true when the document has a protocol now.
    bool BuscaProtocolo(int empresa, int orcamento);
    // Only for a note in contingency ("C").
    void EnviaContingencia(int empresa, int orcamento);
    // Only for a note not in contingency. A note with a key is consulted
    // first and goes again only when the authority does not have it; its
    // kept file goes as it is. A note without a kept file (its send stopped
    // before it was signed) is built again under its number.
    void Reenvia(int empresa, int orcamento);
    void ImprimeDanfe(int empresa, int orcamento);
    // Writes "-con.xml", stores a protocol the row lacks and shows the
    // report; a document without number or key says so.
    void Consulta(int empresa, int orcamento, const QDateTime& agora);
    void EnviaEmail(int empresa, int orcamento);

private:
    // False, with the error box shown, when the company has no NF-e settings.
    bool preparar(int empresa, int orcamento);
    // True when the authority answers that it does not have the note; false,
    // with its answer said, when it holds it or could not be asked.
    bool naoConstaNoSefaz(int empresa, int orcamento);
    // A resend the authority refused: its answer kept and said.
    void guardaRecusa(int empresa, int orcamento, int cStat, const QString& motivo);
    void reemite(int empresa, int orcamento);
    void envia(int empresa, int orcamento, const QString& arquivo, bool contingencia);
    // Empties the notes and loads the document's note from its folder.
    void carregaNota(int empresa, int orcamento);
    void status(const QString& texto) const;
    void servico(const QString& texto) const;

    NFeEmissao& emissao_;
    Connection& db_;
};

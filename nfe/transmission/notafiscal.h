#pragma once
// One note of the NF-e component: its model with writer and reader, its
// current and signed XML, and the file it lives in.

#include <QString>
#include <QStringList>
#include <memory>

class QBuffer;
class TNFe;
class TNFeR;
class TNFeW;
class TZEDuNFe;

class NotaFiscal {
public:
    // The model is prefilled from the component's configuration.
    explicit NotaFiscal(TZEDuNFe& dono);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() const { return *nfe_; }
    TNFeW& NFeW() const { return *nfeW_; }
    TNFeR& NFeR() const { return *nfeR_; }

    const QString& XMLNota() const { return xmlNota_; }
    const QString& XMLNotaAssinada() const { return xmlNotaAssinada_; }
    const QString& Alertas() const { return alertas_; }
    const QString& ErroValidacao() const { return erroValidacao_; }
    const QString& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }
    QString NomeArquivo;

    // The access key: the digits of the infNFe Id.
    QString NumID() const;
    int cStat() const;
    QString Msg() const;
    bool Confirmada() const;
    bool Processada() const;

    QString GerarXML();
    void Assinar();
    // Validates only the NFe element, also of a processed note.
    void Validar();
    bool LerXML(const QString& xml);
    bool GravarXML(const QString& nome = {}, const QString& pasta = {});
    // The buffer is emptied first.
    void GravarStream(QBuffer& stream);
    void Imprimir();
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem = {},
                     bool anexarPDF = false, const QStringList& cc = {}, const QStringList& anexos = {});

    QString CalcularNomeArquivo() const;
    QString CalcularPathArquivo() const;
    QString CalcularNomeArquivoCompleto(QString nome = {}, QString pasta = {}) const;

    // Signs the note first when it is not signed yet.
    QString GetXMLAssinado();
    // Kept in UTF-8 with its declaration; a signed text is also the signed XML.
    void SetXMLNota(const QString& xml);

private:
    TZEDuNFe& dono_;
    std::unique_ptr<TNFe> nfe_;
    std::unique_ptr<TNFeW> nfeW_;
    std::unique_ptr<TNFeR> nfeR_;
    QString xmlNota_;
    QString xmlNotaAssinada_;
    QString alertas_;
    QString erroValidacao_;
    QString erroValidacaoCompleto_;
};

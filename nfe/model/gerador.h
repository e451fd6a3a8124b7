#pragma once
// The XML writer under every NF-e document and message: appends groups and
// fields to one string, checking each field against the layout and keeping
// every breach as an alert line instead of failing. Beside the XML it fills
// the TXT rendering while a TXT layout is loaded.

#include "nfe/model/geradoropcoes.h"
#include "nfe/model/valorcampo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <bitset>
#include <vector>

// The alert of a field whose content fails its format.
inline const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
// The alert of a required field left empty.
inline const QString NenhumValor = QStringLiteral("Nenhum valor informado");

class TGerador {
public:
    QString ArquivoFormatoXML;
    QString ArquivoFormatoTXT;
    QStringList LayoutArquivoTXT;
    QStringList ListaDeAlertas;
    TGeradorOpcoes Opcoes;
    QString IDNivel;
    QString TagNivel;
    QString GruposForaDoNivel;
    QString GruposSemIdentacao;

    void EscreverGrupo(const QString& Grupo, const QString& ID = {}, bool Identar = true);
    void EscreverCampo(TdfTipoCampo Tipo, const QString& ID, const QString& TAG, int Min, int Max, int Ocorrencia,
                       const ValorCampo& Valor, const QString& Descricao = {}, bool TratarTexto = true,
                       const QString& Atributo = {});
    void EscreverCampoCNPJCPF(const QString& IDCNPJ, const QString& IDCPF, const QString& Valor,
                              bool Obrigatorio = true, bool PreencherZeros = true);
    void EscreverCampoCNPJ(const QString& ID, const QString& Valor, int CodigoPais, bool Obrigatorio = true);
    void EscreverTexto(const QString& Texto);
    void RegistrarAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Mensagem);

    void DefinirNivelTXT(const QString& ID);
    void PreencherCampoTXT(QStringView TAG, QStringView Valor);
    void AjustarRegistrosTXT(const QString& ID);

private:
    // The records one group brought into the TXT: [inicio, fim) of the text.
    struct LoteTXT {
        qsizetype inicio = 0;
        qsizetype fim = 0;
    };
    // The layout indexed by key and where each group's records stand while
    // a document is written.
    struct EstadoTXT {
        QStringList layout;  // the layout the index was built from
        QHash<QString, QStringList> linhasPorChave;
        QSet<QString> linhasComCampos;
        QStringList gruposAbertos;  // IDs of the open groups, outermost first
        std::vector<LoteTXT> lotes;  // in the order of the text
        QHash<QString, qsizetype> ultimoLote;  // key -> its latest records in lotes
    };
    EstadoTXT txt_;

    // A "|a|b|" list of group-text prefixes, split once and kept while its
    // text stays the same: every group is checked against two of them.
    class ListaDeGrupos {
    public:
        // True when the group text begins with one of the entries.
        bool contem(const QString& lista, const QString& grupo);

    private:
        QString texto_;
        QStringList entradas_;
        std::bitset<128> iniciais_;  // the entries' first characters below 128
    };
    ListaDeGrupos foraDoNivel_, semIdentacao_;

    void indexarLayoutTXT();
    QString nivelDosGruposAbertos() const;
    void acompanharGrupoTXT(const QString& Grupo, const QString& ID);

    // A field's content: a view of the value's own text, of numero_ or of
    // conteudo_.
    struct Formatado {
        QStringView texto;
        bool vazio = false;
    };
    Decimal10::TextBuffer numero_{};  // the digits of the decimal field being written
    QString conteudo_;  // any other content made for the field being written
    Formatado formatar(TdfTipoCampo tipo, QStringView id, QStringView tag, int& min, int& max, int ocorrencia,
                       const ValorCampo& valor, const QString& descricao);
    void acrescentarIdentacao();
    void removerDoNivel(QStringView grupo);
    void cortarNivelNaAbertura(QStringView grupo);
    void Acrescentar(const QString& texto);
};

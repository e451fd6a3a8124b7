#pragma once
// The XML writer under every NF-e document and message: appends groups and
// fields to one string, checking each field against the layout and keeping
// every breach as an alert line instead of failing. Beside the XML it fills
// the TXT rendering while a TXT layout is loaded.

#include "nfe/model/geradoropcoes.h"
#include "nfe/model/valorcampo.h"

#include <QString>
#include <QStringList>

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
    void PreencherCampoTXT(const QString& TAG, const QString& Valor);
    void AjustarRegistrosTXT(const QString& ID);

private:
    struct Formatado {
        QString texto;
        bool vazio = false;
    };
    Formatado formatar(TdfTipoCampo tipo, const QString& id, const QString& tag, int& min, int& max, int ocorrencia,
                       const ValorCampo& valor, const QString& descricao);
    QString identacao() const;
    void Acrescentar(const QString& texto);
};

// True when the text begins with one of the entries of "|a|b|".
bool grupoNaLista(const QString& grupo, const QString& lista);

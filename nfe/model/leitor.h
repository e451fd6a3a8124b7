#pragma once
// The text-level XML reader under every NF-e reader: cuts groups out of the
// document by their tags, keeps the group found at each nesting level and
// reads child elements and attributes as typed values. Missing elements read
// as empty or zero; malformed dates raise.

#include "nfe/model/valorcampo.h"

#include <QString>
#include <QStringList>
#include <array>

class TLeitor {
public:
    TLeitor();

    QString Arquivo;
    QString Grupo;
    QStringList Niveis;  // levels 0 to 10

    // Loads a file (UTF-8, else Latin-1), its lines joined by CR LF; throws
    // std::runtime_error when it cannot be opened.
    bool AbrirArquivo(const QString& caminho);
    // Throws std::out_of_range for a level above 10.
    QString ExtrairGrupo(int nivel, const QString& tagInicio, const QString& tagFim = {}, int item = 1);
    // Throws ConversionError for malformed dates, for integers and decimals
    // that are not numbers of their kind, and for kinds the reader has no
    // rule for.
    ValorCampo LerCampo(TdfTipoCampo tipo, const QString& tag, const QString& tagLimite = {});
    QString LerCNPJouCPF(const QString& tagLimite = {});
    QString LerAtributo(const QString& nomeAtributo, const QString& tag = {});

    // Typed shortcuts over LerCampo.
    QString LerTexto(const QString& tag, const QString& tagLimite = {});
    std::int64_t LerInteiro(const QString& tag, const QString& tagLimite = {});
    Currency LerCurrency(const QString& tag, const QString& tagLimite = {});
    Decimal10 LerDecimal(const QString& tag, const QString& tagLimite = {});
    QDateTime LerDataHora(TdfTipoCampo tipo, const QString& tag, const QString& tagLimite = {});

private:
    // Where the last extraction at a level stopped, so that walking the
    // repeated groups of one parent reads the parent once, not once a group.
    struct Cursor {
        QString origem;  // the text searched; held so that its buffer identifies it
        QString inicio, fim;
        int item = 0;
        qsizetype posicao = 0;  // where the search for that item starts
    };
    std::array<Cursor, 11> cursores_;
};

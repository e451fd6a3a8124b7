#pragma once
// The services table held in memory: INI text whose sections name a model,
// a place and an environment, and whose keys name a service, optionally with
// a version ("NfeAutorizacao_4.00"). Names match without regard to case; the
// first of two equal names wins.

#include <QString>
#include <QStringList>
#include <vector>

class TTabelaServicos {
public:
    void Carregar(const QStringList& linhas);

    bool SecaoExiste(const QString& secao) const;
    QString Valor(const QString& secao, const QString& chave) const;
    QStringList Chaves(const QString& secao) const;

    // The value of the service `chave` at the highest version in the section
    // not above `versao`; `versao` becomes the version found, untouched when
    // the section is missing. Without a versioned key, the plain key's value
    // and version 0.
    QString LerChaveServico(const QString& secao, const QString& chave, double& versao) const;
    // Whether the section, or one it redirects to through "Usar", has an
    // address for the service at a version not above `versao`. A missing
    // section or a circular redirect ends the search without an address.
    bool TemServico(const QString& secao, const QString& chave, double versao) const;

private:
    struct Secao {
        QString nome;
        std::vector<std::pair<QString, QString>> valores;
    };
    const Secao* Procurar(const QString& secao) const;

    std::vector<Secao> secoes_;
};

// Two decimals with a point ("4.00"); empty for 0 or less.
QString FormatarVersaoServico(double versao);

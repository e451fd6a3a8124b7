/*
 * Parses INI lines into sections of key and value pairs, then answers which address serves a
 * service at a given version. LerChaveServico picks the best versioned key inside one section;
 * TemServico repeats that along the chain of "Usar" redirects. Carregar replaces the whole table,
 * and lookups are linear scans in file order.
 */
#include "nfe/transmission/tabelaservicos.h"

using namespace Qt::StringLiterals;

void TTabelaServicos::Carregar(const QStringList& linhas) {
    secoes_.clear();
    Secao* atual = nullptr;
    for (const QString& linhaBruta : linhas) {
        const QString linha = linhaBruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';')) continue;
        if (linha.startsWith(u'[') && linha.endsWith(u']')) {
            secoes_.push_back({linha.mid(1, linha.size() - 2).trimmed(), {}});
            // Points into the vector, so it is valid only until the next push_back, which is
            // followed at once by a new assignment.
            atual = &secoes_.back();
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // Drops lines before the first section, lines without "=" and lines with nothing before
        // it.
        if (!atual || igual <= 0) continue;
        // Cut at the first "=", so an address with "=" in its query stays whole.
        atual->valores.emplace_back(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
}

const TTabelaServicos::Secao* TTabelaServicos::Procurar(const QString& secao) const {
    for (const Secao& s : secoes_)
        if (s.nome.compare(secao, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

bool TTabelaServicos::SecaoExiste(const QString& secao) const { return !secao.isEmpty() && Procurar(secao); }

QString TTabelaServicos::Valor(const QString& secao, const QString& chave) const {
    if (const Secao* s = Procurar(secao))
        for (const auto& [nome, valor] : s->valores)
            if (nome.compare(chave, Qt::CaseInsensitive) == 0) return valor;
    return {};
}

QStringList TTabelaServicos::Chaves(const QString& secao) const {
    QStringList chaves;
    if (const Secao* s = Procurar(secao))
        for (const auto& par : s->valores) chaves << par.first;
    return chaves;
}

QString TTabelaServicos::LerChaveServico(const QString& secao, const QString& chave, double& versao) const {
    if (!SecaoExiste(secao)) return {};
    // The underscore keeps a service from matching another whose name merely begins with the same
    // letters.
    const QString base = chave.toUpper() + u'_';
    QString exata = base + (versao > 0 ? FormatarVersaoServico(versao) : u"0.00"_s);
    double achada = 0;
    if (!Valor(secao, exata).isEmpty()) achada = versao;
    if (achada == 0) {
        for (const QString& nome : Chaves(secao)) {
            const QString maiusculo = nome.toUpper();
            if (!maiusculo.startsWith(base)) continue;
            bool ok = false;
            double candidata = maiusculo.mid(base.size()).toDouble(&ok);
            if (!ok) candidata = 0;
            // With keys for 3.10 and 4.00 and a request for 3.50, 3.10 is taken and 4.00 is
            // skipped. A suffix that is no number counts as 0 and can never win.
            if (candidata > achada && candidata <= versao) {
                achada = candidata;
                exata = maiusculo;
            }
        }
    }
    versao = achada;
    return achada > 0 ? Valor(secao, exata) : Valor(secao, chave);
}

bool TTabelaServicos::TemServico(const QString& secao, const QString& chave, double versao) const {
    QStringList visitadas;
    // A section without "Usar" yields an empty name, which ends the loop; if A points to B and B
    // back to A, the second visit to A ends it.
    for (QString atual = secao; SecaoExiste(atual) && !visitadas.contains(atual, Qt::CaseInsensitive);
         atual = Valor(atual, u"Usar"_s)) {
        // A fresh copy for each section, since LerChaveServico overwrites the version it is given.
        double v = versao;
        if (!LerChaveServico(atual, chave, v).isEmpty()) return true;
        visitadas << atual;
    }
    return false;
}

QString FormatarVersaoServico(double versao) { return versao > 0 ? QString::number(versao, 'f', 2) : QString(); }

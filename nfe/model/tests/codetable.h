#pragma once
// Checks one code table of the common matching rule: each pair reads and
// writes both ways (letter case ignored), and a text outside the table reads
// as the documented default with ok false.

#include <QString>
#include <QStringView>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename E>
struct Tabela {
    QString (*escrever)(E);
    E (*ler)(bool&, QStringView);
    std::vector<std::pair<QString, E>> pares;  // in table order; readable both ways
    QString desconhecido;  // a text outside the table
    E padrao;  // what that text reads as
};

template <typename E>
void conferir(const char* nome, const Tabela<E>& t) {
    SCOPED_TRACE(nome);
    for (const auto& [codigo, membro] : t.pares) {
        bool ok = false;
        if (t.escrever) {
            EXPECT_EQ(t.escrever(membro), codigo) << codigo.toStdString();
        }
        EXPECT_EQ(t.ler(ok, codigo), membro) << codigo.toStdString();
        EXPECT_TRUE(ok) << codigo.toStdString();
        EXPECT_EQ(t.ler(ok, codigo.toLower()), membro) << "letter case";
    }
    bool ok = true;
    EXPECT_EQ(t.ler(ok, t.desconhecido), t.padrao);
    EXPECT_FALSE(ok);
}

template <typename E>
std::vector<std::pair<QString, E>> sequencia(std::initializer_list<const char16_t*> codigos) {
    std::vector<std::pair<QString, E>> pares;
    int i = 0;
    for (const char16_t* c : codigos) pares.emplace_back(QString::fromUtf16(c), E(i++));
    return pares;
}

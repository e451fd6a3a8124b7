#pragma once
// Helpers of the NF-e writer tests: a fixed time-zone rule and alerts
// reduced to "ID|TAG|description|message".

#include "nfe/model/nfe.h"
#include "nfe/model/nfew.h"
#include "nfe/model/timezoneconf.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

class NFeWFixture : public ::testing::Test {
protected:
    void SetUp() override { TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN); }
    void TearDown() override { TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema); }

    static void prepararGerador(TNFeW& w) {
        w.Gerador.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%");
    }

    QString gerar(TNFe& nfe, QStringList* alertas = nullptr) {
        TNFeW w(nfe);
        prepararGerador(w);
        const bool ok = w.GerarXml();
        EXPECT_EQ(ok, w.Gerador.ListaDeAlertas.isEmpty());
        if (alertas) *alertas = w.Gerador.ListaDeAlertas;
        return w.Gerador.ArquivoFormatoXML;
    }
};

// The text of the first element `tag` (with its attributes) in the output.
inline QString grupo(const QString& xml, const QString& tag) {
    const qsizetype inicio = xml.indexOf(u'<' + tag);
    const QString fim = QStringLiteral("</") + tag.section(u' ', 0, 0) + u'>';
    const qsizetype final = xml.indexOf(fim, inicio);
    if (inicio < 0 || final < 0) return {};
    return xml.mid(inicio, final + fim.size() - inicio);
}

// "name:child,child,..." of an XML fragment: its first element and the
// elements opened inside it, in order.
inline QString estrutura(const QString& fragmento) {
    static const QRegularExpression abertura(QStringLiteral("<([A-Za-z0-9]+)[ />]"));
    QStringList nomes;
    for (const auto& m : abertura.globalMatch(fragmento)) nomes << m.captured(1);
    if (nomes.isEmpty()) return {};
    const QString nome = nomes.takeFirst();
    return nome + u':' + nomes.join(u',');
}

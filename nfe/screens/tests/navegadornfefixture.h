#pragma once
// The documents browser's NF-e actions against the loopback tax authority:
// document 100 (invoice 1234, dated 17/05/2024) emitted and saved in its
// NF-e folder with an NFE row, the service's calls all reaching the test
// server, and the authority's answers made to measure.

#include "nfe/screens/tests/nfefixture.h"

#include <deque>

class NavegadorNFeFixture : public NFeFixture {
protected:
    void SetUp() override;

    // The note of document 100 signed and saved where the browser looks for
    // it; its key. The NFE row is written with `status` and `protocolo`.
    QString emitida(const QString& status = u"E"_s, const QString& protocolo = u"135240000012345"_s);
    // The browser's service: the test's databases, every service on loopback.
    std::unique_ptr<NFeEmissao> servicoDoNavegador();

    // Each event batch is answered by the next of these codes, per event.
    void eventosRespondem(std::initializer_list<int> codigos);
    // The consultation answers `cStat` with a protocol when 100, listing
    // `eventos` registered events.
    void consultaResponde(int cStat, int eventos = 0, const QString& xMotivo = u"Autorizado o uso da NF-e"_s);
    void statusResponde(int cStat);

    QString nfe(const char* coluna) const;
    int contagem(const QString& sql) const { return valor(sql).toInt(); }
    QString pastaNFe() const { return pasta.filePath(u"nfe"_s); }

    QString chave;
    QString protNFe;  // the note's authorisation as the authority sends it
    std::unique_ptr<NFeEmissao> emissao;
    std::deque<int> respostasEventos;
    QList<QString> eventosEnviados;  // the event requests, in order
};

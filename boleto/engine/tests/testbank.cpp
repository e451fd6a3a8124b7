#include "boleto/engine/tests/testbank.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zedubanco.h"
#include "boleto/engine/zedutitulo.h"

TestBank::TestBank(TZEDuBanco& owner) : TZEDuBancoClass(owner) {
    Numero = 756;
    Nome = QStringLiteral("SICOOB");
    TamanhoMaximoNossoNum = 7;
    TamanhoCarteira = 1;
    TamanhoConta = 12;
    CodigosMoraAceitos = QStringLiteral("012");
}

void TestBank::GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) {
    linhas << QStringLiteral("H%1").arg(numeroRemessa);
}

void TestBank::GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) {
    if (falharDetalhe) throw BoletoError(QStringLiteral("Carteira Inválida."));
    // Sequence taken from the lines already written, as real writers do.
    linhas << QStringLiteral("D%1 %2 %3").arg(linhas.size() + 1).arg(titulo.NumeroDocumento, titulo.Sacado.NomeSacado);
}

void TestBank::GerarRegistroTrailer400(QStringList& linhas) { linhas << QStringLiteral("T%1").arg(linhas.size() + 1); }

QString TestBank::GerarRegistroHeader240(int numeroRemessa) { return QStringLiteral("H240 %1").arg(numeroRemessa); }

QString TestBank::GerarRegistroTransacao240(TZEDuTitulo&) {
    if (falharDetalhe) throw BoletoError(QStringLiteral("Carteira Inválida."));
    return detalhe240;
}

QString TestBank::GerarRegistroTrailer240(QStringList& linhas) { return QStringLiteral("T240 %1").arg(linhas.size()); }

void registerTestBank() {
    TZEDuBanco::RegistrarBanco(TZEDuTipoCobranca::cobBancoob,
                               [](TZEDuBanco& banco) { return std::make_unique<TestBank>(banco); });
}

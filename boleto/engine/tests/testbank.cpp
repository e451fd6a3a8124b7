/*
 * Supplies a small bank layout whose records echo the arguments the engine passed in. The 400
 * writers append to the caller's list, while the 240 writers return their text. Selecting
 * cobBancoob after registerTestBank runs the registered factory.
 */
#include "boleto/engine/tests/testbank.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zedubanco.h"
#include "boleto/engine/zedutitulo.h"

using namespace Qt::StringLiterals;

TestBank::TestBank(TZEDuBanco& owner) : TZEDuBancoClass(owner) {
    Numero = 756;
    Nome = u"SICOOB"_s;
    TamanhoMaximoNossoNum = 7;
    TamanhoCarteira = 1;
    TamanhoConta = 12;
    CodigosMoraAceitos = u"012"_s;
}

void TestBank::GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) { linhas << u"H%1"_s.arg(numeroRemessa); }

void TestBank::GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) {
    // Thrown before anything is appended, so the list stays as the caller passed it.
    if (falharDetalhe) throw BoletoError(u"Carteira Inválida."_s);
    // Sequence taken from the lines already written, as real writers do.
    linhas << u"D%1 %2 %3"_s.arg(linhas.size() + 1).arg(titulo.NumeroDocumento, titulo.Sacado.NomeSacado);
}

// The trailer counts itself: after a header and two details the list holds 3 lines and this writes
// T4.
void TestBank::GerarRegistroTrailer400(QStringList& linhas) { linhas << u"T%1"_s.arg(linhas.size() + 1); }

QString TestBank::GerarRegistroHeader240(int numeroRemessa) { return u"H240 %1"_s.arg(numeroRemessa); }

QString TestBank::GerarRegistroTransacao240(TZEDuTitulo&) {
    if (falharDetalhe) throw BoletoError(u"Carteira Inválida."_s);
    return detalhe240;
}

// Reports the size of the list as received, without adding one for the trailer.
QString TestBank::GerarRegistroTrailer240(QStringList& linhas) { return u"T240 %1"_s.arg(linhas.size()); }

void registerTestBank() {
    TZEDuBanco::RegistrarBanco(TZEDuTipoCobranca::cobBancoob,
                               [](TZEDuBanco& banco) { return std::make_unique<TestBank>(banco); });
}

/*
 * Builds the SICOOB payee and title that the tests share, and turns a thrown BoletoError into text
 * they can compare.
 */
#include "boleto/banks/tests/bancoobfixture.h"

#include "boleto/banks/zedubancobancoob.h"
#include "boleto/engine/boletoerror.h"

using namespace Qt::StringLiterals;

BancoobBoleto::BancoobBoleto() {
    RegistrarBancoob();
    // Choose the bank before setting the account: its setter pads to the bank's width, so 123456
    // is stored as 000000123456.
    boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);
    TZEDuCedente& c = boleto.Cedente();
    c.Nome = u"Lojas"_s;
    c.TipoInscricao = TZEDuPessoaCedente::pFisica;
    c.SetCNPJCPF(u"529.982.247-25"_s);
    c.SetAgencia(u"4321"_s);
    c.AgenciaDigito = u"0"_s;
    c.SetConta(u"123456"_s);
    c.ContaDigito = u"7"_s;
    c.CodigoCedente = u"12345"_s;
    c.Modalidade = u"01"_s;
}

TZEDuTitulo& BancoobBoleto::novoTitulo() {
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    t.SetCarteira(u"1"_s);
    t.SetNossoNumero(u"77"_s);
    t.SetVencimento(QDate(2026, 3, 10));
    // Units are ten-thousandths, so 1'507'000 is 150,70.
    t.SetValorDocumento(Currency::fromUnits(1'507'000));
    t.Parcela = 1;
    t.Sacado.CEP = u"14800-000"_s;
    return t;
}

QString mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const BoletoError& e) {
        // Other exception types pass through to the test.
        return e.message();
    }
    return {};
}

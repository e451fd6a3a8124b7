#include "boleto/screens/standaloneboleto.h"

#include "boleto/screens/boletonumbering.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

void recordStandAlone(Connection& db, const StandAloneRequest& request, const BoletoToPrint& print) {
    db.execute(
        u"insert into boleto (bol_boleto, bol_codigo, bol_valor, bo_data, bol_desconto, bol_vencto, "
        "emp_codigo, ctr_lcto, bol_inicio) values (:numero, :cli, :valor, :hoje, 0, :vencto, :emp, 0, :inicio)"_s,
        {{u"numero"_s, print.boleto.BOL_BOLETO},
         {u"cli"_s, request.cliente},
         {u"valor"_s, currencyValue(request.valor)},
         {u"hoje"_s, request.today},
         {u"vencto"_s, request.vencimento},
         {u"emp"_s, request.empresa},
         {u"inicio"_s, request.runMark}});
}

BoletoToPrint standAloneToPrint(Connection& db, const StandAloneRequest& request) {
    BoletoToPrint print;
    print.conf = request.conf;
    print.payee = payeeOf(db, request.empresa).value_or(Payee());
    print.customer = customerOf(db, request.cliente).value_or(Customer());
    print.address = standAloneAddress(print.customer);
    print.carteira = request.conf.CARTEIRA;
    print.boleto.BOL_BOLETO = int(db.nextGeneratorValue(u"GEN_ID_BOLETO"_s));
    print.boleto.BOL_CODIGO = request.cliente;
    print.boleto.BOL_VALOR = request.valor;
    print.boleto.BO_DATA = request.today;
    print.boleto.BOL_VENCTO = request.vencimento;
    print.boleto.EMP_CODIGO = request.empresa;
    print.nossoNumero = nossoNumeroAvulso(print.boleto.BOL_BOLETO);
    print.seuNumero = seuNumeroAvulso(request.cliente, request.empresa);
    print.numeroDocumento = QString::number(request.cliente);
    print.mensagem1 = request.mensagem1;
    print.mensagem2 = request.mensagem2;
    return print;
}

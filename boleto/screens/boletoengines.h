#pragma once
// The two boleto engines a boleto screen owns, filled from stored boletos:
// ZEDu for the banks it has layouts of (and every remittance file), LB for
// the others and for no bank.

#include "boleto/engine/zeduboleto.h"
#include "boleto/engine/zeduocorrencia.h"
#include "boleto/engine/zeduboletofcfortes.h"
#include "boleto/lb/titulo.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/confboleto.h"
#include "boleto/screens/storedboleto.h"

#include <functional>

struct PageModel;

// One boleto as an engine gets it.
struct BoletoToPrint {
    ConfBoleto conf;
    Payee payee;
    StoredBoleto boleto;
    Customer customer;
    PayerAddress address;
    QString carteira;  // as the LB title gets it
    QString nossoNumero;
    Currency jurosAoDia;  // percent of the value per day
    QString mensagem1;
    QString mensagem2;
    QString seuNumero;
    QString numeroDocumento;
    BoletoEngine engine = BoletoEngine::LB;  // that prints it
    // What a remittance file asks the bank for it.
    TZEDuTipoOcorrencia ocorrencia = TZEDuTipoOcorrencia::toRemessaRegistrar;
};

// A stored boleto as it was issued on the configuration row `conf`: its
// nosso número, payee, payer, interest and messages: the same whichever
// screen prints it, on the engine of its bank.
BoletoToPrint storedBoletoToPrint(Connection& db, const ConfBoleto& conf, const StoredBoleto& boleto);

class BoletoEngines {
public:
    // `programFolder`: where the "logo" folder of the bank logos lies.
    explicit BoletoEngines(const QString& programFolder);
    BoletoEngines(const BoletoEngines&) = delete;
    BoletoEngines& operator=(const BoletoEngines&) = delete;

    // The send button of both engines' previews.
    void setSend(const std::function<void(const PageModel&)>& send);

    // Selects bank and payee of the row and appends one ZEDu title, with the
    // movement the boleto asks for: the same title whether it is printed or
    // goes into a remittance file.
    void addZEDuTitle(const BoletoToPrint& print);
    // Prints the ZEDu titles collected, with the standard messages.
    void printZEDu();
    // Prints one boleto at once on its engine.
    void printNow(const BoletoToPrint& print);
    // Prints the boletos of one sales document in one job of their engine:
    // ZEDu's in one preview; LB's in one preview chain, as a booklet when
    // there are two or more, or printed one after another with the print
    // dialog before the first.
    void printTogether(const QList<BoletoToPrint>& boletos);
    // The nosso número as the boleto prints it, by its bank's rule.
    QString printedNossoNumero(const BoletoToPrint& print);
    // Lays the boleto out on its engine without printing it: throws what
    // printing it would refuse (a field too long for the bank's, a payer
    // without CEP, a payee the bank does not know).
    void check(const BoletoToPrint& print);
    // Writes the remittance file of the ZEDu titles collected, numbered
    // `numeroArquivo` in its header: the account's own sequence. A name of
    // the day already taken (another bank's file, or one a run that died
    // left) is passed over for the next free one; the number stays. The
    // records wait under the name + `pendingSuffix` until put in place
    // (putRemittanceInPlace). Answers the path the file is to have.
    QString writeRemittance(const QString& folder, int numeroArquivo, const QDate& date, const QString& pendingSuffix);

    // Fills the LB title (an interest line when the rate is above zero).
    void fillLB(const BoletoToPrint& print);
    // Prints the LB title on the row's printer: previewed when VISUALIZAR is
    // "S"; otherwise printed, the print dialog only before the first one.
    void printLB(const ConfBoleto& conf);

    TZEDuBoleto zedu;
    TZEDuBoletoFCFortes driver;
    TLBTitulo lb;
};

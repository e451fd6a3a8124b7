/*
 * Decides from plain values, without touching the database or a window, so each answer depends
 * only on the arguments.
 */
#include "app/menurules.h"

using namespace Qt::StringLiterals;

QString saleScreenFor(const QString& tipoLoja) {
    if (tipoLoja == u"QUIT") return u"Tfrmbalcao8"_s;
    if (tipoLoja == u"RECO" || tipoLoja == u"DISTRO") return u"Tfrmorcares"_s;
    if (tipoLoja == u"FARMA") return u"Tfrmbalcao5"_s;
    if (tipoLoja == u"MADE") return u"Tfrmorcares3"_s;
    // The only prefix test: "COMPA2" matches too, while the types above must be equal.
    if (tipoLoja.startsWith(u"COMPA")) return u"Tfrmbalcao1"_s;
    return u"Tfrmbalcao0"_s;
}

const QStringList& saleScreens() {
    // Must list each class saleScreenFor returns.
    static const QStringList screens = {u"Tfrmbalcao0"_s, u"Tfrmbalcao8"_s,  u"Tfrmorcares"_s,
                                        u"Tfrmbalcao5"_s, u"Tfrmorcares3"_s, u"Tfrmbalcao1"_s};
    return screens;
}

bool saleNeedsShiftOpened(int terminal, const std::optional<QDate>& lastShift, const QDate& today) {
    if (terminal >= FirstTerminalWithoutShift) return false;
    // A shift dated after today also counts as not opened.
    return !lastShift || *lastShift != today;
}

bool invoiceEntriesVisible(const QString& vlig) { return vlig != u"S"; }

QString screenNotAvailableMessage(const QString& caption) {
    QString plain = caption;
    // "&Contas a Receber " is shown as "Contas a Receber".
    plain.remove(u'&');
    return u"\"%1\" não está disponível nesta versão do sistema."_s.arg(plain.trimmed());
}

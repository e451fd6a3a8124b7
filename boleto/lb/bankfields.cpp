/*
 * Builds the fixed-width pieces that the bank rules join into bar codes and printed texts. The
 * plain fill functions cut what does not fit, while the nosso número and convênio fields go
 * through one check that throws instead. The document-kind texts come from two tables indexed by
 * the enum's numeric value.
 */
#include "boleto/lb/bankfields.h"

#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/titulo.h"

#include <array>

using namespace Qt::StringLiterals;

QString zeroFill(const QString& x, int n) { return FormatarCampo(x, n, false, u'0'); }
QString blankFill(const QString& x, int n) { return FormatarCampo(x, n, false, u' '); }
QString leftFit(const QString& x, int n) { return FormatarCampo(x, n, true, u' '); }

namespace {

// Trims before measuring, so blanks around a number do not count against n. With n = 5, "123"
// becomes "00123" and "123456" throws LBError; an empty text becomes five zeros.
QString fittedOrRefused(const QString& x, int n, const QString& message) {
    const QString text = QStringView(x).trimmed().toString();
    if (text.size() > n) throw LBError(message.arg(text).arg(n));
    return zeroFill(text, n);
}

using KindTable = std::array<const char16_t*, edWarrant + 1>;

// The table position is the enum's value, so entries must stay in enum order. A value outside the
// table gives an empty text instead of reading past its end.
QString kindText(const KindTable& table, TEspecieDocumento especie) {
    const int index = int(especie);
    return index >= 0 && index < int(table.size()) ? QString::fromUtf16(table[index]) : QString();
}

}  // namespace

QString nossoNumeroField(const TLBTitulo& titulo, int n) {
    return fittedOrRefused(titulo.NossoNumero, n, u"O nosso número %1 não cabe no campo de %2 dígitos do banco."_s);
}

QString convenioField(const QString& convenio, int n) {
    return fittedOrRefused(convenio, n, u"O convênio %1 não cabe no campo de %2 dígitos do banco."_s);
}

// Kinds with an empty entry print nothing. Inserting or moving an enum value shifts the meaning of
// each later entry, here and in the Sicredi table.
QString especieDocPadrao(TEspecieDocumento especie) {
    static constexpr KindTable table{u"",   u"AP",  u"CH",  u"",    u"",    u"",    u"",    u"",
                                     u"",   u"DM",  u"DMI", u"DR",  u"DS",  u"DSI", u"FAT", u"LC",
                                     u"ME", u"NCC", u"NCE", u"NCI", u"NCR", u"ND",  u"NP",  u"NPR",
                                     u"NS", u"",    u"PC",  u"RC",  u"TM",  u"TS",  u""};
    return kindText(table, especie);
}

// Uses the same positions as the common table: 9 is "DM" in both. Position 23 is "NR" here and
// "NPR" there, 25 is "OS" here and empty there, and kinds such as 10 ("DMI" there) have no text
// here.
QString especieDocSicredi(TEspecieDocumento especie) {
    static constexpr KindTable table{u"",   u"",   u"",   u"",   u"",   u"",   u"", u"", u"", u"DM", u"",
                                     u"DR", u"DS", u"",   u"",   u"LC", u"",   u"", u"", u"", u"",   u"ND",
                                     u"NP", u"NR", u"NS", u"OS", u"",   u"RC", u"", u"", u""};
    return kindText(table, especie);
}

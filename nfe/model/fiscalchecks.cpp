/*
 * Answers questions about fiscal codes from constant tables and check-digit arithmetic. The
 * access-key functions reduce their text to digits and cut fields at fixed positions. The readers
 * of series, code and emission type first ask ExtrairModeloChaveAcesso for the model, because
 * model 59 is laid out differently, and that function relies on ValidarChave, which combines the
 * check digit, state, date and CNPJ or CPF checks. No call leaves state behind for the next.
 */
#include "nfe/model/fiscalchecks.h"

#include "nfe/model/docvalidators.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Estado {
    int codigo;
    QStringView uf;
};

// The 27 states; 90 and 91 (national environment) read as DF apart.
constexpr std::array<Estado, 27> Estados{{
    {12, u"AC"}, {27, u"AL"}, {16, u"AP"}, {13, u"AM"}, {29, u"BA"}, {23, u"CE"}, {53, u"DF"}, {32, u"ES"}, {52, u"GO"},
    {21, u"MA"}, {51, u"MT"}, {50, u"MS"}, {31, u"MG"}, {15, u"PA"}, {25, u"PB"}, {41, u"PR"}, {26, u"PE"}, {22, u"PI"},
    {33, u"RJ"}, {24, u"RN"}, {43, u"RS"}, {11, u"RO"}, {14, u"RR"}, {42, u"SC"}, {35, u"SP"}, {28, u"SE"}, {17, u"TO"},
}};

// The weights run from 2 to 9 starting at the right and then start over: position 43 has 2,
// position 36 has 9, position 35 has 2 again. Five rounds cover 40 positions, and the last three
// leave 4 at the front.
constexpr int PesosChave[43] = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7,
                                6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

// Codes are held without leading zeros, so 132 stands for 0132; a literal written with the zero
// would be read as octal.
constexpr int Paises[] = {
    132,  175,  230,  310,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,  809,
    817,  833,  850,  876,  884,  906,  930,  973,  981,  1015, 1058, 1082, 1112, 1155, 1198, 1279, 1376, 1414, 1457,
    1490, 1504, 1508, 1511, 1538, 1546, 1589, 1600, 1619, 1635, 1651, 1694, 1732, 1775, 1830, 1872, 1902, 1937, 1953,
    1961, 1988, 1996, 2291, 2321, 2356, 2399, 2402, 2437, 2445, 2453, 2461, 2470, 2496, 2518, 2534, 2550, 2593, 2674,
    2712, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 3255, 3298, 3310, 3344, 3379, 3417,
    3450, 3514, 3557, 3573, 3595, 3611, 3654, 3697, 3727, 3751, 3794, 3832, 3867, 3913, 3964, 3999, 4030, 4111, 4200,
    4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 4723,
    4740, 4766, 4774, 4855, 4880, 4901, 4936, 4944, 4952, 4979, 4985, 4995, 5010, 5053, 5070, 5088, 5118, 5177, 5215,
    5258, 5282, 5312, 5355, 5380, 5428, 5452, 5487, 5517, 5568, 5665, 5738, 5754, 5762, 5800, 5860, 5894, 5932, 5991,
    6033, 6076, 6114, 6238, 6254, 6289, 6408, 6475, 6602, 6653, 6700, 6750, 6769, 6777, 6781, 6858, 6874, 6904, 6912,
    6955, 6971, 7005, 7056, 7102, 7153, 7285, 7315, 7358, 7370, 7412, 7447, 7480, 7501, 7544, 7560, 7595, 7641, 7676,
    7706, 7722, 7765, 7803, 7820, 7838, 7889, 7919, 7951, 8001, 8052, 8109, 8150, 8206, 8230, 8249, 8273, 8281, 8311,
    8338, 8451, 8478, 8486, 8508, 8583, 8630, 8664, 8702, 8737, 8885, 8907,
};

constexpr int ServicosLista[] = {
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,  405,
    406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,  422,  423,
    501,  502,  503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,  702,  703,  704,
    705,  706,  707,  708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,  721,  722,  801,  802,
    901,  902,  903,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1201,
    1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1302, 1303,
    1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1501, 1502, 1503,
    1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702,
    1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721,
    1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003, 2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701,
    2801, 2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701, 3801, 3901, 4001,
};

// Municipalities created with a code outside the check-digit rule.
constexpr int MunicipiosExcecao[] = {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962};

// Values are compared as numbers, so 0 covers eight zeros and 1234567 covers 01234567.
constexpr qint64 CodigosProibidos[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                       77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                       56789012, 67890123, 78901234, 89012345, 90123456, 1234567};

// The search is linear, so the lists need no order. T is deduced from both arguments, which must
// agree: CodigosProibidos is qint64 because the code looked up in it is.
template <typename T, size_t N>
bool contem(const T (&lista)[N], T valor) {
    return std::find(std::begin(lista), std::end(lista), valor) != std::end(lista);
}

// Number made of the key's digits at 1-based positions [inicio, inicio + tamanho); 0 when absent.
qint64 trecho(const QString& digitos, int inicio, int tamanho) {
    // mid returns what is left when the text ends early; the length test turns such a cut field
    // into 0 rather than a smaller number.
    const QString parte = digitos.mid(inicio - 1, tamanho);
    return parte.size() == tamanho ? parte.toLongLong() : 0;
}

}  // namespace

QString CUFtoUF(int CUF) {
    if (CUF == 90 || CUF == 91) return u"DF"_s;
    for (const Estado& e : Estados)
        if (e.codigo == CUF) return e.uf.toString();
    return {};
}

// The way back is not exact for 90 and 91: CUFtoUF turns 91 into DF, and DF gives 53 here. EX has
// no row and gives 0.
int UFtoCUF(QStringView UF) {
    for (const Estado& e : Estados)
        if (e.uf == UF) return e.codigo;
    return 0;
}

// 90 and 91 are tested by value, because the round trip through DF would return 53 and refuse
// them.
bool ValidarCodigoUF(int Codigo) { return Codigo == 90 || Codigo == 91 || UFtoCUF(CUFtoUF(Codigo)) == Codigo; }

bool ValidarUF(QStringView UF) { return UF == u"EX" || UFtoCUF(UF) != 0; }

bool GerarDigitoChaveAcesso(QStringView Chave43, int& Digito) {
    const QString digitos = digitsOnly(Chave43);
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size() && i < 43; ++i) soma += (digitos[i].unicode() - u'0') * PesosChave[i];
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so they give 0. With 42
    // zeros and a final 1 the sum is 2 and the digit is 9; with a final 6 the sum is 12, the
    // remainder 1 and the digit 0. Digito is set even when the result is false.
    Digito = resto < 2 ? 0 : 11 - resto;
    return digitos.size() == 43;
}

bool ValidarChave(QStringView Chave) {
    const QString digitos = digitsOnly(Chave);
    // This test comes first because back() must not meet an empty text and the positions below
    // presuppose 44 digits.
    if (digitos.size() != 44) return false;
    int digito = 0;
    GerarDigitoChaveAcesso(QStringView(digitos).left(43), digito);
    if (digito != digitos.back().unicode() - u'0') return false;
    if (!ValidarCodigoUF(int(trecho(digitos, 1, 2)))) return false;
    if (!ValidarAAMM(QStringView(digitos).mid(2, 4))) return false;
    const qint64 serie = trecho(digitos, 23, 3);
    // In these series the CPF follows three filler digits in the 14-position field, so it is read
    // from position 10 instead of 7.
    if (serie >= 920 && serie <= 969) return ValidarCPF(QStringView(digitos).mid(9, 11));
    return ValidarCNPJ(QStringView(digitos).mid(6, 14));
}

// A key that fails its check yields an empty text, so callers that compare the result with 59 fall
// back to the common layout.
QString ExtrairModeloChaveAcesso(QStringView Chave) {
    return ValidarChave(Chave) ? digitsOnly(Chave).mid(20, 2) : QString();
}

int ExtrairUFChaveAcesso(QStringView Chave) { return int(trecho(digitsOnly(Chave), 1, 2)); }

qint64 ExtrairSerieChaveAcesso(QStringView Chave) {
    const QString digitos = digitsOnly(Chave);
    return ExtrairModeloChaveAcesso(Chave) == u"59" ? trecho(digitos, 23, 9) : trecho(digitos, 23, 3);
}

// Both fields end at position 43, just before the check digit: six digits from 38 for model 59,
// eight from 36 otherwise.
qint64 ExtrairCodigoChaveAcesso(QStringView Chave) {
    const QString digitos = digitsOnly(Chave);
    return ExtrairModeloChaveAcesso(Chave) == u"59" ? trecho(digitos, 38, 6) : trecho(digitos, 36, 8);
}

int ExtrairTipoEmissaoChaveAcesso(QStringView Chave) {
    return ExtrairModeloChaveAcesso(Chave) == u"59" ? 0 : int(trecho(digitsOnly(Chave), 35, 1));
}

int ExtrairDigitoChaveAcesso(QStringView Chave) {
    const QString digitos = digitsOnly(Chave);
    return digitos.isEmpty() ? 0 : digitos.back().unicode() - u'0';
}

bool ValidarAAMM(QStringView AAMM) {
    // Only the month is limited: 2312 passes and 2313 does not, whatever the year.
    if (AAMM.size() != 4 || !EhNumero(AAMM)) return false;
    const int mes = AAMM.mid(2).toInt();
    return mes >= 1 && mes <= 12;
}

// The sign and anything above four digits are dropped, so 11058 is treated as 1058. A listed code
// returns 1 before its check digit is looked at.
int ValidarCodigoPais(int CodigoPais) {
    const int codigo = qAbs(CodigoPais) % 10000;
    if (contem(Paises, codigo)) return 1;
    const int d[4] = {codigo / 1000, codigo / 100 % 10, codigo / 10 % 10, codigo % 10};
    // Unlisted 1007 gives 1 * 4 = 4, and 11 - 4 matches its final 7, so the result is 0; 1006
    // gives -1. For remainders 0 and 1 only a final 0 is accepted.
    const int resto = (d[0] * 4 + d[1] * 3 + d[2] * 2) % 11;
    if (resto < 2 && d[3] == 0) return 0;
    return d[3] == 11 - resto ? 0 : -1;
}

bool ValidarCListServ(int CListServ) { return contem(ServicosLista, CListServ); }

bool ValidarMunicipio(int Municipio) {
    if (Municipio == 9999999) return true;
    // The first six digits pick the exception and the seventh must then be the listed one: 2201919
    // passes, while 2201911, which the rule below would accept, is refused.
    for (int excecao : MunicipiosExcecao)
        if (Municipio / 10 == excecao / 10) return Municipio == excecao;
    const QString texto = QString::number(Municipio);
    if (texto.size() != 7 || !ValidarCodigoUF(texto.left(2).toInt()) || texto.mid(2, 4) == u"0000") return false;
    static constexpr int pesos[7] = {1, 2, 1, 2, 1, 2, 0};
    int soma = 0;
    for (int i = 0; i < 7; ++i) {
        // Products above 9 count as the sum of their digits. For 3550308 the sum is 3 + 1 + 5 + 0
        // + 3 + 0 = 12, and 10 - 2 matches the final 8, which weight 0 keeps out of the sum.
        const int produto = (texto[i].unicode() - u'0') * pesos[i];
        soma += produto / 10 + produto % 10;
    }
    const int s = soma % 10;
    return (s == 0 ? 0 : 10 - s) == texto[6].unicode() - u'0';
}

// These three wrap validators whose returned text is empty when the number passes.
bool ValidarCNPJ(QStringView CNPJ) { return validateCnpj(CNPJ).isEmpty(); }
bool ValidarCPF(QStringView CPF) { return validateCpf(CPF).isEmpty(); }
bool ValidarIE(QStringView IE, QStringView UF) { return validateIe(IE, UF).isEmpty(); }

bool ValidarISUF(QStringView ISUF) {
    const QString digitos = digitsOnly(ISUF);
    if (digitos.size() < 9) return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i) soma += (digitos[i].unicode() - u'0') * (9 - i);
    int v = 11 - soma % 11;
    if (v > 9) v = 0;
    return v == digitos[8].unicode() - u'0';
}

bool ValidarModRefNF(int Modelo, double VersaoLayout) {
    if (VersaoLayout >= 4.00) return Modelo == 1 || Modelo == 2;
    return Modelo == 1;
}

bool ValidarCodigoDFe(qint64 Codigo, qint64 Numero) { return Codigo != Numero && !contem(CodigosProibidos, Codigo); }

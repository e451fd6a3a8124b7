#include "nfe/model/leitor.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/textfilters.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int NiveisMaximos = 11;

// Position of the next "<" at or after `de`; -1 when there is none. A plain
// loop: the searches below stop at every tag, where a library call would
// cost more than the scan itself.
qsizetype proximoMenor(QStringView texto, qsizetype de) {
    const auto fim = texto.end();
    const auto achado = std::find(texto.begin() + std::min(de, texto.size()), fim, u'<');
    return achado == fim ? -1 : achado - texto.begin();
}

// Position of the first "</tag>" (or, when there is none, the first
// "</tag:") and the length of what it found; -1 when neither is there. One
// pass from "<" to "<" serves both forms.
std::pair<qsizetype, qsizetype> acharFim(QStringView texto, QStringView tag) {
    qsizetype prefixado = -1;
    for (qsizetype p = proximoMenor(texto, 0); p >= 0; p = proximoMenor(texto, p + 1)) {
        const QStringView resto = texto.sliced(p + 1);
        if (resto.size() <= tag.size() + 1 || resto[0] != u'/') continue;
        if (!tag.isEmpty() && resto[1] != tag[0]) continue;
        if (!resto.sliced(1).startsWith(tag)) continue;
        const QChar depois = resto[tag.size() + 1];
        if (depois == u'>') return {p, tag.size() + 3};
        if (depois == u':' && prefixado < 0) prefixado = p;
    }
    return {prefixado, prefixado < 0 ? 0 : tag.size() + 3};
}

qsizetype acharInicio(QStringView texto, const QString& tag) {
    for (const QString& forma : {u'<' + tag + u'>', u'<' + tag + u' ', u'<' + tag + u':'}) {
        const qsizetype pos = texto.indexOf(forma);
        if (pos >= 0) return pos;
    }
    return -1;
}

// First start tag "<tag>" (end tag "</tag>" when `fechamento`) at or after
// `de`. XML names are case-sensitive: "<VNF>" is not "<vNF>", so a forged
// tag in other letters is never read in place of the real one. Only a "<"
// can begin it, so the comparison runs from each "<" alone.
qsizetype acharTag(QStringView texto, QStringView tag, bool fechamento, qsizetype de = 0) {
    const qsizetype antes = fechamento ? 2 : 1;
    for (qsizetype p = proximoMenor(texto, de); p >= 0; p = proximoMenor(texto, p + 1)) {
        const qsizetype depois = p + antes + tag.size();
        if (depois >= texto.size()) return -1;  // no room for it here or later
        if ((fechamento && texto[p + 1] != u'/') || texto[depois] != u'>') continue;
        if (texto.sliced(p + antes, tag.size()) == tag) return p;
    }
    return -1;
}

// Where the search for the next repeated group starts: past the first end
// tag from `de`, or, without one, past the start tag's length.
qsizetype proximoItem(QStringView texto, qsizetype de, const QString& inicio, const QString& fim) {
    const auto [pos, tamanho] = acharFim(texto.mid(de), fim);
    return pos >= 0 ? de + pos + tamanho : std::min(texto.size(), de + inicio.size() + 2);
}

bool mesmoTexto(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }

[[noreturn]] void numeroInvalido(const QString& tag, const QString& conteudo) {
    throw ConversionError(u"Tag <%1> com conteúdo inválido. %2"_s.arg(tag, conteudo));
}

// A whole number of 32 bits: an optional minus sign and digits, nothing else.
std::int64_t lerInteiro(const QString& conteudo, const QString& tag) {
    if (conteudo.isEmpty()) return 0;
    const QStringView digitos = QStringView(conteudo).mid(conteudo.startsWith(u'-') ? 1 : 0);
    if (!EhNumero(digitos)) numeroInvalido(tag, conteudo);
    std::int64_t valor = 0;
    for (QChar c : digitos) {
        valor = valor * 10 + (c.unicode() - u'0');
        if (valor > std::int64_t(INT32_MAX) + 1) numeroInvalido(tag, conteudo);
    }
    valor = conteudo.startsWith(u'-') ? -valor : valor;
    if (valor > INT32_MAX) numeroInvalido(tag, conteudo);
    return valor;
}

// An optional minus sign, digits and one decimal mark ("." or ","), within
// the decimal's range.
Decimal10 lerDecimal(const QString& conteudo, const QString& tag) {
    if (conteudo.isEmpty()) return {};
    const auto valor = Decimal10::parse(conteudo);
    if (!valor || conteudo.startsWith(u'+')) numeroInvalido(tag, conteudo);
    return *valor;
}

// Number made of the characters at 1-based positions [inicio, inicio + tamanho).
int parte(const QString& texto, int inicio, int tamanho, const QString& tag) {
    bool ok = false;
    const int valor = texto.mid(inicio - 1, tamanho).toInt(&ok);
    const QStringView pedaco = QStringView(texto).mid(inicio - 1, tamanho);
    if (!ok || pedaco.size() != tamanho || !EhNumero(pedaco))
        throw ConversionError(u"'%1' não é uma data ou hora válida (<%2>)"_s.arg(texto, tag));
    return valor;
}

QDateTime montarDataHora(const QString& texto, const QString& tag, int ano, int mes, int dia, int hora, int minuto,
                         int segundo) {
    const QDate data(ano, mes, dia);
    const QTime tempo(hora, minuto, segundo);
    if (!data.isValid() || !tempo.isValid())
        throw ConversionError(u"'%1' não é uma data ou hora válida (<%2>)"_s.arg(texto, tag));
    return QDateTime(data, tempo);
}

QDateTime lerDataHora(TdfTipoCampo tipo, const QString& c, const QString& tag) {
    auto p = [&](int inicio, int tamanho) { return parte(c, inicio, tamanho, tag); };
    auto dataHora = [&](int a, int m, int d, int h = 0, int n = 0, int s = 0) {
        return montarDataHora(c, tag, a, m, d, h, n, s);
    };
    auto hora = [&](int h, int n, int s) { return montarDataHora(c, tag, 1899, 12, 30, h, n, s); };
    switch (tipo) {
    case TdfTipoCampo::tcData:
        return dataHora(p(1, 4), p(6, 2), p(9, 2));
    case TdfTipoCampo::tcDataHora:
        if (c.contains(u'/')) return dataHora(p(7, 4), p(4, 2), p(1, 2), p(11, 2), p(14, 2), p(17, 2));
        return dataHora(p(1, 4), p(6, 2), p(9, 2), p(12, 2), p(15, 2), p(18, 2));
    case TdfTipoCampo::tcHora:
        return hora(p(1, 2), p(4, 2), p(7, 2));
    case TdfTipoCampo::tcDataSemTraco:
        return dataHora(p(1, 4), p(5, 2), p(7, 2));
    case TdfTipoCampo::tcHoraSemSeparador:
        return hora(p(1, 2), p(3, 2), p(5, 2));
    case TdfTipoCampo::tcDataBarras:
        return dataHora(p(7, 4), p(4, 2), p(1, 2));
    case TdfTipoCampo::tcDataHoraSemSeparador:
        return dataHora(p(1, 4), p(5, 2), p(7, 2), p(9, 2), p(11, 2), p(13, 2));
    default:
        return {};
    }
}

qsizetype posicaoAtributo(const QString& grupo, const QString& nome, qsizetype de) {
    if (nome.endsWith(u'=')) return grupo.indexOf(nome, de);
    qsizetype pos = grupo.indexOf(nome + u'=', de);
    if (pos < 0) pos = grupo.indexOf(nome + u' ', de);
    return pos;
}

}  // namespace

TLeitor::TLeitor() : Niveis(NiveisMaximos) {}

bool TLeitor::AbrirArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(u"Não foi possível abrir o arquivo %1"_s.arg(caminho).toStdString());
    const QByteArray bytes = arquivo.readAll();
    // NF-e files are UTF-8; anything else is taken byte for byte (Latin-1).
    QString texto = QString::fromUtf8(bytes);
    if (texto.contains(QChar::ReplacementCharacter)) texto = QString::fromLatin1(bytes);
    QString linhas;
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r')) linha.chop(1);
        linhas += linha;
        linhas += u"\r\n"_s;
    }
    if (texto.isEmpty() || texto.endsWith(u'\n')) linhas.chop(2);  // no line after the last break
    Arquivo = linhas;
    return true;
}

QString TLeitor::ExtrairGrupo(int nivel, const QString& tagInicio, const QString& tagFim, int item) {
    if (nivel < 0 || nivel >= NiveisMaximos) throw std::out_of_range("nível de grupo fora da faixa");
    Niveis[0] = Arquivo;
    const QString inicio = tagInicio.trimmed();
    const QString fim = tagFim.trimmed().isEmpty() ? inicio : tagFim.trimmed();
    const QString origem = nivel > 0 ? Niveis[nivel - 1] : Arquivo;
    const QStringView texto = origem;
    Grupo.clear();

    // The n-th group lies between the (n-1)-th and the n-th end tag; the
    // walk goes on from where the previous item of the same walk stopped.
    Cursor& cursor = cursores_[nivel];
    const bool continua = mesmoTexto(cursor.origem, origem) && cursor.inicio == inicio && cursor.fim == fim &&
                          cursor.item >= 1 && cursor.item <= item;
    qsizetype de = continua ? cursor.posicao : 0;
    for (int i = continua ? cursor.item : 1; i < item; ++i) de = proximoItem(texto, de, inicio, fim);
    cursor = {origem, inicio, fim, item, de};

    // Keep the text up to the first end tag (and one character more).
    QStringView resto = texto.mid(de);
    const auto [pos, tamanho] = acharFim(resto, fim);
    resto = pos >= 0 ? resto.left(pos + tamanho + 1) : resto.left(inicio.size() + 3);

    const qsizetype comeco = acharInicio(resto, inicio);
    if (comeco < 0) return {};
    resto = resto.mid(comeco);
    // The start tag lies before that first end tag, which is therefore also
    // the first one after the start tag: no second search.
    QStringView grupo = pos >= 0 ? resto.left(pos - comeco + tamanho) : resto.left(inicio.size() + 2);
    while (grupo.endsWith(u' ')) grupo.chop(1);

    Niveis[nivel] = grupo.toString();
    Grupo = Niveis[nivel];
    return Grupo;
}

ValorCampo TLeitor::LerCampo(TdfTipoCampo tipo, const QString& tag, const QString& tagLimite) {
    const QString nome = tag.trimmed();
    const QString tagMaiuscula = nome.toUpper();  // as the messages name it
    const qsizetype p = acharTag(Grupo, nome, false);
    qsizetype q = p;
    if (!tagLimite.trimmed().isEmpty()) {
        q = acharTag(Grupo, tagLimite.trimmed(), false);
        if (q < 0) q = p;
    }
    QString conteudo;
    if (p >= 0 && q >= p) {
        const qsizetype inicio = p + nome.size() + 2;
        const qsizetype fim = acharTag(Grupo, nome, true, inicio);
        if (fim >= 0) conteudo = Grupo.mid(inicio, fim - inicio).trimmed();
    }

    switch (tipo) {
    case TdfTipoCampo::tcTexto:
        return ReverterFiltroTextoXML(conteudo);
    case TdfTipoCampo::tcDigitos:
        return conteudo;
    case TdfTipoCampo::tcInteiro:
        return lerInteiro(conteudo, tagMaiuscula);
    case TdfTipoCampo::tcDec2:
    case TdfTipoCampo::tcDec3:
    case TdfTipoCampo::tcDec4:
    case TdfTipoCampo::tcDec6:
    case TdfTipoCampo::tcDec10:
        return lerDecimal(conteudo, tagMaiuscula);
    case TdfTipoCampo::tcLogico:
    case TdfTipoCampo::tcTextoBruto:
    case TdfTipoCampo::tcTextoNumerico:
        throw ConversionError(u"Tag <%1> com conteúdo inválido. %2"_s.arg(tagMaiuscula, conteudo));
    default:
        if (conteudo.isEmpty()) return QDateTime();
        return lerDataHora(tipo, conteudo, tagMaiuscula);
    }
}

QString TLeitor::LerCNPJouCPF(const QString& tagLimite) {
    const QString cnpj = LerTexto(u"CNPJ"_s, tagLimite);
    return cnpj.trimmed().isEmpty() ? LerTexto(u"CPF"_s, tagLimite) : cnpj;
}

QString TLeitor::LerAtributo(const QString& nomeAtributo, const QString& tag) {
    const QString nome = nomeAtributo.trimmed();
    if (nome.isEmpty()) return {};
    const qsizetype t = tag.trimmed().isEmpty() ? -1 : Grupo.indexOf(tag.trimmed());
    qsizetype a = posicaoAtributo(Grupo, nome, 0);
    // An earlier hit belongs to another element: search again from the tag.
    if (t >= 0 && a < t) a = posicaoAtributo(Grupo, nome, t);
    if (a < 0) return {};
    const QString resto = Grupo.mid(a + nome.size()).trimmed();
    const qsizetype duplas = resto.indexOf(u'"'), simples = resto.indexOf(u'\'');
    if (duplas < 0 && simples < 0) return {};
    const qsizetype aspas = (duplas < 0 || (simples >= 0 && simples < duplas)) ? simples : duplas;
    const QString depois = resto.mid(aspas + 1).trimmed();
    const qsizetype fecha = depois.indexOf(resto[aspas]);
    const QString valor = fecha < 0 ? depois : depois.left(fecha);
    return valor.isEmpty() ? QString() : ReverterFiltroTextoXML(valor);
}

QString TLeitor::LerTexto(const QString& tag, const QString& tagLimite) {
    return std::get<QString>(LerCampo(TdfTipoCampo::tcTexto, tag, tagLimite));
}

std::int64_t TLeitor::LerInteiro(const QString& tag, const QString& tagLimite) {
    return std::get<std::int64_t>(LerCampo(TdfTipoCampo::tcInteiro, tag, tagLimite));
}

Decimal10 TLeitor::LerDecimal(const QString& tag, const QString& tagLimite) {
    return std::get<Decimal10>(LerCampo(TdfTipoCampo::tcDec10, tag, tagLimite));
}

Currency TLeitor::LerCurrency(const QString& tag, const QString& tagLimite) {
    const Decimal10 valor = LerDecimal(tag, tagLimite);
    const auto quantia = valor.toCurrency();
    if (!quantia) numeroInvalido(tag.trimmed().toUpper(), valor.toShortText());
    return *quantia;
}

QDateTime TLeitor::LerDataHora(TdfTipoCampo tipo, const QString& tag, const QString& tagLimite) {
    return valorComoDataHora(LerCampo(tipo, tag, tagLimite));
}

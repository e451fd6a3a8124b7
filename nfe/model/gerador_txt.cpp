// The TXT rendering of the generator: each group that opens brings in the
// layout records of its key, and the fields written while it is the current
// level fill those records, and only those.
#include "nfe/model/gerador.h"

#include <QVarLengthArray>

using namespace Qt::StringLiterals;

namespace {

const QString QuebraDeLinha = u"\r\n"_s;
constexpr QChar MarcaCampoTXT = QChar(0xA8);  // "¨" closes a TXT field placeholder

// The key of a layout line: what stands between its leading "<" and ">".
QString chaveDaLinha(const QString& linha) {
    const qsizetype abre = linha.indexOf(u'<');
    const qsizetype fecha = abre < 0 ? -1 : linha.indexOf(u'>', abre + 1);
    return fecha < 0 ? QString() : linha.mid(abre + 1, fecha - abre - 1).toUpper();
}

// Every placeholder "|NAME¨" left in a record becomes an empty field "|".
QString esvaziarMarcas(const QString& linha) {
    if (!linha.contains(MarcaCampoTXT)) return linha;
    QString resultado;
    resultado.reserve(linha.size());
    qsizetype barra = -1;  // the "|" a placeholder in progress began with
    for (const QChar c : linha) {
        if (c == MarcaCampoTXT && barra >= 0) {
            resultado.truncate(barra + 1);
            barra = -1;
            continue;
        }
        resultado += c;
        if (c == u'|') barra = resultado.size() - 1;
        else if (c == MarcaCampoTXT) barra = -1;
    }
    return resultado;
}

// "|" + the field's name in upper case + "¨": the placeholder a field fills.
class MarcaDeCampo {
public:
    explicit MarcaDeCampo(QStringView tag) {
        const QStringView nome = tag.trimmed();
        marca_.append(u'|');
        for (const QChar c : nome) {
            if (c.unicode() >= 0x80) {
                // Beyond ASCII upper case may change the length: done whole.
                marca_.resize(1);
                const QString maiusculo = nome.toString().toUpper();
                marca_.append(maiusculo.constData(), maiusculo.size());
                break;
            }
            marca_.append(c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c);
        }
        marca_.append(MarcaCampoTXT);
    }
    QStringView texto() const { return QStringView(marca_.constData(), marca_.size()); }

private:
    QVarLengthArray<QChar, 48> marca_;
};

// Where the first placeholder `marca` lying whole within [de, ate) begins,
// or -1. Every placeholder ends in "¨", which is quick to find.
qsizetype acharMarca(QStringView texto, qsizetype de, qsizetype ate, QStringView marca) {
    for (qsizetype pos = de; pos < ate;) {
        const qsizetype achado = texto.sliced(pos, ate - pos).indexOf(MarcaCampoTXT);
        if (achado < 0) return -1;
        const qsizetype inicio = pos + achado + 1 - marca.size();
        if (inicio >= de && texto.sliced(inicio, marca.size()) == marca) return inicio;
        pos += achado + 1;
    }
    return -1;
}

// Where the first CR LF at or after `de` begins, or -1.
qsizetype acharFimDeLinha(QStringView texto, qsizetype de) {
    for (qsizetype lf = texto.indexOf(u'\n', de + 1); lf >= 0; lf = texto.indexOf(u'\n', lf + 1))
        if (texto[lf - 1] == u'\r') return lf - 1;
    return -1;
}

}  // namespace

void TGerador::indexarLayoutTXT() {
    if (txt_.layout.constData() == LayoutArquivoTXT.constData() && txt_.layout.size() == LayoutArquivoTXT.size())
        return;
    txt_.layout = LayoutArquivoTXT;
    txt_.linhasPorChave.clear();
    txt_.linhasComCampos.clear();
    for (const QString& linha : std::as_const(txt_.layout)) {
        const QString chave = chaveDaLinha(linha);
        if (!chave.isEmpty()) txt_.linhasPorChave[chave].append(linha);
        if (linha.contains(MarcaCampoTXT)) txt_.linhasComCampos.insert(linha);
    }
}

QString TGerador::nivelDosGruposAbertos() const {
    for (qsizetype i = txt_.gruposAbertos.size() - 1; i >= 0; --i)
        if (txt_.linhasPorChave.contains(txt_.gruposAbertos[i])) return txt_.gruposAbertos[i];
    return {};
}

void TGerador::acompanharGrupoTXT(const QString& Grupo, const QString& ID) {
    if (LayoutArquivoTXT.isEmpty()) return;
    // A closing group gives the level back to the group around it; a
    // declaration or an element closed in itself opens nothing.
    if (Grupo.startsWith(u'/')) {
        if (!txt_.gruposAbertos.isEmpty()) txt_.gruposAbertos.removeLast();
    } else if (!Grupo.startsWith(u'?') && !Grupo.endsWith(u'/')) {
        txt_.gruposAbertos.append(ID.toUpper());
    }
    DefinirNivelTXT(ID);
}

void TGerador::DefinirNivelTXT(const QString& ID) {
    if (LayoutArquivoTXT.isEmpty()) return;
    indexarLayoutTXT();
    if (ArquivoFormatoTXT.isEmpty()) {
        txt_.lotes.clear();
        txt_.ultimoLote.clear();
    }
    const QString chave = ID.toUpper();
    const auto linhas = txt_.linhasPorChave.constFind(chave);
    if (linhas == txt_.linhasPorChave.cend()) {
        // A group without records of its own writes into those of the
        // group that holds it.
        IDNivel = nivelDosGruposAbertos();
        return;
    }
    IDNivel = chave;
    LoteTXT lote{ArquivoFormatoTXT.size(), 0};
    for (const QString& linha : *linhas) {
        ArquivoFormatoTXT += linha;
        ArquivoFormatoTXT += QuebraDeLinha;
    }
    lote.fim = ArquivoFormatoTXT.size();
    txt_.ultimoLote.insert(chave, qsizetype(txt_.lotes.size()));
    txt_.lotes.push_back(lote);
}

void TGerador::PreencherCampoTXT(QStringView TAG, QStringView Valor) {
    if (LayoutArquivoTXT.isEmpty() || ArquivoFormatoTXT.isEmpty()) return;
    // Only the records the current group brought in: an earlier item's
    // record of the same key keeps its own values.
    const auto ultimo = txt_.ultimoLote.constFind(IDNivel);
    if (ultimo == txt_.ultimoLote.cend()) return;
    const qsizetype indice = *ultimo;
    if (txt_.lotes[indice].fim > ArquivoFormatoTXT.size()) return;  // the text was replaced from outside
    const MarcaDeCampo marca(TAG);
    // The name and the "¨" give way to the value; the "|" stays.
    const qsizetype diferenca = Valor.size() + 1 - marca.texto().size();
    for (qsizetype pos = txt_.lotes[indice].inicio;;) {
        LoteTXT& lote = txt_.lotes[indice];
        const qsizetype inicio = acharMarca(ArquivoFormatoTXT, pos, lote.fim, marca.texto());
        if (inicio < 0) break;
        ArquivoFormatoTXT.replace(inicio + 1, marca.texto().size() - 1, Valor.constData(), Valor.size());
        lote.fim += diferenca;
        for (auto seguinte = txt_.lotes.begin() + indice + 1; seguinte != txt_.lotes.end(); ++seguinte) {
            seguinte->inicio += diferenca;
            seguinte->fim += diferenca;
        }
        // Only the first placeholder of a record is filled.
        const qsizetype fimDaLinha = acharFimDeLinha(ArquivoFormatoTXT, inicio + 1 + Valor.size());
        if (fimDaLinha < 0) break;
        pos = fimDaLinha + QuebraDeLinha.size();
    }
}

void TGerador::AjustarRegistrosTXT(const QString& ID) {
    if (LayoutArquivoTXT.isEmpty()) return;
    indexarLayoutTXT();
    const QStringView texto(ArquivoFormatoTXT);
    QString ajustado;
    ajustado.reserve(texto.size());
    for (qsizetype inicio = 0; inicio < texto.size();) {
        qsizetype fim = acharFimDeLinha(texto, inicio);
        if (fim < 0) fim = texto.size();
        const QStringView trecho = texto.sliced(inicio, fim - inicio);
        inicio = fim + QuebraDeLinha.size();
        if (trecho.isEmpty()) continue;
        const bool temMarcas = trecho.contains(MarcaCampoTXT);
        // A record never filled is dropped.
        if (temMarcas && txt_.linhasComCampos.contains(trecho.toString())) continue;
        QString alterada;
        QStringView linha = trecho;
        const qsizetype id = linha.indexOf(u'^') >= 0 ? linha.indexOf(u"^ID^"_s) : -1;
        if (id > 0 || temMarcas) {
            alterada = linha.toString();
            if (id > 0) alterada.replace(id, 4, ID);
            alterada = esvaziarMarcas(alterada);
            linha = alterada;
        }
        const qsizetype comeco = ajustado.size();
        const qsizetype maior = linha.indexOf(u'>');
        if (maior < 0) {
            ajustado += linha;
            ajustado += QuebraDeLinha;
            continue;
        }
        // The key goes; a record name ending in a letter gets it in lower
        // case (C02A is written C02a).
        linha = linha.sliced(maior + 1).trimmed();
        ajustado += linha;
        ajustado += QuebraDeLinha;
        const qsizetype barra = linha.indexOf(u'|');
        const QStringView registro = barra < 0 ? linha : linha.first(barra);
        if (registro.size() > 2 && registro != u"NOTA FISCAL"_s && !registro.back().isDigit())
            ajustado[comeco + registro.size() - 1] = registro.back().toLower();
    }
    ArquivoFormatoTXT = ajustado;
    txt_.lotes.clear();
    txt_.ultimoLote.clear();
    txt_.gruposAbertos.clear();
}

// The TXT rendering of the generator: each group that opens brings in the
// layout records of its key, and the fields written while it is the current
// level fill those records, and only those.
#include "nfe/model/gerador.h"

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;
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
        ArquivoFormatoTXT += CrLf;
    }
    lote.fim = ArquivoFormatoTXT.size();
    txt_.ultimoLote.insert(chave, qsizetype(txt_.lotes.size()));
    txt_.lotes.push_back(lote);
}

void TGerador::PreencherCampoTXT(const QString& TAG, const QString& Valor) {
    if (LayoutArquivoTXT.isEmpty() || ArquivoFormatoTXT.isEmpty()) return;
    // Only the records the current group brought in: an earlier item's
    // record of the same key keeps its own values.
    const auto ultimo = txt_.ultimoLote.constFind(IDNivel);
    if (ultimo == txt_.ultimoLote.cend()) return;
    const qsizetype indice = *ultimo;
    const QString marcaCampo = u'|' + TAG.trimmed().toUpper() + MarcaCampoTXT;
    const qsizetype diferenca = Valor.size() + 1 - marcaCampo.size();
    for (qsizetype pos = txt_.lotes[indice].inicio;;) {
        LoteTXT& lote = txt_.lotes[indice];
        if (lote.fim > ArquivoFormatoTXT.size()) return;  // the text was replaced from outside
        const qsizetype achado = QStringView(ArquivoFormatoTXT).sliced(pos, lote.fim - pos).indexOf(marcaCampo);
        if (achado < 0) break;
        const qsizetype inicio = pos + achado;
        ArquivoFormatoTXT.replace(inicio, marcaCampo.size(), u'|' + Valor);
        lote.fim += diferenca;
        for (auto seguinte = txt_.lotes.begin() + indice + 1; seguinte != txt_.lotes.end(); ++seguinte) {
            seguinte->inicio += diferenca;
            seguinte->fim += diferenca;
        }
        // Only the first placeholder of a record is filled.
        const qsizetype fimDaLinha = ArquivoFormatoTXT.indexOf(CrLf, inicio + Valor.size() + 1);
        if (fimDaLinha < 0) break;
        pos = fimDaLinha + CrLf.size();
    }
}

void TGerador::AjustarRegistrosTXT(const QString& ID) {
    if (LayoutArquivoTXT.isEmpty()) return;
    indexarLayoutTXT();
    QString ajustado;
    ajustado.reserve(ArquivoFormatoTXT.size());
    for (const QStringView trecho : QStringView(ArquivoFormatoTXT).split(CrLf, Qt::SkipEmptyParts)) {
        QString linha = trecho.toString();
        // A record never filled is dropped.
        if (txt_.linhasComCampos.contains(linha)) continue;
        const qsizetype id = linha.indexOf(u"^ID^"_s);
        if (id > 0) linha.replace(id, 4, ID);
        linha = esvaziarMarcas(linha);
        const qsizetype maior = linha.indexOf(u'>');
        if (maior >= 0) {
            linha = linha.mid(maior + 1).trimmed();
            const qsizetype barra = linha.indexOf(u'|');
            const QString registro = barra < 0 ? linha : linha.left(barra);
            if (registro.size() > 2 && registro != u"NOTA FISCAL"_s && !registro.back().isDigit())
                linha[registro.size() - 1] = registro.back().toLower();
        }
        ajustado += linha;
        ajustado += CrLf;
    }
    ArquivoFormatoTXT = ajustado;
    txt_.lotes.clear();
    txt_.ultimoLote.clear();
    txt_.gruposAbertos.clear();
}

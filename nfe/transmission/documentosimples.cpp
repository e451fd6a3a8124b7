#include "nfe/transmission/documentosimples.h"

#include "nfe/transmission/nomessimples.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <span>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView declaracaoUtf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Well inside what libxml2 takes without its "huge" option: nesting, the
// length of a name, and of a text or a value in UTF-8 (three bytes at most
// for each character taken here).
constexpr int profundidadeMaxima = 200;
constexpr qsizetype nomeMaximo = 1000;
constexpr qsizetype tamanhoMaximo = 3'000'000;
constexpr qsizetype atributosMaximo = 64;

// A character the parser keeps as it is: no control character (a tab only
// where `aceitaTab`), no surrogate, no non-character.
bool caractereSimples(char16_t c, bool aceitaTab) {
    if (c < 0x20) return aceitaTab && c == u'\t';
    return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

// An absolute namespace address of plain URI characters: libxml2's
// canonicaliser refuses relative ones and ones it cannot read as an URI.
bool enderecoSimples(QStringView uri) {
    const qsizetype doisPontos = uri.indexOf(u':');
    if (doisPontos < 1 || !((uri[0] >= u'A' && uri[0] <= u'Z') || (uri[0] >= u'a' && uri[0] <= u'z'))) return false;
    for (QChar c : uri.first(doisPontos))
        if (!parteDeNome(c.unicode()) && c != u'+') return false;
    constexpr QStringView outros = u"-._~:/?#@!$()*+,;=";
    return std::all_of(uri.begin(), uri.end(), [&](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || outros.contains(c);
    });
}

// The ASCII characters that end a plain run of text or value.
constexpr std::array<bool, 128> especiais = [] {
    std::array<bool, 128> tabela{};
    for (int c = 0; c < 0x20; ++c) tabela[c] = true;
    for (char c : {'<', '>', '&', '"'}) tabela[static_cast<unsigned char>(c)] = true;
    return tabela;
}();

struct Atributo {
    QStringView nome, valor;
};

class Leitor {
public:
    Leitor(QStringView xml, QStringView docElement, QStringView infElement, QStringView atributoId)
        : t_(xml), docElement_(docElement), infElement_(infElement), atributoId_(atributoId) {}

    bool Ler() {
        if (t_.size() > tamanhoMaximo) return false;
        i_ = t_.startsWith(declaracaoUtf8) ? declaracaoUtf8.size() : 0;
        if (!InicioDeElemento() || !Elemento(1, {})) return false;
        if (i_ != t_.size() || !assinadoVisto_ || documento_.fimDoElementoPai < 0) return false;
        documento_.canonico = Canonico();
        return true;
    }

    DocumentoSimples documento_;

private:
    bool InicioDeElemento() const { return i_ + 1 < t_.size() && t_[i_] == u'<' && inicioDeNome(t_[i_ + 1].unicode()); }

    QStringView Nome() {
        const qsizetype inicio = i_;
        if (i_ < t_.size() && inicioDeNome(t_[i_].unicode()))
            while (++i_ < t_.size() && parteDeNome(t_[i_].unicode())) {}
        return i_ - inicio > nomeMaximo ? QStringView() : t_.sliced(inicio, i_ - inicio);
    }

    // True when the text at `i_` goes on with `texto`.
    bool Segue(QStringView texto) const {
        return t_.size() - i_ >= texto.size() && std::equal(texto.begin(), texto.end(), t_.begin() + i_);
    }

    // Past the escape at `i_`: "&amp;", "&lt;", "&gt;", and "&quot;" in a
    // value; the others would be written back differently.
    bool Escape(bool atributo) {
        static constexpr QStringView escapes[] = {u"&amp;", u"&lt;", u"&gt;", u"&quot;"};
        for (QStringView escape : std::span(escapes).first(atributo ? 4 : 3)) {
            if (Segue(escape)) {
                i_ += escape.size();
                return true;
            }
        }
        return false;
    }

    // Text up to the next "<", or an attribute value up to its closing
    // quote; `i_` is left on either. A tab is kept in text only: the parser
    // turns one in a value into a blank.
    bool Trecho(bool atributo) {
        const char16_t* const texto = reinterpret_cast<const char16_t*>(t_.utf16());
        const qsizetype tamanho = t_.size();
        for (; i_ < tamanho; ++i_) {
            // The plain characters, nearly all of a note, in a tight loop.
            while (i_ < tamanho && (texto[i_] < 128 ? !especiais[texto[i_]] : caractereSimples(texto[i_], false))) ++i_;
            if (i_ == tamanho) break;
            const char16_t c = texto[i_];
            if (c == u'"') {
                if (atributo) return true;
            } else if (c == u'<') {
                return !atributo;
            } else if (c == u'&') {
                if (!Escape(atributo)) return false;
                --i_;
            } else if (c != u'\t' || atributo) {
                return false;
            }
        }
        return false;
    }

    // The start tag from `inicio` to `i_` in canonical form, kept to take
    // its place when it differs from the text: the inherited default
    // namespace on the signed element itself, the attributes by name,
    // "&gt;" unescaped in their values.
    void InicioCanonico(qsizetype inicio, QStringView nome, QStringView espacoHerdado,
                        QVarLengthArray<Atributo, 8>& atributos) {
        if (espacoHerdado.isEmpty() && atributos.isEmpty()) return;  // most elements
        const auto porNome = [](const Atributo& a, const Atributo& b) { return a.nome < b.nome; };
        const bool ordenados = std::is_sorted(atributos.begin(), atributos.end(), porNome);
        const bool comMaior = std::any_of(atributos.begin(), atributos.end(),
                                          [](const Atributo& a) { return a.valor.contains(u"&gt;"); });
        if (espacoHerdado.isEmpty() && ordenados && !comMaior) return;
        std::sort(atributos.begin(), atributos.end(), porNome);
        QString tag = u'<' + nome.toString();
        if (!espacoHerdado.isEmpty()) tag += u" xmlns=\""_s + espacoHerdado.toString() + u'"';
        for (const Atributo& atributo : atributos)
            tag += u' ' + atributo.nome.toString() + u"=\""_s + atributo.valor.toString().replace(u"&gt;"_s, u">"_s) +
                   u'"';
        trocas_.append({inicio, i_, tag + u'>'});
    }

    // The canonical bytes: the signed element's text in UTF-8, its start
    // tags replaced where they differ.
    QByteArray Canonico() const {
        // At most three bytes for each UTF-16 unit taken here.
        qsizetype limite = 3 * (fimAssinado_ - inicioAssinado_);
        for (const Troca& troca : trocas_) limite += 3 * troca.tag.size();
        QByteArray saida(limite, Qt::Uninitialized);
        QStringEncoder codificador(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        char* fim = saida.data();
        qsizetype desde = inicioAssinado_;
        for (const Troca& troca : trocas_) {
            fim = codificador.appendToBuffer(fim, t_.sliced(desde, troca.inicio - desde));
            fim = codificador.appendToBuffer(fim, troca.tag);
            desde = troca.fim;
        }
        fim = codificador.appendToBuffer(fim, t_.sliced(desde, fimAssinado_ - desde));
        saida.truncate(fim - saida.constData());
        return saida;
    }

    // The element whose start tag begins at `i_`, and everything in it.
    bool Elemento(int profundidade, QStringView espacoHerdado) {
        const qsizetype inicioTag = i_++;
        const QStringView nome = Nome();
        if (nome.isEmpty()) return false;
        const bool assinado = !assinadoVisto_ && nome == infElement_;
        const bool pai = !paiVisto_ && nome == docElement_;
        assinadoVisto_ |= assinado;
        paiVisto_ |= pai;

        QVarLengthArray<Atributo, 8> atributos;
        QStringView espaco = espacoHerdado;
        bool declaraEspaco = false;
        while (i_ < t_.size() && t_[i_] == u' ') {
            ++i_;
            const QStringView atributo = Nome();
            if (atributo.isEmpty() || i_ + 1 >= t_.size() || t_[i_] != u'=' || t_[i_ + 1] != u'"') return false;
            i_ += 2;
            const qsizetype inicioValor = i_;
            if (!Trecho(true)) return false;
            const QStringView valor = t_.sliced(inicioValor, i_++ - inicioValor);
            if (atributo == u"xmlns") {
                // The writer puts the declaration first; below the signed
                // element the canonical form would drop a repeated one.
                if (declaraEspaco || !atributos.isEmpty() || (dentro_ && !assinado) || !enderecoSimples(valor))
                    return false;
                declaraEspaco = true;
                espaco = valor;
                documento_.espacosDeNomes.append(valor);
                continue;
            }
            // Repeated attributes are refused by the parser; the search for
            // them is kept short.
            if (atributos.size() >= atributosMaximo) return false;
            for (const Atributo& anterior : atributos)
                if (anterior.nome == atributo) return false;
            atributos.append({atributo, valor});
        }
        if (i_ >= t_.size() || t_[i_] != u'>') return false;
        ++i_;

        if (assinado) {
            dentro_ = true;
            inicioAssinado_ = inicioTag;
            for (const Atributo& atributo : atributos)
                if (atributo.nome == atributoId_) documento_.identificador = atributo.valor;
        }
        if (dentro_) InicioCanonico(inicioTag, nome, assinado ? espaco : QStringView(), atributos);

        for (;;) {
            if (!Trecho(false)) return false;
            if (i_ + 1 < t_.size() && t_[i_ + 1] == u'/') break;
            if (!InicioDeElemento() || profundidade >= profundidadeMaxima || !Elemento(profundidade + 1, espaco))
                return false;
        }
        const qsizetype fim = i_;
        i_ += 2;
        if (!Segue(nome)) return false;
        i_ += nome.size();
        if (i_ >= t_.size() || t_[i_] != u'>') return false;
        ++i_;

        if (pai) documento_.fimDoElementoPai = fim;
        if (assinado) {
            dentro_ = false;
            fimAssinado_ = i_;
        }
        return true;
    }

    struct Troca {
        qsizetype inicio, fim;
        QString tag;
    };

    QStringView t_;
    qsizetype i_ = 0;
    qsizetype inicioAssinado_ = 0, fimAssinado_ = 0;
    QVarLengthArray<Troca, 4> trocas_;
    QStringView docElement_, infElement_, atributoId_;
    bool assinadoVisto_ = false, paiVisto_ = false, dentro_ = false;
};

}  // namespace

bool NomeSimples(QStringView nome) {
    return !nome.isEmpty() && nome.size() <= nomeMaximo && inicioDeNome(nome[0].unicode()) &&
           std::all_of(nome.begin(), nome.end(), [](QChar c) { return parteDeNome(c.unicode()); });
}

std::optional<DocumentoSimples> LerDocumentoSimples(QStringView xml, QStringView docElement, QStringView infElement,
                                                    QStringView atributoId) {
    if (!NomeSimples(docElement) || !NomeSimples(infElement) || !NomeSimples(atributoId)) return std::nullopt;
    Leitor leitor(xml, docElement, infElement, atributoId);
    if (!leitor.Ler()) return std::nullopt;
    return std::move(leitor.documento_);
}

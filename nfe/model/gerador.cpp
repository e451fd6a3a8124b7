/*
 * Builds the XML text by appending groups and fields in the order of the calls. A group updates
 * the TXT level, then the path in TagNivel and the indentation, and then its tag is appended; a
 * field is formatted, checked, handed to the TXT and at last written as an element. The CNPJ and
 * CPF writers reduce their value to digits and go through the same field writer. Alerts quote
 * TagNivel as it stands at that moment, so openings and closings have to come in matching order.
 */
#include "nfe/model/gerador.h"

#include "nfe/model/docvalidators.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;

// The -1 does not reach writeText: formatar asks for the places in its decimal cases alone.
int casasDecimais(TdfTipoCampo tipo) {
    switch (tipo) {
    case TdfTipoCampo::tcDec2:
        return 2;
    case TdfTipoCampo::tcDec3:
        return 3;
    case TdfTipoCampo::tcDec4:
        return 4;
    case TdfTipoCampo::tcDec6:
        return 6;
    case TdfTipoCampo::tcDec10:
        return 10;
    default:
        return -1;
    }
}

// tcData has no case of its own and takes the default. 5 March 2024 gives 20240305 for
// tcDataSemTraco and 05/03/2024 for tcDataBarras.
QString formatoData(TdfTipoCampo tipo) {
    switch (tipo) {
    case TdfTipoCampo::tcDataHora:
        return u"yyyy-MM-ddThh:mm:ss"_s;
    case TdfTipoCampo::tcDataSemTraco:
        return u"yyyyMMdd"_s;
    case TdfTipoCampo::tcDataBarras:
        return u"dd/MM/yyyy"_s;
    default:
        return u"yyyy-MM-dd"_s;
    }
}

// Copies the piece to `destino` and returns where it ends. Pieces are mostly
// a few characters long: four at a time in place costs less than a call to
// the library's copy.
QChar* copiarPedaco(QStringView parte, QChar* destino) {
    // The caller must have made room for the whole piece. Ten characters go as two blocks of four
    // and two single ones.
    const QChar* origem = parte.data();
    qsizetype n = parte.size();
    for (; n >= 4; n -= 4, origem += 4, destino += 4) std::memcpy(destino, origem, 4 * sizeof(QChar));
    for (; n > 0; --n) *destino++ = *origem++;
    return destino;
}

// Appends the pieces with one growth check: a note writes tens of
// thousands of elements.
void acrescentar(QString& texto, std::initializer_list<QStringView> partes) {
    // The sizes are summed before the one resize, which may move the buffer: no piece may be a
    // view into `texto` itself.
    const qsizetype inicio = texto.size();
    qsizetype tamanho = inicio;
    for (const QStringView parte : partes) tamanho += parte.size();
    texto.resize(tamanho);
    QChar* destino = texto.data() + inicio;
    for (const QStringView parte : partes) destino = copiarPedaco(parte, destino);
}

// True when `texto` begins with `prefixo`, compared in place: the names and
// prefixes compared here are a few characters long.
bool iniciaCom(QStringView texto, QStringView prefixo) {
    return texto.size() >= prefixo.size() && std::equal(prefixo.begin(), prefixo.end(), texto.begin());
}

// The name without blanks at its ends; the usual name or ID, plain ASCII at
// both ends, is taken as it is.
QStringView semBrancosNasPontas(const QString& texto) {
    // The result views `texto`, which must outlive it. A non-ASCII end fails the quick test and
    // goes to trimmed(), which also knows Unicode blanks.
    const auto visivel = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (texto.isEmpty() || (visivel(texto.front()) && visivel(texto.back()))) return texto;
    return QStringView(texto).trimmed();
}

// The value's own text when it holds one, else its text made in `feito`.
QStringView textoDoCampo(const ValorCampo& valor, QString& feito) {
    // When the value holds a string, `feito` stays untouched and the view lasts as long as
    // `valor`; otherwise it lasts until `feito` changes.
    if (const QString* texto = std::get_if<QString>(&valor)) return *texto;
    feito = valorComoTexto(valor);
    return feito;
}

// Text and numbers follow different rules: the text "2" is false, the integer 2 is true.
bool valorLogico(const ValorCampo& valor) {
    if (const bool* b = std::get_if<bool>(&valor)) return *b;
    if (const QString* s = std::get_if<QString>(&valor))
        return s->trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0 || s->trimmed() == u"1"_s;
    return valorComoInteiro(valor) != 0;
}

}  // namespace

bool TGerador::ListaDeGrupos::contem(const QString& lista, const QString& grupo) {
    if (lista.constData() != texto_.constData() || lista.size() != texto_.size()) {
        // Sharing the buffer makes the pointer test above sound: while texto_ holds it, an edit of
        // the caller's list detaches to a new buffer, and the list is split again.
        texto_ = lista;
        entradas_ = lista.split(u'|', Qt::SkipEmptyParts);
        iniciais_.reset();
        for (const QString& entrada : std::as_const(entradas_))
            if (entrada.front().unicode() < iniciais_.size()) iniciais_.set(entrada.front().unicode());
    }
    // "|" + grupo holds "|" + entry: the entry begins the group or what
    // follows one of its "|".
    const auto podeComecar = [this](QChar c) { return c.unicode() >= iniciais_.size() || iniciais_[c.unicode()]; };
    if (entradas_.isEmpty()) return false;
    // Entries are tried at the start and after each "|" of the group text. An entry "det" also
    // matches "detPag", but not "/det": a closing group needs an entry of its own.
    for (qsizetype pos = 0; pos < grupo.size(); ++pos) {
        if (podeComecar(grupo[pos]))
            for (const QString& entrada : std::as_const(entradas_))
                if (iniciaCom(QStringView(grupo).sliced(pos), entrada)) return true;
        while (pos < grupo.size() && grupo[pos] != u'|') ++pos;
    }
    return false;
}

void TGerador::acrescentarIdentacao() {
    // Size 3 at level 2 gives six blanks. A negative product would shrink the XML already written,
    // hence the floor of zero.
    const qsizetype brancos = qMax(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao);
    ArquivoFormatoXML.resize(ArquivoFormatoXML.size() + brancos, u' ');
}

void TGerador::Acrescentar(const QString& texto) { ArquivoFormatoXML += texto; }

void TGerador::EscreverTexto(const QString& Texto) { Acrescentar(Texto); }

void TGerador::EscreverGrupo(const QString& Grupo, const QString& ID, bool Identar) {
    // Goes first because it brings in the TXT records of this group, which the attribute below is
    // to fill.
    acompanharGrupoTXT(Grupo, ID);

    if (!LayoutArquivoTXT.isEmpty() && (Grupo.contains(u"=\""_s) || Grupo.contains(u"= \""_s))) {
        // Only the first attribute goes to the TXT. For det nItem="3" the blank is at 3, "=" at 9
        // and the quotes at 10 and 12, giving the field nItem and the value 3.
        const qsizetype aspas1 = Grupo.indexOf(u'"');
        const qsizetype aspas2 = Grupo.indexOf(u'"', aspas1 + 1);
        const qsizetype branco = Grupo.indexOf(u' ');
        const qsizetype igual = Grupo.indexOf(u'=');
        PreencherCampoTXT(Grupo.mid(branco + 1, igual - branco - 1),
                          Grupo.mid(aspas1 + 1, aspas2 < 0 ? -1 : aspas2 - aspas1 - 1));
    }

    const bool fechamento = Grupo.startsWith(u'/');
    // The list is checked against the text with its "/", so a group kept out of the path needs
    // both its opening and its closing listed.
    if (!foraDoNivel_.contem(GruposForaDoNivel, Grupo)) {
        if (!fechamento) {
            acrescentar(TagNivel, {u"<", Grupo, u">"});
        } else if (iniciaCom(QStringView(Grupo).sliced(1), u"det")) {
            // det groups carry attributes, the item number among them: the
            // path is cut at the group's own opening.
            cortarNivelNaAbertura(QStringView(Grupo).sliced(1));
        } else {
            removerDoNivel(QStringView(Grupo).sliced(1));
        }
    }

    // A closing steps back before it is written and an opening steps forward after, so both tags
    // stand in the same column. A listed opening at level 2 is written at level 1 and its contents
    // at 2.
    if (Identar) {
        if (fechamento) --Opcoes.NivelIdentacao;
        if (semIdentacao_.contem(GruposSemIdentacao, Grupo)) --Opcoes.NivelIdentacao;
    }
    if (Opcoes.IdentarXML) acrescentarIdentacao();
    acrescentar(ArquivoFormatoXML, {u"<", Grupo, u">", Opcoes.IdentarXML ? QStringView(CrLf) : QStringView()});
    if (Identar && !fechamento) ++Opcoes.NivelIdentacao;
}

void TGerador::removerDoNivel(QStringView grupo) {
    // The first "<" + grupo + ">" of the path.
    const QStringView caminho(TagNivel);
    for (qsizetype pos = 0; pos + grupo.size() + 2 <= caminho.size(); ++pos) {
        if (caminho[pos] == u'<' && caminho[pos + grupo.size() + 1] == u'>' &&
            iniciaCom(caminho.sliced(pos + 1), grupo)) {
            // `caminho` views TagNivel and is stale after this, so the search ends here. Groups
            // opened after the removed one stay in the path.
            TagNivel.remove(pos, grupo.size() + 2);
            return;
        }
    }
}

void TGerador::cortarNivelNaAbertura(QStringView grupo) {
    // The first "<" + grupo, closed by ">" or followed by its attributes.
    const QStringView caminho(TagNivel);
    for (qsizetype pos = 0; pos + grupo.size() + 2 <= caminho.size(); ++pos) {
        // Testing the character after the name keeps "det" from matching "<detPag>". The loop
        // bound keeps this index inside the path.
        const QChar depois = caminho[pos + grupo.size() + 1];
        if (caminho[pos] == u'<' && (depois == u'>' || depois == u' ') && iniciaCom(caminho.sliced(pos + 1), grupo)) {
            // Everything from the opening on goes: <infNFe><det nItem="1"><prod> becomes <infNFe>.
            TagNivel.truncate(pos);
            return;
        }
    }
}

// Turns the value into text by kind and decides whether it counts as empty. The returned view is
// good until the next field is formatted or `valor` goes away. The limits come by reference
// because the decimal kinds widen them.
TGerador::Formatado TGerador::formatar(TdfTipoCampo tipo, QStringView id, QStringView tag, int& min, int& max,
                                       int ocorrencia, const ValorCampo& valor, const QString& descricao) {
    Formatado f;
    bool preencherZeros = false;
    switch (tipo) {
    case TdfTipoCampo::tcTexto:
        f.texto = trimBlanksAndControls(textoDoCampo(valor, conteudo_));
        f.vazio = f.texto.isEmpty();
        break;
    // Not trimmed: a single blank counts as content here, while in tcTexto it makes the field
    // empty.
    case TdfTipoCampo::tcTextoBruto:
        f.texto = textoDoCampo(valor, conteudo_);
        f.vazio = f.texto.isEmpty();
        break;
    case TdfTipoCampo::tcTextoNumerico:
        f.texto = trimBlanksAndControls(textoDoCampo(valor, conteudo_));
        f.vazio = f.texto.isEmpty();
        preencherZeros = true;
        break;
    case TdfTipoCampo::tcInteiro: {
        const std::int64_t n = valorComoInteiro(valor);
        // Zero is empty for occurrence 0 alone; with occurrence 1 it is a value, and a minimum of
        // 3 pads it to 000.
        f.vazio = n == 0 && ocorrencia == 0;
        if (!f.vazio) f.texto = conteudo_ = QString::number(n);
        preencherZeros = true;
        break;
    }
    case TdfTipoCampo::tcDigitos:
        f.texto = trimBlanksAndControls(textoDoCampo(valor, conteudo_));
        f.vazio = f.texto.isEmpty();
        // Alerts but keeps the text, so the same field may get a second alert for its size in
        // EscreverCampo.
        if (!EhNumero(f.texto)) RegistrarAlerta(id.toString(), tag.toString(), descricao, ConteudoInvalido);
        break;
    case TdfTipoCampo::tcData:
    case TdfTipoCampo::tcDataHora:
    case TdfTipoCampo::tcDataSemTraco:
    case TdfTipoCampo::tcDataBarras: {
        const QDateTime dataHora = valorComoDataHora(valor);
        // Independent of the occurrence: a required field without a date becomes empty, and
        // EscreverCampo raises the alert.
        f.vazio = !dataHora.isValid() || ehDataZero(dataHora.date());
        if (!f.vazio) f.texto = conteudo_ = dataHora.toString(formatoData(tipo));
        break;
    }
    case TdfTipoCampo::tcHora:
    case TdfTipoCampo::tcHoraSemSeparador: {
        const QDateTime dataHora = valorComoDataHora(valor);
        const QTime hora = dataHora.isValid() ? dataHora.time() : QTime(0, 0);
        // Midnight and an invalid time are one case, both empty; milliseconds are not looked at.
        f.vazio = hora.hour() == 0 && hora.minute() == 0 && hora.second() == 0;
        if (!f.vazio) f.texto = conteudo_ = hora.toString(tipo == TdfTipoCampo::tcHora ? u"hh:mm:ss"_s : u"hhmmss"_s);
        break;
    }
    case TdfTipoCampo::tcDataHoraSemSeparador:
        break;  // read-only kind: written as an element without content
    case TdfTipoCampo::tcLogico:
        // `vazio` stays false, so an optional field holding false is still written.
        f.texto = valorLogico(valor) ? u"true" : u"false";
        break;
    case TdfTipoCampo::tcDec2:
    case TdfTipoCampo::tcDec3:
    case TdfTipoCampo::tcDec4:
    case TdfTipoCampo::tcDec6:
    case TdfTipoCampo::tcDec10: {
        const Decimal10 numero = valorComoDecimal(valor);
        f.vazio = numero.isZero() && ocorrencia == 0;
        // Min and Max leave out the decimal separator, so both grow by one: with Max 3, "1.50" has
        // four characters and passes.
        if (!Opcoes.SuprimirDecimais) {
            ++min;
            ++max;
        }
        if (!f.vazio) {
            // With SuprimirDecimais, 10.00 becomes "10", while 10.50 keeps the places of its kind.
            const bool semCasas = Opcoes.SuprimirDecimais && numero.isWhole();
            f.texto = numero.writeText(numero_, semCasas ? 0 : casasDecimais(tipo), Opcoes.DecimalChar);
        }
        preencherZeros = true;
        break;
    }
    }
    if (f.vazio) {
        f.texto = {};
    } else if (preencherZeros && f.texto.size() < min) {
        // f.texto may view conteudo_ itself: padZeros makes its result before the assignment, and
        // the view has to be taken again afterwards.
        conteudo_ = padZeros(f.texto, min);
        f.texto = conteudo_;
    }
    return f;
}

// A breach is recorded and the field is still written. Occurrence 1 means required: when empty it
// leaves an empty element, where another occurrence leaves none.
void TGerador::EscreverCampo(TdfTipoCampo Tipo, const QString& ID, const QString& TAG, int Min, int Max, int Ocorrencia,
                             const ValorCampo& Valor, const QString& Descricao, bool TratarTexto,
                             const QString& Atributo) {
    const QStringView id = semBrancosNasPontas(ID);
    const QStringView tag = semBrancosNasPontas(TAG);
    const QStringView atributo = semBrancosNasPontas(Atributo);
    int min = Min, max = Max;
    const Formatado f = formatar(Tipo, id, tag, min, max, Ocorrencia, Valor, Descricao);

    QString mensagem;
    // A required field with minimum 0 may be empty without an alert; EscreverCampoCNPJ relies on
    // this.
    if (Ocorrencia == 1 && f.vazio && min > 0) mensagem = NenhumValor;
    else if (!f.texto.isEmpty() && f.texto.size() < min) mensagem = u"Tamanho menor que o mínimo permitido"_s;
    if (f.texto.size() > max) mensagem = u"Tamanho maior que o máximo permitido"_s;
    // Quotes the value as it was passed in, not the trimmed or padded text that was measured.
    if (!mensagem.isEmpty() && mensagem != NenhumValor && !f.vazio) mensagem += u" [%1]"_s.arg(valorComoTexto(Valor));
    if (!mensagem.isEmpty()) RegistrarAlerta(id.toString(), tag.toString(), Descricao, mensagem);

    if (Opcoes.SomenteValidar) return;
    // Stands before the return for empty optional fields, so that their TXT placeholder is emptied
    // too. The TXT gets the text before the XML filter.
    PreencherCampoTXT(tag, f.texto);
    if (f.vazio && Ocorrencia != 1) return;
    if (Opcoes.IdentarXML) acrescentarIdentacao();
    const QStringView espaco = atributo.isEmpty() ? QStringView() : QStringView(u" ");
    const QStringView fim = Opcoes.IdentarXML ? QStringView(CrLf) : QStringView();
    if (f.vazio && Opcoes.TagVaziaNoFormatoResumido) {
        acrescentar(ArquivoFormatoXML, {u"<", tag, espaco, atributo, u"/>", fim});
        return;
    }
    // The filtered copy is made only when the text would not be kept as it is. With TratarTexto
    // false the content goes in unfiltered, so the caller answers for its being valid XML.
    const bool filtrar = TratarTexto && !FiltroTextoXMLMantem(Opcoes.RetirarEspacos, f.texto, Opcoes.RetirarAcentos);
    QString filtrado;
    if (filtrar) filtrado = FiltrarTextoXML(Opcoes.RetirarEspacos, f.texto, Opcoes.RetirarAcentos);
    const QStringView conteudo = filtrar ? QStringView(filtrado) : f.texto;
    acrescentar(ArquivoFormatoXML, {u"<", tag, espaco, atributo, u">", conteudo, u"</", tag, u">", fim});
}

void TGerador::EscreverCampoCNPJCPF(const QString& IDCNPJ, const QString& IDCPF, const QString& Valor, bool Obrigatorio,
                                    bool PreencherZeros) {
    QString digitos = digitsOnly(Valor.trimmed());
    const qsizetype n = digitos.size();
    const int ocorrencia = Obrigatorio ? 1 : 0;
    // One to eleven digits are taken as a CPF, and nine are padded to eleven. No digits at all, or
    // twelve and more, go to the CNPJ branch.
    if (n >= 1 && n <= 11) {
        if (PreencherZeros && n != 11) digitos = padZeros(digitos, 11);
        EscreverCampo(TdfTipoCampo::tcTexto, IDCPF, u"CPF"_s, 0, 11, ocorrencia, digitos);
        if (!validateCpf(digitos).isEmpty()) RegistrarAlerta(IDCPF, u"CPF"_s, u"CPF"_s, ConteudoInvalido);
    } else {
        // Twelve digits are padded to fourteen and sixteen cut to the first fourteen. A required
        // value without digits becomes fourteen zeros; an optional one stays empty and is left
        // out.
        if (PreencherZeros && n != 14 && (Obrigatorio || n > 0))
            digitos = n > 14 ? digitos.left(14) : padZeros(digitos, 14);
        EscreverCampo(TdfTipoCampo::tcTexto, IDCNPJ, u"CNPJ"_s, 0, 14, ocorrencia, digitos);
        if (!digitos.isEmpty() && !validateCnpj(digitos).isEmpty())
            RegistrarAlerta(IDCNPJ, u"CNPJ"_s, u"CNPJ"_s, ConteudoInvalido);
    }
    const qsizetype tamanho = digitos.size();
    // After padding the length is 0, 11 or 14, so this alert concerns calls with PreencherZeros
    // off, such as one with nine digits.
    if (tamanho != 0 && tamanho != 11 && tamanho != 14)
        RegistrarAlerta(IDCNPJ + u'-' + IDCPF, u"CNPJ-CPF"_s, u"CNPJ/CPF"_s, ConteudoInvalido);
}

void TGerador::EscreverCampoCNPJ(const QString& ID, const QString& Valor, int CodigoPais, bool Obrigatorio) {
    // Occurrence 1 keeps the element and minimum 0 keeps the alert away; Valor is not looked at.
    if (CodigoPais != 1058) {
        // A party abroad has no CNPJ: the element goes empty, without alert.
        EscreverCampo(TdfTipoCampo::tcTexto, ID, u"CNPJ"_s, 0, 0, 1, QString());
        return;
    }
    const QString digitos = digitsOnly(Valor.trimmed());
    // Unlike the CNPJ/CPF writer, nothing is padded or cut: thirteen digits are written as they
    // are, with a size alert.
    EscreverCampo(TdfTipoCampo::tcDigitos, ID, u"CNPJ"_s, 14, 14, Obrigatorio ? 1 : 0, digitos, u"CNPJ(MF)"_s);
    if (!validateCnpj(digitos).isEmpty()) RegistrarAlerta(ID, u"CNPJ"_s, u"CNPJ(MF)"_s, ConteudoInvalido);
}

void TGerador::RegistrarAlerta(const QString& ID, const QString& TAG, const QString& Descricao,
                               const QString& Mensagem) {
    if (Mensagem.trimmed().isEmpty()) return;
    // Replacements run one after another over the text built so far. Descricao goes in last, so a
    // placeholder inside it stays as written.
    QString alerta = Opcoes.FormatoAlerta;
    alerta.replace(u"%TAGNIVEL%"_s, TagNivel);
    alerta.replace(u"%TAG%"_s, TAG);
    alerta.replace(u"%ID%"_s, ID);
    alerta.replace(u"%MSG%"_s, Mensagem);
    alerta.replace(u"%DESCRICAO%"_s, Descricao.trimmed());
    ListaDeAlertas.append(alerta);
}

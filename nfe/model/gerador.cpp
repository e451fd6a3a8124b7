#include "nfe/model/gerador.h"

#include "nfe/model/docvalidators.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;

namespace {

const QString NenhumValor = u"Nenhum valor informado"_s;
const QString ConteudoInvalido = u"Conteúdo inválido"_s;
const QString CrLf = u"\r\n"_s;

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

bool valorLogico(const ValorCampo& valor) {
    if (const bool* b = std::get_if<bool>(&valor)) return *b;
    if (const QString* s = std::get_if<QString>(&valor))
        return s->trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0 || s->trimmed() == u"1"_s;
    return valorComoInteiro(valor) != 0;
}

}  // namespace

bool grupoNaLista(const QString& grupo, const QString& lista) {
    const QString texto = u'|' + grupo;
    for (const QString& entrada : lista.split(u'|', Qt::SkipEmptyParts))
        if (texto.contains(u'|' + entrada)) return true;
    return false;
}

QString TGerador::identacao() const { return QString(qMax(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), u' '); }

void TGerador::Acrescentar(const QString& texto) { ArquivoFormatoXML += texto; }

void TGerador::EscreverTexto(const QString& Texto) { Acrescentar(Texto); }

void TGerador::EscreverGrupo(const QString& Grupo, const QString& ID, bool Identar) {
    acompanharGrupoTXT(Grupo, ID);

    if (Grupo.contains(u"=\""_s) || Grupo.contains(u"= \""_s)) {
        const qsizetype aspas1 = Grupo.indexOf(u'"');
        const qsizetype aspas2 = Grupo.indexOf(u'"', aspas1 + 1);
        const qsizetype branco = Grupo.indexOf(u' ');
        const qsizetype igual = Grupo.indexOf(u'=');
        PreencherCampoTXT(Grupo.mid(branco + 1, igual - branco - 1),
                          Grupo.mid(aspas1 + 1, aspas2 < 0 ? -1 : aspas2 - aspas1 - 1));
    }

    const bool fechamento = Grupo.startsWith(u'/');
    if (!grupoNaLista(Grupo, GruposForaDoNivel)) {
        if (!fechamento) {
            TagNivel += u'<' + Grupo + u'>';
        } else if (Grupo.mid(1, 3) == u"det"_s) {
            // det groups carry the item number: cut the path at the first one.
            const qsizetype det = TagNivel.indexOf(u"<det"_s);
            if (det >= 0) TagNivel.truncate(det);
        } else {
            const QString aberto = u'<' + Grupo.mid(1) + u'>';
            const qsizetype pos = TagNivel.indexOf(aberto);
            if (pos >= 0) TagNivel.remove(pos, aberto.size());
        }
    }

    if (Identar) {
        if (fechamento) --Opcoes.NivelIdentacao;
        if (grupoNaLista(Grupo, GruposSemIdentacao)) --Opcoes.NivelIdentacao;
    }
    if (Opcoes.IdentarXML) Acrescentar(identacao() + u'<' + Grupo + u'>' + CrLf);
    else Acrescentar(u'<' + Grupo + u'>');
    if (Identar && !fechamento) ++Opcoes.NivelIdentacao;
}

TGerador::Formatado TGerador::formatar(TdfTipoCampo tipo, const QString& id, const QString& tag, int& min, int& max,
                                       int ocorrencia, const ValorCampo& valor, const QString& descricao) {
    Formatado f;
    bool preencherZeros = false;
    const QDateTime dataHora = valorComoDataHora(valor);
    const bool dataZero = !dataHora.isValid() || ehDataZero(dataHora.date());
    const QTime hora = dataHora.isValid() ? dataHora.time() : QTime(0, 0);
    const bool horaZero = hora.hour() == 0 && hora.minute() == 0 && hora.second() == 0;

    switch (tipo) {
    case TdfTipoCampo::tcTexto:
        f.texto = trimBlanksAndControls(valorComoTexto(valor));
        f.vazio = f.texto.isEmpty();
        break;
    case TdfTipoCampo::tcTextoBruto:
        f.texto = valorComoTexto(valor);
        f.vazio = f.texto.isEmpty();
        break;
    case TdfTipoCampo::tcTextoNumerico:
        f.texto = trimBlanksAndControls(valorComoTexto(valor));
        f.vazio = f.texto.isEmpty();
        preencherZeros = true;
        break;
    case TdfTipoCampo::tcInteiro: {
        const std::int64_t n = valorComoInteiro(valor);
        f.vazio = n == 0 && ocorrencia == 0;
        f.texto = QString::number(n);
        preencherZeros = true;
        break;
    }
    case TdfTipoCampo::tcDigitos:
        f.texto = trimBlanksAndControls(valorComoTexto(valor));
        f.vazio = f.texto.isEmpty();
        if (!EhNumero(f.texto)) RegistrarAlerta(id, tag, descricao, ConteudoInvalido);
        break;
    case TdfTipoCampo::tcData:
        f.vazio = dataZero;
        f.texto = dataHora.toString(u"yyyy-MM-dd"_s);
        break;
    case TdfTipoCampo::tcDataHora:
        f.vazio = dataZero;
        f.texto = dataHora.toString(u"yyyy-MM-ddThh:mm:ss"_s);
        break;
    case TdfTipoCampo::tcDataSemTraco:
        f.vazio = dataZero;
        f.texto = dataHora.toString(u"yyyyMMdd"_s);
        break;
    case TdfTipoCampo::tcDataBarras:
        f.vazio = dataZero;
        f.texto = dataHora.toString(u"dd/MM/yyyy"_s);
        break;
    case TdfTipoCampo::tcHora:
        f.vazio = horaZero;
        f.texto = hora.toString(u"hh:mm:ss"_s);
        break;
    case TdfTipoCampo::tcHoraSemSeparador:
        f.vazio = horaZero;
        f.texto = hora.toString(u"hhmmss"_s);
        break;
    case TdfTipoCampo::tcDataHoraSemSeparador:
        break;  // read-only kind: written as an element without content
    case TdfTipoCampo::tcLogico:
        f.texto = valorLogico(valor) ? u"true"_s : u"false"_s;
        break;
    case TdfTipoCampo::tcDec2:
    case TdfTipoCampo::tcDec3:
    case TdfTipoCampo::tcDec4:
    case TdfTipoCampo::tcDec6:
    case TdfTipoCampo::tcDec10: {
        const Decimal10 numero = valorComoDecimal(valor);
        f.vazio = numero.isZero() && ocorrencia == 0;
        if (Opcoes.SuprimirDecimais && numero.isWhole()) {
            f.texto = numero.toText(0);
        } else {
            f.texto = numero.toText(casasDecimais(tipo), Opcoes.DecimalChar);
            if (!Opcoes.SuprimirDecimais) {
                ++min;
                ++max;
            }
        }
        preencherZeros = true;
        break;
    }
    }
    if (f.vazio) f.texto.clear();
    else if (preencherZeros && f.texto.size() < min) f.texto = padZeros(f.texto, min);
    return f;
}

void TGerador::EscreverCampo(TdfTipoCampo Tipo, const QString& ID, const QString& TAG, int Min, int Max, int Ocorrencia,
                             const ValorCampo& Valor, const QString& Descricao, bool TratarTexto,
                             const QString& Atributo) {
    const QString id = ID.trimmed(), tag = TAG.trimmed(), atributo = Atributo.trimmed();
    int min = Min, max = Max;
    const Formatado f = formatar(Tipo, id, tag, min, max, Ocorrencia, Valor, Descricao);

    QString mensagem;
    if (Ocorrencia == 1 && f.vazio && min > 0) mensagem = NenhumValor;
    else if (!f.texto.isEmpty() && f.texto.size() < min) mensagem = u"Tamanho menor que o mínimo permitido"_s;
    if (f.texto.size() > max) mensagem = u"Tamanho maior que o máximo permitido"_s;
    if (!mensagem.isEmpty() && mensagem != NenhumValor && !f.vazio) mensagem += u" [%1]"_s.arg(valorComoTexto(Valor));
    RegistrarAlerta(id, tag, Descricao, mensagem);

    if (Opcoes.SomenteValidar) return;
    PreencherCampoTXT(tag, f.texto);
    const QString abertura = atributo.isEmpty() ? tag : tag + u' ' + atributo;
    const QString inicio = Opcoes.IdentarXML ? identacao() : QString();
    const QString fim = Opcoes.IdentarXML ? CrLf : QString();
    if (f.vazio) {
        if (Ocorrencia != 1) return;
        if (Opcoes.TagVaziaNoFormatoResumido) Acrescentar(inicio + u'<' + abertura + u"/>"_s + fim);
        else Acrescentar(inicio + u'<' + abertura + u"></"_s + tag + u'>' + fim);
        return;
    }
    const QString conteudo =
        TratarTexto ? FiltrarTextoXML(Opcoes.RetirarEspacos, f.texto, Opcoes.RetirarAcentos) : f.texto;
    Acrescentar(inicio + u'<' + abertura + u'>' + conteudo + u"</"_s + tag + u'>' + fim);
}

void TGerador::EscreverCampoCNPJCPF(const QString& IDCNPJ, const QString& IDCPF, const QString& Valor, bool Obrigatorio,
                                    bool PreencherZeros) {
    QString digitos = digitsOnly(Valor.trimmed());
    const qsizetype n = digitos.size();
    const int ocorrencia = Obrigatorio ? 1 : 0;
    if (n >= 1 && n <= 11) {
        if (PreencherZeros && n != 11) digitos = padZeros(digitos, 11);
        EscreverCampo(TdfTipoCampo::tcTexto, IDCPF, u"CPF"_s, 0, 11, ocorrencia, digitos);
        if (!validateCpf(digitos).isEmpty()) RegistrarAlerta(IDCPF, u"CPF"_s, u"CPF"_s, ConteudoInvalido);
    } else {
        if (PreencherZeros && n != 14 && (Obrigatorio || n > 0))
            digitos = n > 14 ? digitos.left(14) : padZeros(digitos, 14);
        EscreverCampo(TdfTipoCampo::tcTexto, IDCNPJ, u"CNPJ"_s, 0, 14, ocorrencia, digitos);
        if (!digitos.isEmpty() && !validateCnpj(digitos).isEmpty())
            RegistrarAlerta(IDCNPJ, u"CNPJ"_s, u"CNPJ"_s, ConteudoInvalido);
    }
    const qsizetype tamanho = digitos.size();
    if (tamanho != 0 && tamanho != 11 && tamanho != 14)
        RegistrarAlerta(IDCNPJ + u'-' + IDCPF, u"CNPJ-CPF"_s, u"CNPJ/CPF"_s, ConteudoInvalido);
}

void TGerador::EscreverCampoCNPJ(const QString& ID, const QString& Valor, int CodigoPais, bool Obrigatorio) {
    if (CodigoPais != 1058) {
        // A party abroad has no CNPJ: the element goes empty, without alert.
        EscreverCampo(TdfTipoCampo::tcTexto, ID, u"CNPJ"_s, 0, 0, 1, QString());
        return;
    }
    const QString digitos = digitsOnly(Valor.trimmed());
    EscreverCampo(TdfTipoCampo::tcDigitos, ID, u"CNPJ"_s, 14, 14, Obrigatorio ? 1 : 0, digitos, u"CNPJ(MF)"_s);
    if (!validateCnpj(digitos).isEmpty()) RegistrarAlerta(ID, u"CNPJ"_s, u"CNPJ(MF)"_s, ConteudoInvalido);
}

void TGerador::RegistrarAlerta(const QString& ID, const QString& TAG, const QString& Descricao,
                               const QString& Mensagem) {
    if (Mensagem.trimmed().isEmpty()) return;
    QString alerta = Opcoes.FormatoAlerta;
    alerta.replace(u"%TAGNIVEL%"_s, TagNivel);
    alerta.replace(u"%TAG%"_s, TAG);
    alerta.replace(u"%ID%"_s, ID);
    alerta.replace(u"%MSG%"_s, Mensagem);
    alerta.replace(u"%DESCRICAO%"_s, Descricao.trimmed());
    ListaDeAlertas.append(alerta);
}

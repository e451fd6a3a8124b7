#pragma once
// What every reader of the tax authority's answers shares. An answer comes
// from outside: it must be well-formed XML before any field is taken from
// it, and a field that holds something other than its kind of value stops
// the reading instead of turning silently into 0.

#include "nfe/model/generalcodes.h"

#include <QDateTime>
#include <QString>
#include <functional>

class Currency;
class TLeitor;

// The parser's reason when the text is not one well-formed XML document (an
// empty text included) or carries a document type; empty when it is fine.
QString ErroDeFormacaoXml(const QString& xml);
// The document as the text reader may see it (see PrepararXmlDeEntrada);
// throws EZEDuDFeException with the reason it is refused.
QString ExigirXmlBemFormado(const QString& xml);

// Runs a reading of the answer in the reader's `Arquivo`, which is first
// replaced by its prepared text: false, with the reason in `erro`, when the
// text is refused or the reading raises; otherwise the reading's own result.
bool LerResposta(TLeitor& leitor, QString& erro, const std::function<bool()>& ler);

// Fields of the reader's current group, first occurrence of the tag; a
// missing or empty element gives 0 (or the converter's default), a value of
// the wrong kind throws ConversionError.
int LerInteiroResposta(TLeitor& leitor, const QString& tag);
qint64 LerInteiroLongoResposta(TLeitor& leitor, const QString& tag);  // up to 18 digits
Currency LerValorResposta(TLeitor& leitor, const QString& tag);
QDateTime LerDataHoraResposta(TLeitor& leitor, const QString& tag);
QDateTime LerDataResposta(TLeitor& leitor, const QString& tag);
TdfTipoAmbiente LerTpAmbResposta(TLeitor& leitor, const QString& tag = QStringLiteral("tpAmb"));

// Extracts group 1, 2, ... of `tag` at `nivel` and calls `ler` with the
// occurrence number while the group is found; never more times than the tag
// opens in the enclosing group.
void ParaCadaGrupo(TLeitor& leitor, int nivel, const QString& tag, const std::function<void(int)>& ler);

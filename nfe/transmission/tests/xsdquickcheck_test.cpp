// The quick schema check against libxml2: whatever it calls valid, libxml2
// calls valid; the notes the system writes and signs are proved in it.
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/notaescrita.h"
#include "nfe/transmission/xsd/xsdpattern.h"
#include "nfe/transmission/xsd/xsdquickcheck.h"
#include "nfe/transmission/xsd/xsdschemaloader.h"
#include "nfe/transmission/xsd/xsdschemamodel.h"
#include "nfe/transmission/xsdvalidacao.h"
#include "nfe/transmission/pastaprograma.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlregexp.h>
#include <libxml/xmlschemas.h>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The folder and the relative path are joined as they are, so PastaPrograma() has to end in a
// separator.
QString schemaNFe() { return PastaPrograma() + u"Schemas/nfe_v4.00.xsd"_s; }

// Does nothing with the messages. The variadic signature fits libxml2's error and warning
// callbacks alike, so one function serves both, and the many documents refused on purpose don't
// flood the test output.
void quietLibxml2(void*, const char*, ...) {}

// libxml2's own verdict, without the quick check in front of it.
class Libxml2Schema {
public:
    // Parses the schema once, so that one object can judge many documents. The parser context is
    // needed only for the parse and is freed at once; the schema it produced lives on in schema_.
    explicit Libxml2Schema(const QString& file) {
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(file).constData());
        xmlSchemaSetParserErrors(parser, quietLibxml2, quietLibxml2, nullptr);
        schema_.reset(xmlSchemaParse(parser));
        xmlSchemaFreeParserCtxt(parser);
    }

    // Gives a plain yes or no: text that isn't well-formed XML gives no tree and counts as
    // refused, just like a schema error. The parse may not fetch anything over the network.
    bool accepts(const QString& document) const {
        // The bytes are UTF-8 whatever encoding the document's own declaration names.
        const QByteArray bytes = document.toUtf8();
        xmlDocPtr parsed = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!parsed) return false;
        xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(schema_.get());
        xmlSchemaSetValidErrors(validation, quietLibxml2, quietLibxml2, nullptr);
        // Zero means valid. A positive error code and the -1 of an internal failure both count as
        // refused.
        const bool valid = xmlSchemaValidateDoc(validation, parsed) == 0;
        xmlSchemaFreeValidCtxt(validation);
        xmlFreeDoc(parsed);
        return valid;
    }

private:
    // The deleter is a plain function pointer, so it has to be given here along with the null
    // start value. The pointer also makes the class non-copyable, which keeps the schema from
    // being freed twice.
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema_{nullptr, xmlSchemaFree};
};

// `elemento` of the document `xml` signed with the test company's certificate.
QString assinado(const QString& xml, const QString& raiz, const QString& elemento) {
    CertificadosTeste certificados;
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetArquivoPFX(certificados.arquivoEmpresa);
    ssl.SetSenha(certificados.senha);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    return ssl.Assinar(xml, raiz, elemento);
}

// A complete note of `itens` items as the writer makes it, signed.
struct NotaAssinada {
    // The signed text, made once by the constructor. Signing covers the infNFe element inside the
    // NFe root, so later text edits work on a note that already has its Signature.
    QString xml;
    explicit NotaAssinada(int itens) : xml(assinado(NotaEscrita(itens), u"NFe"_s, u"infNFe"_s)) {}
};

TEST(XsdQuickCheck, ProvesTheNotesTheSystemWritesAndSigns) {
    const auto modelo = xsd::loadSchemaModel(schemaNFe());
    ASSERT_TRUE(modelo);
    const Libxml2Schema libxml2(schemaNFe());
    for (const int itens : {1, 3, 50}) {
        const NotaAssinada nota(itens);
        // Checked first and fatally: if libxml2 refused the untouched note, the quick check's
        // answer on the next line would prove nothing.
        ASSERT_TRUE(libxml2.accepts(nota.xml)) << itens;
        EXPECT_TRUE(xsd::surelyValid(*modelo, nota.xml)) << itens;
    }
}

// Rules the quick check keeps itself, and what it leaves to libxml2: its
// verdict on each change, and libxml2's where it proves the document.
TEST(XsdQuickCheck, KeepsTheRulesOrLeavesTheDocument) {
    const auto modelo = xsd::loadSchemaModel(schemaNFe());
    ASSERT_TRUE(modelo);
    const Libxml2Schema libxml2(schemaNFe());
    const QString nota = NotaAssinada(3).xml;
    // Works on a copy, so each case starts from the same signed note. When the text to replace
    // isn't found, the copy stays as written; a case expected to be left unproved then fails,
    // because the plain note is proved.
    const auto trocado = [&nota](const QString& de, const QString& para) {
        QString texto = nota;
        return texto.replace(de, para);
    };
    const QString metodo = u"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\">"_s;
    QString declaracoes;
    // Both %1 marks take the same number, giving p0 bound to urn:p0 up to p99 bound to urn:p99.
    // The prefixes must differ, because a tag that declares one prefix twice isn't well-formed.
    for (int i = 0; i < 100; ++i) declaracoes += u" xmlns:p%1=\"urn:p%1\""_s.arg(i);
    // The field provada is the answer expected of surelyValid. False means only "not proved", not
    // "invalid": the case is left to libxml2.
    struct Caso {
        const char* nome;
        QString documento;
        bool provada;
    };
    // The unproved cases mix broken documents with harmless ones. A blank before the declaration
    // isn't well-formed, while a comment between elements breaks no schema rule and is merely
    // left. In the character reference case, 77 is the letter M, so the name still reads Maria and
    // the note stays provable.
    const Caso casos[] = {
        {"as written", nota, true},
        {"UTF-8 declaration", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"_s + nota, true},
        {"Latin-1 declaration", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s + nota, false},
        {"blank before the declaration", u" <?xml version=\"1.0\"?>"_s + nota, false},
        {"line breaks of CR LF", trocado(u"</ide>"_s, u"</ide>\r\n"_s), false},
        {"item number twice", trocado(u"<det nItem=\"2\">"_s, u"<det nItem=\"1\">"_s), false},
        {"another signature method", trocado(metodo, u"<SignatureMethod Algorithm=\"#rsa\">"_s), false},
        {"attribute in another namespace",
         trocado(u"<det nItem=\"2\">"_s, u"<det nItem=\"2\" xmlns:x=\"urn:x\" x:y=\"1\">"_s), false},
        {"comment", trocado(u"</ide>"_s, u"</ide><!-- -->"_s), false},
        {"text where elements go", trocado(u"</ide>"_s, u"</ide>x"_s), false},
        {"character reference in a value", trocado(u"<xNome>Maria"_s, u"<xNome>&#77;aria"_s), true},
        {"unknown entity", trocado(u"<xNome>Maria"_s, u"<xNome>&eacute;Maria"_s), false},
        {"a few namespace declarations", trocado(u"<det nItem=\"2\">"_s, u"<det nItem=\"2\" xmlns:x=\"urn:x\">"_s),
         true},
        {"a hundred namespace declarations",
         trocado(u"<det nItem=\"2\">"_s, u"<det nItem=\"2\""_s + declaracoes + u'>'), false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(xsd::surelyValid(*modelo, caso.documento), caso.provada) << caso.nome;
        // libxml2 is asked only about proved documents, since a wrong "valid" is the error that
        // matters here. For the others the table makes no claim about its verdict.
        if (caso.provada) {
            EXPECT_TRUE(libxml2.accepts(caso.documento)) << caso.nome;
        }
    }
}

// A signature whose Id is the note's, and one event sent twice in a batch:
// each document holds one ID twice, which libxml2 refuses on its tree. The
// quick check leaves both, and the schema check refuses both.
TEST(XsdQuickCheck, DuplicatedIdsAreRefusedByTheSchemaCheck) {
    const QString nota = NotaAssinada(1).xml;
    // Skips the four characters of the attribute name, equals sign and quote, then takes 47: the
    // prefix NFe and the 44 characters of the key.
    const QString id = nota.mid(nota.indexOf(u"Id=\"NFe"_s) + 4, 47);
    // Stops before the closing bracket of the tag, so that an Id attribute can be added right
    // behind the namespace.
    const QString assinatura = u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\""_s;
    QString notaComIdRepetido = nota;
    notaComIdRepetido.replace(assinatura, assinatura + u" Id=\""_s + id + u'"');

    // Drops the three letters NFe, which leaves the bare 44-character key for the event.
    const QString chave = id.mid(3);
    // The event's Id is built from its own fields: ID, the event type 110110, the key and the
    // sequence number as 01. That makes 2 + 6 + 44 + 2 = 54 characters, and the same string is
    // expected later in the error message.
    const QString evento =
        assinado(u"<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID110110"_s +
                     chave + u"01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_s + chave +
                     u"</chNFe><dhEvento>2026-03-05T11:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                     "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                     "<descEvento>Carta de Correcao</descEvento></detEvento></infEvento></evento>"_s,
                 u"evento"_s, u"infEvento"_s);
    // Repeats the text of one event that is already signed, so two copies carry the same Id and
    // differ in nothing.
    const auto lote = [&evento](int vezes) {
        return u"<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"_s +
               evento.repeated(vezes) + u"</envEvento>"_s;
    };
    const QString pastaSchemas = QFileInfo(schemaNFe()).path();
    const QString schemaEvento = pastaSchemas + u"/envEvento_v1.00.xsd"_s;

    struct Caso {
        const char* nome;
        QString documento, schema;
        QString idRepetido;  // empty: valid
    };
    // Each refused document stands next to a valid twin checked against the same schema, so the
    // refusal can be put down to the repeated Id and not to some other flaw in the text.
    const Caso casos[] = {
        {"signed note", nota, schemaNFe(), {}},
        {"signature with the note's Id", notaComIdRepetido, schemaNFe(), id},
        {"one event", lote(1), schemaEvento, {}},
        {"one event twice", lote(2), schemaEvento, u"ID110110"_s + chave + u"01"_s},
    };
    for (const Caso& caso : casos) {
        const bool valido = caso.idRepetido.isEmpty();
        const auto modelo = xsd::loadSchemaModel(caso.schema);
        // The loader may give no model for a schema; there is then no quick check to ask, and the
        // two full checks below still run. For valid documents nothing is demanded of the quick
        // check here.
        if (!valido && modelo) {
            EXPECT_FALSE(xsd::surelyValid(*modelo, caso.documento)) << caso.nome;
        }
        // Asks libxml2 directly, then the program's own schema check, which must agree and also
        // fill in the error text.
        EXPECT_EQ(Libxml2Schema(caso.schema).accepts(caso.documento), valido) << caso.nome;
        QString erro;
        EXPECT_EQ(ValidarComSchema(caso.documento, caso.schema, erro, TextosValidacaoLibXml2()), valido) << caso.nome;
        if (!valido) {
            // The expected text names the repeated Id and stops just before the type name, so the
            // test doesn't depend on how the message goes on.
            EXPECT_TRUE(erro.contains(u"attribute 'Id': '"_s + caso.idRepetido + u"' is not a valid value of the "_s))
                << caso.nome << ": " << erro.toStdString();
        }
    }
}

// Every pattern of the schemas, on strings made from its own characters
// and a few others: the quick matcher never accepts what libxml2 refuses,
// and on Latin-1 text it answers as PCRE does for the same expression
// (libxml2 accepts a few strings longer than some counted alternatives
// allow, "35811" for "[0-9]{2}[0]{1}[1-9]{1}|...": those are left to it).
TEST(XsdQuickCheck, PatternsAcceptNoMoreThanLibxml2) {
    // A set, because the same pattern recurs across schema files and needs testing only once.
    QSet<QString> expressions;
    const QDir schemas(PastaPrograma() + u"Schemas"_s);
    // Takes what stands between the double quotes of the facet. The ampersand entity is turned
    // back into its character below, since the matchers need the expression and not its XML
    // spelling.
    const QRegularExpression facet(u"<xs:pattern value=\"([^\"]*)\""_s);
    for (const QString& file : schemas.entryList({u"*.xsd"_s})) {
        QFile schema(schemas.filePath(file));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(schema.readAll());
        for (const auto& match : facet.globalMatch(text))
            expressions.insert(match.captured(1).replace(u"&amp;"_s, u"&"_s));
    }
    // Guards against a missing folder or a facet expression that finds nothing, where the loop
    // below would pass without testing anything.
    ASSERT_GT(expressions.size(), 100);
    // A handmade expression that brings together a negated class, blank and non-blank escapes, the
    // dot, the three simple quantifiers and escaped signs inside a class.
    expressions.insert(u"[^0-9]{2}|\\s+\\S?|a.b|x*y+z?|[\\-+]{1,3}"_s);
    // The fixed seed makes a failing sample come back on the next run. Taking remainders instead
    // of using a standard distribution keeps the numbers the same across standard libraries.
    std::mt19937 random(7);
    int compiled = 0, matched = 0;
    for (const QString& expression : std::as_const(expressions)) {
        const std::optional<XsdPattern> quick = XsdPattern::compile(expression);
        const QByteArray utf8 = expression.toUtf8();
        xmlRegexpPtr reference = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(utf8.constData()));
        ASSERT_TRUE(reference) << utf8.constData();
        // An expression the quick matcher can't compile is skipped, not failed. The reference is
        // compiled before this point, so libxml2 must accept it even then, and it has to be freed
        // before moving on.
        if (!quick) {
            xmlRegFreeRegexp(reference);
            continue;
        }
        ++compiled;
        // Schema patterns cover the whole value, so the expression is anchored at both ends. The
        // group keeps the anchors outside any alternation: without it, a|b would anchor a only at
        // the start and b only at the end. A dollar sign would also match before a final line
        // break, which \z doesn't.
        const QRegularExpression pcre(u"\\A(?:"_s + expression + u")\\z"_s);
        ASSERT_TRUE(pcre.isValid()) << utf8.constData();
        // Uses the expression's own characters, operators included, plus common ones. ÿ is 0xFF
        // and Ā is 0x100, the two sides of the Latin-1 limit tested below; the last character is a
        // digit outside ASCII.
        QString characters = expression + u"0123456789 .-/aZé\tÿĀ٣"_s;
        for (int sample = 0; sample < 400; ++sample) {
            // Strings of digits and of one expression's characters match often.
            const QString alphabet = sample % 2 ? characters : u"0123456789"_s;
            QString value;
            // Every fourth sample has 0 to 59 characters, the others 0 to 15. The long ones fall
            // on odd samples and so use the mixed alphabet. Length zero puts the empty string to
            // the test as well.
            const int length = int(random() % (sample % 4 == 3 ? 60 : 16));
            for (int i = 0; i < length; ++i) value += alphabet[qsizetype(random() % quint64(alphabet.size()))];
            const bool fast = quick->matches(value);
            const int libxml2 = xmlRegexpExec(reference, reinterpret_cast<const xmlChar*>(value.toUtf8().constData()));
            matched += fast;
            // PCRE is a fair judge only on this text. Schema digits include those of other
            // scripts, while PCRE's default covers ASCII alone, and what the dot does at a line
            // break depends on the dialect.
            const bool latin1 = std::all_of(value.begin(), value.end(),
                                            [](QChar c) { return c.unicode() < 0x100 && c != u'\n' && c != u'\r'; });
            const std::string shown = std::string(utf8.constData()) + " / " + value.toStdString();
            // Checked in one direction only: a refusal by the quick matcher where libxml2 accepts
            // is allowed, because the document then goes to the full check.
            if (fast) {
                EXPECT_EQ(libxml2, 1) << shown;
            }
            if (latin1) {
                EXPECT_EQ(fast, pcre.match(value).hasMatch()) << shown;
            }
        }
        xmlRegFreeRegexp(reference);
    }
    // These floors keep the test from passing emptily: a compile that gave up on everything, or a
    // matcher that refused everything, would satisfy the checks in the loop.
    EXPECT_GT(compiled, 100);
    EXPECT_GT(matched, 2000);
}

// Element spans of a document: [start, end) of each element, found by
// matching start and end tags, as far as a changed document still has them.
std::vector<std::pair<qsizetype, qsizetype>> elementSpans(const QString& xml) {
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    std::vector<qsizetype> open;
    // The bound on at + 1 makes the next character safe to read when a changed document ends in an
    // opening bracket.
    for (qsizetype at = xml.indexOf(u'<'); at >= 0 && at + 1 < xml.size(); at = xml.indexOf(u'<', at + 1)) {
        const qsizetype close = xml.indexOf(u'>', at);
        if (close < 0) break;
        if (xml[at + 1] == u'?' || xml[at + 1] == u'!') continue;
        // An end tag closes the latest open start tag and its name isn't compared, so renamed tags
        // still pair up. Spans therefore come out in the order elements end, children before
        // parents. If a three-character start tag is followed by a four-character empty element
        // and a four-character end tag, the result is 3 to 7, then 0 to 11.
        if (xml[at + 1] == u'/') {
            if (open.empty()) break;
            spans.emplace_back(open.back(), close + 1);
            open.pop_back();
        } else if (xml[close - 1] == u'/') {
            spans.emplace_back(at, close + 1);
        } else {
            open.push_back(at);
        }
    }
    // Start tags still open at this point have no end and are left out.
    return spans;
}

// One random change of the kinds that break or keep a note's validity.
QString mutated(const QString& xml, std::mt19937& random) {
    // Gives an index from 0 to count - 1. A count of zero is raised to one, which avoids a
    // remainder by zero and yields index 0.
    const auto pick = [&random](qsizetype count) {
        return qsizetype(random() % quint64(std::max<qsizetype>(1, count)));
    };
    static const QStringList pieces = {u"0"_s,
                                       u"9"_s,
                                       u"A"_s,
                                       u"z"_s,
                                       u" "_s,
                                       u"."_s,
                                       u"-"_s,
                                       u"é"_s,
                                       u"&amp;"_s,
                                       u"&#49;"_s,
                                       u"\t"_s,
                                       u"\n"_s,
                                       u"\r"_s,
                                       u"  "_s,
                                       u"<!--x-->"_s,
                                       u"]]>"_s,
                                       u"&#x10;"_s,
                                       u"Ā"_s,
                                       u"&nbsp;"_s,
                                       u"'"_s,
                                       u"\""_s,
                                       u"ÿ"_s,
                                       u"12345678901234567890"_s};
    const auto spans = elementSpans(xml);
    // A text without a complete element comes back unchanged, as can happen when a second change
    // follows one that took out the root.
    if (spans.empty()) return xml;
    const auto [start, end] = spans[size_t(pick(qsizetype(spans.size())))];
    QString result = xml;
    switch (random() % 8) {
    case 0: {  // a character of a text or attribute value changed
        qsizetype at = start + pick(end - start);
        while (at < result.size() && (result[at] == u'<' || result[at] == u'>')) ++at;
        // The position may also fall in a tag name, a quote or a slash; only angle brackets are
        // stepped over. Many of these changes therefore break the XML itself and not just a value.
        result.replace(at, 1, pieces[pick(pieces.size())]);
        break;
    }
    case 1: {  // a piece inserted into a value or between tags
        result.insert(start + pick(end - start), pieces[pick(pieces.size())]);
        break;
    }
    case 2:  // an element taken out
        result.remove(start, end - start);
        break;
    case 3:  // an element repeated
        result.insert(end, xml.mid(start, end - start));
        break;
    case 4: {  // an element's name changed at both ends
        // The name runs from after the opening bracket to the first blank, slash or closing
        // bracket. For a det tag at 100 whose blank is at 104, the length is 104 - 100 - 1 = 3.
        const QString name = xml.mid(start + 1, xml.indexOf(QRegularExpression(u"[ />]"_s), start) - start - 1);
        QString other = name;
        // One letter is swapped for another, so the length stays the same and the positions used
        // below still hold. The new letter may equal the old one, which leaves the name as it was.
        other[pick(other.size())] = u"aXe_9"_s[pick(5)];
        const QString element = xml.mid(start, end - start);
        QString renamed = element;
        renamed.replace(0, name.size() + 1, u'<' + other);
        // An empty element has no end tag to rename. Otherwise the name sits just before the last
        // bracket of the span.
        if (renamed.endsWith(u"</"_s + name + u'>'))
            renamed.replace(renamed.size() - name.size() - 1, name.size(), other);
        result.replace(start, end - start, renamed);
        break;
    }
    case 5: {  // an element moved before its predecessor
        const auto before =
            std::find_if(spans.begin(), spans.end(), [end = start](const auto& s) { return s.second == end; });
        // Only a sibling that ends exactly where this element starts counts. A first child, or an
        // element with text before it, has none, and the document stays unchanged.
        if (before == spans.end()) break;
        const QString element = xml.mid(start, end - start);
        // Removing first is safe for the insertion, because the predecessor starts earlier and its
        // offset doesn't move.
        result.remove(start, end - start);
        result.insert(before->first, element);
        break;
    }
    case 6: {  // an attribute added, or one taken out
        const qsizetype tagEnd = xml.indexOf(u'>', start);
        // Searches backwards from the end of the tag. A result before start belongs to an earlier
        // tag, or is -1, and means this tag has no attribute to take out, so one is added instead.
        const qsizetype equals = xml.lastIndexOf(u'=', tagEnd);
        if (random() % 2 == 0 || equals < start) {
            static const QStringList attributes = {u" nItem=\"1\""_s, u" Id=\"NFe1\""_s, u" versao=\"4.00\""_s,
                                                   u" xmlns:x=\"urn:x\" x:a=\"1\""_s, u" Algorithm=\"#x\""_s};
            result.insert(start + 1 + xml.mid(start + 1).indexOf(QRegularExpression(u"[ />]"_s)),
                          attributes[pick(attributes.size())]);
        } else {
            // Cuts from the blank before the name to the quote that closes the value, so the rest
            // of the tag stays well-formed.
            const qsizetype nameStart = xml.lastIndexOf(u' ', equals);
            const qsizetype valueEnd = xml.indexOf(u'"', xml.indexOf(u'"', equals) + 1);
            result.remove(nameStart, valueEnd + 1 - nameStart);
        }
        break;
    }
    default:  // an attribute value changed
        // The quote must lie inside this start tag; otherwise the change would land in another
        // element. The piece goes to the front of the first attribute's value.
        if (const qsizetype quote = xml.indexOf(u'"', start); quote > start && quote < xml.indexOf(u'>', start))
            result.insert(quote + 1, pieces[pick(pieces.size())]);
        break;
    }
    return result;
}

// Random changes to a signed note: whatever the quick check calls valid,
// libxml2 calls valid, and changes that keep the note valid are proved.
TEST(XsdQuickCheck, CallsValidOnlyWhatLibxml2CallsValid) {
    const auto modelo = xsd::loadSchemaModel(schemaNFe());
    ASSERT_TRUE(modelo);
    const Libxml2Schema libxml2(schemaNFe());
    const NotaAssinada nota(3);
    std::mt19937 random(20261216);
    int provadas = 0, aceitas = 0;
    for (int vez = 0; vez < 10000; ++vez) {
        // Each round starts again from the signed note, so changes don't pile up. Every third
        // round, 3334 of the 10000, makes a second change on top of the first.
        QString documento = mutated(nota.xml, random);
        if (vez % 3 == 0) documento = mutated(documento, random);
        const bool rapida = xsd::surelyValid(*modelo, documento);
        const bool completa = libxml2.accepts(documento);
        provadas += rapida;
        aceitas += completa;
        // Doesn't stop the run, and prints the whole document so that the case can be replayed by
        // itself.
        if (rapida && !completa) ADD_FAILURE() << documento.toStdString();
    }
    // Many changes keep the note valid, and the check proves most of them.
    EXPECT_GT(provadas, aceitas / 2) << provadas << " of " << aceitas;
    // A floor on the absolute number, since the comparison above could also hold when very few
    // changed notes are valid.
    EXPECT_GT(provadas, 300);
}

}  // namespace

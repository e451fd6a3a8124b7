/*
 * Turns filter text into a predicate in two passes: the whole text is split into tokens, then a
 * recursive-descent parser walks them once, from left to right. Precedence comes from call depth:
 * disjunction calls conjunction, which calls negation, which ends in a comparison or starts over
 * inside parentheses. Each level returns a lambda holding copies of its operands, so the finished
 * predicate doesn't depend on the parser or its tokens. Syntax errors are thrown during parsing,
 * while field lookup and comparison wait until the predicate is called with a dataset.
 */
#include "platform/db/filterexpression.h"

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

// For Text, `text` holds the content without its outer quotes and with doubled quotes already
// reduced to one; for End it is empty.
struct Token {
    enum Kind { Name, Text, Number, Symbol, End } kind;
    QString text;
};

QList<Token> tokensOf(const QString& text) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            QString value;
            ++i;
            for (;;) {
                if (i >= text.size()) throw DatabaseError(u"Filtro: texto sem a aspa final."_s);
                if (text[i] == u'\'') {
                    // Two quotes in a row are content, not the end: 'D''Avila' yields D'Avila.
                    if (i + 1 < text.size() && text[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            tokens.append(Token{Token::Text, value});
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && i + 1 < text.size() && text[i + 1].isDigit())) {
            // The first character is already accepted as a digit, sign or point, so -3.5 and .5
            // each become one token. A minus with a space after it doesn't get here and is refused
            // as an unexpected character.
            qsizetype end = i + 1;
            while (end < text.size() && (text[end].isDigit() || text[end] == u'.')) ++end;
            tokens.append(Token{Token::Number, text.mid(i, end - i)});
            i = end;
        } else if (c.isLetter() || c == u'_') {
            qsizetype end = i + 1;
            while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'_' || text[end] == u'$')) ++end;
            tokens.append(Token{Token::Name, text.mid(i, end - i)});
            i = end;
        } else {
            // The two-character operators must come before their one-character prefixes, as the
            // first match wins: otherwise <= would be split into < and =, and the comparison would
            // find no constant after <.
            static const QStringList symbols = {u"<="_s, u">="_s, u"<>"_s, u"!="_s, u"="_s,
                                                u"<"_s,  u">"_s,  u"("_s,  u")"_s};
            const auto symbol = std::find_if(symbols.begin(), symbols.end(),
                                             [&](const QString& s) { return text.mid(i, s.size()) == s; });
            if (symbol == symbols.end()) throw DatabaseError(u"Filtro: caractere inesperado '%1'."_s.arg(c));
            tokens.append(Token{Token::Symbol, *symbol});
            i += symbol->size();
        }
    }
    // This end mark lets the parser look at the current token without checking bounds, even for an
    // empty text.
    tokens.append(Token{Token::End, {}});
    return tokens;
}

class Parser {
public:
    explicit Parser(const QString& text) : tokens_(tokensOf(text)) {}

    RowFilter parse() {
        RowFilter filter = disjunction();
        // Without this check, a valid beginning would hide what follows it: A = 1 B = 2 is refused
        // at B.
        if (peek().kind != Token::End) fail();
        return filter;
    }

private:
    // The index stays in range because no method steps past End: each one checks for another kind
    // before advancing.
    const Token& peek() const { return tokens_[at_]; }
    // Moves on only when the word matches, so callers can try alternatives in turn. Keywords are
    // ordinary Name tokens, matched in any case.
    bool takeWord(const QString& word) {
        if (peek().kind != Token::Name || peek().text.compare(word, Qt::CaseInsensitive) != 0) return false;
        ++at_;
        return true;
    }
    bool takeSymbol(const QString& symbol) {
        if (peek().kind != Token::Symbol || peek().text != symbol) return false;
        ++at_;
        return true;
    }
    [[noreturn]] void fail() const {
        const Token& token = peek();
        throw DatabaseError(token.kind == Token::End ? u"Filtro incompleto."_s
                                                     : u"Filtro: '%1' inesperado."_s.arg(token.text));
    }

    RowFilter disjunction() {
        RowFilter left = conjunction();
        while (takeWord(u"or"_s)) {
            RowFilter right = conjunction();
            // The capture copies the old `left` before the assignment replaces it, so A or B or C
            // nests as (A or B) or C. Capturing by reference would make the predicate call itself.
            left = [left, right](const Dataset& d) { return left(d) || right(d); };
        }
        return left;
    }
    RowFilter conjunction() {
        RowFilter left = negation();
        while (takeWord(u"and"_s)) {
            RowFilter right = negation();
            left = [left, right](const Dataset& d) { return left(d) && right(d); };
        }
        return left;
    }
    // Binds tighter than and: not A = 1 and B = 2 negates only the first comparison. The recursion
    // accepts a repeated not.
    RowFilter negation() {
        if (takeWord(u"not"_s)) {
            RowFilter inner = negation();
            return [inner](const Dataset& d) { return !inner(d); };
        }
        if (takeSymbol(u"("_s)) {
            RowFilter inner = disjunction();
            if (!takeSymbol(u")"_s)) fail();
            return inner;
        }
        return comparison();
    }
    RowFilter comparison() {
        if (peek().kind != Token::Name) fail();
        const QString field = tokens_[at_++].text;
        if (takeWord(u"is"_s)) {
            const bool negated = takeWord(u"not"_s);
            if (!takeWord(u"null"_s)) fail();
            // With is not null, `negated` is true: a null field gives true != true, hence false,
            // and a filled one gives true.
            return [field, negated](const Dataset& d) { return d.fieldByName(field).isNull() != negated; };
        }
        if (peek().kind != Token::Symbol) fail();
        const QString op = tokens_[at_++].text;
        const Token constant = peek();
        if (constant.kind != Token::Text && constant.kind != Token::Number) fail();
        ++at_;
        // Reduces the operator to a test on a three-way result (negative, zero or positive),
        // chosen once here rather than for every row. Parentheses are symbols too, and end in the
        // last branch.
        std::function<bool(int)> holds;
        if (op == u"=") holds = [](int c) { return c == 0; };
        else if (op == u"<>" || op == u"!=") holds = [](int c) { return c != 0; };
        else if (op == u"<") holds = [](int c) { return c < 0; };
        else if (op == u"<=") holds = [](int c) { return c <= 0; };
        else if (op == u">") holds = [](int c) { return c > 0; };
        else if (op == u">=") holds = [](int c) { return c >= 0; };
        else fail();
        // Numbers are written with a decimal point, as in SQL.
        const QVariant value =
            constant.kind == Token::Text ? QVariant(constant.text) : QVariant(constant.text.toDouble());
        // For 10.5 this is "10,5", handed to compareValues in place of the double; it stays empty
        // for a quoted constant, which is passed as `value`.
        const QString decimal = constant.kind == Token::Number ? QString(constant.text).replace(u'.', u',') : QString();
        return [field, holds, value, decimal](const Dataset& d) {
            const Field& f = d.fieldByName(field);
            const QVariant stored = f.value();
            // A comparison with null is false, as in SQL.
            if (stored.isNull()) return false;
            // String fields are compared as text even with a numeric constant, so the order is by
            // characters: "10" comes before "9".
            if (f.type() == FieldType::String) {
                const int c = QString::compare(stored.toString(), value.toString(), Qt::CaseSensitive);
                return holds(c);
            }
            return holds(
                valueconversion::compareValues(stored, decimal.isEmpty() ? value : QVariant(decimal), f.type()));
        };
    }

    QList<Token> tokens_;
    qsizetype at_ = 0;
};

}  // namespace

RowFilter parseFilterExpression(const QString& text) { return Parser(text).parse(); }

/*
 * Turns a database report into a sentence for the operator. operatorMessage first asks
 * isDatabaseReport, which goes by how the text begins, and returns other text untouched; it then
 * tries known phrases in a fixed order, the first match winning, down to a general message. Column
 * names become captions by searching the active form's widgets for a control linked to that
 * column, so the wording depends on which form is active at the call.
 */
#include "platform/ui/databasemessages.h"

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldlink.h"
#include "platform/ui/form.h"
#include "platform/ui/formactivation.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// How the engine's reports begin (their first line).
const char* const ReportStarts[] = {
    "validation error for ",  "violation of ",           "attempt to store duplicate value",
    "arithmetic exception",   "conversion error",        "lock conflict",
    "deadlock",               "update conflicts with",   "Dynamic SQL Error",
    "Operation violates",     "unsuccessful metadata",   "Statement failed",
    "Integer overflow",       "Cannot transliterate",    "no permission for",
    "exception ",             "Implementation limit exceeded",
};

// Reduces a label's text to a bare name: "&Nome :" loses the mnemonic mark, then the colon, and
// the second trim takes the space that stood before the colon.
QString plainCaption(QString caption) {
    caption.remove(u'&');
    caption = caption.trimmed();
    while (caption.endsWith(u':')) caption.chop(1);
    return caption.trimmed();
}

// Climbs from the control's parent to its window, so the nearest container's labels win over
// farther ones. At each level form layout rows come before buddy labels; an empty result lets the
// caller fall back to the field's label.
QString captionOfControl(const QWidget& control) {
    for (const QWidget* parent = control.parentWidget(); parent; parent = parent->parentWidget()) {
        for (const QFormLayout* form : parent->findChildren<QFormLayout*>())
            if (const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(&control))))
                return plainCaption(label->text());
        for (const QLabel* label : parent->findChildren<QLabel*>())
            if (label->buddy() == &control) return plainCaption(label->text());
        // The window itself has been searched by now; going on would reach the labels of the
        // window that owns it.
        if (parent->isWindow()) break;
    }
    return {};
}

// The caption the operator knows a column by: the label of the active
// form's control that shows it (a control of a row being written first), or
// the field's own label.
QString captionOf(const QString& column) {
    QWidget* window = formactivation::activeForm();
    if (!window) window = QApplication::activeWindow();
    if (!window) return column;
    QString label;
    int best = -1;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const FieldLink* link = FieldLink::of(widget);
        const Field* field = link ? link->field() : nullptr;
        if (!field || link->fieldName().compare(column, Qt::CaseInsensitive) != 0) continue;
        const Dataset::State state = link->dataSource()->state();
        // Editing counts 2 and a label of its own 1, so a control in edit without a label (2)
        // beats a browsing one with a label (1).
        const int rank = (state == Dataset::State::Edit || state == Dataset::State::Insert ? 2 : 0) +
                         (field->displayLabel() != field->name() ? 1 : 0);
        QString caption = captionOfControl(*widget);
        if (caption.isEmpty()) caption = field->displayLabel();
        // Strictly greater, so among equal ranks the first control found keeps its caption.
        if (rank > best) {
            best = rank;
            label = caption;
        }
    }
    return label.isEmpty() ? column : label;
}

// The column of `"TABLE"."COLUMN"` in a report.
QString columnOf(const QString& text) {
    // "SALES"."PRICE" gives PRICE; a report without such a pair gives an empty string.
    static const QRegularExpression quoted(uR"re("[^"]*"\."([^"]+)")re"_s);
    const QRegularExpressionMatch match = quoted.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QString columnCaption(const QString& column, const QString& label) {
    const QString caption = captionOf(column);
    // captionOf hands back the column name when it finds nothing, and that is the sign to use the
    // caller's label.
    return caption.compare(column, Qt::CaseInsensitive) == 0 ? label : caption;
}

// The loss of the server, or a server out of reach, told with the engine's
// report under it.
bool isConnectionLostReport(const QString& text) {
    // The line break is required: a first line standing alone is already the operator's text and
    // passes through unchanged.
    return (text.startsWith(ConnectionLostStart) || text.startsWith(ServerUnreachableStart)) && text.contains(u'\n');
}

bool isDatabaseReport(const QString& text) {
    if (text.startsWith(LockConflictText) || isConnectionLostReport(text)) return true;
    for (const char* start : ReportStarts)
        if (text.startsWith(QLatin1StringView(start))) return true;
    return false;
}

QString operatorMessage(const QString& text) {
    if (!isDatabaseReport(text)) return text;
    // The operator's words already lead; the engine's report under them is for the log.
    if (text.startsWith(LockConflictText)) return LockConflictText;
    if (isConnectionLostReport(text)) return text.section(u'\n', 0, 0);
    // Phrases are looked for anywhere in the text and in either case, unlike the case-sensitive
    // starts above.
    const auto has = [&text](const char* words) { return text.contains(QLatin1StringView(words), Qt::CaseInsensitive); };
    if (text.startsWith(u"validation error for column"_s)) {
        const QString caption = captionOf(columnOf(text));
        if (has("*** null ***")) return u"O campo '%1' deve ser preenchido."_s.arg(caption);
        return u"O valor do campo '%1' não é aceito. Corrija-o e grave de novo."_s.arg(caption);
    }
    if (has("string right truncation") || has("string truncation"))
        return u"Um texto digitado é mais longo do que o campo aceita. Encurte-o e tente de novo."_s;
    if (has("numeric value is out of range") || has("numeric overflow") || has("Integer overflow"))
        return u"Um número digitado é grande demais para o campo. Corrija-o e tente de novo."_s;
    if (has("Foreign key references are present"))
        return u"Este registro é usado em outros lançamentos e não pode ser excluído."_s;
    if (has("Foreign key reference target does not exist"))
        return u"Um código informado não existe no cadastro. Escolha um código cadastrado."_s;
    if (has("PRIMARY or UNIQUE KEY") || has("attempt to store duplicate value"))
        return u"Já existe um registro com este código. Informe outro código."_s;
    if (has("lock conflict") || has("deadlock") || has("update conflicts with concurrent update"))
        return u"Este registro está sendo alterado em outro terminal. Tente de novo em instantes."_s;
    if (has("conversion error"))
        return u"Um valor digitado não está no formato esperado. Corrija-o e tente de novo."_s;
    if (has("CHECK constraint"))
        return u"Um valor digitado não é aceito pelo cadastro. Corrija-o e tente de novo."_s;
    // A procedure's or trigger's own exception carries its message for the operator.
    if (text.startsWith(u"exception "_s)) {
        const QStringList lines = text.split(u'\n');
        // The third line is taken as the message; when it is missing, blank or begins with "At ",
        // the general text below is used.
        if (lines.size() >= 3 && !lines[2].trimmed().isEmpty() && !lines[2].startsWith(u"At "_s))
            return lines[2].trimmed();
    }
    return u"O banco de dados não concluiu a operação; o erro foi registrado no arquivo LogMenu.log. "
           "Tente de novo e, se o erro continuar, chame o suporte."_s;
}

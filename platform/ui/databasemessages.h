#pragma once
// The database reports a refused write in its own words (English, with table
// and column names). The operator reads instead what went wrong in the
// screen's terms and what to do; the report itself goes to the error log.

class QString;

// Whether `text` is such a report of the database.
bool isDatabaseReport(const QString& text);

// What the operator reads for `text`: a report of the database in plain
// Portuguese, naming a field by the caption of the active form's control
// bound to it (or the field's label); any other text as it is.
QString operatorMessage(const QString& text);

// The caption the operator knows a column by: the label of the active form's
// control bound to it, or `label` when no control shows it.
QString columnCaption(const QString& column, const QString& label);

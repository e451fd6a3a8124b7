#pragma once
// The quick schema check: reads a document in one pass and answers whether
// it is surely valid against a schema set. It knows the plain documents the
// system writes and signs (no DTD, comment, CDATA or processing
// instruction, ASCII names, a UTF-8 declaration if any) and the schema
// constructs of the NF-e. For anything else, and for every document that is
// not valid, it answers "not sure", and libxml2 gives the verdict and its
// message: an answer of "valid" here is one libxml2 gives too.

#include <QStringView>

namespace xsd {

struct SchemaModel;

bool surelyValid(const SchemaModel& schema, QStringView document);

}  // namespace xsd

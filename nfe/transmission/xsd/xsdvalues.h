#pragma once
// Values and child sequences checked against their declarations by the
// quick schema check. Each answer is "surely valid" or "not sure".

#include <QStringView>
#include <vector>

namespace xsd {

struct SimpleType;
struct Particle;

// True when the value, as it stands in the document, is surely valid for
// the type. A value that its type's white-space rule would change is left
// to libxml2. An ID is checked against `ids` and added to it.
bool valueSurelyValid(const SimpleType& type, QStringView value, std::vector<QStringView>& ids);

// True when the children (their indices among the type's children) form
// a sequence the content model accepts.
bool childrenMatch(const Particle& model, const std::vector<int>& children);

}  // namespace xsd

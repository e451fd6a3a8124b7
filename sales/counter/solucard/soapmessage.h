#pragma once
// Document/literal SOAP 1.1 messages with libxml2: a request is the
// operation's element in the service's namespace holding its parameters in
// order; an answer is read from the operation's "...Result" element.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

// A parameter: a value, or a group of parameters (a structure or an array).
struct SoapParameter {
    QString name;
    QString value;
    std::vector<SoapParameter> children;
    bool group = false;

    static SoapParameter text(const QString& name, const QString& value);
    static SoapParameter integer(const QString& name, int value);
    // A Single as the shortest text that reads back as the same float: 12.34.
    static SoapParameter single(const QString& name, float value);
    static SoapParameter structure(const QString& name, std::vector<SoapParameter> children);
};

QByteArray soapEnvelope(const QString& serviceNamespace, const QString& operation,
                        const std::vector<SoapParameter>& parameters);

// An answer that is no SOAP answer, or a fault.
class SoapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An element of an answer; its children are found by local name.
class SoapNode {
public:
    SoapNode(std::shared_ptr<xmlDoc> document, xmlNode* node) : document_(std::move(document)), node_(node) {}

    bool isNull() const { return node_ == nullptr; }
    SoapNode child(const char* name) const;
    std::vector<SoapNode> children(const char* name) const;
    QString content() const;

    // Missing or empty values read as empty, 0 and false.
    QString text(const char* name) const;
    int integer(const char* name) const;
    float single(const char* name) const;
    bool boolean(const char* name) const;
    // A whole number written as one (an optional minus sign and digits, in
    // the range of an int); nothing when missing, empty or anything else.
    std::optional<int> wholeNumber(const char* name) const;

private:
    std::shared_ptr<xmlDoc> document_;
    xmlNode* node_;
};

// The "<operation>Result" element of the answer (null when the operation
// returns nothing). Throws SoapError for a fault or a body that is not the
// operation's answer.
SoapNode soapResult(const QByteArray& answer, const QString& operation);

#include "platform/device/zedubal.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr char ENQ = 0x05, STX = 0x02, ETX = 0x03;

}  // namespace

TZEDuBAL::TZEDuBAL(QObject* parent) : QObject(parent) {}

TZEDuBAL::~TZEDuBAL() = default;

void TZEDuBAL::activate() {
    if (model_ <= 0 || model_ >= ModelCount) throw std::runtime_error("no scale model chosen");
    if (!port_.isOpen()) port_.open(device_, ports_);
}

void TZEDuBAL::deactivate() { port_.close(); }

Currency TZEDuBAL::parseAnswer(const QByteArray& answer) {
    const qsizetype start = answer.lastIndexOf(STX);
    if (start < 0 || answer.size() < start + 7 || answer.at(start + 6) != ETX) return NoLoad;
    const QByteArray field = answer.mid(start + 1, 5);
    if (field == "SSSSS") return Overload;
    bool number = false;
    const int grams = field.toInt(&number);
    return number && grams > 0 ? Currency::fromScaled(grams, 3) : Currency(NoLoad);
}

Currency TZEDuBAL::readWeight(int timeoutMs) {
    QByteArray answer;
    if (port_.isOpen()) {
        port_.write(QByteArray(1, ENQ));
        answer = port_.readUntil(ETX, timeoutMs);
    }
    lastWeight_ = parseAnswer(answer);
    emit LePeso(lastWeight_, answer);
    return lastWeight_;
}

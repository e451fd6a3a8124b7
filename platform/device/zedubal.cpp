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
    // Exactly STX, five characters, ETX: anything around, inside or missing
    // is line noise, read as no reading so that the counter asks again.
    if (answer.size() != 7 || answer.front() != STX || answer.back() != ETX) return NoLoad;
    const QByteArray field = answer.mid(1, 5);
    if (field == "SSSSS") return Overload;
    int grams = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return NoLoad;
        grams = grams * 10 + (c - '0');
    }
    return grams > 0 ? Currency::fromScaled(grams, 3) : Currency(NoLoad);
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

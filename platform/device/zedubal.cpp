#include "platform/device/zedubal.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr char ENQ = 0x05, STX = 0x02, ETX = 0x03;
// How long after its request an answer may still come, in time-outs: a
// later one is taken for lost.
constexpr int LateAnswerWindow = 3;

}  // namespace

TZEDuBAL::TZEDuBAL(QObject* parent) : QObject(parent) {}

TZEDuBAL::~TZEDuBAL() = default;

void TZEDuBAL::activate() {
    if (model_ <= 0 || model_ >= ModelCount) throw std::runtime_error("Nenhum modelo de balança escolhido.");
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

// Empties the port before a request: what came since the last reading is a
// late answer or noise. An answer still owed to the last request is awaited
// for a while, so that it cannot arrive as the answer to the next. Answers
// whether anything was thrown away.
bool TZEDuBAL::discardLateAnswers(int timeoutMs) {
    bool thrown = !port_.readPending().isEmpty();
    if (unanswered_) {
        const qint64 wait = qint64(LateAnswerWindow) * timeoutMs - lastRequest_.elapsed();
        if (wait > 0) thrown = !port_.readUntil(ETX, int(wait)).isEmpty() || thrown;
        thrown = !port_.readPending().isEmpty() || thrown;
        unanswered_ = false;
    }
    return thrown;
}

Currency TZEDuBAL::readWeight(int timeoutMs) {
    QByteArray answer;
    lastWeight_ = NoLoad;
    lastReading_ = Reading::NoAnswer;
    if (port_.isOpen()) {
        const bool lateThrown = discardLateAnswers(timeoutMs);
        port_.write(QByteArray(1, ENQ));
        lastRequest_.start();
        answer = port_.readUntil(ETX, timeoutMs);
        unanswered_ = !answer.contains(ETX);
        if (unanswered_) {
            if (lateThrown) lastReading_ = Reading::LateAnswer;
        } else {
            lastWeight_ = parseAnswer(answer);
            lastReading_ = lastWeight_ > Currency()            ? Reading::Weight
                           : lastWeight_ == Currency(Overload) ? Reading::Overload
                                                               : Reading::NoLoad;
        }
    }
    emit LePeso(lastWeight_, answer);
    return lastWeight_;
}

#pragma once
// TZEDuBAL: a shop scale on a serial port. The counter sets its model and
// port, activates it, and asks for the weight with a time-out; each answer
// comes back through LePeso. Every model speaks the same exchange: ENQ asks,
// and the scale answers STX, five characters, ETX; the five characters are
// the weight in grams as five digits, "SSSSS" when overloaded, anything else
// while there is no stable load. Any other answer is no reading.
//
// The exchange has no numbers: an answer is the answer to the request before
// it only when nothing else is under way. So every reading starts from an
// empty port, and an answer that came after its reading gave up (a late
// answer) is thrown away, never taken for the next request's.

#include "platform/device/portmap.h"
#include "platform/device/serialport.h"
#include "platform/text/currency.h"

#include <QElapsedTimer>
#include <QObject>

class TZEDuBAL : public QObject {
    Q_OBJECT
public:
    // Model numbers: 0 none, 1 Filizola, 2 Toledo, 3 Toledo 2090, 4 Toledo 2180,
    // 5 Urano, 6 LucasTec, 7 Magna, 8 Digitron, 9 Magellan.
    static constexpr int ModelCount = 10;
    // States in place of a weight.
    static constexpr int NoLoad = 0;
    static constexpr int Overload = -10;

    // What the last reading found.
    enum class Reading {
        Weight,  // a weight above 0
        NoLoad,  // nothing stable on the scale (or line noise)
        Overload,
        NoAnswer,  // nothing within the time-out
        LateAnswer,  // none in time, and an answer to an earlier request thrown away
    };

    explicit TZEDuBAL(QObject* parent = nullptr);
    ~TZEDuBAL() override;

    int model() const { return model_; }
    void setModel(int model) { model_ = model; }
    SerialSettings& device() { return device_; }
    // Where port names such as "COM1" lead on this machine.
    void setPorts(PortMap ports) { ports_ = std::move(ports); }
    // Milliseconds between two readings of a weighing.
    int interval() const { return 200; }

    // Opens the port; throws std::runtime_error when it cannot (or no model is set).
    void activate();
    void deactivate();
    bool isActive() const { return port_.isOpen(); }

    // Asks for the weight and waits up to `timeoutMs` for the answer, then
    // reports it through LePeso (no answer reports no load). Before asking it
    // empties the port, and after a request left without an answer it first
    // waits up to two more time-outs for that answer, to throw it away.
    // Answers the weight in kilograms, or a state (NoLoad, Overload).
    Currency readWeight(int timeoutMs);
    Currency lastWeight() const { return lastWeight_; }
    Reading lastReading() const { return lastReading_; }

    // The weight read: kilograms, or the state; the raw answer.
    static Currency parseAnswer(const QByteArray& answer);

signals:
    void LePeso(Currency weight, const QByteArray& answer);

private:
    bool discardLateAnswers(int timeoutMs);

    int model_ = 0;
    SerialSettings device_;
    PortMap ports_;
    SerialPort port_;
    Currency lastWeight_;
    Reading lastReading_ = Reading::NoAnswer;
    bool unanswered_ = false;  // the last request got no answer in time
    QElapsedTimer lastRequest_;
};

#pragma once
// A list for the receipt printer ("bobina"): its initialisation lines, then
// lines of at most 40 columns, each ended by CR LF, in Windows-1252, sent
// as a whole to the port the setting BOBINA names.

#include <QByteArrayList>
#include <QString>

class PortMap;

// The initialisation that COMPACTA chooses (0 to 5; any other value: one line).
QByteArrayList rollStartByCompacta(int compacta);
// The initialisation for the printer model BOBINAM ("BEMA" or "B_EMA", else the default).
QByteArrayList rollStartByModel(const QString& model);

class ReceiptRoll {
public:
    static constexpr int Width = 40;

    explicit ReceiptRoll(QByteArrayList start);

    void line(const QString& text);
    // Blank lines that move the paper past the cutter.
    void feed(int lines);

    QByteArray bytes() const;
    // Opens the port `portName` through `ports`, sends the list and closes
    // it. Throws std::runtime_error when the port fails.
    void send(const PortMap& ports, const QString& portName) const;

private:
    QByteArrayList lines_;
};

// `text` cut or padded with blanks to `width` columns.
QString padded(const QString& text, int width);
// `text` right-aligned in `width` columns (not cut).
QString rightAligned(const QString& text, int width);

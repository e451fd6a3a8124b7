/*
 * Builds a fixed-size splash window from a painted picture, a status label and a gauge. The text
 * and progress setters call repaint(), which draws at once instead of queueing an update, so they
 * show even while the caller keeps the event loop busy.
 */
#include "app/carregando.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

QPixmap splashPicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x0b, 0x1e, 0x33));
    // A new QPixmap has undefined content, so the gradient must cover all of it before the text is
    // drawn.
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(16);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 80, size.width(), 90), Qt::AlignCenter | Qt::TextWordWrap, u"Rerodadu\nzu Vevozi"_s);
    return picture;
}

}  // namespace

Tcarregando::Tcarregando(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Image1(new QLabel(this)), Label1(new QLabel(this)),
      Gauge1(new QProgressBar(this)) {
    // Must come first, since the picture's size and the centring below are taken from it.
    setFixedSize(228, 311);
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(splashPicture(size()));

    Label1->setGeometry(8, 272, 212, 16);
    QFont bold(u"MS Sans Serif"_s, 8);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(u"color: white; background: transparent;"_s);

    Gauge1->setGeometry(3, 295, 227, 17);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);

    // On a 1920 x 1080 screen at the origin this is (959, 539) less (113, 155), so the window's
    // corner goes to (846, 384).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void Tcarregando::setStatus(const QString& text) {
    Label1->setText(text);
    Label1->repaint();
}

void Tcarregando::setRange(int maximum) { Gauge1->setRange(0, maximum); }

void Tcarregando::setProgress(int value) {
    Gauge1->setValue(value);
    Gauge1->repaint();
}

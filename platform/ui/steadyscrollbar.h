#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

#include <optional>

class QStyleOptionSlider;

// A scroll bar that keeps its picture and draws it again only when what it
// shows changes. A grid that grows by a row at a time gets a new range and
// value on every row while its slider moves by less than a pixel, and the
// style's gradients are costly to draw.
class SteadyScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style draws from: the bar, its state and palette, where the
    // slider lies and whether the value stands at either end.
    struct Look {
        QRect bar;
        QRect slider;
        QStyle::State state;
        qint64 palette = 0;
        qreal pixelRatio = 1;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look(const QStyleOptionSlider& option) const;

    QPixmap m_picture;
    std::optional<Look> m_pictured;
};

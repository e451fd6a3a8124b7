#pragma once

#include <QProxyStyle>

// A style that draws as its base style does and keeps the pictures of the
// panels of line edits. The designed look draws a panel with antialiased
// rounded outlines, which cost more than the text in it, and a field draws
// its whole panel again at every change of its text.
class PanelCacheStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes the base style.
    explicit PanelCacheStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

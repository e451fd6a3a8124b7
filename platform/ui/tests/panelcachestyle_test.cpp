/*
 * Checks that line edits under PanelCacheStyle look pixel for pixel as under plain Fusion, while
 * the base style draws fewer panels. Each look is set on two equal edits, one per style, and their
 * pictures are compared before and after a text change. The counter is reset after the first
 * picture, so it shows only what later changes cost.
 */
#include "platform/ui/panelcachestyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The designed look, counting the line edit panels it draws.
class CountingFusion : public QProxyStyle {
public:
    CountingFusion() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}
    int panels = 0;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // drawPrimitive is const, so counting needs the cast; the object itself is created
        // non-const.
        if (element == PE_PanelLineEdit) ++const_cast<CountingFusion*>(this)->panels;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QImage picture(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(PanelCacheStyle, LineEditsLookAsTheBaseStyleDrawsThemAndEachPanelIsDrawnOnce) {
    auto* counting = new CountingFusion;
    PanelCacheStyle cached(counting);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    const struct {
        const char* name;
        std::function<void(QLineEdit&)> set;
    } cases[] = {
        {"plain", [](QLineEdit&) {}},
        {"read-only", [](QLineEdit& edit) { edit.setReadOnly(true); }},
        {"disabled", [](QLineEdit& edit) { edit.setEnabled(false); }},
        {"without frame", [](QLineEdit& edit) { edit.setFrame(false); }},
        {"another base", [](QLineEdit& edit) {
             QPalette palette = edit.palette();
             palette.setColor(QPalette::Base, Qt::yellow);
             edit.setPalette(palette);
         }},
    };
    for (const auto& each : cases) {
        QLineEdit withCache(u"12,50"_s), plain(u"12,50"_s);
        // setStyle takes no ownership. Both styles are declared outside the loop and so outlive
        // the edits of each pass.
        withCache.setStyle(&cached);
        plain.setStyle(fusion.get());
        for (QLineEdit* edit : {&withCache, &plain}) {
            edit->resize(180, 28);
            each.set(*edit);
        }
        EXPECT_EQ(picture(withCache), picture(plain)) << each.name;
        counting->panels = 0;
        withCache.setText(u"25,00"_s);
        plain.setText(u"25,00"_s);
        EXPECT_EQ(picture(withCache), picture(plain)) << each.name;
        // Only the text changed, so the panel kept from the first picture must serve again.
        EXPECT_EQ(counting->panels, 0) << each.name;
        // The kept panel is 180 wide; at 200 it no longer fits and must be drawn once more.
        withCache.resize(200, 28);
        picture(withCache);
        EXPECT_EQ(counting->panels, 1) << each.name;
    }
}

}  // namespace

// Our own pictures for the navigator's image keys, drawn in code. "K…" is the normal picture,
// "S…" the same picture marked as selected.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "internal.h"

namespace widgets::qt {
namespace {

// Drawn on a 16 by 16 grid that Render scales; the darker tab is drawn first and the body overlaps
// its lower edge from y 4.5 to 5.
void Folder(QPainter& p, QColor c) {
    p.setBrush(c.darker(115));
    p.drawRect(QRectF(1, 3, 6, 2));
    p.setBrush(c);
    p.drawRect(QRectF(1, 4.5, 14, 9.5));
}

void Page(QPainter& p, QColor c) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 1, 10, 14));
    p.setPen(QPen(c, 1));
    // Draws three text lines, at y 4, 7 and 10.
    for (int y = 4; y <= 12; y += 3) p.drawLine(QPointF(5, y), QPointF(11, y));
}

// Chooses the picture by exact match on the stem; the default grey pen applies unless a branch
// replaces it.
void Draw(QPainter& p, const std::string& stem) {
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    if (stem == "Z5HBBB") {  // the root: a bound book
        p.setBrush(QColor(40, 90, 170));
        p.drawRoundedRect(QRectF(2, 1, 12, 14), 1.5, 1.5);
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
        p.drawLine(QPointF(10.5, 5), QPointF(5.5, 11));
        p.drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
    } else if (stem == "BBWJJ") {
        Folder(p, QColor(240, 200, 80));
    } else if (stem == "XTWJJ") {
        Folder(p, QColor(170, 175, 185));
    } else if (stem == "BB") {
        Page(p, QColor(40, 90, 170));
    } else if (stem == "GQGX") {  // ownership: two linked rings
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(180, 70, 40), 1.6));
        p.drawEllipse(QRectF(1.5, 4, 8, 8));
        p.drawEllipse(QRectF(6.5, 4, 8, 8));
    } else if (stem == "HBFA") {  // a scheme: stacked sheets
        p.setBrush(QColor(200, 220, 245));
        p.drawRect(QRectF(5, 1, 9, 10));
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(QRectF(2, 5, 9, 10));
    } else if (stem == "HBFALX") {  // a scheme type: a grid
        p.setBrush(QColor(220, 235, 210));
        p.drawRect(QRectF(1.5, 2, 13, 12));
        p.setPen(QPen(QColor(70, 130, 60), 1));
        p.drawLine(QPointF(1.5, 6), QPointF(14.5, 6));
        p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
        p.drawLine(QPointF(6, 2), QPointF(6, 14));
    } else if (stem == "GS" || stem == "HYGS") {  // a company: a building
        // Both stems share the shape and differ only in fill colour.
        p.setBrush(stem == "GS" ? QColor(150, 110, 80) : QColor(90, 130, 110));
        p.drawRect(QRectF(3, 3, 10, 12));
        p.setBrush(QColor(250, 240, 190));
        // Three rows of two windows, at y 5, 8 and 11.
        for (int y = 5; y <= 11; y += 3) {
            p.drawRect(QRectF(5, y, 2, 1.6));
            p.drawRect(QRectF(9, y, 2, 1.6));
        }
    } else {  // "lt" and anything else: a diamond
        QPainterPath d;
        d.moveTo(8, 2);
        d.lineTo(14, 8);
        d.lineTo(8, 14);
        d.lineTo(2, 8);
        d.closeSubpath();
        p.setBrush(QColor(120, 120, 200));
        p.drawPath(d);
    }
}

QPixmap Render(const std::string& key, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A 16 unit design becomes size pixels: at 32 each unit is 2 pixels.
    p.scale(size / 16.0, size / 16.0);
    bool selected = !key.empty() && key[0] == 'S' && key != "lt";
    // The prefix is stripped only from keys longer than one character: "SBB" draws "BB" with the
    // selected mark, while a lone "K" stays "K" and gets the diamond.
    std::string stem = key.size() > 1 && (key[0] == 'K' || key[0] == 'S') ? key.substr(1) : key;
    Draw(p, stem);
    if (selected) {  // a bright corner mark tells the selected picture apart
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 140, 0));
        // The mark sits in the lower right corner, from 10 to 15.5 units.
        p.drawEllipse(QRectF(10, 10, 5.5, 5.5));
    }
    return pm;
}

}  // namespace

QIcon StandardIcon(const std::string& key, int size) { return QIcon(Render(key, size)); }

QIcon PictureOf(const std::string& imageKey) {
    QIcon icon;
    // Three sizes let Qt pick the closest pixmap instead of scaling a single one.
    for (int size : {16, 32, 48}) icon.addPixmap(Render(imageKey, size));
    return icon;
}

}  // namespace widgets::qt

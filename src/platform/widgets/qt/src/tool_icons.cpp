// Pictures of the toolbar commands, drawn in code on a 16 x 16 grid: plain shapes in a few
// colours that read at toolbar size. The command name picks the picture; instances of one
// command in several bands look alike.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>
#include <string>

#include "internal.h"
#include "runtime/text.h"

namespace widgets::qt {
namespace {

// The shared palette; kInk is the outline colour of most pictures.
const QColor kInk(55, 65, 80);
const QColor kBlue(40, 110, 200);
const QColor kGreen(40, 150, 80);
const QColor kRed(200, 50, 45);
const QColor kAmber(230, 160, 40);

// Coordinates on .5 place 1-unit pens on pixel centres, so outlines stay sharp at the 16-pixel
// size.
void Calendar(QPainter& p) {  // the period switch
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(kRed);
    p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Two rows of three squares, 3.5 apart across and 3 down: the first is at (3.5, 8), the last
    // at (10.5, 11).
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(3.5 + c * 3.5, 8 + r * 3, 2, 2));
}

void Compass(QPainter& p) {  // start the navigation
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPainterPath north, south;
    // Both triangles share the base from (6, 8) to (10, 8); one points up to (8, 3), the other
    // down to (8, 13).
    north.moveTo(8, 3); north.lineTo(10, 8); north.lineTo(6, 8); north.closeSubpath();
    south.moveTo(8, 13); south.lineTo(10, 8); south.lineTo(6, 8); south.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(north);
    p.setBrush(kBlue);
    p.drawPath(south);
}

void Refresh(QPainter& p) {  // two arrows round a circle
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt arc angles are in sixteenths of a degree. Two 150-degree arcs starting at 30 and 210
    // degrees leave two 30-degree gaps where the heads sit.
    p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 150 * 16);
    p.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath a, b;
    a.moveTo(15, 4.5); a.lineTo(12.5, 9); a.lineTo(9.5, 4.5); a.closeSubpath();
    b.moveTo(1, 11.5); b.lineTo(3.5, 7); b.lineTo(6.5, 11.5); b.closeSubpath();
    p.drawPath(a);
    p.drawPath(b);
}

void Structure(QPainter& p) {  // a parent box over two children
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(8, 6), QPointF(8, 8.5));
    p.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
    p.drawLine(QPointF(4, 8.5), QPointF(4, 10));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 10));
    p.setBrush(kBlue);
    p.drawRect(QRectF(5, 1.5, 6, 4.5));
    p.setBrush(kAmber);
    p.drawRect(QRectF(1.5, 10, 5, 4.5));
    p.drawRect(QRectF(9.5, 10, 5, 4.5));
}

// The page base shared by New and Edit; it is painted first so their marks draw over it.
void Page(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 9, 13));
}

void New(QPainter& p) {  // a page with a green plus
    Page(p);
    p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::FlatCap));
    // The plus is centred at (11.5, 11.25) with 7.5-unit arms, partly past the page's edge.
    p.drawLine(QPointF(11.5, 7.5), QPointF(11.5, 15));
    p.drawLine(QPointF(7.75, 11.25), QPointF(15.25, 11.25));
}

void Edit(QPainter& p) {  // a pencil across a page
    Page(p);
    p.save();
    // The pencil is drawn in a frame turned 45 degrees about (9, 8); save and restore keep that
    // turn from reaching later drawing.
    p.translate(9, 8);
    p.rotate(45);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kAmber);
    p.drawRect(QRectF(-1.6, -7, 3.2, 10));
    p.setBrush(kInk);
    QPainterPath tip;
    tip.moveTo(-1.6, 3); tip.lineTo(1.6, 3); tip.lineTo(0, 6); tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void Delete(QPainter& p) {  // a red cross
    p.setPen(QPen(kRed, 2.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void Close(QPainter& p) {  // a door with an arrow out
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 140, 90));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setBrush(kInk);
    p.drawEllipse(QRectF(6.5, 8, 1.5, 1.5));
    p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9, 8), QPointF(13, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    QPainterPath head;
    head.moveTo(15.5, 8); head.lineTo(12, 4.8); head.lineTo(12, 11.2); head.closeSubpath();
    p.drawPath(head);
}

void Look(QPainter& p) {  // an eye
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    QPainterPath eye;
    eye.moveTo(1, 8); eye.quadTo(8, 1, 15, 8); eye.quadTo(8, 15, 1, 8);
    p.drawPath(eye);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}

void Archive(QPainter& p) {  // a box with a lid
    p.setPen(QPen(kInk, 1));
    p.setBrush(kAmber);
    p.drawRect(QRectF(2.5, 6, 11, 8.5));
    p.setBrush(kAmber.darker(120));
    p.drawRect(QRectF(1.5, 3, 13, 3));
    p.drawLine(QPointF(6, 9), QPointF(10, 9));
}

void History(QPainter& p) {  // a clock
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

void Help(QPainter& p) {  // a question mark in a blue disc
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::white);
    // The 11-pixel size is in grid units, so the scale set in Render enlarges the text with the
    // shapes.
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void TreePane(QPainter& p) {  // a small tree of boxes
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(4, 5), QPointF(4, 12.5));
    p.drawLine(QPointF(4, 8.5), QPointF(8, 8.5));
    p.drawLine(QPointF(4, 12.5), QPointF(8, 12.5));
    p.setBrush(kAmber);
    p.drawRect(QRectF(1.5, 1.5, 5, 3.5));
    p.setBrush(kBlue);
    p.drawRect(QRectF(8, 6.5, 6.5, 3.5));
    p.drawRect(QRectF(8, 10.5, 6.5, 3.5));
}

using Painter = void (*)(QPainter&);

// Names are matched in lower case, and several names share one painter. An unknown name gives
// nullptr.
Painter PainterOf(const std::string& name) {
    // The function-local static is built once, on the first call.
    static const std::map<std::string, Painter> painters = {
        {"mnuperiod", Calendar},   {"mnuinit", Compass},        {"mnurefresh", Refresh},
        {"mnulvrefresh", Refresh}, {"mnutvrefresh", Refresh},   {"uniteframe", Structure},
        {"mnuuniteframe", Structure}, {"mnulvnew", New},        {"mnulvnewfolder", New},
        {"mnulvedit", Edit},       {"mnulvdelete", Delete},     {"mnuclose", Close},
        {"close", Close},          {"mnulvlook", Look},         {"mnucheckin", Archive},
        {"mnuhistory", History},   {"mihcontents", Help},       {"mnubarfolder", TreePane},
    };
    auto it = painters.find(runtime::text::ToLowerAscii(name));
    return it == painters.end() ? nullptr : it->second;
}

// Drawing happens in 16-unit coordinates, and the scale maps them onto the pixmap: at 24 pixels
// the scale is 1.5. The transparent fill leaves everything outside the shapes see-through.
QPixmap Render(Painter paint, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    paint(p);
    return pm;
}

}  // namespace

// Returns an empty icon when no picture matches. Otherwise the icon holds pixmaps at 16, 24 and 32
// pixels, and Qt picks the closest for each use.
QIcon ToolIcon(const std::string& toolName) {
    Painter paint = PainterOf(toolName);
    if (!paint) return {};
    QIcon icon;
    for (int size : {16, 24, 32}) icon.addPixmap(Render(paint, size));
    return icon;
}

}  // namespace widgets::qt
